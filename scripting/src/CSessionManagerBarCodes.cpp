// Bar codes: the symbology that a bar-code command names picks the member
// that validates the data and makes the bar code, with fixed data, a serial
// number or data asked from the operator when the label prints.
#include "CSessionManager.h"
#include "SessionParams.h"

#include "easel/Barcode.h"
#include "easel/YInterface.h"
#include "wince/Excerpt.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <limits>

namespace {

// The parameter layout of a bar-code command once its symbology name is
// removed.
enum BarCodeParam {
    // Indexes into params after CreateBarCode has removed entry 0, the symbology name, so a
    // command's own count is one more than these.
    BC_DATA = 0,
    BC_X = 1,
    BC_Y = 2,
    BC_HEIGHT = 3,
    BC_ROTATION = 4,
    BC_HUMAN_READABLE = 5,
    BC_TEXT_LOCATION = 6,
    BC_X_DIMENSION = 7,
    BC_RATIO = 8,
    // Left out by symbologies whose row has checkCharacter false (EAN/JAN-13 and EAN/JAN-8), which
    // then need only nine entries.
    BC_CHECK_CHARACTER = 9,
    BC_FIXED_PARAM_COUNT = 10,
    // The prompt text, or the first of the five sequence values.
    BC_SOURCE = 10,
    // Ten fixed entries plus the prompt text: a count of exactly 11 selects prompted data.
    BC_PROMPT_PARAM_COUNT = 11,
    // Ten fixed entries plus start, increment, count, prefix and postfix: exactly 15 selects a
    // sequence, and any other count keeps the data fixed.
    BC_SEQUENCE_PARAM_COUNT = 15,
};

// The frame of a bar code reaches this far right of its left edge; the bars
// take the width they need.
constexpr int BAR_CODE_FRAME_WIDTH = 3000;

// The most characters of data the drawing library encodes for a symbology.
int MostCharactersOf(const wchar_t* symbology)
{
    // A name the library does not know gets INT_MAX - 1, so the caller's most + 1 cannot overflow
    // and no length limit applies.
    const easel::Symbology* known = easel::FindSymbology(symbology);
    return known ? known->maxLength : std::numeric_limits<int>::max() - 1;
}

CString UnencodableLine(const CString& name, const CString& data)
{
    // Shared by the too-long check and the failed property call, so both refusals read alike.
    return L"Invalid Data for " + name + L": " + wince::QuotedExcerpt(data.str()) + L" cannot be encoded, no bar code made";
}

// The x dimension, thousandths of an inch, to the nearest of 10, 20, ... 80;
// 20 for anything else.
int XDimensionOf(const CString& text)
{
    constexpr int fallback = 20;
    // wcstod reads the leading number and ignores the rest, and text with no number gives 0, which
    // ends at the fallback.
    const double value = std::wcstod(text.GetString(), nullptr);
    // Far outside the eight widths, a value need not fit an int.
    if (!std::isfinite(value) || std::fabs(value) > 1000.0) {
        return fallback;
    }
    // Truncation toward zero, then adding 5 and dividing by ten, rounds to tens. "24" gives
    // 29/10*10 = 20 and "25" gives 30. "84.9" gives 84, then 80. "85" gives 90 and so falls back
    // to 20, and "4" gives 0 and so 20.
    const int whole = static_cast<int>(value);
    const int nearest = (whole + 5) / 10 * 10;
    return nearest >= 10 && nearest <= 80 ? nearest : fallback;
}

// The wide-to-narrow ratio: 2.0 and 2.5 by their exact texts, 3.0 otherwise.
float RatioOf(const CString& text)
{
    // Compared as whole texts: "2.00" or " 2" fall through to 3.0.
    if (text == L"2.0" || text == L"2:1" || text == L"2") {
        return 2.0f;
    }
    if (text == L"2.5" || text == L"2.5:1") {
        return 2.5f;
    }
    return 3.0f;
}

int HumanReadableType(bool humanReadable, bool textOnTop)
{
    if (!humanReadable) {
        return HUMANREADABLE_NONE;
    }
    return textOnTop ? HUMANREADABLE_ABOVE : HUMANREADABLE_BELOW;
}

// The selected bar code's properties as the drawing library reports them.
struct BarCodeProperties {
    CString symbology;
    int symbologyId = 0;
    float barHeight = 0;
    int xDimension = 0;
    float ratio = 0;
    int humanReadable = 0;
    int checkCharacter = 0;
    int hrCheckCharacter = 0;
    int hrStartStop = 0;
    int further = 0;
    int autoSize = 0;
    CString data;

