/*
 * Encodes label bar code data with the zint library into a grid of dark and light modules for
 * drawing. A fixed table ties each symbology's name and id to a zint encoder, a shape and a length
 * limit, and FindSymbology looks rows up by either key. EncodeBarcode checks the data's length,
 * reshapes it with PrepareData, and runs the encoder. It then copies zint's bit rows, row heights
 * and human-readable text into an EncodedSymbol, and for Maxicode also the hexagons and rings of
 * its vector output.
 */
#include "easel/Barcode.h"

#include "wince/CodePage.h"
#include "wince/Utf8.h"

#include <zint.h>

#include <algorithm>
#include <cwctype>
#include <memory>

namespace easel {

namespace {

using S = SymbolShape;

// EAN-13 and EAN-8 share one encoder and differ only by data length; UPCE2 and UPCE5 share the id
// 2, so a lookup by id finds UPCE2 only.
const std::vector<Symbology> kSymbologies = {
    {L"Code 39", 5, BARCODE_CODE39, S::TwoWidth, 85},
    {L"Code 49", 53, BARCODE_CODE49, S::Stacked, 81},
    {L"Code 16K", 52, BARCODE_CODE16K, S::Stacked, 154},
    {L"PDF 417", 16, BARCODE_PDF417, S::Stacked, 2528},
    {L"Micro 417", 16, BARCODE_MICROPDF417, S::Stacked, 366},
    {L"UPCA", 1, BARCODE_UPCA, S::Linear, 12},
    {L"EAN/JAN-13", 3, BARCODE_EANX, S::Linear, 13},
    {L"EAN/JAN-8", 4, BARCODE_EANX, S::Linear, 8},
    {L"Interleaved 2-of-5", 7, BARCODE_C25INTER, S::TwoWidth, 90},
    {L"Code 128 Auto", 8, BARCODE_CODE128, S::Linear, 120},
    {L"Code 93", 12, BARCODE_CODE93, S::Linear, 107},
    {L"MSI Plessey", 11, BARCODE_MSI_PLESSEY, S::TwoWidth, 65},
    {L"Codabar", 9, BARCODE_CODABAR, S::TwoWidth, 58},
    {L"UCC128", 14, BARCODE_GS1_128, S::Linear, 120},
    {L"HIBC", 15, BARCODE_HIBC_128, S::Linear, 110},
    {L"Aztec", 30, BARCODE_AZTEC, S::Matrix, 3835},
    {L"Datamatrix", 28, BARCODE_DATAMATRIX, S::Matrix, 3116},
    {L"QRCode", 54, BARCODE_QRCODE, S::Matrix, 7089},
    {L"Postnet", 10, BARCODE_POSTNET, S::Postal, 38},
    {L"UPCE2", 2, BARCODE_UPCA, S::Linear, 14},
    {L"UPCE5", 2, BARCODE_UPCA, S::Linear, 17},
    {L"Maxicode", 27, BARCODE_MAXICODE, S::Maxicode, 144},
    {L"Postbar", 29, BARCODE_RM4SCC, S::Postal, 50},
};

// Lengths must match before any character is compared, so "code 39" matches "Code 39" but "Code 3"
// does not.
bool SameNoCase(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towupper(static_cast<wint_t>(x)) == std::towupper(static_cast<wint_t>(y));
           });
}

bool IsCodabarStartStop(wchar_t c)
{
    return (c >= L'A' && c <= L'D');
}

// Turns the drawing library's data into what the encoder expects of the
// symbology: Codabar gets start and stop characters A when it has none,
// UPC data an add-on, GS1-128 data their application identifier.
std::string PrepareData(const Symbology& symbology, std::wstring text, int& inputMode)
{
    const std::wstring_view name = symbology.name;
    // "123" becomes "A123A", while "B123C" keeps its own start and stop; a single "A" is shorter
    // than two, so it becomes "AAA".
    if (name == L"Codabar" && !(text.size() >= 2 && IsCodabarStartStop(text.front()) && IsCodabarStartStop(text.back()))) {
        text = L"A" + text + L"A";
    } else if (name == L"UPCE2" || name == L"UPCE5") {
        const size_t addOn = name == L"UPCE2" ? 2 : 5;
        // With the 13 characters "1234567890123" and UPCE2, the last two become the add-on:
        // "12345678901+23".
        text = text.substr(0, text.size() - addOn) + L"+" + text.substr(text.size() - addOn);
    } else if (name == L"UCC128") {
        // Data written with parentheses, such as "(01)12345", go to the encoder unchanged, read in
        // parentheses mode; data holding a square bracket, or of two characters or fewer, pass
        // untouched.
        if (text.find(L'(') != std::wstring::npos) {
            inputMode |= GS1PARENS_MODE;
        } else if (text.find(L'[') == std::wstring::npos && text.size() > 2) {
            // Plain data: the first two digits stand as the application
            // identifier, the rest follow unchecked after the leading FNC1.
            text = L"[" + text.substr(0, 2) + L"]" + text.substr(2);
            // For example, "0112345" becomes "[01]12345", and the encoder skips its checks of the
            // identifier's data.
            inputMode |= GS1NOCHECK_MODE;
        }
    }
    // UTF-8 is what the encoder reads under the UNICODE_MODE set by EncodeBarcode.
    return wince::ToUtf8(text);
}

