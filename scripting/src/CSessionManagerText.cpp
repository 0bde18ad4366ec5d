// Text objects: fixed text, text asked from the operator, serial numbers and
// date and time.
#include "CSessionManager.h"
#include "SessionParams.h"

#include "easel/YInterface.h"
#include "wince/Excerpt.h"

#include <algorithm>

namespace {

// The parameter layout of the text commands.
enum TextParam {
    TEXT_DATA = 0,
    TEXT_X = 1,
    TEXT_Y = 2,
    TEXT_WIDTH = 3,
    TEXT_HEIGHT = 4,
    TEXT_FONT_NAME = 5,
    TEXT_SIZING = 6,
    TEXT_FONT_SIZE = 7,
    TEXT_JUSTIFY = 8,
    TEXT_ROTATION = 10,
    TEXT_SHOW_BOX = 11,
    TEXT_BOX_THICKNESS = 12,
    TEXT_BOLD = 13,
    TEXT_ITALIC = 14,
    TEXT_UNDERLINE = 15,
    TEXT_REVERSE = 16,
    TEXT_VERTICAL = 17,
    // The prompt text, the first serial value or the date-time format.
    TEXT_VARIABLE = 18,
    TEXT_SEQUENCE_INCREMENT = 19,
    TEXT_SEQUENCE_COUNT = 20,
    TEXT_SEQUENCE_PREFIX = 21,
    TEXT_SEQUENCE_POSTFIX = 22,
    TEXT_SEQUENCE_PARAM_COUNT = 23,
};

// The selected text's frame, read and written as one; position and size in
// inches.
struct TextFrameValues {
    float x = 0, y = 0, width = 0, height = 0;
    int border = 0, borderStyle = 0, marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    int shadow = 0, shadowOffset = 0, shrink = 0, fill = 0, borderColor = 0, fillColor = 0, textColor = 0;
    int clip = 0, frameRotation = 0;

    bool Read(const YInterface& drawing)
    {
        return drawing.GetSelectedTextFrame(x, y, width, height, border, borderStyle, marginLeft, marginTop,
                                            marginRight, marginBottom, shadow, shadowOffset, shrink, fill,
                                            borderColor, fillColor, textColor, clip, frameRotation);
    }
    // Written back with the shrink flag, the clip flag and the frame's own
    // rotation cleared.
    void Write(YInterface& drawing) const
    {
        drawing.SetSelectedTextFrame(x, y, width, height, border, borderStyle, marginLeft, marginTop, marginRight,
                                     marginBottom, shadow, shadowOffset, 0, fill, borderColor, fillColor, textColor,
                                     0, 0);
    }
};

} // namespace