    // Of the values read, this file uses only further, passed back unchanged to the property call,
    // and autoSize, set again on the object once its properties are set.
    void Read(const YInterface& drawing)
    {
        drawing.GetSelectedBarcodeProperties(symbology, symbologyId, barHeight, xDimension, ratio, humanReadable,
                                             checkCharacter, hrCheckCharacter, hrStartStop, further, autoSize, data);
    }
};

// The drawing library's preferences for new bar codes.
struct BarCodePreferences {
    int xDimensionIndex = 0;
    int ratioIndex = 0;
    int symbologyId = 0;
    int humanReadable = 0;
    int fromObject = 1;
    int hrCheckCharacter = 0;
    int hrStartStop = 0;
    int checkCharacter = 0;
    float barHeight = 0;

    // Read before SetBarcodePreferences: fromObject, as it stands after the read, is passed back,
    // and the other values are replaced with this bar code's.
    void Read(const YInterface& drawing)
    {
        drawing.GetBarcodePreferences(xDimensionIndex, ratioIndex, symbologyId, humanReadable, fromObject,
                                      hrCheckCharacter, hrStartStop, checkCharacter, barHeight);
    }
};

// A sequence's values as they travel in the command: start, increment,
// number of labels, prefix, postfix; empty and 0 unless all five are there.
struct SequenceValues {
    CString start;
    int increment = 0;
    int count = 0;
    CString prefix;
    CString postfix;

    void Read(const LabelParams& values)
    {
        // CreateSymbologyBarCode always hands exactly five values here, taken from entries 10 to
        // 14.
        if (values.GetSize() != 5) {
            return;
        }
        const SessionParams p(values);
        start = p.Text(0);
        increment = p.Int(1);
        count = p.Int(2);
        prefix = p.Text(3);
        postfix = p.Text(4);
    }
};

} // namespace

