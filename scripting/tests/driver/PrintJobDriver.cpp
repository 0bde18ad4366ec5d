/*
 * Drives one file through the main program's job path on a simulated device. DrivePrintJob reads
 * the file, sets up the device folder, a hidden main window, the drawing interface and a
 * DriverSession with callbacks and fonts, then runs one mode: a script goes to the intake, which
 * posts a job to the window; a command list is posted directly with the command-list parser
 * switched in; the built-in labels call the session. HandleScriptMessages then hands each posted
 * job to the session and prints every other code. New PNG files in Output/ are finally reported as
 * printed labels.
 */
#include "PrintJobDriver.h"

#include "CParserFactory.h"
#include "CProcessScriptLanguageData.h"
#include "CSessionManager.h"
#include "ScriptLanguage.h"
#include "support/CommandListParser.h"

#include "devices/Devices.h"
#include "easel/YInterface.h"
#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"
#include "mfc/WinUser.h"
#include "platen/YPrintInterface.h"
#include "wince/CodePage.h"
#include "wince/DeviceFolder.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The session's callbacks are plain functions: they read the answers here.
PrintJobOptions g_options;

// Answers the tape or ribbon question from g_options: true means OK, false when that part's
// answer-no flag is set.
bool AskMismatch(bool isTape)
{
    const bool no = isTape ? g_options.answerNoTape : g_options.answerNoRibbon;
    std::printf("asked: %s part differs: %s\n", isTape ? "tape" : "ribbon", no ? "no" : "OK");
    return !no;
}

// True to go on despite script errors, false when answerNoErrors is set.
bool AskScriptErrors()
{
    std::printf("asked: script errors: %s\n", g_options.answerNoErrors ? "no" : "OK");
    return !g_options.answerNoErrors;
}

void BeforePrint()
{
    std::printf("printing a label\n");
}

class DriverSession : public CSessionManager {
public:
    using CSessionManager::CSessionManager;
    // Swaps in the command-list parser factory; it must run before the job reaches ProcessData,
    // and the flag lets HandleScriptMessages skip its parser check.
    void UseCommandListParser()
    {
        m_pParserFactory = std::make_unique<CommandListParserFactory>();
        m_bCommandList = true;
    }
    bool UsesCommandList() const { return m_bCommandList; }

private:
    bool m_bCommandList = false;
};

// The faces the device folder's system fonts give, and each font file of the
// SD card's store by its name.
std::vector<LOGFONTW> SystemFonts()
{
    // Fixed faces come first; each .ttf or .TTF file in the store adds its file name without
    // extension, and a store that cannot be listed adds nothing, since the error_code form does
    // not throw.
    std::vector<std::wstring> faces = {L"Arial", L"Courier", L"Courier New", L"Tahoma", L"MS Sans Serif",
                                       L"Arial Unicode MS"};
    if (const auto store = wince::MapCePath(L"\\SD\\Store\\Fonts")) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(*store, error)) {
            if (entry.path().extension() == ".ttf" || entry.path().extension() == ".TTF") {
                faces.push_back(entry.path().stem().wstring());
            }
        }
    }
    // The vector zeroes each LOGFONTW, and copying at most LF_FACESIZE - 1 characters keeps the
    // last one zero, so a longer name is cut but stays terminated.
    std::vector<LOGFONTW> fonts(faces.size());
    for (size_t i = 0; i < faces.size(); ++i) {
        std::wcsncpy(fonts[i].lfFaceName, faces[i].c_str(), LF_FACESIZE - 1);
    }
    return fonts;
}

// Collects the .png files in Output/, lowercase extension only; a missing folder gives an empty
// set.
std::set<fs::path> LabelImages()
{
    std::set<fs::path> images;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(wince::DeviceFolder() / "Output", error)) {
        if (entry.path().extension() == ".png") {
            images.insert(entry.path());
        }
    }
    return images;
}

