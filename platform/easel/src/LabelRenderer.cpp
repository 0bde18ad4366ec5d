#include "easel/LabelRenderer.h"

#include "DrawnObjects.h"
#include "Paint.h"
#include "ShapeOutlines.h"
#include "TextEngine.h"
#include "easel/Barcode.h"
#include "easel/Log.h"
#include "wince/Excerpt.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace easel {

namespace {

// Whole dots, held within a range where sums of places and sizes cannot
// overflow; what is no number at all is 0.
int WholeDots(double dots)
{
    return std::isnan(dots) ? 0 : static_cast<int>(std::clamp(std::round(dots), -1e9, 1e9));
}

} // namespace

struct LabelRenderer::Impl {
    TextEngine text;
    // Kept from label to label so that printing allocates nothing new: one
    // object at a time before it goes onto the label, a text's lines, a bar
    // code's bars.
    Raster scratch;
    Raster textLines;
    Raster bars;
    // What the last label drew: most of a job's labels, and most formats of
    // a file, draw most of their objects as the label before did.
    DrawnObjects drawnBefore;

    int Render(const Label& label, const PrinterProfile& printer, const PrintOptions& options,
               const FieldContext& context, Raster& raster);
    // One drawing of the label; the number of objects not drawn.
    int Draw(const Label& label, const PrinterProfile& printer, const PrintOptions& options,
             const FieldContext& context, Raster& raster);

    // The object drawn, or taken as the last label drew it; null when it
    // could not be drawn.
    const Raster* DrawOrReuse(size_t index, const YDrawObj& object, const FieldContext& context, size_t budgetBytes);
    bool KeyOf(const YDrawObj& object, const CString& value, DrawingKey& key);
    bool DrawObject(const YDrawObj& object, const CString& value, Raster& local);
    bool DrawText(const YDrawText& text, const CString& value, Raster& local);
    bool DrawBarcode(const YDrawBarCode& barcode, const CString& value, Raster& local);
    bool DrawHumanReadable(const std::wstring& text, int moduleDots, bool above, const Raster& bars, Raster& local);
    bool DrawShape(const YDrawObj& shape, Raster& local);
    bool DrawLine(const YDrawLine& line, Raster& local, PointD& origin);
    bool DrawMultiLine(const YDrawMultiLine& polygon, Raster& local, PointD& origin);
    bool DrawGraphic(const YDrawGraphic& graphic, Raster& local);

    // A raster for one object; false, logged, when the object is too large
    // to draw (as out-of-range sizes from a script file make it).
    bool Size(Raster& target, double width, double height);

    const PrinterProfile* printer = nullptr;
    double scale = 1;   // dots per drawing unit

    int Dots(double units) const { return WholeDots(units * scale); }
    int DotsOfInches(double inches) const { return WholeDots(inches * printer->dpi); }
};

namespace {

constexpr double kMaxObjectSide = 32768;
// How often a label is drawn while a font file it draws from keeps changing.
constexpr int kMostDrawings = 3;
// The face of a bar code's interpretation line.
constexpr const wchar_t* kHumanReadableFace = L"Arial";
constexpr double kMaxObjectDots = 64.0 * 1024 * 1024;
// A field longer than this is drawn again on every label rather than kept
// under a key that would hold the whole of it.
constexpr int kMostKeptCharacters = 4096;
// A text is laid out as far as the largest object drawn reaches, across and
// down; what lies further is left out. Every text that fits such an object
// is laid out whole, so it prints as it always has; one that does not prints
// what fits instead of nothing.
constexpr int kTextReach = static_cast<int>(kMaxObjectSide);
// And of a text of megabytes no more characters than these are laid out.
constexpr size_t kMostLaidOutCharacters = 1 << 20;

// The part of a text that can come within reach, counted in characters, each
// of which takes a dot at least: its first `lines` lines, each of at most
// `lineChars` characters. Wrapped text keeps whole lines of words, only its
// words cut to lineChars.
std::wstring TextWithinReach(std::wstring_view text, size_t lines, size_t lineChars, bool wrapped)
{
    const size_t most = std::min(kMostLaidOutCharacters, lines * lineChars);
    std::wstring shown;
    size_t paragraphs = 1, inLine = 0, inWord = 0;
    for (size_t at = 0; at < text.size() && shown.size() < most; ++at) {
        const wchar_t ch = text[at];
        if (ch == L'\n') {
            if (++paragraphs > lines) {
                break;
            }
            shown += ch;
            inLine = inWord = 0;
            continue;
        }
        inWord = ch == L' ' ? 0 : inWord + 1;
        if (wrapped && inWord > lineChars) {
            continue;    // the rest of a word wider than a line and the reach
        }
        if (!wrapped && inLine >= lineChars) {
            // Past what can show: on to the next line break.
            const size_t next = text.find(L'\n', at);
            at = (next == std::wstring_view::npos ? text.size() : next) - 1;
            continue;
        }
        shown += ch;
        ++inLine;
    }
    return shown;
}

} // namespace

