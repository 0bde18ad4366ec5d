// Bar codes: the drawing library's symbology names, each mapped onto a
// symbology of the encoder, and the encoding of data into modules.
#pragma once

#include "mfc/CString.h"

#include <string>
#include <string_view>
#include <vector>

namespace easel {

enum class SymbolShape {
    Linear,     // one row of bars of several widths
    TwoWidth,   // one row of narrow and wide bars; the wide ones follow the ratio
    Stacked,    // rows of bars
    Matrix,     // square modules
    Postal,     // bars of several heights
    Maxicode,   // hexagons around a bullseye
};

struct Symbology {
    const wchar_t* name;    // the drawing library's name
    int id;                 // the drawing library's symbology number
    int encoder;            // the encoder's symbology
    SymbolShape shape;
    // The most characters of data the symbol holds as the encoder makes it,
    // of the data it packs densest (digits for most): longer data are
    // refused before they are copied or encoded.
    int maxLength;
};

const std::vector<Symbology>& Symbologies();
// By name, without regard to letter case; null when unknown.
const Symbology* FindSymbology(std::wstring_view name);
// The first symbology with that number; null when unknown.
const Symbology* FindSymbology(int id);

// A symbol encoded into modules: rows x width modules (1 a bar), each row
// with its height in modules. Maxicode brings hexagons and bullseye rings
// in its own coordinates (vectorWidth x vectorHeight) instead.
struct EncodedSymbol {
    int rows = 0;
    int width = 0;
    std::vector<std::uint8_t> modules;
    std::vector<float> rowHeights;
    std::wstring text;              // the human-readable text

    struct Hexagon { float x, y, diameter; };
    struct Ring { float x, y, diameter, width; };
    std::vector<Hexagon> hexagons;
    std::vector<Ring> rings;
    float vectorWidth = 0;
    float vectorHeight = 0;

    bool Module(int row, int column) const { return modules[static_cast<size_t>(row) * width + column] != 0; }
};

// Encodes data; false, with a reason in error, when the symbology cannot
// encode them. Data longer than the symbology's maxLength are refused
// before any work.
bool EncodeBarcode(const Symbology& symbology, const CString& data, bool checkChar, EncodedSymbol& symbol,
                   std::wstring& error);

} // namespace easel
