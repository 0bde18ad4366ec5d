/*
 * Builds a label's raster either from a checked header or as plain test data, and keeps the bytes
 * Append takes. ImageRow gives each line back as a row with the most significant bit first,
 * reversing the bits of each byte when the data came the other way round.
 */
#include "RasterLabel.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace devices {

namespace {

// Caps the memory reserved up front from a header; the buffer grows past it as data arrives.
constexpr size_t kMaxReserve = 16 * 1024 * 1024;

// Example: 0x01 becomes 0x80 and 0x06 becomes 0x60.
constexpr std::array<BYTE, 256> MakeReversedBits()
{
    std::array<BYTE, 256> table {};
    for (unsigned value = 0; value < 256; ++value) {
        unsigned reversed = 0;
        for (unsigned bit = 0; bit < 8; ++bit) {
            if (value & (1u << bit)) {
                reversed |= 0x80u >> bit;
            }
        }
        table[value] = static_cast<BYTE>(reversed);
    }
    return table;
}

constexpr std::array<BYTE, 256> kReversedBits = MakeReversedBits();

} // namespace

RasterLabel RasterLabel::Announced(const RasterLabelHeader& header, DWORD dpi)
{
    RasterLabel label;
    label.m_width = header.widthDots;
    label.m_bytesPerLine = header.bytesPerLine;
    label.m_height = header.heightLines;
    label.m_dpi = dpi;
    label.m_sequence = header.sequence;
    label.m_msbFirst = (header.flags & RASTER_MSB_FIRST) != 0;
    label.m_announced = true;
    label.m_bytes.reserve(std::min(kMaxReserve, static_cast<size_t>(header.heightLines) * header.bytesPerLine));
    return label;
}

RasterLabel RasterLabel::Plain(DWORD widthDots, DWORD dpi)
{
    RasterLabel label;
    // Width is rounded down to whole bytes: 203 dots give 25 bytes and a width of 200.
    label.m_bytesPerLine = widthDots / 8;
    label.m_width = label.m_bytesPerLine * 8;
    label.m_dpi = dpi;
    return label;
}

bool RasterLabel::Append(const BYTE* data, size_t size)
{
    if (m_bytesPerLine == 0) {
        return false;
    }
    const size_t maxLines = m_announced ? m_height : RASTER_MAX_LINES;
    const size_t newSize = m_bytes.size() + size;
    // An announced label with 4 bytes per line refuses a 6-byte piece, and any piece that would go
    // past its height.
    if ((m_announced && size % m_bytesPerLine != 0) || newSize > maxLines * m_bytesPerLine) {
        return false;
    }
    m_bytes.insert(m_bytes.end(), data, data + size);
    return true;
}

DWORD RasterLabel::Height() const
{
    if (m_announced) {
        return m_height;
    }
    return static_cast<DWORD>((m_bytes.size() + m_bytesPerLine - 1) / (m_bytesPerLine ? m_bytesPerLine : 1));
}

const BYTE* RasterLabel::ImageRow(DWORD y, BYTE* scratch) const
{
    const size_t rowBytes = (m_width + 7) / 8;
    const size_t start = static_cast<size_t>(y) * m_bytesPerLine;
    // The bytes received for line y, or 0 past the end; padding bytes beyond rowBytes are never
    // read.
    const size_t available = start < m_bytes.size() ? std::min(rowBytes, m_bytes.size() - start) : 0;
    const BYTE* line = available ? m_bytes.data() + start : nullptr;
    if (m_msbFirst && available == rowBytes) {
        return line;
    }
    if (m_msbFirst && available) {
        std::memcpy(scratch, line, available);
    } else if (!m_msbFirst) {
        for (size_t i = 0; i < available; ++i) {
            scratch[i] = kReversedBits[line[i]];
        }
    }
    // Missing bytes are blank.
    std::memset(scratch + available, 0, rowBytes - available);
    return scratch;
}

} // namespace devices
