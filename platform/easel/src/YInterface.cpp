/*
 * A single object that keeps one current label, an optional temporary label, a selection of
 * objects on the current label, the printer profile, bar-code preferences, print options and
 * print-data entries. Objects are made on the current label with a fresh id when needed, then
 * selected; the property setters act through ForSelected on every selected object of the matching
 * kind. Sizes come in three units: inches on the label, drawing units (unitsPerInch) in object
 * frames, and dots (dpi) for multi-line points and print width. StartPrint bundles the current
 * label, profile, options and entries into a PrintJob, and passes AskPrompts as the callback that
 * fills prompted fields.
 */
#include "easel/YInterface.h"

#include "InstalledMedia.h"
#include "easel/Barcode.h"
#include "easel/ImageFile.h"
#include "easel/LabelRenderer.h"
#include "easel/Log.h"
#include "wince/CodePage.h"
#include "wince/DeviceFolder.h"
#include "wince/Excerpt.h"
#include "wince/Files.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <sstream>

using easel::Label;

namespace {

// The shape kinds that CreateNewObject makes as a plain YDrawObj carrying their type; ten kinds
// answer true.
bool IsShapeType(int type)
{
    switch (type) {
    case OBJ_NOT:
    case OBJ_STAR:
    case OBJ_STRAIGHT_ARROW:
    case OBJ_SEAL:
    case OBJ_CROSS:
    case OBJ_TRIANGLE:
    case OBJ_DIAMOND:
    case OBJ_CIRCLE:
    case OBJ_RECTANGLE:
    case OBJ_ROTATIONAL_ARROW:
        return true;
    default:
        return false;
    }
}

// Maps the ratio preference index to m_fRatio: 0 gives 2.0, 1 gives 2.5 and any other index gives
// 3.0. SetBarcodePreferences clamps the index to 0..2, so only these three values arise from
// stored preferences.
float RatioOfIndex(int index)
{
    return index == 0 ? 2.0f : index == 1 ? 2.5f : 3.0f;
}

// Returns null when MapCePath refuses the device path or when the file cannot be loaded, and logs
// each case with an excerpt of the path. Callers take null to mean that nothing is added or
// changed.
std::shared_ptr<const easel::Raster> LoadCeImage(const CString& cePath)
{
    const auto file = wince::MapCePath(cePath.str());
    if (!file) {
        easel::Log(L"Image path refused: " + wince::Excerpt(cePath.str()));
        return nullptr;
    }
    std::wstring error;
    auto image = easel::LoadImageFile(*file, error);
    if (!image) {
        easel::Log(L"Image not loaded: " + wince::Excerpt(cePath.str()) + L": " + error);
    }
    return image;
}

} // namespace

YInterface::YInterface(void*, easel::LabelPrinter* printInterface, void*)
    : m_printInterface(printInterface), m_label(std::make_unique<Label>()), m_textProperties(*this),
      m_renderer(std::make_unique<easel::LabelRenderer>())
{
    // Replaces the Label made in the initializer list with one sized from m_printer's media,
    // because zero sizes fall back to the media width and length.
    CreateLabel(L"", 0, 0, 0, 0, 1);
}

YInterface::~YInterface() = default;

void YInterface::GetPrinterPrintableArea(int& length, int& width) const
{
    // Across the print head, as far as the media loaded reaches.
    int widthDots = m_printer.printWidthDots;
    if (m_media && m_media->widthDots > 0) widthDots = std::min(widthDots, m_media->widthDots);
    // The label length in inches, rounded to drawing units; for example 4 in at 1000 units per
    // inch gives 4000.
    length = static_cast<int>(std::lround(double(m_label->lengthInches) * m_printer.unitsPerInch));
    // Dots are turned into units through a 64-bit product and the result is truncated. For
    // example, 600 dots at 203 dpi and 1000 units per inch give 600000 / 203 = 2955.
    width = static_cast<int>(static_cast<long long>(widthDots) * m_printer.unitsPerInch / m_printer.dpi);
}

bool YInterface::SetPrinterProfile(const easel::PrinterProfile& printer)
{
    // One bad field rejects the whole profile and m_printer stays as it was. Keeping dpi and
    // unitsPerInch at 1 or more also keeps every dot/unit conversion in this class from dividing
    // by zero.
    if (printer.dpi < 1 || printer.dpi > 2400 || printer.unitsPerInch < 1 || printer.printWidthDots < 1 ||
        printer.mediaWidthInches <= 0 || printer.mediaLengthInches <= 0) {
        return false;
    }
    m_printer = printer;
    return true;
}