// Builds one text object from a text command and leaves it selected, with kind choosing fixed,
// prompted, date-time or serial data. Every later call here acts on the selection, so
// SetSelectByObject must come before them.
void CSessionManager::CreateGenericText(LabelParams& params, int kind)
{
    // With no drawing, the command is dropped without a message.
    if (!m_pDrawing) {
        return;
    }
    const SessionParams p(params);
    const DrawingScale scale = ReadScale();
    const CRect frame = scale.ToFrame(p.Int(TEXT_X), p.Int(TEXT_Y), p.Int(TEXT_WIDTH), p.Int(TEXT_HEIGHT));
    const CString sizing = p.Text(TEXT_SIZING);
    // Any other sizing text, MANUAL or an empty one included, leaves both false: the frame is not
    // free-form and is not fitted automatically.
    const bool autoSize = sizing == L"AUTOSIZE";
    const bool freeForm = sizing == L"FREEFORM";

    auto* object =
        dynamic_cast<YDrawObj*>(m_pDrawing->CreateNewObject(OBJ_TEXT, frame, m_pDrawing->GetNextFreeObjectId(), 0));
    if (!object) {
        return;
    }
    m_pDrawing->SetSelectByObject(object, 0);
    if (p.Flag(TEXT_SHOW_BOX)) {
        // An empty thickness gives 1. A present one is read as a number, so "0" gives no border
        // and "x" also gives 0.
        SetBorderThickness(p.Text(TEXT_BOX_THICKNESS).IsEmpty() ? 1 : p.Int(TEXT_BOX_THICKNESS));
    }

    int sizingFlag, justification, wordWrap, reverse, autoFit, vertical;
    m_pDrawing->GetSelectedTextLayout(sizingFlag, justification, wordWrap, reverse, autoFit, vertical);
    // FREEFORM gives 0 and every other sizing gives 1.
    sizingFlag = freeForm ? 0 : 1;
    autoFit = autoSize ? 1 : 0;
    const CString justify = p.Text(TEXT_JUSTIFY);
    // Only "L" and "C" are matched. Any other text, empty included, right-justifies the text.
    justification = justify == L"L" ? JUSTIFY_LEFT : justify == L"C" ? JUSTIFY_CENTER : JUSTIFY_RIGHT;

    const CString fontName = p.Text(TEXT_FONT_NAME);
    // Null when the face is not found. SetSelectedFont then logs a notice and the library's
    // default stays.
    const LOGFONTW* font = GetSystemFont(fontName);
    // A prompt keeps its data in params because the prompt call below reads TEXT_DATA again
    // through p, which refers to the same list. After the move that slot would read as an empty
    // text.
    if (kind != DATASOURCE_PROMPT && params.GetSize() > TEXT_DATA) {
        // Moved out of the command, which is done with it: a text of
        // megabytes is held once.
        m_pDrawing->SetTextFromObject(object, std::move(params[TEXT_DATA]), true);
    }
    // Word wrap is set on for every kind.
    m_pDrawing->SetSelectedTextLayout(sizingFlag, justification, 1, p.Flag(TEXT_REVERSE) ? 1 : 0, autoFit,
                                      p.Flag(TEXT_VERTICAL) ? 1 : 0, 1);

    if (kind == DATASOURCE_PROMPT) {
        m_nVariableDataKind = easel::PRINTDATA_PROMPT;
        m_pDrawing->SetSelectedDataSourceType(DATASOURCE_PROMPT);
        // The prompt text comes from TEXT_VARIABLE, and the field's data is passed beside it.
        m_pDrawing->SetSelectedPrompt(p.Text(TEXT_VARIABLE), p.Text(TEXT_DATA), 0, L"Message", 1, CString(), CString());
    } else if (kind == DATASOURCE_DATETIME) {
        m_pDrawing->SetSelectedDataSourceType(DATASOURCE_DATETIME);
        m_pDrawing->SetSelectedDateTimeFormat(p.Text(TEXT_VARIABLE), 1);
    }

    SetSelectedFont(font, fontName);
    YInterfaceTextProperties* text = m_pDrawing->GetYInterfaceTextProperties();
    const int selection = YInterfaceTextProperties::TARGET_SELECTION;
    text->SetTextFontBold(selection, 0, p.Flag(TEXT_BOLD) ? 1 : 0, 0);
    text->SetTextFontItalic(selection, 0, p.Flag(TEXT_ITALIC) ? 1 : 0, 0);
    text->SetTextFontUnderline(selection, 0, p.Flag(TEXT_UNDERLINE) ? 1 : 0, 0);
    // The point size is set only for FREEFORM and MANUAL. AUTOSIZE and unknown sizings keep the
    // size the library chose.
    if (freeForm || sizing == L"MANUAL") {
        text->SetTextFontSize(selection, 0, p.Int(TEXT_FONT_SIZE), 0, 0.0, true);
    }
    m_pDrawing->RotateSelectedObject(p.Int(TEXT_ROTATION));

    if (kind == DATASOURCE_SEQUENCE) {
        // A list too short for the sequence carries none of its values.
        const bool complete = p.Count() >= TEXT_SEQUENCE_PARAM_COUNT;
        // For example, a list of 22 parameters gives complete false, so the sequence is set with
        // count 0, increment 0 and empty texts.
        const int count = complete ? p.Int(TEXT_SEQUENCE_COUNT) : 0;
        // The texts by reference: a prefix may hold megabytes.
        const CString none;
        m_pDrawing->SetSelectedDataSourceType(DATASOURCE_SEQUENCE);
        m_pDrawing->SetSelectedSequence(complete ? p.Text(TEXT_VARIABLE) : none, count,
                                        complete ? p.Int(TEXT_SEQUENCE_INCREMENT) : 0, 1,
                                        complete ? p.Text(TEXT_SEQUENCE_PREFIX) : none,
                                        complete ? p.Text(TEXT_SEQUENCE_POSTFIX) : none, CString());
        m_nVariableDataKind = easel::PRINTDATA_SEQUENCE;
        m_nPrintDataStep = 1;
        // Keeps the largest count of all serial fields built so far, so a later, shorter sequence
        // does not lower it.
        m_nSequenceLabelCount = std::max(m_nSequenceLabelCount, count);
    }

    // Only free-form text has its frame position rewritten in inches. For example, a left edge of
    // 150 units at 300 units per inch gives x = 0.5.
    if (freeForm) {
        TextFrameValues inches;
        if (inches.Read(*m_pDrawing)) {
            inches.x = float(frame.left) / float(scale.unitsPerInch);
            inches.y = float(frame.top) / float(scale.unitsPerInch);
            inches.Write(*m_pDrawing);
        }
    }
    if (kind == DATASOURCE_PROMPT) {
        // Posted only after the field has been fully built.
        PostScriptMessage(SCRIPT_MSG_PROMPTED_FIELD);
    }
}

// Changes only the border of the selected text frame. If the frame can't be read, nothing is
// written.
void CSessionManager::SetBorderThickness(int thickness)
{
    if (!m_pDrawing) {
        return;
    }
    TextFrameValues frame;
    if (frame.Read(*m_pDrawing)) {
        frame.border = thickness;
        frame.Write(*m_pDrawing);
    }
}

// When font is non-null, m_pDrawing must be set; CreateGenericText checks it before calling.
void CSessionManager::SetSelectedFont(const LOGFONTW* font, const CString& faceName)
{
    if (font) {
        m_pDrawing->GetYInterfaceTextProperties()->SetTextFontName(YInterfaceTextProperties::TARGET_SELECTION, 0, font,
                                                                  0);
    } else {
        Log(L"Unable to locate font: " + wince::Excerpt(faceName.str()) + L", System Default will be used");
    }
}
