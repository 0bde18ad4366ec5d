/*
 * Builds the printer driver's answer records from the engine state, and converts text between
 * UTF-8 and little-endian 16-bit units. The record builders copy fields one by one, narrowing each
 * value to the record's width, and part names are cut to the field's size. Utf16WithZero and
 * TextBeforeZero are the two directions of the version requests' text. Utf16WithZero replaces
 * undecodable bytes rather than failing, while TextBeforeZero needs an even size and a zero unit.
 */
#include "EngineRecords.h"

#include "wince/Utf8.h"

#include <algorithm>
#include <cstring>

namespace devices {

namespace {

// Copies up to size characters; the rest of the field stays zero.
template <size_t N>
void CopyText(char (&field)[N], const std::string& text)
{
    // A text as long as the field or longer fills it completely and leaves no terminating zero.
    std::memcpy(field, text.data(), std::min(N, text.size()));
}

WORD Low(DWORD value)
{
    return static_cast<WORD>(value & 0xFFFF);
}

WORD High(DWORD value)
{
    return static_cast<WORD>(value >> 16);
}

char32_t NextCodePoint(std::string_view& text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    // The sequence length comes from the lead byte's top bits; a continuation byte, or 0xF8 and
    // above, as the lead gives 0. The text must not be empty.
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // A bad lead, or a sequence cut off by the end, consumes only one byte, so decoding goes on at
    // the next byte.
    if (length == 0 || length > text.size()) {
        text.remove_prefix(1);
        return U'\uFFFD';
    }
    // Example: C3 A9 has length 2 and keeps C3 & 0x1F = 3, then (3 << 6) | 0x29 gives U+00E9.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        // A byte that is no continuation ends the sequence just before it, so that byte is decoded
        // next.
        if ((next & 0xC0) != 0x80) {
            text.remove_prefix(i);
            return U'\uFFFD';
        }
        code = (code << 6) | (next & 0x3F);
    }
    text.remove_prefix(length);
    return code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ? U'\uFFFD' : code;
}

void AppendUnit(std::string& bytes, char16_t unit)
{
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
}

} // namespace

PXAEeprom_Memcell_Data MemcellRecord(const EngineState& state)
{
    PXAEeprom_Memcell_Data record {};
    record.ribbonRevision = static_cast<BYTE>(state.ribbon.revision);
    record.ribbonSerialLow = Low(state.ribbon.serial);
    record.ribbonSerialHigh = High(state.ribbon.serial);
    record.ribbonValue = static_cast<WORD>(state.ribbonValue);
    CopyText(record.ribbonPartName, state.ribbon.partName);

    record.supplyRevision = static_cast<BYTE>(state.supply.revision);
    record.supplySerialLow = Low(state.supply.serial);
    record.supplySerialHigh = High(state.supply.serial);
    for (size_t i = 0; i < state.supplyValues.size(); ++i) {
        record.supplyValues[i] = static_cast<WORD>(state.supplyValues[i]);
    }
    record.supplyRotation = static_cast<BYTE>(state.supplyRotation);
    for (size_t i = 0; i < state.supplyBytes.size(); ++i) {
        record.supplyBytes[i] = static_cast<BYTE>(state.supplyBytes[i]);
    }
    record.supplyWord = static_cast<WORD>(state.supplyWord);
    record.supplyByte = static_cast<BYTE>(state.supplyByte);
    CopyText(record.supplyPartName, state.supply.partName);

    record.dieCutReading = state.dieCutReading;
    record.printheadVoltageReading = state.printheadVoltageReading;
    record.thermistorReading = state.thermistorReading;
    return record;
}

PrinterInfoRecord PrinterInfo(const EngineState& state)
{
    PrinterInfoRecord record {};
    record.resolution = state.resolution;
    CopyText(record.firmwareVersion, state.firmwareVersion);
    CopyText(record.engineVersion, state.engineVersion);
    return record;
}

PaperPathBlock PaperPathOf(const EngineState& state)
{
    PaperPathBlock block {};
    // Both copies rely on the block and the state's paper path having the same number of bytes,
    // which this assert enforces at compile time.
    static_assert(sizeof block == sizeof state.paperPath);
    std::memcpy(&block, state.paperPath.data(), sizeof block);
    return block;
}

void SetPaperPath(EngineState& state, const PaperPathBlock& block)
{
    std::memcpy(state.paperPath.data(), &block, sizeof block);
}

std::string Utf16WithZero(std::string_view text)
{
    std::string bytes;
    while (!text.empty()) {
        const char32_t code = NextCodePoint(text);
        // Code points above the 16-bit range become a surrogate pair: U+1F600 gives 0xF600 after
        // the subtraction, then D83D and DE00.
        if (code >= 0x10000) {
            AppendUnit(bytes, static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            AppendUnit(bytes, static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            AppendUnit(bytes, static_cast<char16_t>(code));
        }
    }
    AppendUnit(bytes, 0);
    return bytes;
}

std::optional<std::string> TextBeforeZero(const BYTE* bytes, size_t size)
{
    // A null pointer or an odd size, including a lone trailing byte, does not make whole units.
    if (!bytes || size % 2 != 0) {
        return std::nullopt;
    }
    std::string text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        char32_t unit = bytes[i] | (bytes[i + 1] << 8);
        if (unit == 0) {
            return text;
        }
        // A high surrogate is joined with a following low one; otherwise each unit is handed to
        // AppendUtf8 alone.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < size) {
            const char32_t low = bytes[i + 2] | (bytes[i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        wince::AppendUtf8(text, unit);
    }
    // Every unit was read without meeting a zero, which includes size 0.
    return std::nullopt;
}

} // namespace devices
