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

class CWnd;

namespace easel {
class LabelRenderer;
struct InstalledMedia;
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
    virtual ~YInterface();
    YInterface(const YInterface&) = delete;
    YInterface& operator=(const YInterface&) = delete;

    // Printer.
    virtual int GetPrinterDPI() const { return m_printer.dpi; }
    int GetUnitsPerInch() const { return m_printer.unitsPerInch; }
    // The printable length (along the feed) and the printable width (across
    // the print head).
    virtual void GetPrinterPrintableArea(int& length, int& width) const;
    const easel::PrinterProfile& GetPrinterProfile() const { return m_printer; }
    // A resolution, drawing unit or media of another printer; values below 1
    // are refused.
    bool SetPrinterProfile(const easel::PrinterProfile& printer);

    // The printer object: the printer driver (printerName, or "PRN1:" when
    // empty) gives the resolution, the print head and the media loaded. FALSE,
    // and the profile kept, when no driver answers. What the supply and colour
    // operations below answer, a test may answer in their place.
    BOOL CreateNewPrinterObj(const CString& printerName);
    // Reads the printer's supplies again (with fullStatus, the profile too):
    // nonzero while the label stock or the ribbon differs from the supplies
    // the label last took (SetCurrentLabelColor), however often it is read.
    virtual int UpdatePrinterStatus(int fullStatus);
    // The orientation the printer prints in (nonzero: portrait, the label's x
    // across the print head), and the text direction of the media loaded: 90
    // for media loaded as made, 0 for media loaded turned.
    virtual void SetPrinterOrient(int portrait);
    int GetPrinterOrient() const { return m_printerPortrait; }
    virtual int GetPrinterDefaultTextDirection() const;
    // The supplies' gauges, from the memory cells: starting and remaining
    // amounts; 0 without a printer object.
    int GetPrinterSupplyStarting() const;
    int GetPrinterSupplyRemaining() const;
    int GetPrinterRibbonStarting() const;
    int GetPrinterRibbonRemaining() const;

    // Colours of a one-colour printer: the label stock's colour (white unless
    // its cell says), a black ribbon, and no spot or process colours.
    virtual COLORREF GetPrinterLabelColor() const;
    virtual void GetRibbonAndPrinterColors(COLORREF& printer, COLORREF& ribbon) const;
    virtual int GetPrinterCurrentRibbonColorCount() const { return 1; }
    virtual BOOL GetPrinterCurrentRibbonColorInfo(int index, COLORREF& color, CString& name) const;
    virtual BOOL IsPrinterSpotColor(int reserved) const { return TRUE; }
    virtual BOOL GetSpotAndProcessColorMismatch() const { return FALSE; }
    virtual BOOL GetXYObjectMismatch() const { return FALSE; }
    virtual void PrepareForRibbonChangeComparison() {}
    virtual void SendColorInfoToPrinterDLL() {}
    virtual void UpdateAllCutObjectsToPrintObjects(int labelIndex, POSITION position) {}
    virtual void SetCurrentLabelColor(COLORREF color);
    virtual void SetLabelRibbonColorForAllObjects(int labelIndex, POSITION position, COLORREF color, int refresh);
    // Mismatch bits of the printer's media against a size in dots (width
    // across the print head, length along the feed, either way round) and a
    // label colour: 1 the width, 2 the length, 4 the colour differs. With
    // useLabel, the size and colour are the label's (labelIndex) and the
    // media is the printer's; without, they are the printer's as read before.
    virtual int ComparePrinterDataToLabel(int width, int length, COLORREF color, int useLabel, int labelIndex,
                                  POSITION position) const;
    // Whether the label (labelIndex) has the size of the media loaded.
    virtual BOOL IsLabelStandardSize(int labelIndex) const;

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
    // The label's page as it is viewed, in drawing units: width across the
    // print head and length for a portrait label, turned for a landscape one.
    // With printable, the width is the printer's printable width.
    virtual void GetLabelSize(int labelIndex, CSize& size, int printable, int reserved, POSITION position,
                              int option) const;
    // A label file written by SaveToFile, held beside the current label as
    // label 1 until DeleteTempLabel; FALSE when it cannot be read.
    BOOL SetTempLabel(const CString& cePath);
    void DeleteTempLabel();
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
    // The same, the text moved into the object: a field of megabytes is not
    // held twice.
    BOOL SetTextFromObject(YDrawObj* object, CString&& text, bool refresh);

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