// The main window's handler of the script message, run until the queue is
// empty: a job goes to the session, whose codes then follow it in the queue.
// The number of jobs taken, or -1 when a job's language has no parser.
int HandleScriptMessages(DriverSession& session)
{
    // Filtering on the one message id leaves other messages queued; the loop goes on while the
    // session's own posts arrive, so one call drains a job and the codes it causes.
    int jobs = 0;
    MSG msg;
    const UINT id = session.ScriptMessageId;
    while (PeekMessage(&msg, nullptr, id, id, PM_REMOVE)) {
        // Only the low byte of wParam is the code.
        const WPARAM code = msg.wParam & 0xFF;
        if (code != SCRIPT_MSG_JOB_READY) {
            std::printf("posted: 0x%02x %ld\n", static_cast<unsigned>(code), static_cast<long>(msg.lParam));
            continue;
        }
        // The job's lParam is a ScriptingData pointer; unique_ptr deletes it on the early return
        // below, and release hands it to ProcessData.
        std::unique_ptr<ScriptingData> job(reinterpret_cast<ScriptingData*>(msg.lParam));
        const int language = job->GetLanguage();
        // With the command-list parser in place no language parser is needed; otherwise a language
        // without one stops the drain with -1, leaving later messages queued.
        if (!session.UsesCommandList() && !CParserFactory().GetParser(language)) {
            std::fprintf(stderr, "print_job: no %s parser in this build\n",
                         wince::Narrow(ScriptLanguageName(language)).c_str());
            return -1;
        }
        std::printf("job: %s, %d bytes\n",
                    session.UsesCommandList() ? "command list" : wince::Narrow(ScriptLanguageName(language)).c_str(),
                    job->GetLength());
        session.ProcessData(job.release());
        ++jobs;
    }
    return jobs;
}

// Splits on \n and drops one trailing \r, so "a\r\nb\n" gives "a" and "b": a final newline adds no
// empty line, but a blank line between others does.
std::vector<CString> Lines(const std::string& bytes)
{
    std::vector<CString> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.emplace_back(wince::Widen(line));
        start = end + 1;
    }
    return lines;
}

CArray<CString, CString> LineArray(const std::string& bytes)
{
    CArray<CString, CString> array;
    for (const CString& line : Lines(bytes)) {
        array.Add(line);
    }
    return array;
}

int RunScript(DriverSession& session, CWnd& mainWnd, const std::string& bytes)
{
    // The intake gets the window, the message id and the whole file in one call; the jobs it finds
    // arrive as posted messages, drained below.
    CProcessScriptLanguageData intake(&mainWnd, session.ScriptMessageId);
    intake.ProcessIncomingFile(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()));
    const int jobs = HandleScriptMessages(session);
    if (jobs < 0) {
        return PRINT_JOB_NO_PARSER;
    }
    if (jobs == 0) {
        std::fprintf(stderr,
                     "print_job: %s holds no complete job of a known language (the logs in SD/Store/Logging "
                     "say more)\n",
                     g_options.file.c_str());
        return PRINT_JOB_NO_JOB;
    }
    return PRINT_JOB_DONE;
}

// A command list is posted as the intake posts a job.
int RunCommands(DriverSession& session, CWnd& mainWnd, const std::string& bytes)
{
    session.UseCommandListParser();
    // The language is given as ZPL, but the command-list factory gives the same parser for every
    // language. The job is released only when the post succeeds; otherwise unique_ptr deletes it
    // and nothing is processed, though the status is still done.
    auto job = std::make_unique<ScriptingData>(std::vector<BYTE>(bytes.begin(), bytes.end()), SCRIPT_LANGUAGE_ZPL);
    if (mainWnd.PostMessage(session.ScriptMessageId, SCRIPT_MSG_JOB_READY, reinterpret_cast<LPARAM>(job.get()))) {
        job.release();
    }
    HandleScriptMessages(session);
    return PRINT_JOB_DONE;
}

int RunBuiltInLabel(DriverSession& session, PrintJobMode mode, const std::string& bytes)
{
    // Configuration lines are joined with CRLF after each, the last included, and passed with
    // their count; font and graphics lines go as a CArray. Codes the session posts are drained
    // afterwards.
    if (mode == PrintJobMode::ConfigLabel) {
        const std::vector<CString> lines = Lines(bytes);
        CString text;
        for (const CString& line : lines) {
            text += line + L"\r\n";
        }
        std::printf("configuration label, %zu lines\n", lines.size());
        session.PrintConfigLabel(text, static_cast<int>(lines.size()));
    } else {
        const CArray<CString, CString> lines = LineArray(bytes);
        const bool fonts = mode == PrintJobMode::FontLabel;
        std::printf("%s label, %d lines\n", fonts ? "font" : "graphics", static_cast<int>(lines.GetSize()));
        if (fonts) {
            session.PrintFontLabel(&lines);
        } else {
            session.PrintGraphicsLabel(&lines);
        }
    }
    HandleScriptMessages(session);
    return PRINT_JOB_DONE;
}

