// CSessionManager: the label session. It has a job parsed into label
// commands, carries them out against the drawing library, prints each label,
// and prints the built-in configuration, font and graphics labels.
#pragma once

#include "CLanguageParserBase.h"
#include "CLogging.h"
#include "CParserFactory.h"
#include "LabelCommand.h"
#include "ScriptingData.h"

#include "mfc/CArray.h"
#include "mfc/CString.h"
#include "mfc/Geometry.h"
#include "wince/WinTypes.h"

#include <memory>
#include <vector>

class YDrawObj;
class YInterface;

// wParam codes of "TovraMainWndScriptMsg" that the session posts.
constexpr WPARAM SCRIPT_MSG_PARSING = 0x21;
constexpr WPARAM SCRIPT_MSG_PRINTING = 0x22;
constexpr WPARAM SCRIPT_MSG_DONE = 0x23;
constexpr WPARAM SCRIPT_MSG_PROMPTED_FIELD = 0x25;
constexpr WPARAM SCRIPT_MSG_PRINT_SPEED = 0x26;   // lParam: thousandths of an inch per second
constexpr WPARAM SCRIPT_MSG_PRINT_DENSITY = 0x27; // lParam: density in percent x 100

// The print density range a job may ask for, in percent.
constexpr int PRINT_DENSITY_MIN = 80;
constexpr int PRINT_DENSITY_MAX = 115;

using LabelParams = CArray<CString, CString>;
using SystemFontList = CArray<LOGFONTW*, LOGFONTW*>;

class CSessionManager {
public:
    // Asked before printing when the job's tape (true) or ribbon (false) part
    // number differs from the installed one; false: do not print.
    using MismatchCallbackFn = bool (*)(bool isTape);
    // Asked before printing when the job had script errors; false: do not print.
    using ScriptErrorCallbackFn = bool (*)();
    // Called just before a label goes to the printer.
    using BeforePrintCallbackFn = void (*)();

    // The drawing interface is not owned.
    explicit CSessionManager(YInterface* drawing);
    ~CSessionManager();
    CSessionManager(const CSessionManager&) = delete;
    CSessionManager& operator=(const CSessionManager&) = delete;

    // Parses the job with its language's parser, carries out its commands and
    // prints its labels; posts 0x21 before and 0x23 after. Takes the record.
    void ProcessData(ScriptingData* job);
    // Ends the job that ProcessData runs once the current command is done:
    // nothing more of it is parsed, carried out or printed. A quit asked
    // for meanwhile ends it the same way. The job's end says in the panel's
    // log how many labels it printed (a built-in label's too). Between jobs
    // it ends nothing: each job starts uncancelled.
    void CancelJob();
    // The running job was cancelled, or the program is to quit.
    bool JobEnded() const;
    // A job of the session (a script's or a built-in label) is under way.
    bool JobRunning() const { return m_bJobRunning; }
    // A condition stopped the running job where it can go on (media or
    // ribbon out): before its next label it asks whether to resume. Between
    // jobs, and for a job that has ended, this does nothing.
    void InterruptJob();
    void ResumeJob() { m_bJobInterrupted = false; }
    // The running job was interrupted and can still go on: the one fact the
    // resume question is asked on, whatever road the job came by and
    // whether or not a label of it has printed.
    bool JobCanResume() const { return m_bJobInterrupted && !JobEnded(); }
    // How the last job ended, once ProcessData has returned: the panel
    // cancelled it (not a quit); a cancel or a quit cut it short, as the
    // panel's log says; and the labels it printed in all.
    bool JobCancelled() const { return m_bJobCancelled; }
    bool JobCutShort() const { return m_bJobCutShort; }
    long long JobLabelsPrinted() const { return m_JobProgress.labels; }
    // The printer failed the running or last job (a label it could not
    // print or keep, the card full, a request refused): nothing more of it
    // printed. Why, with the engine's error code; empty when it did not.
    const CString& EngineFailure() const { return m_strEngineFailure; }

