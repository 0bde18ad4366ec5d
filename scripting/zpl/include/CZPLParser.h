// CZPLParser: turns the text of one ZPL job into label commands. The job is
// cut into command segments (each begins with "^" or "~"), and each segment
// is dispatched through the command table; the parser keeps the state of the
// field being built (origin, pending font, announced bar code) between them.
#pragma once

#include "CLanguageParserBase.h"
#include "LabelCommand.h"
#include "ZPLData.h"

#include "mfc/CArray.h"
#include "mfc/CString.h"

#include <initializer_list>
#include <memory>

using SegmentList = CArray<CString, CString>;

class CZPLParser : public CLanguageParserBase {
public:
    // The field state, kept in the state word.
    enum FieldState : UINT { ZPL_IDLE = 0, ZPL_ORIGIN = 2, ZPL_OBJECT = 3, ZPL_DATA = 4 };
    // The kind of the last field object, kept in the parser value; ^FD looks
    // at it to tell a text field from a bar-code field.
    enum ObjectKind {
        OBJECT_NONE = 0,
        OBJECT_BOX = 3,
        OBJECT_CIRCLE = 4,
        OBJECT_ELLIPSE = 6,
        OBJECT_TEXT = 8,
        OBJECT_BARCODE = 9,
        OBJECT_DIAGONAL_LINE = 10,
    };

    // data is the ZPL family's label data, kept by the parser factory.
    explicit CZPLParser(ScriptData* data);

    // Parses one whole job and appends the commands to out, which then owns
    // them. Never fails: a job without commands gives none.
    bool ParseData(unsigned char* buffer, int length, LabelCommandList* out) override;

    // The job's text cut into segments, from each "^" or "~" up to the next,
    // without carriage returns and line feeds; text before the first command
    // is dropped.
    static void CutIntoSegments(const CString& text, SegmentList* segments);
    // At most limit segments from the text at *from on; *from moves on past
    // them, to npos at the end of the text.
    static void CutIntoSegments(const CString& text, SegmentList* segments, size_t* from, INT_PTR limit);

    // Runs the segments through the command table into the parser's command
    // list. False when the run stopped early at a field without an origin.
    bool parseCommandList(SegmentList* segments);

    // Appends a script-error command (37) with the message.
    bool ReportError(CString message);

protected:
    // Command handlers: each cuts the segment's parameters into command,
    // checks their count, fills in the defaults and checks the numbers. False
    // refuses the command.
    bool ParseFieldOrigin(LabelCommand* command, CString segment);
    bool ParseFont(LabelCommand* command, CString segment);
    bool ParseUnitsOfMeasure(LabelCommand* command, CString segment);
    // The field data are moved into the command: a field may hold megabytes.
    bool ParseFieldData(LabelCommand* command, const CString& segment);
    bool ParseRectangle(LabelCommand* command, CString segment);
    bool ParseCircle(LabelCommand* command, CString segment);
    bool ParseEllipse(LabelCommand* command, CString segment);
    bool ParseDiagonalLine(LabelCommand* command, CString segment);
    bool ParseFieldOrientation(LabelCommand* command, CString segment);
    bool ParseDefaultFont(LabelCommand* command, CString segment);
    bool ParseSetDateAndTime(LabelCommand* command, CString segment);
    bool ParsePrintMirror(LabelCommand* command, CString segment);
    bool ParsePrintQuantity(LabelCommand* command, CString segment);
    bool ParseLabelLength(LabelCommand* command, CString segment);
    bool ParseTearoffAdjust(LabelCommand* command, CString segment);
    bool ParseBarCode(LabelCommand* command, CString segment);
    bool ParseBarcodeFieldDefault(LabelCommand* command, CString segment);

private:
    // Segments cut and run at a time by ParseData.
    static constexpr INT_PTR kSegmentsABatch = 4096;
    // Empties the command list and the dispatcher's working state.
    void BeginRun();
    // The dispatcher's loop; false when a field without an origin ended it.
    bool RunSegments(const SegmentList& segments);

    using Handler = bool (CZPLParser::*)(LabelCommand*, CString);
    using Action = bool (CZPLParser::*)(const CString&);
    struct CommandEntry {
        const wchar_t* name;
        Action action;
    };
    static const CommandEntry kCommands[];
    struct GraphicCommand {
        const wchar_t* name;
        int id;
        // The shape name put in front of the position; none for a line.
        const wchar_t* shape;
        int kind;
        Handler handler;
        // Logged without a field origin; the report is the text field's.
        const wchar_t* missingOriginLog;
    };
    static const GraphicCommand kGraphicCommands[];

    // Dispatcher actions, one per command of the table; false ends the run.
    bool StartLabel(const CString& segment);
    bool EndLabel(const CString& segment);
    bool SeparateField(const CString& segment);
    bool SetFieldOrigin(const CString& segment);
    bool MakeGraphic(const CString& segment);
    bool TakeFont(const CString& segment);
    bool TakeUnits(const CString& segment);
    bool UseFieldData(const CString& segment);
    bool AnnounceBarcode(const CString& segment);
    bool TakeBarcodeDefaults(const CString& segment);
    bool TakeFieldOrientation(const CString& segment);
    bool TakeDefaultFont(const CString& segment);
    bool SetDateAndTime(const CString& segment);
    bool SetMirror(const CString& segment);
    bool ReverseField(const CString& segment);
    bool SetQuantity(const CString& segment);
    bool SetLabelLength(const CString& segment);
    bool SetPrintOrientation(const CString& segment);
    bool AdjustTearoff(const CString& segment);
    bool RequestConfigLabel(const CString& segment);
    bool PlaceStoredGraphic(const CString& segment);
    bool IgnoreComment(const CString& segment);

    bool MakeTextField(const CString& segment);
    bool MakeBarcodeField(const CString& segment);
    // Builds a settings command with the handler; appended when it is taken.
    bool AppendWhenTaken(int id, Handler handler, const CString& segment);

    // The common start of a handler: the parameters after the command name
    // are cut into command; more than maximum are refused with a log line
    // and a report naming the label.
    bool TakeParams(LabelCommand* command, const CString& segment, int nameLength, int maximum, const wchar_t* label);
    // The whole common form for a command name of three characters: the
    // parameters taken as above, the defaults given from index first on,
    // then the whole numbers checked.
    bool TakeParamsWithDefaults(LabelCommand* command, const CString& segment, int maximum, const wchar_t* label,
                                int first, std::initializer_list<CString> defaults,
                                std::initializer_list<int> wholeNumbers);
    // True when the parameters at the indices are whole numbers (a missing
    // one counts as empty, and so as a number).
    static bool AreWholeNumbers(const LabelCommand& command, std::initializer_list<int> indices);
    void LogAndReport(const CString& logLine, const CString& report);
    // Ends the run for an object without its field origin.
    bool MissingOrigin(const CString& logLine, const CString& report);
    void Append(std::unique_ptr<LabelCommand> command);

    ZPLData& Data() { return *m_pZPLData; }

    ZPLData* m_pZPLData = nullptr;
    // Stands in when the parser was given no ZPL label data.
    std::unique_ptr<ZPLData> m_pOwnData;

    // Working state of one run.
    CString m_strOriginX;
    CString m_strOriginY;
    LabelCommand m_PendingFont{LC_FONT};
    LabelCommand m_PendingBarcode;
    CString m_strPendingBarcodeCommand;
    LabelCommand m_Units{LC_UNITS};
};