// Label.

BOOL YInterface::CreateLabel(const CString& name, int width, int length, int, int, int)
{
    // Deselected first, because the selection points at objects of the label that is destroyed
    // when m_label is replaced below.
    DeselectAll();
    auto label = std::make_unique<Label>();
    label->name = name;
    // Sizes come in drawing units and are stored in inches; 2000 at 1000 units per inch gives 2.0
    // in. A size of zero or less takes the media size from the profile.
    label->widthInches = width > 0 ? float(width) / m_printer.unitsPerInch : m_printer.mediaWidthInches;
    label->lengthInches = length > 0 ? float(length) / m_printer.unitsPerInch : m_printer.mediaLengthInches;
    label->appType = m_appType;
    label->color = static_cast<int>(GetPrinterLabelColor());
    // The old label and its objects are freed here; the temporary label, if any, is untouched.
    m_label = std::move(label);
    return TRUE;
}

void YInterface::SetAppType(const CString& appType)
{
    // Kept both for labels made later (CreateLabel copies m_appType) and on the current label.
    m_appType = appType;
    m_label->appType = appType;
}

CString YInterface::GetAppType() const
{
    return m_appType;
}

const Label& YInterface::LabelAt(int labelIndex) const
{
    // Index 1 reaches the temporary label only while one exists. Any other index, or index 1 with
    // no temporary label, reaches the current label.
    return labelIndex == 1 && m_tempLabel ? *m_tempLabel : *m_label;
}

Label& YInterface::LabelAt(int labelIndex)
{
    return labelIndex == 1 && m_tempLabel ? *m_tempLabel : *m_label;
}

int YInterface::IsLabelPrinterPortrait(int labelIndex, POSITION) const
{
    return LabelAt(labelIndex).portrait ? 1 : 0;
}

void YInterface::SetLabelOrientation(int portrait, int labelIndex, POSITION)
{
    LabelAt(labelIndex).portrait = portrait != 0;
}

void YInterface::SetPageSizeUnlimited(int unlimited, POSITION)
{
    // Always the current label, unlike the getter, which follows LabelAt.
    m_label->pageSizeUnlimited = unlimited != 0;
}

int YInterface::IsLabelPageSizeLimited(int labelIndex, POSITION) const
{
    // Inverted: answers 1 when the page size is limited, that is, when pageSizeUnlimited is false.
    return LabelAt(labelIndex).pageSizeUnlimited ? 0 : 1;
}

void YInterface::GetLabelData(float& width, float& gap, float& length, DWORD& flags, int& color, int& value2,
                              int& value3, int labelIndex, POSITION) const
{
    const Label& label = LabelAt(labelIndex);
    width = label.widthInches;
    gap = label.gapInches;
    length = label.lengthInches;
    flags = label.flags;
    color = label.color;
    value2 = label.dataValues[0];
    value3 = label.dataValues[1];
}

void YInterface::SetLabelData(float width, float gap, float length, DWORD flags, int color, int value2, int value3,
                              int)
{
    // A size of zero or less keeps the size the label has.
    if (width > 0) {
        m_label->widthInches = width;
    }
    if (length > 0) {
        m_label->lengthInches = length;
    }
    // A negative gap is stored as zero.
    m_label->gapInches = std::max(gap, 0.0f);
    m_label->flags = flags;
    m_label->color = color;
    m_label->dataValues[0] = value2;
    m_label->dataValues[1] = value3;
}

void YInterface::SetLabelOffsets(POSITION, float x, float y)
{
    m_label->offsetXInches = x;
    m_label->offsetYInches = y;
}

void YInterface::GetLabelOffsets(float& x, float& y) const
{
    x = m_label->offsetXInches;
    y = m_label->offsetYInches;
}

void YInterface::RotateLabel180Deg(int labelIndex, POSITION)
{
    Label& label = LabelAt(labelIndex);
    // Adds a half turn in tenths of a degree, wrapping at a full turn; for example 2700 becomes
    // 900.
    label.rotationTenths = (label.rotationTenths + 1800) % 3600;
}

void YInterface::RotateLabelTenthsDeg(int labelIndex, POSITION, int tenths)
{
    // Brings any angle, negative ones included, into 0..3599; for example -900 gives -900 + 3600 =
    // 2700.
    LabelAt(labelIndex).rotationTenths = ((tenths % 3600) + 3600) % 3600;
}

