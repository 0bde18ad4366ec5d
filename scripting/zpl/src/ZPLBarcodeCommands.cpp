// The ZPL bar-code commands: each announces the symbology of its field and
// brings its options into one layout (orientation, height, interpretation
// line, line above, check digit); the field's ^FD then makes the bar code.
// ^BY sets the module width, ratio and height that later bar codes take.
#include "CZPLParser.h"

#include "ScriptParams.h"

#include <algorithm>
#include <array>
#include <climits>

using ScriptParams::IsNumeric;
using ScriptParams::SetDefaultParam;

namespace {

struct BarcodeCommand {
    const wchar_t* name;
    // The drawing library's name of the symbology.
    const wchar_t* symbology;
    const wchar_t* missingOriginLog;
    // Empty when the report is the log line.
    const wchar_t* missingOriginReport;
};

#define NO_ORIGIN L"ERROR CREATING FIELD DATA, NO FIELD ORIGIN DEFINED"

const BarcodeCommand kBarcodes[] = {
    {L"^B0", L"Aztec", L"ERROR CREATING BARCODE, NO FIELD ORIGIN DEFINED FOR BARCODE AZTEC", L""},
    {L"^BO", L"Aztec", L"ERROR CREATING BARCODE, NO FIELD ORIGIN DEFINED FOR BARCODE AZTEC", L""},
    {L"^B4", L"Code 49", NO_ORIGIN L" FOR BARCODE CODE_49", L""},
    {L"^B7", L"PDF 417", NO_ORIGIN L" FOR BARCODE PDF417", NO_ORIGIN},
    {L"^B8", L"EAN/JAN-8", NO_ORIGIN L" FOR BARCODE EAN_8", L""},
    {L"^B9", L"UPCE2", NO_ORIGIN L" FOR BARCODE UPCE", L""},
    {L"^BA", L"Code 93", NO_ORIGIN L" FOR BARCODE CODE_93", L""},
    {L"^BF", L"Micro 417", NO_ORIGIN L" FOR BARCODE MICRO_PDF417", L""},
    {L"^BK", L"Codabar", NO_ORIGIN L" FOR BARCODE ANSI_CODABAR", L""},
    {L"^BM", L"MSI Plessey", NO_ORIGIN L" FOR BARCODE MSI", L""},
    {L"^BP", L"MSI Plessey", NO_ORIGIN L" FOR BARCODE _PLESSEY", L""},
    {L"^BQ", L"QRCode", NO_ORIGIN L" FOR BARCODE QR_CODE", L""},
    {L"^BS", L"UPCE2", NO_ORIGIN L" FOR BARCODE _UPC_EAN_EXTENSIONS", L""},
    {L"^BX", L"Datamatrix", NO_ORIGIN L" FOR BARCODE _DATA_MATRIX", L""},
    {L"^BZ", L"Postnet", NO_ORIGIN L" FOR BARCODE _POSTNET", L""},
    {L"^B3", L"Code 39", NO_ORIGIN L" FOR BARCODE CODE 39", L""},
    {L"^BC", L"Code 128 Auto", NO_ORIGIN L" FOR BARCODE CODE 128", L""},
    {L"^BU", L"UPCA", NO_ORIGIN L" FOR BARCODE UPCA", L""},
    {L"^BE", L"EAN/JAN-13", NO_ORIGIN L" FOR BARCODE EAN13", L""},
    {L"^B2", L"Interleaved 2-of-5", NO_ORIGIN L" FOR BARCODE INTERLEAVED 2 OF 5", L""},
};

#undef NO_ORIGIN

// Where a default comes from: the text itself, or the current field
// orientation or bar-code height of the label data.
struct Default {
    enum Source { TEXT, ORIENTATION, HEIGHT } source;
    const wchar_t* text;
};
constexpr Default O{Default::ORIENTATION, L""};
constexpr Default H{Default::HEIGHT, L""};
constexpr Default T(const wchar_t* text)
{
    return {Default::TEXT, text};
}

CString DefaultValue(const Default& value, const ZPLData& data)
{
    switch (value.source) {
    case Default::ORIENTATION:
        return data.GetFieldOrientation();
    case Default::HEIGHT:
        return data.GetBarcodeHeight();
    default:
        return value.text;
    }
}

// What a command does after its defaults: moves its check-digit option
// from entry 1 to the end, or clears entry 4 (no check digit).
enum class Then { NOTHING, MOVE_ENTRY_1_TO_END, CLEAR_ENTRY_4 };

struct Normalisation {
    const wchar_t* name;
    const wchar_t* label;
    int maximum;
    int defaultCount;
    std::array<Default, 7> defaults;
    // The entry that must be a whole number; -1 for none.
    int wholeNumberEntry;
    Then then;
};

const Normalisation kNormalisations[] = {
    {L"^B3", L"BAR CODE", 5, 5, {O, T(L"N"), H, T(L"Y"), T(L"N")}, 2, Then::MOVE_ENTRY_1_TO_END},
    {L"^BC", L"BAR CODE", 6, 6, {O, H, T(L"Y"), T(L"N"), T(L"N"), T(L"N")}, 1, Then::NOTHING},
    {L"^B2", L"BAR CODE", 5, 5, {O, H, T(L"Y"), T(L"N"), T(L"N")}, 1, Then::NOTHING},
    {L"^BE", L"BAR CODE", 4, 4, {O, H, T(L"Y"), T(L"N")}, 1, Then::CLEAR_ENTRY_4},
    {L"^B8", L"BAR CODE", 4, 4, {O, H, T(L"Y"), T(L"N")}, 1, Then::CLEAR_ENTRY_4},
    {L"^B0", L"BAR CODE", 7, 6, {O, T(L"3"), T(L"N"), T(L"0"), T(L"N"), T(L"1")}, 1, Then::NOTHING},
    {L"^BU", L"BAR CODE", 5, 5, {O, H, T(L"Y"), T(L"N"), T(L"Y")}, 1, Then::NOTHING},
    {L"^BK", L"BAR CODE", 7, 5, {O, T(L"N"), H, T(L"Y"), T(L"N")}, 2, Then::MOVE_ENTRY_1_TO_END},
    {L"^BX", L"BAR CODE", 7, 7, {O, H, T(L"0"), T(L"9"), T(L"9"), T(L"6"), T(L"~")}, 1, Then::NOTHING},
    {L"^BZ", L"BAR CODE", 4, 4, {O, H, T(L"Y"), T(L"N")}, 1, Then::CLEAR_ENTRY_4},
    {L"^B4", L"BAR CODE", 4, 4, {O, H, T(L"Y"), T(L"A")}, 1, Then::CLEAR_ENTRY_4},
    {L"^BF", L"BAR CODE", 4, 4, {O, H, T(L"Y"), T(L"A")}, -1, Then::CLEAR_ENTRY_4},
    {L"^BM", L"MSI BAR CODE", 6, 6, {O, T(L"A"), H, T(L"Y"), T(L"N"), T(L"Y")}, 2, Then::NOTHING},
    {L"^BP", L"PLESSEY BAR CODE", 5, 5, {O, T(L"Y"), H, T(L"Y"), T(L"N")}, 2, Then::NOTHING},
    {L"^BQ", L"QRCODE BAR CODE", 5, 5, {O, T(L"Y"), T(L"3"), T(L"Q"), T(L"7")}, -1, Then::NOTHING},
    {L"^BS", L"UPC EAN BAR CODE", 4, 4, {O, H, T(L"Y"), T(L"N")}, -1, Then::CLEAR_ENTRY_4},
};

// The layout that the field data read, for a command whose options are
// taken as written: orientation, height, interpretation line, line above,
// check digit.
const std::array<Default, 5> kCommonLayout = {O, H, T(L"Y"), T(L"N"), T(L"N")};

// The narrowest bar of the session's scale (thousandths of an inch, 10 to
// 80 in steps of 10) that is at least as wide as moduleDots at dpi; 80 when
// the module is wider than that.
int ScaleOfModule(int moduleDots, int dpi)
{
    if (moduleDots <= 0 || dpi <= 0) {
        return 10;
    }
    const long long tens = (static_cast<long long>(moduleDots) * 100 + dpi - 1) / dpi;
    return static_cast<int>(std::clamp<long long>(tens * 10, 10, 80));
}

// Compared exactly, as bar codes take their orientation letter.
const wchar_t* RotationOfOrientation(const CString& letter)
{
    return letter == L"B" ? L"90" : letter == L"I" ? L"180" : letter == L"R" ? L"270" : L"0";
}

bool IsYes(const CString& flag)
{
    return flag == L"Y";
}

// Field data of a QR code begin with the error-correction level and the
// input mode ("QA," automatic; "QM,N" manual, with the character mode). They
// choose how the data are encoded and are no part of them: the length of
// that head, 0 when there is none.
int QrCodeModeLength(const CString& data)
{
    if (data.GetLength() < 3 || data[2] != L',' || CString(L"HQML").Find(data[0]) < 0) {
        return 0;
    }
    if (data[1] == L'A') {
        return 3;
    }
    if (data[1] != L'M' || data.GetLength() < 4) {
        return 0;
    }
    // Byte mode names its byte count in four digits.
    if (data[3] == L'B' && data.GetLength() >= 8 && IsNumeric(data.Mid(4, 4), false)) {
        return 8;
    }
    return CString(L"NAK").Find(data[3]) >= 0 ? 4 : 0;
}

} // namespace

