#include "CSessionManager.h"

#include "easel/Log.h"
#include "easel/YInterface.h"
#include "mfc/MessageLoop.h"

#include <algorithm>
#include <climits>
#include <string>

CSessionManager::CSessionManager(YInterface* drawing)
    : m_pParserFactory(std::make_unique<CParserFactory>()), m_pDrawing(drawing),
      m_pLog(std::make_unique<CLogging>(SESSION_ERROR_LOG_NAME))
{
}

CSessionManager::~CSessionManager() = default;

void CSessionManager::ProcessData(ScriptingData* job)
{
    std::unique_ptr<ScriptingData> record(job);
    StartJob();
    m_pParser.reset();
    if (record) {
        m_pParser = m_pParserFactory->GetParser(record->GetLanguage());
    }
    if (m_pParser && m_pDrawing) {
        m_pParser->SetParserDPI(m_pDrawing->GetPrinterDPI());
    }
    PostScriptMessage(SCRIPT_MSG_PARSING);
    StartJobLabel();

    if (m_pParser) {
        // Each command is carried out as soon as the parser has made it: a
        // job never holds all of its commands at once, whatever its size.
        // A cancel or a quit stops the parse with the rest of the job.
        ResetPrintData();
        m_pParser->SetCommandSink([this](LabelCommand& command) {
            ActOnCommand(command);
            return !JobStops();
        });
        LabelCommandList rest;
        m_pParser->ParseData(record->GetBuffer(), record->GetLength(), &rest);
        m_pParser->SetCommandSink({});
        for (LabelCommand* command : rest) {
            if (!JobStops()) {
                ActOnCommand(*command);
            }
            delete command;
        }
        // The questions before a print are about what that print holds: what
        // a job left unasked after its last label does not reach another job
        // or a built-in label.
        ResetPrintChecks();
    }
    record.reset();
    EndJobLabel();
    EndJob();
    m_pLog->EndJob();
    PostScriptMessage(SCRIPT_MSG_DONE);
}

void CSessionManager::CancelJob()
{
    if (m_bJobRunning) {
        m_bJobCancelled = true;
    }
}

void CSessionManager::InterruptJob()
{
    if (m_bJobRunning && !JobEnded()) {
        m_bJobInterrupted = true;
    }
}

bool CSessionManager::JobEnded() const
{
    // A quit that no loop has taken yet: the program ends once the job has.
    return m_bJobCancelled || mfc::QuitPending();
}

void CSessionManager::StartJob()
{
    m_bJobRunning = true;
    m_bJobCancelled = false;
    m_bJobInterrupted = false;
    m_bJobCutShort = false;
    m_strEngineFailure.Empty();
    m_JobProgress = {};
}

void CSessionManager::EndJob()
{
    m_bJobRunning = false;
    m_bJobInterrupted = false;
    CommitJobLabels();
    m_bJobCutShort = JobEnded();
    if (!m_bJobCutShort) {
        return;
    }
    // A job is read as it prints: what the rest of a job cut short would
    // have asked for is not known. The line tells the labels it printed, and
    // of a job cut short in its first print (a format of many labels) also
    // how many that print asked for.
    const JobProgress& job = m_JobProgress;
    std::wstring line = L"Print job cancelled after ";
    if (job.prints == 1 && job.lastPrinted < job.lastAsked) {
        line += std::to_wstring(job.lastPrinted) + L" of " + std::to_wstring(job.lastAsked) + L" labels";
    } else {
        line += std::to_wstring(job.labels) + (job.labels == 1 ? L" label" : L" labels");
    }
    // The panel's log, where the print library reports how a print ended.
    easel::Log(line);
}

void CSessionManager::CommitJobLabels()
{
    // One commit a job, whatever its labels: the engine waits for the card
    // once, not for each label.
    if (m_JobProgress.labels != 0 && m_pDrawing && !m_pDrawing->CommitPrintedLabels()) {
        KeepFirstEngineFailure();
    }
}

void CSessionManager::KeepFirstEngineFailure()
{
    if (m_strEngineFailure.IsEmpty()) {
        m_strEngineFailure = m_pDrawing->GetEngineFailure().c_str();
    }
}

void CSessionManager::SendToPrinter()
{
    if (!m_pDrawing->StartPrint(3, 0, 1, 1)) {
        KeepFirstEngineFailure();
    }
    int asked = 0;
    for (const easel::PrintDataEntry& entry : m_pDrawing->GetPrintData()) {
        asked += entry.LabelCount();
    }
    m_JobProgress.prints += 1;
    m_JobProgress.lastAsked = asked;
    m_JobProgress.lastPrinted = m_pDrawing->GetLabelsPrinted();
    m_JobProgress.labels += m_JobProgress.lastPrinted;
}

bool CSessionManager::ActOnCommands(LabelCommandList* commands)
{
    ResetPrintData();
    if (commands) {
        for (LabelCommand* command : *commands) {
            if (command) {
                ActOnCommand(*command);
            }
        }
    }
    ResetPrintChecks();
    return true;
}