// The drawing library's symbologies, the numbers it knows them by, and the
// session's members and invalid-data lines for them.
const CSessionManager::BarCodeSymbology CSessionManager::s_BarCodeSymbologies[23] = {
    {L"Code 39", 5, &CSessionManager::CreateBarCode_Code39, &CSessionManager::ValidateBarcode_Code39,
     L"Invalid Data for BarCode 39", false, true},
    {L"Code 49", 53, &CSessionManager::CreateBarCode_Code49, &CSessionManager::ValidateBarcode_Code49,
     L"Invalid Data for BarCode 49", false, true},
    {L"Code 16K", 52, &CSessionManager::CreateBarCode_Code16K, &CSessionManager::ValidateBarcode_Code16K,
     L"Invalid Data for BarCode 16K", false, true},
    {L"PDF 417", 16, &CSessionManager::CreateBarCode_Code417, &CSessionManager::ValidateBarcode_Code417,
     L"Invalid Data for PDF417", false, true},
    {L"Micro 417", 16, &CSessionManager::CreateBarCode_Micro417, &CSessionManager::ValidateBarcode_Micro417,
     L"Invalid Data for Micro417", false, true},
    {L"UPCA", 1, &CSessionManager::CreateBarCode_UPCA, &CSessionManager::ValidateBarcode_UPCA,
     L"Invalid Data for Barcode UPCA", false, true},
    {L"EAN/JAN-13", 3, &CSessionManager::CreateBarCode_EAN13, &CSessionManager::ValidateBarcode_EAN13,
     L"Invalid Data for Barcode EAN13", false, false},
    {L"EAN/JAN-8", 4, &CSessionManager::CreateBarCode_EAN8, &CSessionManager::ValidateBarcode_EAN8,
     L"Invalid Data for Barcode EAN8", false, false},
    {L"Interleaved 2-of-5", 7, &CSessionManager::CreateBarCode_Interleaved2Of5,
     &CSessionManager::ValidateBarcode_I2OF5, L"Invalid Data for Barcode Interleaved 2 of 5", false, true},
    {L"Code 128 Auto", 8, &CSessionManager::CreateBarCode_Code128, &CSessionManager::ValidateBarcode_Code128,
     L"Invalid Data for Barcode Code 128", false, true},
    {L"Code 93", 12, &CSessionManager::CreateBarCode_Code93, &CSessionManager::ValidateBarcode_Code93,
     L"Invalid Data for BarCode 93", false, true},
    {L"MSI Plessey", 11, &CSessionManager::CreateBarCode_CodeMSI, &CSessionManager::ValidateBarcode_CodeMSI,
     L"Invalid Data for BarCode MSI", false, true},
    {L"Codabar", 9, &CSessionManager::CreateBarCode_Codabar, &CSessionManager::ValidateBarcode_Codabar,
     L"Invalid Data for BarCode Codabar", true, true},
    {L"UCC128", 14, &CSessionManager::CreateBarCode_UCC128, &CSessionManager::ValidateBarcode_UCC128,
     L"Invalid Data for BarCode UCC128", false, true},
    {L"HIBC", 15, &CSessionManager::CreateBarCode_HIBC, &CSessionManager::ValidateBarcode_HIBC,
     L"Invalid Data for BarCode HIBC", false, true},
    {L"Aztec", 30, &CSessionManager::CreateBarCode_Aztec, &CSessionManager::ValidateBarcode_Aztec,
     L"Invalid Data for Aztec", false, true},
    {L"Datamatrix", 28, &CSessionManager::CreateBarCode_Datamatrix, &CSessionManager::ValidateBarcode_Datamatrix,
     L"Invalid Data for Datamatrix", false, true},
    {L"QRCode", 54, &CSessionManager::CreateBarCode_QRCode, &CSessionManager::ValidateBarcode_QRCode,
     L"Invalid Data for QR Code", false, true},
    {L"Postnet", 10, &CSessionManager::CreateBarCode_Postnet, &CSessionManager::ValidateBarcode_Postnet,
     L"Invalid Data for Postnet", false, true},
    {L"UPCE2", 2, &CSessionManager::CreateBarCode_UPCE2, &CSessionManager::ValidateBarcode_UPCE2,
     L"Invalid Data for Barcode UPCE2", false, true},
    {L"UPCE5", 2, &CSessionManager::CreateBarCode_UPCE5, &CSessionManager::ValidateBarcode_UPCE5,
     L"Invalid Data for Barcode UPCE5", false, true},
    {L"Maxicode", 27, &CSessionManager::CreateBarCode_Maxicode, &CSessionManager::ValidateBarcode_Maxicode,
     L"Invalid Data for Maxicode", false, true},
    {L"Postbar", 29, &CSessionManager::CreateBarCode_Postbar, &CSessionManager::ValidateBarcode_Postbar,
     L"Invalid Data for Postbar", false, true},
};

const CSessionManager::BarCodeSymbology& CSessionManager::BarCodeSymbologyOf(
    void (CSessionManager::*create)(LabelParams&))
{
    // Matched by member pointer so that each wrapper finds its own row. UPCE2 and UPCE5, like PDF
    // 417 and Micro 417, share an id but have distinct members.
    const auto* found = std::find_if(std::begin(s_BarCodeSymbologies), std::end(s_BarCodeSymbologies),
                                     [&](const BarCodeSymbology& s) { return s.create == create; });
    return *found;
}