// UPC and EAN data take a fixed number of digits, or one more with their
// check digit; the encoder alone would read other lengths as add-ons.
bool HasItsLength(const Symbology& symbology, size_t length, std::wstring& error)
{
    struct Rule {
        const wchar_t* name;
        size_t digits;
    };
    // The digits exclude the check digit. UPCE2 takes 11 UPC digits and a 2-digit add-on (13, or
    // 14 with the check digit), and UPCE5 takes 11 and 5 (16 or 17).
    static const Rule rules[] = {{L"UPCA", 11}, {L"EAN/JAN-13", 12}, {L"EAN/JAN-8", 7}, {L"UPCE2", 13}, {L"UPCE5", 16}};
    for (const Rule& rule : rules) {
        // Symbologies outside this table always pass.
        if (std::wstring_view(symbology.name) == rule.name && length != rule.digits && length != rule.digits + 1) {
            error = L"needs " + std::to_wstring(rule.digits) + L" digits";
            return false;
        }
    }
    return true;
}

// Frees the zint symbol on every return path of EncodeBarcode.
struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

// Only circles whose colour is zero become rings; all hexagons are kept.
void ReadVector(const zint_symbol& zs, EncodedSymbol& symbol)
{
    symbol.vectorWidth = zs.vector->width;
    symbol.vectorHeight = zs.vector->height;
    for (const zint_vector_hexagon* h = zs.vector->hexagons; h; h = h->next) {
        symbol.hexagons.push_back({h->x, h->y, h->diameter});
    }
    for (const zint_vector_circle* c = zs.vector->circles; c; c = c->next) {
        if (!c->colour) {
            symbol.rings.push_back({c->x, c->y, c->diameter, c->width});
        }
    }
}

} // namespace

const std::vector<Symbology>& Symbologies()
{
    return kSymbologies;
}

const Symbology* FindSymbology(std::wstring_view name)
{
    for (const Symbology& s : kSymbologies) {
        if (SameNoCase(s.name, name)) {
            return &s;
        }
    }
    return nullptr;
}

// Returns the first row with this id.
const Symbology* FindSymbology(int id)
{
    for (const Symbology& s : kSymbologies) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

bool EncodeBarcode(const Symbology& symbology, const CString& data, bool checkChar, EncodedSymbol& symbol,
                   std::wstring& error)
{
    // Reset first, so a failed call leaves an empty symbol rather than the previous one.
    symbol = EncodedSymbol{};
    if (!HasItsLength(symbology, static_cast<size_t>(data.GetLength()), error)) {
        return false;
    }
    // The limit counts the data as given, before PrepareData adds Codabar's "A"s or the add-on's
    // "+".
    if (data.GetLength() > symbology.maxLength) {
        error = L"longer than the " + std::to_wstring(symbology.maxLength) + L" characters the symbol holds";
        return false;
    }
    std::unique_ptr<zint_symbol, SymbolDeleter> zs(ZBarcode_Create());
    if (!zs) {
        error = L"out of memory";
        return false;
    }
    zs->symbology = symbology.encoder;
    int inputMode = UNICODE_MODE;
    const std::string bytes = PrepareData(symbology, data.str(), inputMode);
    zs->input_mode = inputMode;
    if (symbology.encoder == BARCODE_DATAMATRIX) {
        // Datamatrix is held to square symbol sizes.
        zs->option_3 = DM_SQUARE;
    }
    // Only these four encoders take the check-character option; every other symbology ignores
    // checkChar.
    if (checkChar) {
        switch (symbology.encoder) {
        case BARCODE_CODE39:
        case BARCODE_C25INTER:
        case BARCODE_CODABAR:
        case BARCODE_MSI_PLESSEY:
            zs->option_2 = 1;
            break;
        default:
            break;
        }
    }
    // Empty Codabar data have become "AA" by now and get past this check.
    if (bytes.empty()) {
        error = L"no data to encode";
        return false;
    }
    int result = ZBarcode_Encode(zs.get(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<int>(bytes.size()));
    // Results below ZINT_ERROR are warnings and count as success; only then is Maxicode's vector
    // output built.
    if (result < ZINT_ERROR && symbology.shape == SymbolShape::Maxicode) {
        result = ZBarcode_Buffer_Vector(zs.get(), 0);
    }
    if (result >= ZINT_ERROR) {
        error = wince::Widen(zs->errtxt);
        return false;
    }
    symbol.rows = zs->rows;
    symbol.width = zs->width;
    symbol.modules.resize(static_cast<size_t>(symbol.rows) * symbol.width);
    // A row whose own height is zero or negative takes the symbol's height shared evenly over its
    // rows.
    const float defaultRowHeight = zs->rows > 0 ? zs->height / zs->rows : 1.0f;
    for (int row = 0; row < zs->rows; ++row) {
        for (int column = 0; column < zs->width; ++column) {
            // Each byte packs eight modules, lowest bit first: column 10 reads bit 2 of byte 1.
            symbol.modules[static_cast<size_t>(row) * symbol.width + column] =
                (zs->encoded_data[row][column >> 3] >> (column & 7)) & 1;
        }
        const float height = zs->row_height[row];
        symbol.rowHeights.push_back(height > 0 ? height : defaultRowHeight);
    }
    // The human-readable text comes back from zint as UTF-8.
    symbol.text = wince::FromUtf8(reinterpret_cast<const char*>(zs->text));
    if (symbology.shape == SymbolShape::Maxicode && zs->vector) {
        ReadVector(*zs, symbol);
    }
    return true;
}

} // namespace easel