bool LabelRenderer::Impl::Size(Raster& target, double width, double height)
{
    if (!(width >= 0 && height >= 0 && width <= kMaxObjectSide && height <= kMaxObjectSide &&
          width * height <= kMaxObjectDots)) {
        Log(L"An object too large to draw was left out (" + std::to_wstring(static_cast<long long>(width)) + L" x " +
            std::to_wstring(static_cast<long long>(height)) + L" dots)");
        return false;
    }
    target.Reset(static_cast<int>(width), static_cast<int>(height));
    return true;
}

LabelRenderer::LabelRenderer() : m_impl(std::make_unique<Impl>()) {}

LabelRenderer::~LabelRenderer() = default;

int LabelRenderer::Render(const Label& label, const PrinterProfile& printer, const PrintOptions& options,
                          const FieldContext& context, Raster& raster)
{
    return m_impl->Render(label, printer, options, context, raster);
}

namespace {

// Design dots (the label as laid out) to raster dots: orientation, the
// label's rotation about its centre, then its offsets.
Affine LabelMap(const Label& label, const PrinterProfile& printer, int width, int length)
{
    Affine map;
    if (!label.portrait) {
        // Landscape: the design's x runs along the feed, its top at the
        // right edge of the print head.
        map = Affine{0, 1, -1, 0, double(width), 0};
    }
    if (label.rotationTenths % 3600 != 0) {
        map = Affine::Translate(width / 2.0, length / 2.0) * Affine::Rotate(label.rotationTenths / 10.0) *
              Affine::Translate(-width / 2.0, -length / 2.0) * map;
        if (label.rotationTenths % 900 == 0) {
            // Keep whole dots for right angles of an odd-sized label.
            map.e = std::round(map.e);
            map.f = std::round(map.f);
        }
    }
    // Held as positions are: an offset far off the label leaves its objects
    // out, and no sum of offset and position can overflow.
    const double ox = WholeDots(double(label.offsetXInches) * printer.dpi);
    const double oy = WholeDots(double(label.offsetYInches) * printer.dpi);
    return Affine::Translate(ox, oy) * map;
}

// An object's own dots to design dots: turned counter-clockwise about its
// top-left corner, and moved back so that it still starts at its position.
Affine ObjectMap(int rotation, int localWidth, int localHeight, PointD origin)
{
    const Affine turn = Affine::Rotate(rotation);
    double minX = 1e18, minY = 1e18;
    for (const auto& [x, y] : {std::pair<double, double>{0, 0}, {double(localWidth), 0}, {0, double(localHeight)},
                               {double(localWidth), double(localHeight)}}) {
        double tx, ty;
        turn.Apply(x, y, tx, ty);
        minX = std::min(minX, tx);
        minY = std::min(minY, ty);
    }
    return Affine::Translate(origin.x - minX, origin.y - minY) * turn;
}

} // namespace