bool CZPLParser::AnnounceBarcode(const CString& segment)
{
    const BarcodeCommand* barcode = std::find_if(std::begin(kBarcodes), std::end(kBarcodes),
                                                 [&](const BarcodeCommand& b) { return segment.Find(b.name) == 0; });
    if (m_nState != ZPL_ORIGIN) {
        const CString report = *barcode->missingOriginReport ? barcode->missingOriginReport : barcode->missingOriginLog;
        return MissingOrigin(barcode->missingOriginLog, report);
    }
    m_PendingBarcode.params.RemoveAll();
    if (!ParseBarCode(&m_PendingBarcode, segment)) {
        m_nState = ZPL_IDLE;
        return true;
    }
    m_strPendingBarcodeCommand = barcode->name;
    m_nState = ZPL_OBJECT;
    m_nParserValue = OBJECT_BARCODE;
    m_strParserText = barcode->symbology;
    return true;
}

bool CZPLParser::ParseBarCode(LabelCommand* command, CString segment)
{
    const CString name = segment.Left(3);
    ScriptParams::SplitParams(segment.Mid(3), command);
    const Normalisation* rule = std::find_if(std::begin(kNormalisations), std::end(kNormalisations),
                                             [&](const Normalisation& n) { return name == n.name; });
    if (rule == std::end(kNormalisations)) {
        return true;
    }
    if (command->params.GetSize() > rule->maximum) {
        const CString message = CString(L"Incorrect Number of Parameters for ") + rule->label;
        LogAndReport(message, message);
        return false;
    }
    for (int index = 0; index < rule->defaultCount; ++index) {
        SetDefaultParam(command, index, DefaultValue(rule->defaults[index], Data()));
    }
    if (rule->wholeNumberEntry >= 0 && !AreWholeNumbers(*command, {rule->wholeNumberEntry})) {
        return false;
    }
    if (rule->then == Then::MOVE_ENTRY_1_TO_END) {
        command->params.Add(command->params[1]);
        command->params.RemoveAt(1);
    } else if (rule->then == Then::CLEAR_ENTRY_4) {
        command->params.SetAtGrow(4, L"");
    }
    return true;
}