void YInterface::DeleteAllLabelObjects()
{
    // Deselected first, so the selection never holds objects that were removed.
    DeselectAll();
    m_label->RemoveAll();
}

int YInterface::GetLabelObjectCount() const
{
    return static_cast<int>(m_label->objects.size());
}

// Writes a text summary of the current label: name, description, size in inches, orientation, and
// for each object its id, type, frame in drawing units and rotation. No other object property is
// written.
BOOL YInterface::SaveToFile(const CString& cePath, const CString& description, int)
{
    // A device path that MapCePath refuses is logged and nothing is written.
    if (!wince::MapCePath(cePath.str())) {
        easel::Log(L"Label not saved, path refused: " + cePath.str());
        return FALSE;
    }
    std::ostringstream out;
    const Label& label = *m_label;
    // Name and description are narrowed from wide strings before they are written.
    out << "label " << wince::Narrow(label.name.str()) << "\n"
        << "description " << wince::Narrow(description.str()) << "\n"
        << "size " << label.widthInches << " x " << label.lengthInches << " in, "
        << (label.portrait ? "portrait" : "landscape") << "\n";
    for (const auto& object : label.objects) {
        const CRect& r = object->GetFrame();
        out << "object " << object->GetID() << " type " << object->GetType() << " frame " << r.left << ' ' << r.top
            << ' ' << r.right << ' ' << r.bottom << " rotation " << object->m_nRotation << "\n";
    }
    // Written whole or not at all, and through no link.
    if (!wince::WriteWholeFile(cePath.str(), out.str())) {
        easel::Log(L"Label not saved: " + cePath.str());
        return FALSE;
    }
    return TRUE;
}

// Objects.

int YInterface::GetNextFreeObjectId() const
{
    return m_label->NextFreeId();
}

CObject* YInterface::CreateNewObject(int type, const CRect& frame, int id, int)
{
    // Normalized so that left <= right and top <= bottom whatever corners the caller gave.
    CRect box(frame);
    box.NormalizeRect();
    // An id of zero or less, or one already used on the label, is replaced by NextFreeId, so a
    // duplicate or missing id never reaches Add.
    if (id <= 0 || m_label->Find(id)) {
        id = m_label->NextFreeId();
    }
    std::unique_ptr<YDrawObj> object;
    if (type == OBJ_TEXT) {
        auto text = std::make_unique<YDrawText>(box, id);
        // A new text takes the font and point size that m_textProperties holds as defaults.
        text->m_Font = m_textProperties.DefaultFont();
        text->m_nPointSize = m_textProperties.DefaultPointSize();
        object = std::move(text);
    } else if (type == OBJ_BARCODE) {
        auto barcode = std::make_unique<YDrawBarCode>(box, id);
        const BarcodePreferences& p = m_barcodePreferences;
        // An unknown symbology id leaves the bar code's own symbology fields as they are.
        if (const easel::Symbology* s = easel::FindSymbology(p.symbologyId)) {
            barcode->m_strSymbology = s->name;
            barcode->m_nSymbologyId = s->id;
        }
        // The x-dimension index is clamped to 0..7 and maps to 10..80 in steps of ten; index 3
        // gives 40.
        barcode->m_nXDimension = std::clamp(p.xDimensionIndex, 0, 7) * 10 + 10;
        barcode->m_fRatio = RatioOfIndex(p.ratioIndex);
        barcode->m_nHumanReadable = p.humanReadable;
        barcode->m_nCheckChar = p.checkChar;
        barcode->m_fBarHeight = p.barHeight;
        object = std::move(barcode);
    } else if (type == OBJ_LINE) {
        object = std::make_unique<YDrawLine>(box, id);
    } else if (IsShapeType(type)) {
        object = std::make_unique<YDrawObj>(type, box, id);
    } else {
        // An unknown type is logged and nothing is added to the label.
        easel::Log(L"Object type not made: " + std::to_wstring(type));
        return nullptr;
    }
    // Add takes ownership, and the object it returns is what the caller gets.
    return m_label->Add(std::move(object));
}