int LabelRenderer::Impl::Render(const Label& label, const PrinterProfile& printerProfile, const PrintOptions& options,
                                const FieldContext& context, Raster& raster)
{
    // A font file written over in place while the label was drawn gave it
    // glyphs of both fonts: it is drawn again, from the file as it is then,
    // so that it matches one font whole.
    for (int drawing = 1;; ++drawing) {
        text.BeginLabel(context.firstOfJob || drawing > 1);
        const int failures = Draw(label, printerProfile, options, context, raster);
        if (!text.FontChangedWhileDrawn()) {
            return failures;
        }
        if (drawing == kMostDrawings) {
            Log(L"A font file changed each time a label was drawn (" + std::to_wstring(drawing) +
                L" times): it is printed as last drawn, perhaps in two fonts at once");
            return failures;
        }
    }
}

int LabelRenderer::Impl::Draw(const Label& label, const PrinterProfile& printerProfile, const PrintOptions& options,
                              const FieldContext& context, Raster& raster)
{
    printer = &printerProfile;
    scale = label.Scale(printerProfile);
    const int width = label.WidthDots(printerProfile);
    const int length = label.LengthDots(printerProfile);
    raster.Reset(width, length);
    const Affine labelMap = LabelMap(label, printerProfile, width, length);
    // Drawings kept for the next label hold at most half a label.
    const size_t keptBytes = static_cast<size_t>(raster.Stride()) * static_cast<size_t>(raster.Height()) / 2;
    int failures = 0;
    for (size_t index = 0; index < label.objects.size(); ++index) {
        const auto& object = label.objects[index];
        const CRect& frame = object->GetFrame();
        PointD origin{double(Dots(frame.left)), double(Dots(frame.top))};
        const Raster* drawn = &scratch;
        if (const auto* line = dynamic_cast<const YDrawLine*>(object.get())) {
            drawn = DrawLine(*line, scratch, origin) ? &scratch : nullptr;
        } else if (const auto* polygon = dynamic_cast<const YDrawMultiLine*>(object.get())) {
            drawn = DrawMultiLine(*polygon, scratch, origin) ? &scratch : nullptr;
        } else {
            drawn = DrawOrReuse(index, *object, context, keptBytes);
        }
        if (!drawn) {
            ++failures;
            continue;
        }
        const Affine map = labelMap * ObjectMap(object->m_nRotation, drawn->Width(), drawn->Height(), origin);
        const bool invert = object->m_bReverse && dynamic_cast<const YDrawText*>(object.get());
        if (!Compose(raster, *drawn, map, invert) && context.firstOfJob) {
            Log(L"An object off the label was left out (placed at " + std::to_wstring(std::llround(map.e)) + L", " +
                std::to_wstring(std::llround(map.f)) + L" dots)");
        }
    }
    if (options.negative) {
        raster.Invert();
    }
    if (options.mirror) {
        raster.MirrorRows();
    }
    return failures;
}

const Raster* LabelRenderer::Impl::DrawOrReuse(size_t index, const YDrawObj& object, const FieldContext& context,
                                                size_t budgetBytes)
{
    const bool hasValue = dynamic_cast<const YDrawText*>(&object) || dynamic_cast<const YDrawBarCode*>(&object);
    CString made;
    const CString& value = hasValue ? FieldValue(object, context, made) : made;
    DrawingKey key;
    const bool keepable = KeyOf(object, value, key);
    if (keepable) {
        if (const Raster* kept = drawnBefore.Find(index, key)) {
            return kept;
        }
    }
    if (!DrawObject(object, value, scratch)) {
        return nullptr;
    }
    if (keepable) {
        drawnBefore.Keep(index, key, scratch, budgetBytes);
    }
    return &scratch;
}