void CSessionManager::StartJobLabel()
{
    // Nothing of an earlier job is printed with this one.
    CreateEmptyLabel();
    m_bJobStartedLabel = false;
    m_bLabelUnprinted = false;
}

void CSessionManager::EndJobLabel()
{
    // A job that was ended leaves its label unprinted by no fault of its own.
    if (m_bLabelUnprinted && !JobStops()) {
        CString line;
        line.Format(L"The job ended with a label that no print command printed (%d objects); it was dropped",
                    ObjectCount());
        Log(line);
    }
    CreateEmptyLabel();
    m_bJobStartedLabel = false;
    m_bLabelUnprinted = false;
}

int CSessionManager::ObjectCount() const
{
    return m_pDrawing ? m_pDrawing->GetLabelObjectCount() : 0;
}

void CSessionManager::ActOnCommand(LabelCommand& command)
{
    const int objectsBefore = ObjectCount();
    ActOnCommandById(command);
    switch (command.id) {
    case LC_NEW_LABEL:
        m_bJobStartedLabel = true;
        m_bLabelUnprinted = true;
        break;
    case LC_PRINT_LABEL:
        m_bLabelUnprinted = false;
        break;
    default:
        if (ObjectCount() != objectsBefore) {
            m_bLabelUnprinted = true;
        }
        break;
    }
}

void CSessionManager::ActOnCommandById(LabelCommand& command)
{
    LabelParams& p = command.params;
    switch (command.id) {
    case LC_NEW_LABEL:
        CreateEmptyLabel();
        break;
    case LC_PRINT_LABEL:
        // A print command that comes before the job has a label (a "^XZ" as
        // a guard at a file's start) has nothing of this job to print.
        if (m_bJobStartedLabel || ObjectCount() > 0) {
            PrintLabel();
        } else {
            Log(L"A print command came before the job had a label; nothing was printed");
        }
        break;
    case LC_BARCODE:
        CreateBarCode(p, 0);
        break;
    case LC_PROMPT_BARCODE:
        CreateBarCode(p, 3);
        break;
    case LC_SEQUENCE_BARCODE:
        CreateBarCode(p, 1);
        break;
    case LC_LINE:
        CreateDiagonalLine(p);
        break;
    case LC_SHAPE:
        CreateShape(p);
        break;
    case LC_ARROW:
        CreateArrow(p);
        break;
    case LC_GRAPHIC:
        CreateGraphics(p);
        break;
    case LC_POLYGON:
        CreatePolygon(p);
        break;
    case LC_STATIC_TEXT:
        CreateGenericText(p, DATASOURCE_FIXED);
        break;
    case LC_PROMPT_TEXT:
        CreateGenericText(p, DATASOURCE_PROMPT);
        break;
    case LC_SEQUENCE_TEXT:
        CreateGenericText(p, DATASOURCE_SEQUENCE);
        break;
    case LC_DATE_TIME_TEXT:
        CreateGenericText(p, DATASOURCE_DATETIME);
        break;
    case LC_DATE_TIME:
        SetDateAndTime(p);
        break;
    case LC_MIRROR:
        SetMirrorPrinting(p);
        break;
    case LC_PRINT_ORIENTATION:
        SetPrintOrientation(p);
        break;
    case LC_PRINT_QUANTITY:
        SetPrintQuantity(p);
        break;
    case LC_LABEL_LENGTH:
        SetLabelLength(p);
        break;
    case LC_TEAR_OFF:
        SetTearoffPosition(p);
        break;
    case LC_CUT_OPTION:
        SetCuttingOption(p);
        break;
    case LC_LABEL_NEGATIVE:
        SetLabelNegative(p);
        break;
    case LC_LABEL_ORIENTATION:
        SetLabelOrientation(p);
        break;
    case LC_LABEL_OFFSET:
        SetLabelOffset(p);
        break;
    case LC_PRINT_ROTATION:
        SetPrintRotation(p);
        break;
    case LC_PRINT_SPEED:
        SetPrintSpeed(p);
        break;
    case LC_PRINT_DENSITY:
        SetPrintDensity(p);
        break;
    case LC_MATCH_RIBBON:
        SetMatchRibbon(p);
        break;
    case LC_MATCH_TAPE:
        SetMatchTape(p);
        break;
    case LC_SCRIPT_ERROR:
        ++m_nScriptErrorCount;
        break;
    default:
        break;
    }
}

bool CSessionManager::CreateEmptyLabel()
{
    if (!m_pDrawing) {
        return true;
    }
    m_pDrawing->CreateLabel(CString(), 0, 0, 0, 0, 1);
    m_pDrawing->SetAppType(L"CUSTOM");
    const int portrait = m_bPortrait ? 1 : 0;
    if (m_pDrawing->IsLabelPrinterPortrait(0, nullptr) != portrait) {
        m_pDrawing->SetLabelOrientation(portrait, 0, nullptr);
    }
    m_pDrawing->SetPageSizeUnlimited(1, nullptr);
    m_bLabelTurned = false;
    return true;
}