bool ReadFile(const fs::path& file, std::string& bytes)
{
    // Binary mode keeps every byte, \r included, for Lines and the intake to handle; false when
    // the file can't be opened or the read fails.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

int DrivePrintJob(const PrintJobOptions& options)
{
    // Set first, since the callbacks read it during the run.
    g_options = options;
    std::string bytes;
    if (!ReadFile(options.file, bytes)) {
        std::fprintf(stderr, "print_job: can't open file %s\n", options.file.c_str());
        return PRINT_JOB_UNREADABLE;
    }
    // Only the font and graphics labels may come from an empty file.
    if (bytes.empty() && options.mode != PrintJobMode::FontLabel && options.mode != PrintJobMode::GraphicsLabel) {
        std::fprintf(stderr, "print_job: no data in file %s\n", options.file.c_str());
        return PRINT_JOB_UNREADABLE;
    }
    std::error_code error;
    wince::SetDeviceFolder(fs::absolute(options.deviceFolder, error));
    if (error || !wince::EnsureDeviceFolder()) {
        std::fprintf(stderr, "print_job: can't make the device folder %s\n", options.deviceFolder.c_str());
        return PRINT_JOB_UNREADABLE;
    }
    // The engine behind "PRN1:" works in the device folder set above.
    devices::InstallDevices();

    // The main program's side of the road: a main window that receives the
    // intake's job and the session's codes.
    CWinApp app(L"print_job");
    CWnd mainWnd;
    // The session and intake post to this window, so it must exist before any run.
    if (!mainWnd.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 132, 64), nullptr, 0)) {
        std::fprintf(stderr, "print_job: can't make the main window\n");
        return PRINT_JOB_UNREADABLE;
    }
    app.m_pMainWnd = &mainWnd;

    YPrintInterface print;
    YInterface drawing(nullptr, &print);
    // Without the option the drawing library's own printer stays; a failed profile only warns.
    if (options.engineProfile && !drawing.CreateNewPrinterObj(L"")) {
        std::fprintf(stderr, "print_job: the engine gave no printer profile; the default printer is used\n");
    }
    DriverSession session(&drawing);
    if (options.engineProfile) {
        // The main program tells the session how the installed media takes a
        // label (upright or turned) from the supply's memory cell.
        session.SetInstalledRotation(devices::Printer().State().supplyRotation);
    }
    // The session and the intake share this id.
    session.ScriptMessageId = RegisterWindowMessage(L"TovraMainWndScriptMsg");
    session.MismatchCallback = &AskMismatch;
    session.ScriptErrorCallback = &AskScriptErrors;
    session.BeforePrintCallback = &BeforePrint;
    std::vector<LOGFONTW> fonts = SystemFonts();
    SystemFontList fontList;
    for (LOGFONTW& font : fonts) {
        fontList.Add(&font);
    }
    session.SetSystemFonts(&fontList);

    // Any .png not in this snapshot after the run is reported as printed.
    const std::set<fs::path> before = LabelImages();
    int status = PRINT_JOB_DONE;
    switch (options.mode) {
    case PrintJobMode::Script:
        status = RunScript(session, mainWnd, bytes);
        break;
    case PrintJobMode::Commands:
        status = RunCommands(session, mainWnd, bytes);
        break;
    default:
        status = RunBuiltInLabel(session, options.mode, bytes);
        break;
    }
    for (const fs::path& image : LabelImages()) {
        if (!before.count(image)) {
            std::printf("printed: %s\n", image.c_str());
        }
    }
    // An engine error is reported but does not change the exit status.
    if (print.GetLastEngineError() != 0) {
        std::printf("engine refused a label: error %lu\n", static_cast<unsigned long>(print.GetLastEngineError()));
    }
    // app was constructed before mainWnd and so outlives it; clearing the pointer keeps it from
    // holding the destroyed window.
    app.m_pMainWnd = nullptr;
    return status;
}
