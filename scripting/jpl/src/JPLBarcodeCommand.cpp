// The JPL bar-code command: the type names a symbology of the drawing
// library; bar-code settings that a line gives stay in the label data for
// the bar codes after it.
#include "CJPLParser.h"

#include "JPLNumbers.h"

#include "wince/Excerpt.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace {

struct Symbology {
    // What the type contains, upper case, without blanks and "-".
    const wchar_t* type;
    const wchar_t* name;
};

// The first row whose text the type contains names the symbology; codes
// that the drawing library lacks are made as Code 39.
const Symbology kSymbologies[] = {
    {L"2OF5INTERLEAVED", L"Interleaved 2-of-5"},
    {L"ADDON2", L"Code 39"},
    {L"AZTEC", L"Aztec"},
    {L"CODABAR", L"Codabar"},
    {L"CODABLOCKF", L"Code 39"},
    {L"CODE39", L"Code 39"},
    {L"CODE93", L"Code 93"},
    {L"CODE128", L"Code 128 Auto"},
    {L"EANDATAMATRIX", L"Datamatrix"},
    {L"DATAMATRIX", L"Datamatrix"},
    {L"DBP", L"Code 39"},
    {L"EAN8", L"EAN/JAN-8"},
    {L"JAN8", L"EAN/JAN-8"},
    {L"EAN13", L"EAN/JAN-13"},
    {L"EAN128", L"Code 39"},
    {L"UCC128", L"UCC128"},
    {L"GS1128", L"Code 39"},
    {L"EAN18", L"Code 39"},
    {L"FIM", L"Code 39"},
    {L"HIBC", L"HIBC"},
    {L"MAXICODE", L"Code 39"},
    {L"MICRO", L"Micro 417"},
    {L"MSI", L"MSI Plessey"},
    {L"PDF417", L"PDF 417"},
    {L"PLESSEY", L"MSI Plessey"},
    {L"POSTNET", L"Postnet"},
    {L"QRCODE", L"QRCode"},
    {L"RSS14", L"Code 39"},
    {L"RSSLIMITED", L"Code 39"},
    {L"RSSEXPANDED", L"Code 39"},
    {L"UPCA", L"UPCA"},
    {L"UPCE0", L"UPCA"},
    {L"UPCE", L"UPCA"},
};

constexpr const wchar_t* kCode39 = L"Code 39";
constexpr const wchar_t* kUcc128 = L"UCC128";

// What the values after the type are, by the type as written.
enum class BarcodeValues {
    // Aztec and Data Matrix: the x dimension.
    Matrix,
    // QR Code: none; the height is the last bar code's.
    QrCode,
    // Every other type: height, x dimension and ratio.
    Linear,
};

BarcodeValues ValuesOf(const CString& type)
{
    if (type.Find(L"AZTEC") >= 0) {
        return BarcodeValues::Matrix;
    }
    if (type.Find(L"QRCODE") >= 0) {
        return BarcodeValues::QrCode;
    }
    return type.Find(L"DATAMATRIX") >= 0 ? BarcodeValues::Matrix : BarcodeValues::Linear;
}

int ValueCount(BarcodeValues values)
{
    switch (values) {
    case BarcodeValues::Matrix:
        return 1;
    case BarcodeValues::QrCode:
        return 0;
    case BarcodeValues::Linear:
        break;
    }
    return 3;
}

const wchar_t* SymbologyOf(CString type)
{
    type.MakeUpper();
    type.Remove(L' ');
    type.Remove(L'\t');
    type.Remove(L'-');
    const auto row = std::find_if(std::begin(kSymbologies), std::end(kSymbologies),
                                  [&](const Symbology& s) { return type.Find(s.type) >= 0; });
    return row == std::end(kSymbologies) ? kCode39 : row->name;
}

} // namespace

int CJPLParser::ObjectValueStart(const JPLFields& fields)
{
    const CString first = fields.GetSize() > 1 ? fields[1].Left(1) : CString();
    return first == L"[" || first == L":" ? 2 : 1;
}

void CJPLParser::MakeBarcode(JPLFields& fields, const CString& line)
{
    if (!HasField(fields, 5, line)) {
        return;
    }
    const int first = ObjectValueStart(fields);
    CString type = fields[first + 3];
    const BarcodeValues values = ValuesOf(type);
    // The data comes after every value the type reads.
    const int lastValue = first + 3 + ValueCount(values);
    if (static_cast<int>(fields.GetSize()) - 1 <= lastValue) {
        Log(L"Too few values: " + wince::Excerpt(line.str()));
        return;
    }
    const CString height = values == BarcodeValues::QrCode ? m_Job.barHeightDots
                           : values == BarcodeValues::Matrix ? Dots(L"10")
                                                             : Dots(fields[first + 4]);
    if (jpl::WholeNumber(jpl::NumberOf(height)) <= 0) {
        Log(L"Bar code not drawn, its height is not above 0 dots: " + wince::Excerpt(line.str()));
        return;
    }
    m_Job.barHeightDots = height;
    if (values == BarcodeValues::Matrix) {
        Data().Density = Mils(fields[first + 4]);
    } else if (values == BarcodeValues::Linear) {
        Data().Density = Mils(fields[first + 5]);
        Data().Ratio = fields[first + 6];
    }

    // A "+" after the first letter asks for a check character, "+MOD..."
    // for one that is printed; without it the last setting stays.
    const int plus = type.Find(L'+', 1);
    if (plus > 0) {
        Data().CheckCharacter = type.Find(L"MOD", 1) >= 0 ? L"T" : L"F";
        type = type.Left(plus);
    }
    // A type written in lower case has no readable text under its bars.
    const CString humanReadable = type.FindOneOf(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ") >= 0 ? L"T" : L"F";
    const CString name = SymbologyOf(type);
    if (name == kUcc128) {
        Data().CheckCharacter = L"T";
    }
    const CString x = Dots(fields[first]);
    const CString y = Dots(fields[first + 1]);
    const CString rotation = fields[first + 2];
    auto command = std::make_unique<LabelCommand>(LC_BARCODE);
    command->params.Add(name);
    command->params.Add(BarcodeData(fields, line, lastValue));
    for (const CString& value : {x, y, height, rotation, humanReadable, CString(L"BOTTOM"), Data().Density,
                                 Data().Ratio, CString(Data().CheckCharacter == L"T" ? L"T" : L"F")}) {
        command->params.Add(value);
    }
    m_LabelCommands.Add(command.release());
}

CString CJPLParser::BarcodeData(JPLFields& fields, const CString& line, int lastValue)
{
    // Where the fields end, without copying them again.
    CArray<int, int> ends;
    SplitFields(line, nullptr, &ends);
    const INT_PTR last = fields.GetSize() - 1;
    // The data follows a semicolon after the values, and may hold commas,
    // semicolons and colons of its own (as a web address in a QR code does).
    const int semicolon = line.Find(L';', ends[lastValue]);
    if (semicolon >= 0 && ends[last - 1] > semicolon) {
        for (INT_PTR i = lastValue + 1; i <= last; ++i) {
            fields[i].Empty();
        }
        CString data = line.Mid(semicolon + 1);
        data.Trim();
        return data;
    }
    // Data of one field, a sample field among them.
    return std::move(fields[last]);
}
