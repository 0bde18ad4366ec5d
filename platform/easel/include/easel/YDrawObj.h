// The objects of a label: YDrawObj and its kinds (text, bar code, shape,
// line, multi-line, graphic) with the properties the drawing library keeps.
#pragma once

#include "mfc/Mfc.h"

#include <memory>
#include <utility>
#include <vector>

namespace easel {
class Raster;
}

// Object types as the drawing library numbers them.
enum YObjectType : int {
    OBJ_NONE = 0,
    OBJ_NOT = 102,
    OBJ_STAR = 106,
    OBJ_STRAIGHT_ARROW = 107,
    OBJ_SEAL = 109,
    OBJ_CROSS = 110,
    OBJ_TRIANGLE = 111,
    OBJ_DIAMOND = 112,
    OBJ_CIRCLE = 113,
    OBJ_RECTANGLE = 114,
    OBJ_GRAPHIC = 115,
    OBJ_TEXT = 117,
    OBJ_BARCODE = 118,
    OBJ_LINE = 124,
    OBJ_MULTILINE = 125,
    OBJ_ROTATIONAL_ARROW = 139,
};

// Where the data of a text or bar code come from when a label prints.
enum YDataSource : int {
    DATASOURCE_FIXED = 0,
    DATASOURCE_SEQUENCE = 1,
    DATASOURCE_DATETIME = 2,
    DATASOURCE_PROMPT = 3,
};

// Hatch patterns: 0 fills the shape, 1 leaves it hollow.
constexpr int HATCH_SOLID = 0;
constexpr int HATCH_NONE = 1;

// The serial number settings of a sequence field.
struct YSequence {
    CString start;
    int count = 1;
    int increment = 1;
    CString prefix;
    CString postfix;
};

// The operator prompt of a prompted field.
struct YPrompt {
    CString text;
    CString defaultAnswer;
    CString title;
};

class YDrawObj : public CObject {
public:
    YDrawObj(int type, const CRect& frame, int id) : m_nType(type), m_nId(id), m_rcFrame(frame) {}

    // The run-time class name ("YDrawText", "YDrawBarCode", ...).
    virtual const wchar_t* GetClassName() const { return L"YDrawShape"; }

    int GetType() const { return m_nType; }
    int GetID() const { return m_nId; }
    const CRect& GetFrame() const { return m_rcFrame; }
    void SetFrame(const CRect& frame) { m_rcFrame = frame; }

    // Prompt flags of a field asked from the operator at print time; the
    // first is 1 for such a field.
    void SetPromptFlags(int prompt, int second, int third, int fourth)
    {
        m_aPromptFlags[0] = prompt;
        m_aPromptFlags[1] = second;
        m_aPromptFlags[2] = third;
        m_aPromptFlags[3] = fourth;
    }
    int GetPromptFlag(int index) const { return index >= 0 && index < 4 ? m_aPromptFlags[index] : 0; }

    // Called by the frame that shows the object; nothing to do here.
    void UpdateForWindow(int, void* parentWnd, int) {}

    int m_nType;
    int m_nId;
    CRect m_rcFrame;               // drawing units
    int m_nRotation = 0;           // degrees, counter-clockwise, about the top-left corner
    int m_nHatch = HATCH_NONE;     // HATCH_SOLID or HATCH_NONE
    float m_fPenWidth = 0.01f;     // inches (shapes and arrows)
    CPoint m_ptRoundness;          // corner rounding of a rectangle, drawing units
    int m_nAutoSize = 0;
    int m_aPromptFlags[4] = {};
    int m_nDataSource = DATASOURCE_FIXED;
    YPrompt m_Prompt;
    YSequence m_Sequence;
    CString m_strDateTimeFormat;
    bool m_bReverse = false;       // drawn white on black
};

// Justification of a text in its frame.
constexpr int JUSTIFY_LEFT = 0;
constexpr int JUSTIFY_CENTER = 1;
constexpr int JUSTIFY_RIGHT = 2;

class YDrawText : public YDrawObj {
public:
    YDrawText(const CRect& frame, int id);
    const wchar_t* GetClassName() const override { return L"YDrawText"; }

    void SetText(const CString& text) { m_strText = text; }
    void SetText(CString&& text) { m_strText = std::move(text); }
    const CString& GetText() const { return m_strText; }

    CString m_strText;
    LOGFONTW m_Font;               // face, weight, italic, underline
    int m_nPointSize = 10;
    // Layout: 1 keeps the frame as given, 0 lets it follow the text.
    int m_nSizing = 1;
    int m_nJustification = JUSTIFY_LEFT;
    int m_nWordWrap = 1;
    int m_nAutoFit = 0;            // font size chosen to fill the frame
    int m_nVertical = 0;           // characters stacked top to bottom
    int m_nBorderThickness = 0;    // printer dots; 0 draws no frame
    // The frame's further values (style, margins, shadow, colours, ...), kept
    // as they were set.
    int m_aFrameValues[14] = {};
};

// Human-readable placement of a bar code's text.
constexpr int HUMANREADABLE_NONE = 0;
constexpr int HUMANREADABLE_ABOVE = 1;
constexpr int HUMANREADABLE_BELOW = 2;

class YDrawBarCode : public YDrawObj {
public:
    YDrawBarCode(const CRect& frame, int id) : YDrawObj(OBJ_BARCODE, frame, id) {}
    const wchar_t* GetClassName() const override { return L"YDrawBarCode"; }

    // The data of a field entered at print time; index and pass-through come
    // back from the prompt unchanged.
    void SetBarcodeData(const CString& data, int index = 0, int passThrough = 0) { m_strData = data; }
    void SetBarcodeData(CString&& data) { m_strData = std::move(data); }
    const CString& GetBarcodeData() const { return m_strData; }

    CString m_strSymbology = L"Code 128 Auto";
    int m_nSymbologyId = 8;
    float m_fBarHeight = 0.5f;     // inches
    int m_nXDimension = 20;        // thousandths of an inch: 10, 20, ... 80
    float m_fRatio = 3.0f;         // wide to narrow
    int m_nHumanReadable = HUMANREADABLE_BELOW;
    int m_nCheckChar = 0;
    int m_nHRCheckChar = 0;
    int m_nHRStartStop = 0;
    int m_nOption = 0;
    CString m_strData;
};

class YDrawLine : public YDrawObj {
public:
    YDrawLine(const CRect& frame, int id);
    const wchar_t* GetClassName() const override { return L"YDrawLine"; }

    CPoint m_ptStart;              // drawing units
    CPoint m_ptEnd;
    float m_fLineWidth = 1.0f;     // printer dots
};

// A closed polygon; its points and pen width are in printer dots.
class YDrawMultiLine : public YDrawObj {
public:
    YDrawMultiLine(const CRect& frame, int id, std::vector<CPoint> points);
    const wchar_t* GetClassName() const override { return L"YDrawMultiLine"; }

    std::vector<CPoint> m_aPoints;
};

class YDrawGraphic : public YDrawObj {
public:
    YDrawGraphic(const CRect& frame, int id, const CString& path, std::shared_ptr<const easel::Raster> image);
    const wchar_t* GetClassName() const override { return L"YDrawGraphic"; }

    CString m_strPath;             // Windows CE path of the image file
    std::shared_ptr<const easel::Raster> m_pImage;
};