    // Keeps copies of the fonts; the caller keeps its list.
    void SetSystemFonts(const SystemFontList* fonts);
    void SetInstalledPartNames(CString tapePart, CString ribbonPart);
    CString GetInstalledTapePart() const { return m_strInstalledTapePart; }
    CString GetInstalledRibbonPart() const { return m_strInstalledRibbonPart; }
    // Rotation and orientation from the installed supply's flag word.
    void SetInstalledRotation(UINT flags);

    // The label offsets, in inches.
    void setXOffset(float x) { m_fXOffset = x; }
    void setYOffset(float y) { m_fYOffset = y; }
    float getXOffset() const { return m_fXOffset; }
    float getYOffset() const { return m_fYOffset; }

    // The built-in labels; each prints one label and leaves no objects.
    bool PrintConfigLabel(CString& text, int lineCount);
    bool PrintFontLabel(const CArray<CString, CString>* fontNames);
    bool PrintGraphicsLabel(const CArray<CString, CString>* lines);

    // Written by the main program.
    UINT ScriptMessageId = 0;
    MismatchCallbackFn MismatchCallback = nullptr;
    ScriptErrorCallbackFn ScriptErrorCallback = nullptr;
    BeforePrintCallbackFn BeforePrintCallback = nullptr;

protected:
    // Job loop and printing.
    bool ActOnCommands(LabelCommandList* commands);
    bool CreateEmptyLabel();
    bool PrintLabel();
    // The supply and script-error questions before a print; false: do not print.
    bool DoPrintTimeCheck();
    // The first font copy whose face name matches, without regard to case.
    LOGFONTW* GetSystemFont(CString name);

    // Label and print settings, one member per command.
    bool SetDateAndTime(LabelParams& params);
    bool SetMirrorPrinting(LabelParams& params);
    bool SetPrintOrientation(LabelParams& params);
    bool SetPrintQuantity(LabelParams& params);
    bool SetLabelLength(LabelParams& params);
    bool SetTearoffPosition(LabelParams& params);
    bool SetCuttingOption(LabelParams& params);
    bool SetLabelNegative(LabelParams& params);
    bool SetLabelOrientation(LabelParams& params);
    bool SetLabelOffset(LabelParams& params);
    bool SetPrintRotation(LabelParams& params);
    bool SetPrintSpeed(LabelParams& params);
    bool SetPrintDensity(LabelParams& params);
    bool SetMatchRibbon(LabelParams& params);
    bool SetMatchTape(LabelParams& params);

    // Text objects: kind is the data source (YDataSource).
    void CreateGenericText(LabelParams& params, int kind);
    void SetBorderThickness(int thickness);
    // The selected texts in the font; without one the drawing library's
    // default stays and the missing face is logged.
    void SetSelectedFont(const LOGFONTW* font, const CString& faceName);

    // Shapes, lines, arrows, polygons and graphics.
    void CreateShape(LabelParams& params);
    bool CreateDiagonalLine(LabelParams& params);
    void CreateArrow(LabelParams& params);
    void CreatePolygon(LabelParams& params);
    void CreateGraphics(LabelParams& params);
    int GetObjectShapeIdentifier(CString name);

    // ---- Bar codes (CSessionManagerBarCodes.cpp, CSessionManagerBarCodeValidation.cpp) ----
    // The symbology named by the command's first parameter, which is removed,
    // makes the bar code; false for a name that is not a symbology.
    bool CreateBarCode(LabelParams& params, int kind);
    // One member a symbology; the list starts with the data. The source of
    // the data follows from the list's length: 11 entries a prompt, 15 a
    // sequence, any other the fixed data.
    void CreateBarCode_Code39(LabelParams& params);
    void CreateBarCode_Code49(LabelParams& params);
    void CreateBarCode_Code16K(LabelParams& params);
    void CreateBarCode_Code417(LabelParams& params);
    void CreateBarCode_Micro417(LabelParams& params);
    void CreateBarCode_UPCA(LabelParams& params);
    void CreateBarCode_EAN13(LabelParams& params);
    void CreateBarCode_EAN8(LabelParams& params);
    void CreateBarCode_Interleaved2Of5(LabelParams& params);
    void CreateBarCode_Code128(LabelParams& params);
    void CreateBarCode_Code93(LabelParams& params);
    void CreateBarCode_CodeMSI(LabelParams& params);
    void CreateBarCode_Codabar(LabelParams& params);
    void CreateBarCode_UCC128(LabelParams& params);
    void CreateBarCode_HIBC(LabelParams& params);
    void CreateBarCode_Aztec(LabelParams& params);
    void CreateBarCode_Datamatrix(LabelParams& params);
    void CreateBarCode_QRCode(LabelParams& params);
    void CreateBarCode_Postnet(LabelParams& params);
    void CreateBarCode_UPCE2(LabelParams& params);
    void CreateBarCode_UPCE5(LabelParams& params);
    void CreateBarCode_Maxicode(LabelParams& params);
    void CreateBarCode_Postbar(LabelParams& params);
    // Makes the selected bar-code object. source: the data source as texts
    // number it (YDataSource: fixed data, sequence or operator prompt);
    // sourceValues the prompt text, or the sequence's start, increment,
    // number of labels, prefix and postfix.
    void CreateSpecificBarCode(CString name, int symbologyId, CRect frame, int height, int unitsPerInch,
                               bool humanReadable, bool textOnTop, bool checkCharacter, CString data, int rotation,
                               int source, LabelParams& sourceValues, CString xDimension, CString ratio);

