// YInterface: the drawing library. It holds the current label and its
// objects, the selection, the print options and the print data, and hands
// print jobs to the print interface. Sizes are in drawing units unless a
// comment says otherwise.
#pragma once

#include "easel/Label.h"
#include "easel/PrintJob.h"
#include "easel/YDrawObjectList.h"
#include "easel/YInterfaceTextProperties.h"

#include <memory>
#include <vector>

namespace easel {
class LabelRenderer;
}

class YInterface {
public:
    // Asked for the value of a field entered at print time: the object, the
    // field's index, its prompt and default answer, its title, a value to hand
    // back unchanged, the most characters it takes (0 no limit), the kind
    // (0 a text field, 1 a bar-code field) and a value the library keeps for
    // itself. The answer is given to the object through its text or bar-code
    // data setter; false when nothing was entered.
    using PromptVariableDataCallback = bool (*)(YDrawObj* object, int index, CString prompt, CString message,
                                                CString title, int passThrough, int maxLength, int kind,
                                                LPARAM reserved);
    // Asked for the path of an image file; sets its flag to 1 when it gave one.
    using FileNameCallback = bool (*)(CString& path, int& flag, LPARAM param);

    // The application object is not used here; the print interface receives
    // the print jobs (none: jobs go nowhere and StartPrint fails).
    YInterface(void* application = nullptr, easel::LabelPrinter* printInterface = nullptr, void* reserved = nullptr);
    ~YInterface();
    YInterface(const YInterface&) = delete;
    YInterface& operator=(const YInterface&) = delete;

    // Printer.
    int GetPrinterDPI() const { return m_printer.dpi; }
    int GetUnitsPerInch() const { return m_printer.unitsPerInch; }
    // The printable length (along the feed) and the printable width (across
    // the print head).
    void GetPrinterPrintableArea(int& length, int& width) const;
    const easel::PrinterProfile& GetPrinterProfile() const { return m_printer; }
    // A resolution, drawing unit or media of another printer; values below 1
    // are refused.
    bool SetPrinterProfile(const easel::PrinterProfile& printer);

    // Label.
    // Starts an empty label: width and length in drawing units, 0 for the
    // loaded media.
    BOOL CreateLabel(const CString& name, int width, int length, int reserved1, int reserved2, int makeCurrent);
    void SetAppType(const CString& appType);
    CString GetAppType() const;
    int IsLabelPrinterPortrait(int labelIndex, POSITION position) const;
    void SetLabelOrientation(int portrait, int labelIndex, POSITION position);
    void SetPageSizeUnlimited(int unlimited, POSITION position);
    int IsLabelPageSizeLimited(int labelIndex, POSITION position) const;
    // Width, gap and length in inches, the label's flags, colour and three
    // further values; labelIndex 1 is the temporary label.
    void GetLabelData(float& width, float& gap, float& length, DWORD& flags, int& color, int& value2, int& value3,
                      int labelIndex, POSITION position) const;
    void SetLabelData(float width, float gap, float length, DWORD flags, int color, int value2, int value3,
                      int refresh);
    void SetLabelOffsets(POSITION position, float x, float y);
    void GetLabelOffsets(float& x, float& y) const;
    // Each call turns the label a further 180 degrees.
    void RotateLabel180Deg(int labelIndex, POSITION position);
    // Counter-clockwise, about the label's centre; replaces the rotation.
    void RotateLabelTenthsDeg(int labelIndex, POSITION position, int tenths);
    void DeleteAllLabelObjects();
    int GetLabelObjectCount() const;
    // Writes a description of the label (size, settings, objects) as text.
    BOOL SaveToFile(const CString& cePath, const CString& description, int flags);

    // Objects.
    int GetNextFreeObjectId() const;
    // One of the object types; null for another type or a used id. The new
    // object is not selected.
    CObject* CreateNewObject(int type, const CRect& frame, int id, int reserved);
    // An image from a Windows CE path, scaled into the rectangle of the two
    // points; null when the file cannot be read.
    YDrawObj* CreateNewGraphic(CPoint topLeft, CPoint bottomRight, const CString& cePath, int type, int id,
                               bool select, bool reverse);
    void ClearMultiLinePoints();
    // Points of the next multi-line, in printer dots.
    void AddMultiLinePoints(CPoint point);
    // A closed polygon over the points added; null with fewer than two.
    YDrawObj* CreateMultiLine();