YDrawObj* YInterface::CreateNewGraphic(CPoint topLeft, CPoint bottomRight, const CString& cePath, int, int id,
                                       bool select, bool reverse)
{
    // The image is loaded before anything else, so a path that fails adds no object and uses no
    // id.
    auto image = LoadCeImage(cePath);
    if (!image) {
        return nullptr;
    }
    CRect box(topLeft, bottomRight);
    box.NormalizeRect();
    if (id <= 0 || m_label->Find(id)) {
        id = m_label->NextFreeId();
    }
    auto graphic = std::make_unique<YDrawGraphic>(box, id, cePath, std::move(image));
    graphic->m_bReverse = reverse;
    YDrawObj* object = m_label->Add(std::move(graphic));
    if (select) {
        // Replaces the whole selection with the new graphic, because addToSelection is 0.
        SetSelectByObject(object, 0);
    }
    return object;
}

void YInterface::ClearMultiLinePoints()
{
    m_multiLinePoints.clear();
}

void YInterface::AddMultiLinePoints(CPoint point)
{
    m_multiLinePoints.push_back(point);
}

YDrawObj* YInterface::CreateMultiLine()
{
    // Fewer than two collected points make no object and return null.
    if (m_multiLinePoints.size() < 2) {
        return nullptr;
    }
    // The frame in drawing units around the points, which are in dots.
    CRect dots(m_multiLinePoints.front(), m_multiLinePoints.front());
    for (const CPoint& p : m_multiLinePoints) {
        dots.left = std::min(dots.left, p.x);
        dots.top = std::min(dots.top, p.y);
        dots.right = std::max(dots.right, p.x);
        dots.bottom = std::max(dots.bottom, p.y);
    }
    // Dots to drawing units through a 64-bit product, truncated; dot 406 at 203 dpi and 1000 units
    // per inch gives 2000.
    const auto toUnits = [&](LONG v) {
        return static_cast<int>(static_cast<long long>(v) * m_printer.unitsPerInch / m_printer.dpi);
    };
    const CRect frame(toUnits(dots.left), toUnits(dots.top), toUnits(dots.right), toUnits(dots.bottom));
    // The points stay in dots and are copied into the object, so m_multiLinePoints keeps them
    // until ClearMultiLinePoints. The id is always a fresh one.
    return m_label->Add(std::make_unique<YDrawMultiLine>(frame, m_label->NextFreeId(), m_multiLinePoints));
}

// Selection.

BOOL YInterface::SetSelectByObject(YDrawObj* object, int addToSelection)
{
    // From the newest: the object just made is the one selected most.
    const bool onLabel = std::any_of(m_label->objects.rbegin(), m_label->objects.rend(),
                                     [&](const auto& o) { return o.get() == object; });
    // A null pointer, or an object that is not on the current label (one on the temporary label,
    // for example), selects nothing.
    if (!object || !onLabel) {
        return FALSE;
    }
    // With addToSelection 0 the object becomes the only one selected.
    if (!addToSelection) {
        m_selection.RemoveAll();
    }
    // An object already selected is not added twice.
    if (!m_selection.Find(object)) {
        m_selection.AddTail(object);
    }
    return TRUE;
}

BOOL YInterface::SetSelectByID(int id, int addToSelection)
{
    return SetSelectByObject(m_label->Find(id), addToSelection);
}

void YInterface::DeselectAll()
{
    m_selection.RemoveAll();
}

int YInterface::GetSelectedObjectType() const
{
    const YDrawObj* object = FirstSelected();
    // Only the first selected object counts; OBJ_NONE when nothing is selected.
    return object ? object->GetType() : OBJ_NONE;
}

BOOL YInterface::OpenSelected()
{
    auto* graphic = dynamic_cast<YDrawGraphic*>(FirstSelected());
    if (!graphic || !m_pfnFileName) {
        // Without a selected graphic or a file-name callback nothing is opened. The result is TRUE
        // when anything is selected and FALSE when the selection is empty.
        return graphic || FirstSelected() ? TRUE : FALSE;
    }
    CString path;
    int given = 0;
    // The callback must succeed and report that a name was given; otherwise the graphic is left
    // unchanged and FALSE is returned.
    if (!m_pfnFileName(path, given, m_callbackParam) || !given) {
        return FALSE;
    }
    // A name whose image fails to load leaves the graphic's path and image as they were.
    auto image = LoadCeImage(path);
    if (!image) {
        return FALSE;
    }
    graphic->m_strPath = path;
    graphic->m_pImage = std::move(image);
    return TRUE;
}

BOOL YInterface::CloseSelected(int)
{
    return TRUE;
}

template <class Object, class Change>
BOOL YInterface::ForSelected(Change change)
{
    // TRUE when at least one selected object is of kind Object. Objects of other kinds are passed
    // over silently, and changes follow selection order.
    BOOL changed = FALSE;
    for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
        if (auto* object = dynamic_cast<Object*>(m_selection.GetNext(pos))) {
            change(*object);
            changed = TRUE;
        }
    }
    return changed;
}