    // Bar-code data: true when every character, upper-cased, is among the
    // allowed ones; empty data are valid.
    bool ValidateBarCode(CString& data, const CString& allowed);
    // One validator a symbology. Those of UPC and EAN first pad the data with
    // leading zeros or cut them to their length, and log that they did.
    bool ValidateBarcode_Code39(CString& data);
    bool ValidateBarcode_Code49(CString& data);
    bool ValidateBarcode_Code16K(CString& data);
    bool ValidateBarcode_Code417(CString& data);
    bool ValidateBarcode_Micro417(CString& data);
    bool ValidateBarcode_UPCA(CString& data);
    bool ValidateBarcode_EAN13(CString& data);
    bool ValidateBarcode_EAN8(CString& data);
    bool ValidateBarcode_I2OF5(CString& data);
    bool ValidateBarcode_Code128(CString& data);
    bool ValidateBarcode_Code93(CString& data);
    bool ValidateBarcode_CodeMSI(CString& data);
    bool ValidateBarcode_Codabar(CString& data);
    bool ValidateBarcode_UCC128(CString& data);
    bool ValidateBarcode_HIBC(CString& data);
    bool ValidateBarcode_Aztec(CString& data);
    bool ValidateBarcode_Datamatrix(CString& data);
    bool ValidateBarcode_QRCode(CString& data);
    bool ValidateBarcode_Postnet(CString& data);
    bool ValidateBarcode_UPCE2(CString& data);
    bool ValidateBarcode_UPCE5(CString& data);
    bool ValidateBarcode_Maxicode(CString& data);
    bool ValidateBarcode_Postbar(CString& data);
    // ---- end of bar codes ----

    // The printer's resolution and drawing unit as a handler reads them at
    // its start; a value below 1 is replaced, so no conversion divides by 0.
    struct DrawingScale {
        int dpi = CLanguageParserBase::DEFAULT_DPI;
        int unitsPerInch = 1000;
        // Printer dots to drawing units, truncated toward zero and held
        // within +-UNITS_LIMIT, so that sums of positions and sizes fit int.
        int ToUnits(int dots) const;
        // The frame of an object given in dots by its corner and size.
        CRect ToFrame(int x, int y, int width, int height) const;
        // Printer dots to inches.
        float ToInches(int dots) const { return float(dots) / float(dpi); }
    };
    static constexpr int UNITS_LIMIT = 1 << 28;
    DrawingScale ReadScale() const;

    // Posts "TovraMainWndScriptMsg" with the code to the main window.
    void PostScriptMessage(WPARAM code, LPARAM value = 0);
    void Log(const CString& message);
    // The print data of a job or built-in label starts from one plain copy.
    void ResetPrintData();

    std::unique_ptr<CLanguageParserBase> m_pParser;
    std::unique_ptr<CParserFactory> m_pParserFactory;
    YInterface* m_pDrawing;
    std::unique_ptr<CLogging> m_pLog;

    int m_nPrintQuantity = 1;
    int m_nVariableDataKind = 0; // easel PRINTDATA_*
    int m_nPrintDataStep = 1;
    int m_nSequenceLabelCount = 1;