bool CSessionManager::PrintLabel()
{
    PostScriptMessage(SCRIPT_MSG_PRINTING);
    // A condition that came during the questions may have ended the job.
    if (!DoPrintTimeCheck() || JobStops()) {
        return false;
    }
    if (!m_pDrawing) {
        return false;
    }
    // A label printed twice is turned once: the supply's rotation is where
    // the label stands, not a step per print.
    if (m_nInstalledRotation == 180 && !m_bLabelTurned) {
        m_pDrawing->RotateLabel180Deg(0, nullptr);
        m_bLabelTurned = true;
    }
    m_pDrawing->RefreshLabel(0, 0);
    m_pDrawing->SetLabelOffsets(nullptr, m_fXOffset, m_fYOffset);
    m_pDrawing->InitPrintData();
    const easel::PrintDataEntry entry{L"*CurrentLabel*", m_nPrintQuantity, m_nPrintDataStep, m_nSequenceLabelCount,
                                      m_nVariableDataKind};
    if (entry.RequestedLabels() > easel::MAX_LABELS_OF_A_PRINT) {
        CString line;
        line.Format(L"A print of %lld labels is more than one print makes: %d are printed", entry.RequestedLabels(),
                    easel::MAX_LABELS_OF_A_PRINT);
        Log(line);
    }
    m_pDrawing->AddPrintData(entry.labelName, entry.quantity, entry.step, entry.sequenceCount, entry.kind);
    if (BeforePrintCallback) {
        BeforePrintCallback();
    }
    SendToPrinter();
    return true;
}

bool CSessionManager::DoPrintTimeCheck()
{
    bool answer = true;
    if (m_bMatchTape && m_strInstalledTapePart.CompareNoCase(m_strJobTapePart) != 0 && MismatchCallback) {
        answer = MismatchCallback(true);
    }
    if (answer && m_bMatchRibbon && m_strInstalledRibbonPart.CompareNoCase(m_strJobRibbonPart) != 0 &&
        MismatchCallback) {
        answer = MismatchCallback(false);
    }
    if (m_nScriptErrorCount != 0 && answer && ScriptErrorCallback) {
        answer = ScriptErrorCallback();
    }
    // Each check holds for one print only.
    ResetPrintChecks();
    return answer;
}

void CSessionManager::ResetPrintChecks()
{
    m_nScriptErrorCount = 0;
    m_bMatchTape = false;
    m_bMatchRibbon = false;
    m_strJobTapePart.Empty();
    m_strJobRibbonPart.Empty();
}

void CSessionManager::ResetPrintData()
{
    m_nPrintQuantity = 1;
    m_nVariableDataKind = easel::PRINTDATA_FIXED;
    m_nPrintDataStep = 1;
    m_nSequenceLabelCount = 1;
}

void CSessionManager::SetSystemFonts(const SystemFontList* fonts)
{
    m_FontCopies.clear();
    if (!fonts) {
        return;
    }
    for (const LOGFONTW* font : *fonts) {
        if (!font) {
            continue;
        }
        auto copy = std::make_unique<LOGFONTW>();
        if (m_pDrawing) {
            m_pDrawing->CopyLogicalFont(font, copy.get(), 0);
        } else {
            *copy = *font;
        }
        m_FontCopies.push_back(std::move(copy));
    }
}

LOGFONTW* CSessionManager::GetSystemFont(CString name)
{
    for (const auto& font : m_FontCopies) {
        if (name.CompareNoCase(font->lfFaceName) == 0) {
            return font.get();
        }
    }
    return nullptr;
}

void CSessionManager::SetInstalledPartNames(CString tapePart, CString ribbonPart)
{
    m_strInstalledTapePart = tapePart;
    m_strInstalledRibbonPart = ribbonPart;
}

void CSessionManager::SetInstalledRotation(UINT flags)
{
    // The first of the bits 0x20, 0x40 and 0x80 that is set decides.
    if (flags & 0x20) {
        m_nInstalledRotation = 45;
        m_bPortrait = true;
    } else if (flags & 0x40) {
        m_nInstalledRotation = 0;
        m_bPortrait = true;
    } else if (flags & 0x80) {
        m_nInstalledRotation = 180;
        m_bPortrait = false;
    } else {
        m_nInstalledRotation = 0;
        m_bPortrait = false;
    }
}

CSessionManager::DrawingScale CSessionManager::ReadScale() const
{
    DrawingScale scale;
    if (m_pDrawing) {
        if (m_pDrawing->GetPrinterDPI() >= 1) {
            scale.dpi = m_pDrawing->GetPrinterDPI();
        }
        if (m_pDrawing->GetUnitsPerInch() >= 1) {
            scale.unitsPerInch = m_pDrawing->GetUnitsPerInch();
        }
    }
    return scale;
}

int CSessionManager::DrawingScale::ToUnits(int dots) const
{
    const long long units = static_cast<long long>(dots) * unitsPerInch / dpi;
    return static_cast<int>(std::clamp<long long>(units, -UNITS_LIMIT, UNITS_LIMIT));
}

CRect CSessionManager::DrawingScale::ToFrame(int x, int y, int width, int height) const
{
    const int left = ToUnits(x);
    const int top = ToUnits(y);
    return CRect(left, top, left + ToUnits(width), top + ToUnits(height));
}