YDrawText* YInterface::SelectedText() const
{
    // Only the first selected object is looked at; null when it is not a text.
    return dynamic_cast<YDrawText*>(FirstSelected());
}

YDrawBarCode* YInterface::SelectedBarCode() const
{
    return dynamic_cast<YDrawBarCode*>(FirstSelected());
}

// Properties of the selection.

void YInterface::SetHatchPattern(int pattern, int)
{
    // Any pattern other than HATCH_SOLID is stored as HATCH_NONE.
    ForSelected<YDrawObj>([&](YDrawObj& o) { o.m_nHatch = pattern == HATCH_SOLID ? HATCH_SOLID : HATCH_NONE; });
}

void YInterface::SetPenWidth(float width)
{
    // The negated test rejects both negative widths and NaN.
    if (!(width >= 0)) {
        return;
    }
    ForSelected<YDrawObj>([&](YDrawObj& o) { o.m_fPenWidth = width; });
}

void YInterface::SetRectangleRoundness(YDrawObj* object, CPoint roundness)
{
    if (object) {
        // Each axis is clamped to zero or more. This acts on the object given, not on the
        // selection.
        object->m_ptRoundness = CPoint(std::max<LONG>(roundness.x, 0), std::max<LONG>(roundness.y, 0));
    }
}

void YInterface::RotateSelectedObject(int degrees)
{
    // Any angle is brought into 0..359 before it is applied; for example -90 gives 270.
    const int normal = ((degrees % 360) + 360) % 360;
    ForSelected<YDrawObj>([&](YDrawObj& o) { o.m_nRotation = normal; });
}

void YInterface::SetObjectAutoSize(YDrawObj* object, int autoSize)
{
    if (object) {
        object->m_nAutoSize = autoSize;
    }
}

BOOL YInterface::SetTextFromObject(YDrawObj* object, const CString& text, bool refresh)
{
    // Copies the text and forwards to the moving overload.
    return SetTextFromObject(object, CString(text), refresh);
}

BOOL YInterface::SetTextFromObject(YDrawObj* object, CString&& text, bool)
{
    // A text takes the string as its text, and a bar code takes it as its data with no symbology
    // check, unlike SetSelectedBarcodeProperties. Other kinds answer FALSE, and the third argument
    // is ignored.
    if (auto* t = dynamic_cast<YDrawText*>(object)) {
        t->SetText(std::move(text));
        return TRUE;
    }
    if (auto* b = dynamic_cast<YDrawBarCode*>(object)) {
        b->SetBarcodeData(std::move(text));
        return TRUE;
    }
    return FALSE;
}

void YInterface::GetPrintOptions(int& negative, int& separator, int& cut, int& pause, int& collate, int& mirror) const
{
    const easel::PrintOptions& o = m_printOptions;
    negative = o.negative;
    separator = o.separator;
    cut = o.cut;
    pause = o.pause;
    collate = o.collate;
    mirror = o.mirror;
}

void YInterface::SetPrintOptions(int negative, int separator, int cut, int pause, int collate, int mirror)
{
    m_printOptions = {negative, separator, cut, pause, collate, mirror};
}

BOOL YInterface::GetSelectedLineProperties(float& penWidth, int& x1, int& y1, int& x2, int& y2, int& style,
                                           int& startCap, int& endCap, int& flags) const
{
    const auto* line = dynamic_cast<const YDrawLine*>(FirstSelected());
    if (!line) {
        return FALSE;
    }
    // Only the pen width and the two end points are reported; style, caps and flags always come
    // back as zero.
    penWidth = line->m_fLineWidth;
    x1 = line->m_ptStart.x;
    y1 = line->m_ptStart.y;
    x2 = line->m_ptEnd.x;
    y2 = line->m_ptEnd.y;
    style = startCap = endCap = flags = 0;
    return TRUE;
}

BOOL YInterface::SetSelectedLineProperties(float penWidth, int x1, int y1, int x2, int y2, int, int, int, int)
{
    return ForSelected<YDrawLine>([&](YDrawLine& line) {
        // A negative pen width keeps the line's width. The end points keep the order given, while
        // the frame becomes their normalized box.
        line.m_fLineWidth = penWidth >= 0 ? penWidth : line.m_fLineWidth;
        line.m_ptStart = CPoint(x1, y1);
        line.m_ptEnd = CPoint(x2, y2);
        CRect frame(x1, y1, x2, y2);
        frame.NormalizeRect();
        line.SetFrame(frame);
    });
}