// All that the drawing of a text, bar code or shape depends on; false for
// what is not kept (graphics, whose image may change under the same name,
// and texts without a font file).
bool LabelRenderer::Impl::KeyOf(const YDrawObj& object, const CString& value, DrawingKey& key)
{
    const CRect& frame = object.GetFrame();
    key.Add(printer->dpi).Add(scale).Add(double(frame.right) - frame.left).Add(double(frame.bottom) - frame.top);
    const auto addFont = [&](const LOGFONTW& font) {
        const std::optional<FontFile>& file = text.FontFileOf(font);
        if (!file) {
            return false;
        }
        // The version too: a file written over draws anew.
        const mfc::FontFileVersion& version = file->version;
        key.Add(file->path.wstring()).Add(std::wstring(font.lfFaceName));
        key.Add(version.device).Add(version.inode).Add(version.size).Add(version.modifiedNs).Add(version.changedNs);
        key.Add(version.fingerprint);
        key.Add(font.lfHeight).Add(font.lfWidth).Add(font.lfEscapement).Add(font.lfOrientation).Add(font.lfWeight);
        key.Add(font.lfItalic).Add(font.lfUnderline).Add(font.lfStrikeOut).Add(font.lfCharSet);
        key.Add(font.lfOutPrecision).Add(font.lfClipPrecision).Add(font.lfQuality).Add(font.lfPitchAndFamily);
        return true;
    };
    if (value.GetLength() > kMostKeptCharacters) {
        return false;
    }
    if (const auto* field = dynamic_cast<const YDrawText*>(&object)) {
        key.Add('T').Add(value.str()).Add(field->m_nPointSize).Add(field->m_nSizing).Add(field->m_nJustification);
        key.Add(field->m_nWordWrap).Add(field->m_nAutoFit).Add(field->m_nVertical).Add(field->m_nBorderThickness);
        key.Add(field->m_bReverse);
        return addFont(field->m_Font);
    }
    if (const auto* barcode = dynamic_cast<const YDrawBarCode*>(&object)) {
        key.Add('B').Add(value.str()).Add(barcode->m_strSymbology.str()).Add(barcode->m_nCheckChar);
        key.Add(barcode->m_nXDimension).Add(barcode->m_fBarHeight).Add(barcode->m_fRatio);
        key.Add(barcode->m_nHumanReadable);
        // The interpretation line's font.
        LOGFONTW font;
        std::wcsncpy(font.lfFaceName, kHumanReadableFace, LF_FACESIZE - 1);
        return addFont(font);
    }
    if (dynamic_cast<const YDrawGraphic*>(&object)) {
        return false;
    }
    key.Add('S').Add(object.GetType()).Add(object.m_fPenWidth).Add(object.m_nHatch);
    key.Add(object.m_ptRoundness.x).Add(object.m_ptRoundness.y);
    return true;
}

bool LabelRenderer::Impl::DrawObject(const YDrawObj& object, const CString& value, Raster& local)
{
    if (const auto* text = dynamic_cast<const YDrawText*>(&object)) {
        return DrawText(*text, value, local);
    }
    if (const auto* barcode = dynamic_cast<const YDrawBarCode*>(&object)) {
        return DrawBarcode(*barcode, value, local);
    }
    if (const auto* graphic = dynamic_cast<const YDrawGraphic*>(&object)) {
        return DrawGraphic(*graphic, local);
    }
    return DrawShape(object, local);
}

// Text.