bool CSessionManager::CreateBarCode(LabelParams& params, int)
{
    // An empty command can name no symbology; as with an unknown name, false means no bar code was
    // attempted.
    if (params.IsEmpty()) {
        Log(L"Bar code skipped: the command names no symbology");
        return false;
    }
    const CString name = params[0];
    // Removing the name changes the caller's params, and the BarCodeParam indexes count from after
    // it.
    params.RemoveAt(0);
    for (const BarCodeSymbology& symbology : s_BarCodeSymbologies) {
        // Names match without regard to case, so "code 39" selects Code 39, and the first matching
        // row wins.
        if (name.CompareNoCase(symbology.name) == 0) {
            (this->*symbology.create)(params);
            // True means the symbology was known, even when the bar code is later skipped for its
            // parameters or data.
            return true;
        }
    }
    // An unknown name is logged as an excerpt, and nothing is added to the label.
    Log(L"Invalid Barcode Type: " + wince::Excerpt(name.str()));
    return false;
}

// Each wrapper only looks up its own table row and hands it, with the params, to
// CreateSymbologyBarCode. A new symbology takes a wrapper, a validator and a table row, with the
// array size raised.
void CSessionManager::CreateBarCode_Code39(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_Code39), params);
}

void CSessionManager::CreateBarCode_Code49(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_Code49), params);
}

void CSessionManager::CreateBarCode_Code16K(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_Code16K), params);
}

void CSessionManager::CreateBarCode_Code417(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_Code417), params);
}

void CSessionManager::CreateBarCode_Micro417(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_Micro417), params);
}

void CSessionManager::CreateBarCode_UPCA(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_UPCA), params);
}

void CSessionManager::CreateBarCode_EAN13(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_EAN13), params);
}

void CSessionManager::CreateBarCode_EAN8(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_EAN8), params);
}

void CSessionManager::CreateBarCode_Interleaved2Of5(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_Interleaved2Of5), params);
}

void CSessionManager::CreateBarCode_Code128(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_Code128), params);
}

void CSessionManager::CreateBarCode_Code93(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_Code93), params);
}

void CSessionManager::CreateBarCode_CodeMSI(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_CodeMSI), params);
}

void CSessionManager::CreateBarCode_Codabar(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_Codabar), params);
}

void CSessionManager::CreateBarCode_UCC128(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_UCC128), params);
}

void CSessionManager::CreateBarCode_HIBC(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_HIBC), params);
}

void CSessionManager::CreateBarCode_Aztec(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_Aztec), params);
}

void CSessionManager::CreateBarCode_Datamatrix(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_Datamatrix), params);
}

void CSessionManager::CreateBarCode_QRCode(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_QRCode), params);
}

void CSessionManager::CreateBarCode_Postnet(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_Postnet), params);
}

void CSessionManager::CreateBarCode_UPCE2(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_UPCE2), params);
}

void CSessionManager::CreateBarCode_UPCE5(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_UPCE5), params);
}

void CSessionManager::CreateBarCode_Maxicode(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_Maxicode), params);
}

void CSessionManager::CreateBarCode_Postbar(LabelParams& params)
{
    CreateSymbologyBarCode(BarCodeSymbologyOf(&CSessionManager::CreateBarCode_Postbar), params);
}