    // Selection.
    BOOL SetSelectByObject(YDrawObj* object, int addToSelection);
    BOOL SetSelectByID(int id, int addToSelection);
    void DeselectAll();
    int GetSelectedObjectType() const;
    YDrawObjectList* GetSelectedObjects() { return &m_selection; }
    // Opens the selected object for change; a graphic asks the file-name
    // callback for its image and loads it.
    BOOL OpenSelected();
    BOOL CloseSelected(int reserved);

    // Properties of the selected objects.
    void SetHatchPattern(int pattern, int reserved);
    // Inches for shapes and arrows; printer dots for multi-lines.
    void SetPenWidth(float width);
    void SetRectangleRoundness(YDrawObj* object, CPoint roundness);
    // Degrees, counter-clockwise; a value outside -360..360 is reduced.
    void RotateSelectedObject(int degrees);
    void SetObjectAutoSize(YDrawObj* object, int autoSize);
    BOOL SetTextFromObject(YDrawObj* object, const CString& text, bool refresh);

    // Print options: negative, separator, cut (0 every label, 1 end of job,
    // 2 never), pause, collate, mirror.
    virtual void GetPrintOptions(int& negative, int& separator, int& cut, int& pause, int& collate, int& mirror) const;
    virtual void SetPrintOptions(int negative, int separator, int cut, int pause, int collate, int mirror);
    // A line: pen width in printer dots, its two end points (drawing units),
    // the line style, the two end caps and its flags.
    virtual BOOL GetSelectedLineProperties(float& penWidth, int& x1, int& y1, int& x2, int& y2, int& style,
                                           int& startCap, int& endCap, int& flags) const;
    virtual BOOL SetSelectedLineProperties(float penWidth, int x1, int y1, int x2, int y2, int style, int startCap,
                                           int endCap, int flags);
    // A text's frame: position and size in inches, border thickness (printer
    // dots) and style, four margins, shadow and its offset, the shrink flag,
    // fill pattern, the border, fill and text colours, the clip flag, and the
    // frame's own rotation.
    virtual BOOL GetSelectedTextFrame(float& x, float& y, float& width, float& height, int& borderThickness,
                                      int& borderStyle, int& marginLeft, int& marginTop, int& marginRight,
                                      int& marginBottom, int& shadow, int& shadowOffset, int& shrink, int& fill,
                                      int& borderColor, int& fillColor, int& textColor, int& clip,
                                      int& frameRotation) const;
    virtual BOOL SetSelectedTextFrame(float x, float y, float width, float height, int borderThickness,
                                      int borderStyle, int marginLeft, int marginTop, int marginRight,
                                      int marginBottom, int shadow, int shadowOffset, int shrink, int fill,
                                      int borderColor, int fillColor, int textColor, int clip, int frameRotation);
    // A text's layout: sizing (1 the frame as given, 0 the frame follows the
    // text), justification (0 left, 1 centre, 2 right), word wrap, reverse,
    // auto-fit and vertical.
    virtual BOOL GetSelectedTextLayout(int& sizing, int& justification, int& wordWrap, int& reverse, int& autoFit,
                                       int& vertical) const;
    virtual BOOL SetSelectedTextLayout(int sizing, int justification, int wordWrap, int reverse, int autoFit,
                                       int vertical, int refresh);
    virtual BOOL SetSelectedDataSourceType(int source);
    // A date and time picture ("MM/dd/yyyy", "h:mm tt", 'quoted' text).
    virtual BOOL SetSelectedDateTimeFormat(const CString& format, int refresh);
    virtual BOOL SetSelectedSequence(const CString& start, int count, int increment, int refresh,
                                     const CString& prefix, const CString& postfix, const CString& reserved);
    virtual BOOL SetSelectedPrompt(const CString& prompt, const CString& defaultAnswer, int maxLength,
                                   const CString& title, int refresh, const CString& reserved1,
                                   const CString& reserved2);
    virtual void RefreshLabel(int reserved1, int reserved2);