bool LabelRenderer::Impl::DrawText(const YDrawText& object, const CString& value, Raster& local)
{
    const CRect& frame = object.GetFrame();
    const int frameWidth = std::max(0, Dots(double(frame.right) - frame.left));
    const int frameHeight = std::max(0, Dots(double(frame.bottom) - frame.top));
    const bool fixedFrame = object.m_nSizing != 0 && frameWidth > 0 && frameHeight > 0;
    const int border = object.m_nBorderThickness;
    const int inset = border > 0 ? border + std::max(1, border) : 0;
    const int wrapWidth = fixedFrame && object.m_nWordWrap ? frameWidth - 2 * inset : 0;
    // A text of megabytes is cut to what can be drawn before it is copied or
    // laid out.
    const size_t mostLines = static_cast<size_t>(kTextReach) + 1;
    std::wstring content;
    if (object.m_nVertical) {
        // One character a line.
        size_t stacked = 0;
        for (size_t at = 0; at < value.str().size() && stacked < mostLines; ++at) {
            const wchar_t ch = value.str()[at];
            if (ch != L'\n' && ch != L'\r') {
                content += stacked++ == 0 ? std::wstring(1, ch) : std::wstring(L"\n") + ch;
            }
        }
    } else {
        const size_t lineChars = static_cast<size_t>(std::max(kTextReach, wrapWidth)) + 2;
        content = TextWithinReach(value.str(), mostLines, lineChars, wrapWidth > 0);
    }
    TextStyle style{object.m_Font, double(object.m_nPointSize) * printer->dpi / 72.0};
    if (!text.Select(style)) {
        return false;
    }
    const int reach = kTextReach - 2 * inset;
    TextBlock block = text.Layout(content, wrapWidth, reach);
    if (fixedFrame && object.m_nAutoFit) {
        // The largest size at which the text fits the frame.
        double low = 1, high = std::max<double>(frameHeight, 1);
        for (int i = 0; i < 12; ++i) {
            style.pixelSize = (low + high) / 2;
            text.Select(style);
            const TextBlock trial = text.Layout(content, 0, reach);
            (trial.width <= frameWidth - 2 * inset && trial.Height() <= frameHeight - 2 * inset ? low : high) =
                style.pixelSize;
        }
        style.pixelSize = low;
        text.Select(style);
        block = text.Layout(content, 0, reach);
    }
    if (!fixedFrame) {
        // No more lines than the largest object holds at this width.
        const double across = std::max(block.width + 2 * inset, 1);
        while (block.lines.size() > 1 && across * (block.Height() + 2 * inset) > kMaxObjectDots) {
            block.lines.pop_back();
        }
    }
    const int width = fixedFrame ? frameWidth : block.width + 2 * inset;
    const int height = fixedFrame ? frameHeight : block.Height() + 2 * inset;
    if (!Size(local, std::max(width, 1), std::max(height, 1))) {
        return false;
    }
    if (object.m_bReverse) {
        // White on black: the box is black and the text is cut out of it
        // when the box goes onto the label.
        local.FillRect(0, 0, local.Width(), local.Height());
    }
    // White on black takes the lines apart, to cut them out of the box;
    // black on white draws them straight onto the object.
    Raster& lines = object.m_bReverse ? textLines : local;
    if (object.m_bReverse) {
        lines.Reset(local.Width(), local.Height());
    }
    int baseline = inset + block.ascent;
    for (const std::wstring& line : block.lines) {
        const int advance = text.Advance(line);
        const int room = local.Width() - 2 * inset - advance;
        const int x = inset + (object.m_nJustification == JUSTIFY_CENTER  ? room / 2
                               : object.m_nJustification == JUSTIFY_RIGHT ? room
                                                                           : 0);
        text.DrawLine(lines, line, x, baseline);
        baseline += block.lineHeight;
    }
    if (object.m_bReverse) {
        Compose(local, lines, Affine{}, true);
    }
    if (border > 0) {
        const int w = local.Width(), h = local.Height();
        const Ink ink = object.m_bReverse ? Ink::White : Ink::Black;
        FillPolygon(local, {{0, 0}, {double(w), 0}, {double(w), double(border)}, {0, double(border)}}, ink);
        FillPolygon(local, {{0, double(h - border)}, {double(w), double(h - border)}, {double(w), double(h)}, {0, double(h)}}, ink);
        FillPolygon(local, {{0, 0}, {double(border), 0}, {double(border), double(h)}, {0, double(h)}}, ink);
        FillPolygon(local, {{double(w - border), 0}, {double(w), 0}, {double(w), double(h)}, {double(w - border), double(h)}}, ink);
    }
    return true;
}

// Bar codes.