BOOL YInterface::GetSelectedTextFrame(float& x, float& y, float& width, float& height, int& borderThickness,
                                      int& borderStyle, int& marginLeft, int& marginTop, int& marginRight,
                                      int& marginBottom, int& shadow, int& shadowOffset, int& shrink, int& fill,
                                      int& borderColor, int& fillColor, int& textColor, int& clip,
                                      int& frameRotation) const
{
    const YDrawText* text = SelectedText();
    if (!text) {
        return FALSE;
    }
    const float upi = float(m_printer.unitsPerInch);
    const CRect& r = text->GetFrame();
    // Frame values are turned from drawing units into inches; a left edge of 1500 at 1000 units
    // per inch gives 1.5.
    x = r.left / upi;
    y = r.top / upi;
    width = r.Width() / upi;
    height = r.Height() / upi;
    borderThickness = text->m_nBorderThickness;
    // The order must match the indexes of m_aFrameValues, and SetSelectedTextFrame writes them in
    // the same order.
    int* values[] = {&borderStyle, &marginLeft, &marginTop,   &marginRight, &marginBottom, &shadow, &shadowOffset,
                     &shrink,      &fill,       &borderColor, &fillColor,   &textColor,    &clip,   &frameRotation};
    for (size_t i = 0; i < std::size(values); ++i) {
        *values[i] = text->m_aFrameValues[i];
    }
    return TRUE;
}

BOOL YInterface::SetSelectedTextFrame(float x, float y, float width, float height, int borderThickness,
                                      int borderStyle, int marginLeft, int marginTop, int marginRight,
                                      int marginBottom, int shadow, int shadowOffset, int shrink, int fill,
                                      int borderColor, int fillColor, int textColor, int clip, int frameRotation)
{
    const float upi = float(m_printer.unitsPerInch);
    const int values[] = {borderStyle, marginLeft, marginTop,   marginRight, marginBottom, shadow, shadowOffset,
                          shrink,      fill,       borderColor, fillColor,   textColor,    clip,   frameRotation};
    return ForSelected<YDrawText>([&](YDrawText& text) {
        const auto units = [&](float inches) { return static_cast<int>(std::lround(double(inches) * upi)); };
        // A width or height of zero or less keeps the text's current size, while the position is
        // always set. Every selected text gets the same position; x = 0.5 in at 1000 units per
        // inch gives a left edge of 500.
        const int w = width > 0 ? units(width) : text.GetFrame().Width();
        const int h = height > 0 ? units(height) : text.GetFrame().Height();
        text.SetFrame(CRect(units(x), units(y), units(x) + w, units(y) + h));
        // A negative border thickness is stored as zero.
        text.m_nBorderThickness = std::max(borderThickness, 0);
        std::copy(std::begin(values), std::end(values), text.m_aFrameValues);
    });
}

BOOL YInterface::GetSelectedTextLayout(int& sizing, int& justification, int& wordWrap, int& reverse, int& autoFit,
                                       int& vertical) const
{
    const YDrawText* text = SelectedText();
    if (!text) {
        return FALSE;
    }
    sizing = text->m_nSizing;
    justification = text->m_nJustification;
    wordWrap = text->m_nWordWrap;
    reverse = text->m_bReverse ? 1 : 0;
    autoFit = text->m_nAutoFit;
    vertical = text->m_nVertical;
    return TRUE;
}

BOOL YInterface::SetSelectedTextLayout(int sizing, int justification, int wordWrap, int reverse, int autoFit,
                                       int vertical, int)
{
    return ForSelected<YDrawText>([&](YDrawText& text) {
        text.m_nSizing = sizing;
        // Justification outside JUSTIFY_LEFT..JUSTIFY_RIGHT is clamped into that range.
        text.m_nJustification = std::clamp(justification, JUSTIFY_LEFT, JUSTIFY_RIGHT);
        text.m_nWordWrap = wordWrap;
        text.m_bReverse = reverse != 0;
        text.m_nAutoFit = autoFit;
        text.m_nVertical = vertical;
    });
}

BOOL YInterface::SetSelectedDataSourceType(int source)
{
    // A source outside the known range changes nothing and answers FALSE.
    if (source < DATASOURCE_FIXED || source > DATASOURCE_PROMPT) {
        return FALSE;
    }
    return ForSelected<YDrawObj>([&](YDrawObj& o) { o.m_nDataSource = source; });
}