bool CZPLParser::MakeBarcodeField(const CString& segment)
{
    if (m_nState != ZPL_OBJECT) {
        return MissingOrigin(L"ERROR CREATING BARCODE, NO FIELD ORIGIN DEFINED",
                             L"ERROR CREATING BARCODE, NO FIELD ORIGIN DEFINED");
    }
    // Commands whose options are taken as written may leave entries of the
    // layout out or empty: they get the defaults of the common layout.
    for (int index = 0; index < static_cast<int>(kCommonLayout.size()); ++index) {
        SetDefaultParam(&m_PendingBarcode, index, DefaultValue(kCommonLayout[index], Data()));
    }
    const LabelCommand& pending = m_PendingBarcode;
    const CString& symbology = m_strParserText;
    auto barcode = std::make_unique<LabelCommand>(LC_BARCODE);
    barcode->params.Add(symbology);
    ParseFieldData(barcode.get(), segment);
    if (symbology == L"QRCode") {
        barcode->params[1].Delete(0, QrCodeModeLength(barcode->params[1]));
    }
    if (symbology == L"UPCE2" && barcode->params[1].GetLength() > 13) {
        barcode->params[0] = L"UPCE5";
    }
    barcode->params.Add(m_strOriginX);
    barcode->params.Add(m_strOriginY);

    // MSI and Plessey hold their check-digit choice in entry 1, and their
    // height, interpretation line and line-above flag one entry later.
    const bool msi = m_strPendingBarcodeCommand == L"^BM";
    const bool plessey = m_strPendingBarcodeCommand == L"^BP";
    const int shift = msi || plessey ? 1 : 0;
    if (symbology == L"Aztec") {
        barcode->params.Add(L"600");
    } else if (symbology == L"QRCode") {
        barcode->params.Add(L"300");
    } else {
        barcode->params.Add(pending.GetParam(1 + shift));
    }
    barcode->params.Add(RotationOfOrientation(pending.GetParam(0)));
    barcode->params.Add(IsYes(pending.GetParam(2 + shift)) ? L"T" : L"F");
    barcode->params.Add(IsYes(pending.GetParam(3 + shift)) ? L"TOP" : L"BOTTOM");
    barcode->params.Add(Data().Density);
    barcode->params.Add(Data().Ratio);
    bool checkDigit = IsYes(pending.GetParam(4));
    if (msi) {
        checkDigit = pending.GetParam(1) != L"A";
    } else if (plessey) {
        checkDigit = IsYes(pending.GetParam(1));
    }
    barcode->params.Add(checkDigit ? L"T" : L"F");
    Append(std::move(barcode));
    return true;
}

bool CZPLParser::TakeBarcodeDefaults(const CString& segment)
{
    LabelCommand scratch;
    if (!ParseBarcodeFieldDefault(&scratch, segment)) {
        return true;
    }
    ZPLData& data = Data();
    data.SetBarcodeModuleWidth(scratch.params[0]);
    data.SetBarcodeRatio(scratch.params[1]);
    data.SetBarcodeHeight(scratch.params[2]);
    // The module width is given in dots; bar codes carry it on the
    // session's scale, so that a wider module prints wider.
    data.Density.Format(L"%d", ScaleOfModule(ScriptParams::ConvertToInt(scratch.params[0]), m_nDPI));
    data.Ratio = scratch.params[1];
    return true;
}

bool CZPLParser::ParseBarcodeFieldDefault(LabelCommand* command, CString segment)
{
    const ZPLData& data = Data();
    return TakeParamsWithDefaults(command, segment, 3, L"BARCODE FIELD DEFAULT", 0,
                                  {data.GetBarcodeModuleWidth(), data.GetBarcodeRatio(), data.GetBarcodeHeight()},
                                  {0, 2}) &&
           IsNumeric(command->params[1], true);
}