namespace {

// The widths of the runs of one row: narrow runs one module wide, wide runs
// ratio times as wide for the symbologies of two widths.
std::vector<int> RunWidths(const EncodedSymbol& symbol, int row, int moduleDots, double ratio, bool twoWidths)
{
    std::vector<int> widths;
    int column = 0;
    while (column < symbol.width) {
        const bool bar = symbol.Module(row, column);
        int run = 1;
        while (column + run < symbol.width && symbol.Module(row, column + run) == bar) {
            ++run;
        }
        widths.push_back(twoWidths && run > 1 ? static_cast<int>(std::lround(ratio * moduleDots)) : run * moduleDots);
        column += run;
    }
    return widths;
}

} // namespace

bool LabelRenderer::Impl::DrawBarcode(const YDrawBarCode& barcode, const CString& value, Raster& local)
{
    local.Reset(0, 0);
    if (value.IsEmpty()) {
        return true;    // nothing to encode, nothing to draw
    }
    const Symbology* symbology = FindSymbology(barcode.m_strSymbology.str());
    if (!symbology) {
        Log(L"Unknown bar-code symbology: " + wince::Excerpt(barcode.m_strSymbology.str()));
        return false;
    }
    EncodedSymbol symbol;
    std::wstring error;
    if (!EncodeBarcode(*symbology, value, barcode.m_nCheckChar != 0, symbol, error)) {
        Log(L"Bar code not drawn, data refused by " + std::wstring(symbology->name) + L": " + error + L" (data " +
            wince::QuotedExcerpt(value.str()) + L")");
        return false;
    }
    const int module = std::max(1, DotsOfInches(barcode.m_nXDimension / 1000.0));
    int barHeight = DotsOfInches(barcode.m_fBarHeight);
    if (barHeight <= 0) {
        barHeight = std::max(Dots(double(barcode.GetFrame().bottom) - barcode.GetFrame().top), module * 10);
    }
    switch (symbology->shape) {
    case SymbolShape::Matrix:
        if (!Size(local, double(symbol.width) * module, double(symbol.rows) * module)) {
            return false;
        }
        // Each row of modules is drawn in its first line of dots and copied
        // down the rest.
        for (int row = 0; row < symbol.rows; ++row) {
            for (int column = 0; column < symbol.width; ++column) {
                if (symbol.Module(row, column)) {
                    local.FillSpan(row * module, column * module, (column + 1) * module);
                }
            }
            RepeatRow(local, row * module, module - 1);
        }
        return true;
    case SymbolShape::Maxicode: {
        // A MaxiCode has one size: about 1.1 inches wide.
        const double k = DotsOfInches(1.11) / std::max(symbol.vectorWidth, 1.0f);
        if (!Size(local, std::ceil(symbol.vectorWidth * k), std::ceil(symbol.vectorHeight * k))) {
            return false;
        }
        for (const auto& h : symbol.hexagons) {
            std::vector<PointD> corners;
            for (int i = 0; i < 6; ++i) {
                const double angle = (90 + 60 * i) * 3.14159265358979323846 / 180;
                corners.push_back({(h.x + std::cos(angle) * h.diameter / 2) * k, (h.y + std::sin(angle) * h.diameter / 2) * k});
            }
            FillPolygon(local, corners);
        }
        for (const auto& ring : symbol.rings) {
            const double outer = (ring.diameter / 2 + ring.width / 2) * k, inner = (ring.diameter / 2 - ring.width / 2) * k;
            const double cx = ring.x * k, cy = ring.y * k;
            Raster disc(local.Width(), local.Height());
            FillEllipse(disc, cx - outer, cy - outer, cx + outer, cy + outer);
            if (inner > 0) {
                FillEllipse(disc, cx - inner, cy - inner, cx + inner, cy + inner, Ink::White);
            }
            Compose(local, disc, Affine{});
        }
        return true;
    }
    default:
        break;
    }
    const bool twoWidths = symbology->shape == SymbolShape::TwoWidth;
    const bool separated = symbology->encoder == 23 /* Code 16K */ || symbology->encoder == 24 /* Code 49 */;
    // Row heights: a single row takes the bar height; stacked and postal rows
    // share it as the encoder proportions them.
    float units = 0;
    for (float h : symbol.rowHeights) {
        units += h;
    }
    std::vector<int> rowDots;
    for (float h : symbol.rowHeights) {
        rowDots.push_back(std::max(1, static_cast<int>(std::lround(barHeight * h / std::max(units, 1.0f)))));
    }
    const int separator = separated ? module : 0;
    int width = 0;
    for (int row = 0; row < symbol.rows; ++row) {
        const auto runs = RunWidths(symbol, row, module, barcode.m_fRatio, twoWidths);
        int sum = 0;
        for (int w : runs) {
            sum += w;
        }
        width = std::max(width, sum);
    }
    int barsHeight = separator;
    for (int h : rowDots) {
        barsHeight += h + separator;
    }
    if (!Size(bars, width, barsHeight)) {
        return false;
    }
    int y = separator;
    for (int row = 0; row < symbol.rows; ++row) {
        int x = 0;
        bool bar = symbol.Module(row, 0);
        for (int w : RunWidths(symbol, row, module, barcode.m_fRatio, twoWidths)) {
            if (bar) {
                bars.FillSpan(y, x, x + w);
            }
            x += w;
            bar = !bar;
        }
        RepeatRow(bars, y, rowDots[static_cast<size_t>(row)] - 1);
        y += rowDots[static_cast<size_t>(row)];
        if (separated) {
            bars.FillRect(0, y, width, y + separator);
            y += separator;
        }
    }
    if (separated) {
        bars.FillRect(0, 0, width, separator);
    }
    const bool withText = barcode.m_nHumanReadable != HUMANREADABLE_NONE && !symbol.text.empty() &&
                          symbology->shape != SymbolShape::Stacked && symbology->shape != SymbolShape::Postal;
    if (!withText || !DrawHumanReadable(symbol.text, module, barcode.m_nHumanReadable == HUMANREADABLE_ABOVE, bars,
                                        local)) {
        std::swap(local, bars);
    }
    return true;
}