BOOL YInterface::SetSelectedDateTimeFormat(const CString& format, int)
{
    return ForSelected<YDrawObj>([&](YDrawObj& o) { o.m_strDateTimeFormat = format; });
}

BOOL YInterface::SetSelectedSequence(const CString& start, int count, int increment, int, const CString& prefix,
                                     const CString& postfix, const CString&)
{
    return ForSelected<YDrawObj>([&](YDrawObj& o) {
        o.m_Sequence.start = start;
        o.m_Sequence.count = count;
        o.m_Sequence.increment = increment;
        o.m_Sequence.prefix = prefix;
        o.m_Sequence.postfix = postfix;
    });
}

BOOL YInterface::SetSelectedPrompt(const CString& prompt, const CString& defaultAnswer, int, const CString& title,
                                   int, const CString&, const CString&)
{
    // The default answer is what the field shows until the operator answers.
    return ForSelected<YDrawObj>([&](YDrawObj& o) {
        o.m_Prompt = {prompt, defaultAnswer, title};
        // Goes through SetTextFromObject, so texts and bar codes show the default answer, while
        // other kinds keep it only in m_Prompt.
        SetTextFromObject(&o, defaultAnswer, false);
    });
}

void YInterface::RefreshLabel(int, int) {}

// Bar codes.

BOOL YInterface::GetSelectedBarcodeProperties(CString& symbology, int& symbologyId, float& barHeight,
                                              int& xDimension, float& ratio, int& humanReadable, int& checkChar,
                                              int& hrCheckChar, int& hrStartStop, int& option, int& autoSize,
                                              CString& data) const
{
    const YDrawBarCode* barcode = SelectedBarCode();
    if (!barcode) {
        return FALSE;
    }
    symbology = barcode->m_strSymbology;
    symbologyId = barcode->m_nSymbologyId;
    barHeight = barcode->m_fBarHeight;
    xDimension = barcode->m_nXDimension;
    ratio = barcode->m_fRatio;
    humanReadable = barcode->m_nHumanReadable;
    checkChar = barcode->m_nCheckChar;
    hrCheckChar = barcode->m_nHRCheckChar;
    hrStartStop = barcode->m_nHRStartStop;
    option = barcode->m_nOption;
    autoSize = barcode->m_nAutoSize;
    data = barcode->m_strData;
    return TRUE;
}

BOOL YInterface::SetSelectedBarcodeProperties(const CString& symbology, float barHeight, int xDimension, float ratio,
                                              int humanReadable, int checkChar, int hrCheckChar, int hrStartStop,
                                              int option, const CString& data, int* error, int)
{
    // Writes the code through error when a pointer is given. Code 0 answers TRUE; 1 means no bar
    // code is selected, 2 an unknown symbology and 3 refused data.
    auto report = [&](int code) {
        if (error) {
            *error = code;
        }
        return code == 0 ? TRUE : FALSE;
    };
    YDrawBarCode* barcode = SelectedBarCode();
    if (!barcode) {
        return report(1);
    }
    const easel::Symbology* s = easel::FindSymbology(symbology.str());
    // An unknown symbology returns before any field of the bar code is changed.
    if (!s) {
        easel::Log(L"Unknown bar-code symbology: " + wince::Excerpt(symbology.str()));
        return report(2);
    }
    barcode->m_strSymbology = s->name;
    barcode->m_nSymbologyId = s->id;
    // A bar height of zero or less keeps the current height.
    barcode->m_fBarHeight = barHeight > 0 ? barHeight : barcode->m_fBarHeight;
    barcode->m_nXDimension = std::clamp(xDimension, 1, 1000);
    // A ratio outside 2.0..3.0, NaN included, is stored as 3.0.
    barcode->m_fRatio = ratio >= 2.0f && ratio <= 3.0f ? ratio : 3.0f;
    barcode->m_nHumanReadable = std::clamp(humanReadable, HUMANREADABLE_NONE, HUMANREADABLE_BELOW);
    barcode->m_nCheckChar = checkChar;
    barcode->m_nHRCheckChar = hrCheckChar;
    barcode->m_nHRStartStop = hrStartStop;
    barcode->m_nOption = option;
    // Data the symbology cannot encode are refused: the bar code keeps no
    // data and is not drawn.
    easel::EncodedSymbol symbol;
    std::wstring reason;
    // Empty data skip encoding and are stored as empty. By this point every other property has
    // already been updated, even when the data are refused below.
    if (!data.IsEmpty() && !easel::EncodeBarcode(*s, data, checkChar != 0, symbol, reason)) {
        easel::Log(L"Bar-code data refused by " + std::wstring(s->name) + L": " + reason + L" (data " +
                   wince::QuotedExcerpt(data.str()) + L")");
        barcode->m_strData.Empty();
        return report(3);
    }
    barcode->m_strData = data;
    return report(0);
}