    float m_fXOffset = 0.0f;
    float m_fYOffset = 0.0f;

    bool m_bMatchRibbon = false;
    bool m_bMatchTape = false;
    CString m_strJobTapePart;
    CString m_strJobRibbonPart;
    CString m_strInstalledRibbonPart;
    CString m_strInstalledTapePart;

    int m_nInstalledRotation = 0;
    bool m_bPortrait = true;
    // The current label has been turned for the installed rotation.
    bool m_bLabelTurned = false;

    std::vector<std::unique_ptr<LOGFONTW>> m_FontCopies;
    int m_nScriptErrorCount = 0;

    // The job has started a label of its own (command 1).
    bool m_bJobStartedLabel = false;
    // The current label holds what no print command has printed yet.
    bool m_bLabelUnprinted = false;
    // A job runs (StartJob to EndJob); it was cancelled (CancelJob, kept
    // past its end as how it ended), or interrupted (InterruptJob); a cancel
    // or a quit ended it before its end (kept past its end).
    bool m_bJobRunning = false;
    bool m_bJobCancelled = false;
    bool m_bJobInterrupted = false;
    bool m_bJobCutShort = false;
    CString m_strEngineFailure;

private:
    // ---- Bar codes ----
    // A symbology of the drawing library and the session's members for it.
    struct BarCodeSymbology {
        const wchar_t* name;
        int id;
        void (CSessionManager::*create)(LabelParams&);
        bool (CSessionManager::*validate)(CString&);
        const wchar_t* invalidDataLine;
        bool upperCaseData;      // the data are upper-cased before the validation
        bool checkCharacter;     // false: always off, and the entry is not read
    };
    static const BarCodeSymbology s_BarCodeSymbologies[23];
    static const BarCodeSymbology& BarCodeSymbologyOf(void (CSessionManager::*create)(LabelParams&));
    // The work of every symbology's member.
    void CreateSymbologyBarCode(const BarCodeSymbology& symbology, LabelParams& params);
    // Pads or cuts UPC and EAN data to their length, logging the change, and
    // tests them for digits.
    bool ValidateFixedLength(CString& data, int length, const wchar_t* name);
    // ---- end of bar codes ----

    // How far the running job got: its prints (one a label format) and the
    // labels they printed in all, and of its last print the labels asked for
    // and printed.
    struct JobProgress {
        int prints = 0;
        long long labels = 0;
        int lastAsked = 0;
        int lastPrinted = 0;
    };
    JobProgress m_JobProgress;

    // A job of the session, a script's or a built-in label, starts not
    // cancelled and with nothing printed; at its end, one that a cancel or a
    // quit ended says in the panel's log, in one line, how far it got.
    void StartJob();
    void EndJob();
    // Hands the label and its print data to the printer and counts what it
    // printed; a print the engine failed ends the job.
    void SendToPrinter();
    // The job goes no further: it was cancelled, the program quits, or the
    // engine failed it.
    bool JobStops() const { return JobEnded() || !m_strEngineFailure.IsEmpty(); }
    // What the job printed is put on the card before its end is told.
    void CommitJobLabels();
    // The engine's reason for the failure that ended the job; a later one
    // the first failure caused is not kept over it.
    void KeepFirstEngineFailure();
    // Carries one command out, noting what it did to the job's label.
    void ActOnCommand(LabelCommand& command);
    void ActOnCommandById(LabelCommand& command);
    // Each job starts from an empty label and leaves none behind; a label it
    // left unprinted is logged as dropped.
    void StartJobLabel();
    void EndJobLabel();
    int ObjectCount() const;
    // A selected text line of a built-in label: frame left to right, the
    // index-th line from the top; null when it cannot be made.
    YDrawObj* AddBuiltInLine(int left, INT_PTR index, int lineHeight, int right);
    // The selected text in the font (or the default, logged) and size.
    void SetBuiltInFont(const LOGFONTW* font, const CString& faceName, int points);
    // Forgets the job's supply checks and script errors.
    void ResetPrintChecks();
    // The drawing library's file-name question during a graphic's opening.
    static bool AnswerGraphicPath(CString& path, int& given, LPARAM param);
};