    // Settings of the host.
    // The language the drawing library speaks (its untranslated name).
    void SetLanguage(const CString& language) { m_language = language; }
    CString GetLanguage() const { return m_language; }
    // Where the library keeps its settings in the registry.
    void SetRegistryKeyName(const CString& key) { m_registryKeyName = key; }
    CString GetRegistryKeyName() const { return m_registryKeyName; }
    // Sizes shown in millimetres instead of inches.
    void SetMetricScale(BOOL metric) { m_metric = metric != FALSE; }
    BOOL IsMetricScale() const { return m_metric ? TRUE : FALSE; }
    // The units of text sizes and of lengths, as a unit label shows them.
    CString GetTextUnitOfMeasure() const { return L"pt"; }
    virtual CString GetLinearUnitOfMeasure() const { return m_metric ? L"mm" : L"in"; }
    // The tool of the label view (1 the selection tool).
    void SetToolSelect(int tool) { m_tool = tool; }
    int GetToolSelect() const { return m_tool; }
    // The view of the label in its frame window, in screen pixels. The panel
    // shows no label view: the rectangle and frame are kept for the host.
    BOOL SetupView(int left, int top, int right, int bottom, CWnd* frame, int reserved);
    CRect GetViewRect() const { return m_viewRect; }
    CWnd* GetViewFrame() const { return m_viewFrame; }
    // Limits and options of label design, which the panel does not offer.
    void SetCanResizeFreeformTextObjects(int can) {}
    void SetCanStretchFreeformTextObjects(int can) {}
    void SetMaxDrawObjectValues(int width, int height) {}
    void SetupTemplateDirInfo() {}

    // Text.
    YInterfaceTextProperties* GetYInterfaceTextProperties() { return &m_textProperties; }
    void CopyLogicalFont(const LOGFONTW* source, LOGFONTW* copy, int reserved) const;

    // Printing.
    void InitPrintData();
    void AddPrintData(const CString& labelName, int quantity, int step, int sequenceCount, int kind);
    // Prints the print data through the print interface; FALSE when the
    // job did not complete or there was nothing to print.
    BOOL StartPrint(int mode, int reserved1, int reserved2, int reserved3);
    // Labels of the last print that reached the printer (0 without a print
    // interface).
    int GetLabelsPrinted() const { return m_printInterface ? m_printInterface->GetLabelsPrinted() : 0; }
    // Why the printer ended the last print or commit early; empty when it
    // did not (a cancel is no failure).
    std::wstring GetEngineFailure() const { return m_printInterface ? m_printInterface->GetEngineFailure() : L""; }
    // The labels printed since the last commit put on the card (a job's, as
    // it ends); FALSE, with why in GetEngineFailure, when they may not be.
    BOOL CommitPrintedLabels() { return !m_printInterface || m_printInterface->CommitPrintedLabels() ? TRUE : FALSE; }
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
    CString m_printerDevice = L"PRN1:";
    std::unique_ptr<easel::InstalledMedia> m_media; // null until a printer object answered
    std::vector<BYTE> m_labelSupplyCells;           // the supplies the label was last brought in line with
    int m_printerPortrait = 1;
    CString m_language = L"English";
    CString m_registryKeyName;
    bool m_metric = false;
    int m_tool = 0;
    CRect m_viewRect;
    CWnd* m_viewFrame = nullptr;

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