void CSessionManager::CreateSymbologyBarCode(const BarCodeSymbology& symbology, LabelParams& params)
{
    // EAN/JAN leave the check-character entry out.
    const INT_PTR needed = symbology.checkCharacter ? BC_FIXED_PARAM_COUNT : BC_CHECK_CHARACTER;
    // The message adds one to both counts for the removed name: Code 39 with nine entries left
    // logs "needs 11 parameters, the command has 10".
    if (params.GetSize() < needed) {
        CString line;
        line.Format(L"Bar code skipped: %s needs %d parameters, the command has %d", symbology.name,
                    static_cast<int>(needed) + 1, static_cast<int>(params.GetSize()) + 1);
        Log(line);
        return;
    }
    // Read once, so every coordinate of this bar code uses the same dots-to-units scale.
    const DrawingScale scale = ReadScale();
    // Of data longer than the symbol holds no more is copied than one
    // character past it: the UPC and EAN validators cut such data to their
    // length, and every other symbology refuses it, before it is encoded.
    const CString& given = params[BC_DATA];
    const int most = MostCharactersOf(symbology.name);
    // With most at 20 and 50 characters given, 21 are kept. A validator that passes them leaves
    // them over 20, which the check below refuses while logging the full given text.
    CString data = given.Left(most + 1);
    // Only Codabar's row upper-cases the data itself. The validators upper-case only for their
    // lookup, so other symbologies encode lower case as given.
    if (symbology.upperCaseData) {
        data.MakeUpper();
    }
    // Runs on the copy, which it may change; a refusal logs the row's own line.
    if (!(this->*symbology.validate)(data)) {
        Log(symbology.invalidDataLine);
        return;
    }
    if (data.GetLength() > most) {
        Log(UnencodableLine(symbology.name, given));
        return;
    }

    const SessionParams p(params);
    // Positions and height arrive in printer dots and become drawing units; the frame width added
    // below is already in units.
    const int x = scale.ToUnits(p.Int(BC_X));
    const int y = scale.ToUnits(p.Int(BC_Y));
    const int height = scale.ToUnits(p.Int(BC_HEIGHT));
    // The C++ remainder keeps the sign: 450 gives 90, and -90 stays -90.
    const int rotation = p.Int(BC_ROTATION) % 360;
    const bool humanReadable = p.Flag(BC_HUMAN_READABLE);
    // Only the text TOP places the readable text above; any other location, empty included, places
    // it below.
    const bool textOnTop = p.Text(BC_TEXT_LOCATION) == L"TOP";
    // Symbologies without the check-character entry never read index 9, which their commands may
    // lack.
    const bool checkCharacter = symbology.checkCharacter && p.Flag(BC_CHECK_CHARACTER);

    int source = DATASOURCE_FIXED;
    LabelParams sourceValues;
    // The count decides the source, not the content: a twelve-entry command falls back to fixed
    // data, and its extra entries are not read.
    if (p.Count() == BC_PROMPT_PARAM_COUNT) {
        source = DATASOURCE_PROMPT;
        sourceValues.Add(p.Text(BC_SOURCE));
    } else if (p.Count() == BC_SEQUENCE_PARAM_COUNT) {
        source = DATASOURCE_SEQUENCE;
        for (INT_PTR i = BC_SOURCE; i < BC_SEQUENCE_PARAM_COUNT; ++i) {
            sourceValues.Add(p.Text(i));
        }
    }
    // The right edge lies BAR_CODE_FRAME_WIDTH units past x; only the height comes from the
    // command.
    const CRect frame(x, y, x + BAR_CODE_FRAME_WIDTH, y + height);
    CreateSpecificBarCode(symbology.name, symbology.id, frame, height, scale.unitsPerInch, humanReadable, textOnTop,
                          checkCharacter, data, rotation, source, sourceValues, p.Text(BC_X_DIMENSION),
                          p.Text(BC_RATIO));
}