// The bars with their text centred under (or over) them; false, leaving
// local alone, when no font serves the text.
bool LabelRenderer::Impl::DrawHumanReadable(const std::wstring& content, int moduleDots, bool above, const Raster& bars,
                                            Raster& local)
{
    LOGFONTW font;
    std::wcsncpy(font.lfFaceName, kHumanReadableFace, LF_FACESIZE - 1);
    const TextStyle style{font, std::clamp(moduleDots * 5.0, printer->dpi / 12.0, printer->dpi / 3.0)};
    if (!text.Select(style)) {
        return false;
    }
    const TextBlock block = text.Layout(content, 0);
    const int gap = std::max(1, moduleDots);
    if (!Size(local, std::max(bars.Width(), block.width), bars.Height() + gap + block.Height())) {
        return false;
    }
    const int barsTop = above ? block.Height() + gap : 0;
    Compose(local, bars, Affine::Translate(0, barsTop));
    const int baseline = (above ? 0 : bars.Height() + gap) + block.ascent;
    text.DrawLine(local, content, std::max(0, (bars.Width() - block.width) / 2), baseline);
    return true;
}

// Shapes, lines, polygons.

bool LabelRenderer::Impl::DrawShape(const YDrawObj& shape, Raster& local)
{
    const CRect& frame = shape.GetFrame();
    const int w = std::max(1, Dots(double(frame.right) - frame.left));
    const int h = std::max(1, Dots(double(frame.bottom) - frame.top));
    const double pen = std::clamp(std::round(double(shape.m_fPenWidth) * printer->dpi), 1.0, double(std::max(w, h)));
    if (!Size(local, w, h)) {
        return false;
    }
    const bool solid = shape.m_nHatch == HATCH_SOLID;
    PaintShape(local, shape.GetType(), w, h, pen, solid, Dots(shape.m_ptRoundness.x), Dots(shape.m_ptRoundness.y));
    return true;
}