void YInterface::GetBarcodePreferences(int& xDimensionIndex, int& ratioIndex, int& symbologyId, int& humanReadable,
                                       int& fromObject, int& hrCheckChar, int& hrStartStop, int& checkChar,
                                       float& barHeight) const
{
    const BarcodePreferences& p = m_barcodePreferences;
    xDimensionIndex = p.xDimensionIndex;
    ratioIndex = p.ratioIndex;
    symbologyId = p.symbologyId;
    humanReadable = p.humanReadable;
    fromObject = p.fromObject;
    hrCheckChar = p.hrCheckChar;
    hrStartStop = p.hrStartStop;
    checkChar = p.checkChar;
    barHeight = p.barHeight;
}

void YInterface::SetBarcodePreferences(int xDimensionIndex, int ratioIndex, int symbologyId, int humanReadable,
                                       int fromObject, int hrCheckChar, int hrStartStop, int checkChar,
                                       float barHeight)
{
    // The two indexes are clamped to the ranges that CreateNewObject and RatioOfIndex expect; the
    // other fields are stored as given.
    m_barcodePreferences = {std::clamp(xDimensionIndex, 0, 7), std::clamp(ratioIndex, 0, 2), symbologyId,
                            humanReadable, fromObject, hrCheckChar, hrStartStop, checkChar, barHeight};
}

void YInterface::CopyLogicalFont(const LOGFONTW* source, LOGFONTW* copy, int) const
{
    if (source && copy) {
        *copy = *source;
        // Terminates the face name, so the copy always holds a terminated string even when the
        // source filled the whole array.
        copy->lfFaceName[LF_FACESIZE - 1] = 0;
    }
}

// Printing.

void YInterface::InitPrintData()
{
    // Entries collect between InitPrintData and StartPrint.
    m_printData.clear();
}

void YInterface::AddPrintData(const CString& labelName, int quantity, int step, int sequenceCount, int kind)
{
    m_printData.push_back({labelName, quantity, step, sequenceCount, kind});
}

bool YInterface::AskPrompts()
{
    int index = 0;
    for (const auto& object : m_label->objects) {
        // Only objects whose data source is a prompt, or whose prompt flag 0 is set, are asked.
        if (object->m_nDataSource != DATASOURCE_PROMPT && !object->GetPromptFlag(0)) {
            continue;
        }
        const YPrompt& prompt = object->m_Prompt;
        // The default answer is set first, so the field holds it even with no callback or one that
        // leaves it alone.
        SetTextFromObject(object.get(), prompt.defaultAnswer, false);
        if (m_pfnPromptVariableData) {
            // Tells the callback whether it is asking for bar-code data (1) or text (0). The index
            // counts prompted objects only.
            const int kind = object->GetType() == OBJ_BARCODE ? 1 : 0;
            if (!m_pfnPromptVariableData(object.get(), index, prompt.text, prompt.defaultAnswer, prompt.title, 0, 0,
                                         kind, 0)) {
                // One refused prompt ends the asking, and the whole call answers false.
                return false;
            }
        }
        ++index;
    }
    return true;
}

BOOL YInterface::StartPrint(int, int, int, int)
{
    if (!m_printInterface) {
        easel::Log(L"No print interface: the label was not printed");
        return FALSE;
    }
    easel::PrintJob job;
    // The job always prints the current label, never the temporary one.
    job.label = m_label.get();
    job.printer = m_printer;
    job.options = m_printOptions;
    job.entries = m_printData;
    if (job.entries.empty()) {
        // With no print data given, the current label is printed once as a fixed entry.
        job.entries.push_back({L"*CurrentLabel*", 1, 1, 1, easel::PRINTDATA_FIXED});
    }
    job.renderer = m_renderer.get();
    // The job calls back into this object to ask prompts, so it must not outlive it.
    job.askPrompts = [this] { return AskPrompts(); };
    return m_printInterface->PrintLabels(job) ? TRUE : FALSE;
}