void CSessionManager::CreateSpecificBarCode(CString name, int symbologyId, CRect frame, int height, int unitsPerInch,
                                            bool humanReadable, bool textOnTop, bool checkCharacter, CString data,
                                            int rotation, int source, LabelParams& sourceValues, CString xDimension,
                                            CString ratio)
{
    // Without a drawing interface the bar code is dropped silently, after all the checks in the
    // caller.
    if (!m_pDrawing) {
        return;
    }
    // An empty list gives empty prompt text rather than reading past its end.
    const CString promptText = source == DATASOURCE_PROMPT && !sourceValues.IsEmpty() ? sourceValues[0] : CString();
    SequenceValues sequence;
    if (source == DATASOURCE_SEQUENCE) {
        sequence.Read(sourceValues);
    }

    // The new object takes the drawing's next free id. A null result, or one that is not a
    // YDrawObj, is logged, and nothing is added.
    auto* object = dynamic_cast<YDrawObj*>(
        m_pDrawing->CreateNewObject(OBJ_BARCODE, frame, m_pDrawing->GetNextFreeObjectId(), 0));
    if (!object) {
        Log(L"Bar code not made: the drawing library made no " + name + L" object");
        return;
    }
    // The prompt, property, preference and rotation calls below act on the selection, so the new
    // object is selected first.
    m_pDrawing->SetSelectByObject(object, 0);
    if (source == DATASOURCE_PROMPT) {
        object->SetPromptFlags(1, 0, 0, 0);
        m_pDrawing->SetSelectedPrompt(promptText, data, 0, L"Message", 1, CString(), CString());
    }

    // Read after selection, so current holds the new object's properties.
    BarCodeProperties current;
    current.Read(*m_pDrawing);
    BarCodePreferences preferences;
    preferences.fromObject = 1;
    preferences.Read(*m_pDrawing);

    // Height in units over units per inch gives inches: 500 units at 1000 per inch give 0.5. The
    // max with 1 keeps a zero scale from dividing by zero.
    const float barHeight = float(height) / float(std::max(unitsPerInch, 1));
    const int humanReadableType = HumanReadableType(humanReadable, textOnTop);
    const int xDimensionValue = XDimensionOf(xDimension);
    const int check = checkCharacter ? 1 : 0;
    int scratch = 0;
    if (!m_pDrawing->SetSelectedBarcodeProperties(name, barHeight, xDimensionValue, RatioOf(ratio), humanReadableType,
                                                  check, 0, 0, current.further, data, &scratch, 0)) {
        // Data that pass the character test may still be more than the
        // symbology can encode: no bar code rather than empty bars.
        Log(UnencodableLine(name, data));
        m_pDrawing->DeselectAll();
        m_pDrawing->CurrentLabel().Remove(object);
        return;
    }
    // The autoSize read before the property call is set again on the head of the selection, which
    // is the new object.
    if (YDrawObj* head = m_pDrawing->GetSelectedObjects()->GetHeadObject()) {
        m_pDrawing->SetObjectAutoSize(head, current.autoSize);
    }
    // The x-dimension index is (value - 10) / 10, so 10 gives 0, 20 gives 1 and 80 gives 7.
    m_pDrawing->SetBarcodePreferences((xDimensionValue - 10) / 10, 2, symbologyId, humanReadableType,
                                      preferences.fromObject, 0, 0, check, barHeight);
    // Rotation comes after the size and properties are set.
    m_pDrawing->RotateSelectedObject(rotation);

    if (source == DATASOURCE_SEQUENCE) {
        m_pDrawing->SetSelectedDataSourceType(DATASOURCE_SEQUENCE);
        // Count comes before increment in this call, the reverse of their order in the command.
        m_pDrawing->SetSelectedSequence(sequence.start, sequence.count, sequence.increment, 1, sequence.prefix,
                                        sequence.postfix, CString());
        // Marks the print data as a sequence, so the entry PrintLabel builds carries it.
        m_nVariableDataKind = easel::PRINTDATA_SEQUENCE;
        m_nPrintDataStep = 1;
        // Several sequences on one label print for the longest: counts of 5 and 12 give 12.
        // ResetPrintData sets it back to 1 at the start of each job.
        m_nSequenceLabelCount = std::max(m_nSequenceLabelCount, sequence.count);
    }
    if (source == DATASOURCE_PROMPT) {
        // The print asks for every prompted object whatever the print data
        // say, so the print-data values stay: a sequence keeps its count.
        PostScriptMessage(SCRIPT_MSG_PROMPTED_FIELD);
    }
}