bool LabelRenderer::Impl::DrawLine(const YDrawLine& line, Raster& local, PointD& origin)
{
    const double pen = std::max(1.0, double(line.m_fLineWidth));
    const PointD a{line.m_ptStart.x * scale, line.m_ptStart.y * scale};
    const PointD b{line.m_ptEnd.x * scale, line.m_ptEnd.y * scale};
    // The line's own raster starts half a pen above and left of its box.
    origin = {std::floor(std::min(a.x, b.x) - pen / 2), std::floor(std::min(a.y, b.y) - pen / 2)};
    if (!Size(local, std::ceil(std::abs(a.x - b.x) + pen) + 1, std::ceil(std::abs(a.y - b.y) + pen) + 1)) {
        return false;
    }
    const PointD from{a.x - origin.x, a.y - origin.y};
    const PointD to{b.x - origin.x, b.y - origin.y};
    if (from.x == to.x || from.y == to.y) {
        // Straight across or down: exactly pen dots thick.
        const int x0 = static_cast<int>(std::lround(std::min(from.x, to.x) - (from.x == to.x ? pen / 2 : 0)));
        const int y0 = static_cast<int>(std::lround(std::min(from.y, to.y) - (from.y == to.y ? pen / 2 : 0)));
        const int x1 = from.x == to.x ? x0 + static_cast<int>(pen) : static_cast<int>(std::lround(std::max(from.x, to.x)));
        const int y1 = from.y == to.y ? y0 + static_cast<int>(pen) : static_cast<int>(std::lround(std::max(from.y, to.y)));
        local.FillRect(x0, y0, x1, y1);
        return true;
    }
    StrokeSegment(local, from, to, pen);
    return true;
}

bool LabelRenderer::Impl::DrawMultiLine(const YDrawMultiLine& polygon, Raster& local, PointD& origin)
{
    const double pen = std::max(1.0, double(polygon.m_fPenWidth));
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (const CPoint& p : polygon.m_aPoints) {
        minX = std::min<double>(minX, p.x);
        minY = std::min<double>(minY, p.y);
        maxX = std::max<double>(maxX, p.x);
        maxY = std::max<double>(maxY, p.y);
    }
    origin = {std::floor(minX - pen), std::floor(minY - pen)};
    if (!Size(local, std::floor(maxX - minX + 2 * pen) + 2, std::floor(maxY - minY + 2 * pen) + 2)) {
        return false;
    }
    std::vector<PointD> points;
    for (const CPoint& p : polygon.m_aPoints) {
        points.push_back({p.x - origin.x, p.y - origin.y});
    }
    if (polygon.m_nHatch == HATCH_SOLID) {
        FillPolygon(local, points);
    }
    StrokePath(local, points, true, pen);
    return true;
}

// Graphics: the image scaled into the object's box.

bool LabelRenderer::Impl::DrawGraphic(const YDrawGraphic& graphic, Raster& local)
{
    const Raster& image = *graphic.m_pImage;
    const CRect& frame = graphic.GetFrame();
    const int w = frame.right > frame.left ? Dots(double(frame.right) - frame.left) : image.Width();
    const int h = frame.bottom > frame.top ? Dots(double(frame.bottom) - frame.top) : image.Height();
    if (!Size(local, std::max(w, 1), std::max(h, 1))) {
        return false;
    }
    if (local.Width() == image.Width() && local.Height() == image.Height()) {
        Compose(local, image, Affine{});
    } else {
        for (int y = 0; y < local.Height(); ++y) {
            const int sy = static_cast<int>(static_cast<long long>(y) * image.Height() / local.Height());
            for (int x = 0; x < local.Width(); ++x) {
                if (image.Get(static_cast<int>(static_cast<long long>(x) * image.Width() / local.Width()), sy)) {
                    local.Set(x, y);
                }
            }
        }
    }
    if (graphic.m_bReverse) {
        local.Invert();
    }
    return true;
}

} // namespace easel