    // Bar codes. The symbology is named by its drawing-library name ("Code
    // 128 Auto", "QRCode", ...); bar height in inches, x dimension in
    // thousandths of an inch.
    BOOL GetSelectedBarcodeProperties(CString& symbology, int& symbologyId, float& barHeight, int& xDimension,
                                      float& ratio, int& humanReadable, int& checkChar, int& hrCheckChar,
                                      int& hrStartStop, int& option, int& autoSize, CString& data) const;
    // FALSE, with *error set, for an unknown symbology or data the symbology
    // cannot encode; the bar code then keeps its settings and is logged.
    BOOL SetSelectedBarcodeProperties(const CString& symbology, float barHeight, int xDimension, float ratio,
                                      int humanReadable, int checkChar, int hrCheckChar, int hrStartStop, int option,
                                      const CString& data, int* error, int refresh);
    void GetBarcodePreferences(int& xDimensionIndex, int& ratioIndex, int& symbologyId, int& humanReadable,
                               int& fromObject, int& hrCheckChar, int& hrStartStop, int& checkChar,
                               float& barHeight) const;
    void SetBarcodePreferences(int xDimensionIndex, int ratioIndex, int symbologyId, int humanReadable,
                               int fromObject, int hrCheckChar, int hrStartStop, int checkChar, float barHeight);

    // Text.
    YInterfaceTextProperties* GetYInterfaceTextProperties() { return &m_textProperties; }
    void CopyLogicalFont(const LOGFONTW* source, LOGFONTW* copy, int reserved) const;

    // Printing.
    void InitPrintData();
    void AddPrintData(const CString& labelName, int quantity, int step, int sequenceCount, int kind);
    // Prints the print data through the print interface; FALSE when the
    // job did not complete or there was nothing to print.
    BOOL StartPrint(int mode, int reserved1, int reserved2, int reserved3);
    const std::vector<easel::PrintDataEntry>& GetPrintData() const { return m_printData; }

    // Callbacks.
    LPARAM GetCallbackParam() const { return m_callbackParam; }
    void SetCallbackParam(LPARAM param) { m_callbackParam = param; }

    // The model behind the calls: the current label, and the selected text
    // and bar code (null when the first selected object is of another kind).
    easel::Label& CurrentLabel() { return *m_label; }
    const easel::Label& CurrentLabel() const { return *m_label; }
    YDrawText* SelectedText() const;
    YDrawBarCode* SelectedBarCode() const;
    easel::LabelRenderer& Renderer() { return *m_renderer; }

    // Callback slots that the main program fills.
    PromptVariableDataCallback m_pfnPromptVariableData = nullptr;
    FileNameCallback m_pfnFileName = nullptr;

private:
    const easel::Label& LabelAt(int labelIndex) const;
    easel::Label& LabelAt(int labelIndex);
    YDrawObj* FirstSelected() const { return m_selection.GetHeadObject(); }
    template <class Object, class Change>
    BOOL ForSelected(Change change);
    bool AskPrompts();

    easel::LabelPrinter* m_printInterface;
    easel::PrinterProfile m_printer;
    easel::PrintOptions m_printOptions;
    std::unique_ptr<easel::Label> m_label;
    std::unique_ptr<easel::Label> m_tempLabel;
    YDrawObjectList m_selection;
    std::vector<CPoint> m_multiLinePoints;
    std::vector<easel::PrintDataEntry> m_printData;
    YInterfaceTextProperties m_textProperties;
    std::unique_ptr<easel::LabelRenderer> m_renderer;
    LPARAM m_callbackParam = 0;

    struct BarcodePreferences {
        int xDimensionIndex = 1;
        int ratioIndex = 2;
        int symbologyId = 8;
        int humanReadable = 2;
        int fromObject = 0;
        int hrCheckChar = 0;
        int hrStartStop = 0;
        int checkChar = 0;
        float barHeight = 0.5f;
    } m_barcodePreferences;
    CString m_appType;
};
