// The main window's job road: the script message's codes, a job's print
// speed and density, the print library's callbacks and the text prompt, and
// script files from the USB drive printed end to end.
#include "BarcodeScan.h"
#include "CPrintJobCallbacks.h"
#include "CProcessScriptLanguageData.h"
#include "CTovraApp.h"
#include "CTovraMainWnd.h"
#include "CTovraMenuScrollingWnd.h"
#include "MainWindowFixture.h"
#include "MenuingData.h"
#include "PageTestSupport.h"
#include "TovraIdleWnd.h"
#include "TovraSupport.h"

#include "devices/Devices.h"
#include "devices/PrintEngine.h"
#include "devices/PrinterConditions.h"
#include "devices/PrinterDriverCodes.h"
#include "devices/RasterStream.h"
#include "easel/ImageFile.h"
#include "easel/YDrawObj.h"
#include "mfc/MessageLoop.h"
#include "wince/Processes.h"
#include "wince/Utf8.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Idle = TovraIdleWnd;

// Re-publishes protected members of the main window with using-declarations so the checks below
// can read and set them. It adds no behaviour, so every message goes to the real window code.
class ScriptWindow : public CTovraMainWnd {
public:
    using CTovraMainWnd::m_nPCLinkTimer;
    using CTovraMainWnd::m_nSavedEnergyDensity;
    using CTovraMainWnd::m_nSavedPrintSpeed;
    using CTovraMainWnd::m_pMsgDlg;
    using CTovraMainWnd::m_pScrollingWnd;
    using CTovraMainWnd::m_strLinkInfo;
};

class ScriptRoad : public app_test::MainWindowFixture<ScriptWindow> {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Each case starts with the main window opened by the fixture's Open, after the base
        // set-up has run.
        Open();
    }

    ScriptWindow& Main() { return *m_main; }
    // True only while the scrolling bar window has its WS_VISIBLE style bit. Hiding the bar clears
    // the bit and makes this false.
    bool BarShows() const { return m_main->m_pScrollingWnd->GetStyle() & WS_VISIBLE; }
    int State() { return Main().IdleWnd()->GetState(); }
    // From a ready screen to the state (some states are taken only from others).
    void StartIn(int state)
    {
        // Going through READY_STATE first gives SetState a known state to move from, whatever the
        // previous case left behind.
        Main().IdleWnd()->SetState(Idle::READY_STATE);
        // The interrupted state is reached by way of PRINTING_UPDATE_STATE. Every other state is
        // set straight from ready.
        if (state == Idle::PRINTING_INTERUPTED_STATE) Main().IdleWnd()->SetState(Idle::PRINTING_UPDATE_STATE);
        Main().IdleWnd()->SetState(state);
    }
    // SendMessage is synchronous, so the window has handled the code by the time this returns. A
    // check on the next line sees its result.
    void Script(WPARAM code, LPARAM data = 0) { Main().SendMessage(TovraMainWndScriptMsgId, code, data); }
    // The CString is allocated here and only its pointer travels as the message's data. The caller
    // keeps no copy of the pointer.
    static LPARAM NewText(const wchar_t* text) { return reinterpret_cast<LPARAM>(new CString(text)); }
    // A USB drive page's choice of a script file.
    void PrintFromUsb(const wchar_t* path)
    {
        // Posts menuing code 3 with the path, as the USB drive page does. The ASSERT ends the case
        // at once if the post fails.
        ASSERT_TRUE(menuing_data::PostPath(&Main(), TovraMainWndMenuingMsgId, 3, path));
        // Pumps the loop until nothing is left to do, so the whole job has printed before the
        // checks that follow.
        RunUntilIdle();
    }

    static fs::path Label(int number)
    {
        char name[32];
        // The number is zero-padded to six digits: 1 gives "label-000001.png" in the printer's
        // output folder.
        std::snprintf(name, sizeof name, "label-%06d.png", number);
        return devices::Printer().OutputFolder() / name;
    }
    static int LabelsPrinted() { return page_test::LabelsPrinted(); }
    static std::string Scan(const fs::path& label, ZXing::BarcodeFormat format)
    {
        std::wstring error;
        const auto image = easel::LoadImageFile(label, error);
        // If the image cannot be loaded, the result is an empty string. A comparison with the
        // expected barcode text then fails instead of dereferencing nothing.
        return image ? easel_test::Scan(*image, format) : std::string();
    }
    // The texts drawn come in this order (others between them).
    ::testing::AssertionResult DrewInOrder(const std::vector<std::wstring>& wanted)
    {
        std::vector<std::wstring> drawn;
        for (const mfc::JournalText& text : Journal().Drawn()) drawn.push_back(text.text);
        // Each wanted text is searched for from the entry where the previous one was found, not
        // after it. For example, drawn {A, B, C} passes wanted {A, C} and fails wanted {C, A} at
        // A. Two equal wanted texts in a row can match the same drawn entry.
        auto at = drawn.begin();
        for (const std::wstring& text : wanted) {
            at = std::find(at, drawn.end(), text);
            if (at == drawn.end()) {
                return ::testing::AssertionFailure() << "\"" << wince::ToUtf8(text) << "\" never drawn in its turn";
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ScriptRoad, EachCodeMovesTheStatusScreenAndShowsItsScreen)
{
    constexpr int STATUS = CTovraMainWnd::MODE_STATUS_SCREEN;
    constexpr int MENU = CTovraMainWnd::MODE_MENU;
    constexpr int FROM = Idle::READY_STATE_USBONLY;
    struct Case {
        const char* name;
        WPARAM code;
        int mode;      // shown before the code
        int state;     // after it
        int modeAfter;
    };
    // Every case starts in READY_STATE_USBONLY with either the menu or the status screen shown.
    // Codes 0x103 and 0x123 act as 3 and 0x23, so only the code's low byte is compared.
    const Case cases[] = {
        {"3: a host job starts", 3, MENU, Idle::PRINTING_USB_STATE, STATUS},
        {"only the low byte counts", 0x103, MENU, Idle::PRINTING_USB_STATE, STATUS},
        {"5: the host job prints", 5, MENU, Idle::PRINTING_USB_UPDATE_STATE, STATUS},
        {"4: the host job ended", 4, STATUS, Idle::READY_STATE, STATUS},
        {"4 with the menu up returns to it", 4, MENU, Idle::READY_STATE, MENU},
        {"0x21: parsing", 0x21, MENU, Idle::PARSING_STATE, STATUS},
        {"0x22: printing", 0x22, MENU, Idle::PRINTING_STATE, STATUS},
        {"0x23: done", 0x23, STATUS, Idle::READY_STATE, STATUS},
        {"0x123 is 0x23, and the menu comes back", 0x123, MENU, Idle::READY_STATE, MENU},
        {"0x25: a prompted field, nothing", 0x25, MENU, FROM, MENU},
        {"unknown: nothing", 0x24, MENU, FROM, MENU},
        {"unknown: nothing", 0x99, STATUS, FROM, STATUS},
        {"0x31: the PC link is gone", 0x31, MENU, Idle::READY_STATE_USBONLY, MENU},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The conditional expression only picks which screen to show before the code is sent.
        c.mode == MENU ? Main().ShowMenu() : Main().ShowIdleScreen();
        StartIn(FROM);
        Script(c.code);
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(Main().Mode(), c.modeAfter);
    }
}

TEST_F(ScriptRoad, ThePcLinkIsReadyInItsConnectionsStateAndItsTextsAreKeptUntilItGoes)
{
    // Both connection settings are run, so the state chosen after code 0x2c depends on the
    // setting.
    for (const auto connection : {TovraPrinterProperties::PrinterConnectionSettings::ALL_CONNECTIONS,
                                  TovraPrinterProperties::PrinterConnectionSettings::USB_ONLY}) {
        Main().PrinterProperties().m_ConnectionType = connection;
        StartIn(Idle::INITIALIZING_STATE);
        // A running PC-link timer is started first, so the check below can see code 0x2c kill it
        // and reset the id to 0.
        Main().m_nPCLinkTimer = Main().SetTimer(CTovraMainWnd::PCLINK_TIMER_ID, CTovraMainWnd::PCLINK_WAIT_MS, nullptr);
        Script(0x2c);
        // A nonzero connection setting expects the USB-only ready state, and a zero one expects
        // the plain ready state.
        EXPECT_EQ(State(), connection ? Idle::READY_STATE_USBONLY : Idle::READY_STATE);
        EXPECT_EQ(Main().m_nPCLinkTimer, 0u) << "the wait for the link is over";
    }

    // Codes 0x2d to 0x30 each store their text in one slot of m_strLinkInfo. The expected array
    // puts 0x2d in slot 0, 0x2f in slot 1, 0x2e in slot 2 and 0x30 in slot 3.
    Script(0x2d, NewText(L"SKU-7"));
    Script(0x2e, NewText(L"proto 2"));
    Script(0x2f, NewText(L"fw 1.4"));
    Script(0x30, NewText(L"USB LAN"));
    Script(0x2d, 0); // no text: nothing
    // A pointer into the window's own array, so the same four slots can be read again after code
    // 0x31 has cleared them.
    const CString* link = Main().m_strLinkInfo;
    EXPECT_EQ(std::vector<CString>(link, link + 4), (std::vector<CString>{L"SKU-7", L"fw 1.4", L"proto 2", L"USB LAN"}));

    StartIn(Idle::READY_STATE);
    Script(0x31);
    // After the link is gone, all four slots are default-constructed CStrings.
    EXPECT_EQ(std::vector<CString>(link, link + 4), std::vector<CString>(4));
    EXPECT_EQ(State(), Idle::READY_STATE_USBONLY);
}

TEST_F(ScriptRoad, TheEnginesDensityComesBackExactlyAfterAJobThatSetItsOwn)
{
    for (const double density : {0.85, 0.95, 1.00, 1.10, 1.15}) {
        SCOPED_TRACE(density);
        // The ASSERT stops the case if the engine refuses the density, since the restore check
        // would then mean nothing.
        ASSERT_TRUE(TovraSupport::SetEnergyDensity(density));
        // The job's own density is sent as code 0x27. After 9000 and then 11000, the engine holds
        // 1.10, which is the last value's.
        Script(0x27, 9000);
        Script(0x27, 11000); // the job's second: the saved one stays
        EXPECT_EQ(devices::Printer().State().energyDensity, 1.10);
        // Code 0x23 ends the job. The density saved at the job's first 0x27 goes back to the
        // engine, and the saved value returns to 0.
        Script(0x23);
        EXPECT_EQ(devices::Printer().State().energyDensity, density);
        EXPECT_EQ(Main().m_nSavedEnergyDensity, 0);
    }
}

// The speed the engine was at when each label started.
std::vector<DWORD> SpeedOfEachLabel(DWORD speedBefore)
{
    // Replays the recorded driver requests in order, carrying the most recent speed forward from
    // the speed the engine had before the job.
    std::vector<DWORD> speeds;
    DWORD speed = speedBefore;
    for (const auto& request : devices::Printer().RecordedRequests()) {
        // Only a speed request whose input is exactly one DWORD changes the speed. A request of
        // any other size leaves the previous speed in place.
        if (request.code == IOCTL_PRN_SET_PRINT_SPEED && request.input.size() == sizeof(DWORD)) {
            std::memcpy(&speed, request.input.data(), sizeof speed);
        } else if (request.code == devices::IOCTL_RASTER_LABEL_START) {
            speeds.push_back(speed);
        }
    }
    return speeds;
}

TEST_F(ScriptRoad, AJobPrintsAtItsLastSpeedAndLeavesTheEnginesOwn)
{
    // The script sets the speed twice and the density once before a label that ENDLABEL 2 prints
    // twice.
    Files().MakeFile("Hard Disk/speeds.kvn", "STARTKVN\nSETPRINTSPEED 2000\nSETPRINTSPEED 4000\nSETPRINTDENSITY 110\n"
                                             "STARTLABEL\nSTARTTEXT\nTEXT Fast\nPOSITION 0.1, 0.1\nENDTEXT\n"
                                             "ENDLABEL 2\nENDKVN\n");
    const DWORD speed = devices::Printer().State().printSpeed;
    const double density = devices::Printer().State().energyDensity;
    // Recording is on only around the job, so no other requests reach SpeedOfEachLabel.
    devices::Printer().RecordRequests(true);
    PrintFromUsb(L"\\Hard Disk\\speeds.kvn");
    devices::Printer().RecordRequests(false);

    EXPECT_EQ(SpeedOfEachLabel(speed), (std::vector<DWORD>{4000, 4000}));
    // After the job the engine is back at the speed and density read before it, and no saved speed
    // is left.
    EXPECT_EQ(devices::Printer().State().printSpeed, speed);
    EXPECT_EQ(devices::Printer().State().energyDensity, density);
    EXPECT_EQ(Main().m_nSavedPrintSpeed, 0u);
}

TEST_F(ScriptRoad, AZplFileFromTheUsbDrivePrintsAndTheScreenFollowsTheJob)
{
    Files().MakeFile("Hard Disk/label.zpl", "^XA^FO50,50^BCN,80,Y,N,N^FDUSB42^FS^XZ");
    // The menu is opened first so that the job can be seen closing it.
    Main().ShowMenu();
    PrintFromUsb(L"\\Hard Disk\\label.zpl");

    EXPECT_EQ(Scan(Label(1), ZXing::BarcodeFormat::Code128), "USB42");
    EXPECT_EQ(LabelsPrinted(), 1);
    // These are the screen texts across the job, from receiving through parsing and printing back
    // to ready.
    EXPECT_TRUE(DrewInOrder({L"Receiving Data...", L"Parsing Data...", L"Press Menu to cancel.", L"Ready"}));
    EXPECT_EQ(State(), Idle::READY_STATE);
    EXPECT_EQ(Main().Mode(), CTovraMainWnd::MODE_STATUS_SCREEN) << "the menu closed";
    EXPECT_TRUE(Shows(L"Ready")) << Screen();
}

// Each file that prints nothing says so on the LCD; one that holds no whole
// job says why in the panel's log too, and leaves nothing behind for the
// next file.
TEST_F(ScriptRoad, AFileThatCannotBePrintedGetsItsDialogAndNothingPrints)
{
    Files().MakeFile("Hard Disk/empty.zpl", "");
    Files().MakeFolder("Hard Disk/folder.zpl");
    // Binary bytes; its markers lie past a zero byte, where no job's text goes.
    constexpr char kGarbage[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR^XA^XZ";
    // Passing the length drops only the terminator and keeps the bytes after the embedded zeros.
    // Building the string from the pointer alone would stop at the first zero.
    Files().MakeFile("Hard Disk/garbage.zpl", std::string(kGarbage, sizeof kGarbage - 1));
    Files().MakeFile("Hard Disk/noend.zpl", "^XA^FO50,50^BCN,80,Y,N,N^FDLOST^FS");
    Files().MakeFile("Hard Disk/noend.kvn", "STARTKVN\nSTARTLABEL\nSTARTTEXT\nTEXT Lost\nENDTEXT\nENDLABEL\n");
    Files().MakeFile("Hard Disk/tab\tname.txt", "no job at all");
    // Each case gives the dialog's title, the first line of its message, and the log lines this
    // file alone adds. The tab in the last file's name appears in its log line as the arrow
    // U+2192.
    const struct {
        const wchar_t* path;
        const wchar_t* title;
        const wchar_t* message; // its first line
        std::vector<CString> logged; // the panel's log lines
    } cases[] = {
        {L"\\Hard Disk\\missing.zpl", L"File not Found", L"Can't Open File:", {}},
        {L"\\Hard Disk\\folder.zpl", L"File not Found", L"Can't Open File:", {}},
        {L"\\Hard Disk\\empty.zpl", L"File Has no Data", L"No Data in File:", {}},
        {L"\\Hard Disk\\garbage.zpl", L"File Has no Job", L"No Complete Job in",
         {L"Script file \\Hard Disk\\garbage.zpl not printed: no start marker of a known language"}},
        {L"\\Hard Disk\\noend.zpl", L"File Has no Job", L"No Complete Job in",
         {L"Script file \\Hard Disk\\noend.zpl not printed: the ZPL job has no end marker \"^XZ\""}},
        {L"\\Hard Disk\\noend.kvn", L"File Has no Job", L"No Complete Job in",
         {L"Script file \\Hard Disk\\noend.kvn not printed: the KVN job has no end marker \"ENDKVN\""}},
        {L"\\Hard Disk\\tab\tname.txt", L"File Has no Job", L"No Complete Job in",
         {L"Script file \\Hard Disk\\tab\u2192name.txt not printed: no start marker of a known language"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wince::ToUtf8(c.path));
        // The journal is cleared and the log length is remembered, so only what this file draws
        // and logs is compared.
        Journal().Clear();
        const size_t logged = LogLines().size();
        bool shown = false;
        // The queued steps run while PrintFile is still showing its dialog, as StepsDone
        // afterwards confirms. The first step reads the screen, and the Return closes the dialog.
        Then([&] { shown = Shows(c.title) && Shows(c.message); });
        ThenPress(VK_RETURN);
        Main().PrintFile(c.path);
        EXPECT_TRUE(StepsDone());
        EXPECT_TRUE(shown) << Screen();
        EXPECT_EQ(std::vector<CString>(LogLines().begin() + static_cast<std::ptrdiff_t>(logged), LogLines().end()),
                  c.logged);
    }
    // Lets anything the failed files posted finish before no label is counted.
    RunUntilIdle();
    EXPECT_EQ(LabelsPrinted(), 0);

    // A whole file printed afterwards gives exactly one label with its own data. This shows the
    // failed files left nothing that would print with it.
    Files().MakeFile("Hard Disk/whole.zpl", "^XA^FO50,50^BCN,80,Y,N,N^FDWHOLE^FS^XZ");
    PrintFromUsb(L"\\Hard Disk\\whole.zpl");
    EXPECT_EQ(LabelsPrinted(), 1);
    EXPECT_EQ(Scan(Label(1), ZXing::BarcodeFormat::Code128), "WHOLE") << "nothing of the files before";
}

TEST_F(ScriptRoad, AFileOverTheLimitGetsItsDialogAndIsNotCut)
{
    Files().MakeFile("Hard Disk/huge.zpl");
    // resize_file pads with zero bytes to one byte over MAX_JOB_BYTES, the smallest size that is
    // over the limit.
    fs::resize_file(Folder() / "Hard Disk/huge.zpl", CProcessScriptLanguageData::MAX_JOB_BYTES + 1);
    bool shown = false;
    Then([&] { shown = Shows(L"File too Big") && Shows(L"Too Much Data in"); });
    ThenPress(VK_RETURN);
    Main().PrintFile(L"\\Hard Disk\\huge.zpl");
    EXPECT_TRUE(shown) << Screen();
    RunUntilIdle();
    // No label at all, so the file was refused rather than cut down to the limit and printed.
    EXPECT_EQ(LabelsPrinted(), 0);
}

TEST_F(ScriptRoad, PromptedFieldsPrintWhatTheUserTyped)
{
    Files().MakeFile("Hard Disk/prompt.kvn", "STARTKVN\nSTARTLABEL\n"
                                             "STARTTEXT\nTEXT Jane Doe\nGETTEXT Operator name?\nPOSITION 0.1, 0.1\nENDTEXT\n"
                                             "STARTBARCODE\nBARCODETYPE Code 39\nDATA LOT7\nGETTEXT Lot number?\n"
                                             "POSITION 0.1, 0.6\nHEIGHT 0.5\nDENSITY 20\nENDBARCODE\n"
                                             "ENDLABEL\nENDKVN\n");
    // The prompts come in the order of the fields in the file: the text's first, then the bar
    // code's. Each step checks the question before the answer is typed.
    Then([&] { EXPECT_TRUE(Shows(L"Operator name?")) << Screen(); });
    ThenType(L"Ann Lee");
    ThenPress(VK_RETURN);
    Then([&] { EXPECT_TRUE(Shows(L"Lot number?")) << Screen(); });
    ThenType(L"LOT42");
    ThenPress(VK_RETURN);
    PrintFromUsb(L"\\Hard Disk\\prompt.kvn");

    EXPECT_TRUE(StepsDone());
    // The bar code carries the typed LOT42, not the file's DATA LOT7.
    EXPECT_EQ(Scan(Label(1), ZXing::BarcodeFormat::Code39), "LOT42");
    EXPECT_FALSE(BarShows()) << "the bar goes with the prompt";
    EXPECT_EQ(State(), Idle::READY_STATE);
}

TEST_F(ScriptRoad, MenuWhileALongJobPrintsStopsIt)
{
    Files().MakeFile("Hard Disk/twenty.zpl", "^XA^FO50,50^BCN,80,Y,N,N^FDMANY^FS^PQ20^XZ");
    // The job takes one step between two labels, a wait passing whole there:
    // two labels print, then the Menu key stops the job before the third.
    ThenWait(std::chrono::milliseconds(1));
    ThenWait(std::chrono::milliseconds(1));
    ThenPress(VK_MENU);
    bool cancelledShown = false;
    // Records whether the cancelled dialog is up right after the Menu key. The Return that follows
    // closes it.
    Then([&] { cancelledShown = Main().m_pMsgDlg != nullptr; });
    ThenPress(VK_RETURN);
    PrintFromUsb(L"\\Hard Disk\\twenty.zpl");

    EXPECT_TRUE(cancelledShown) << "the cancelled dialog";
    EXPECT_EQ(LabelsPrinted(), 2);
    EXPECT_EQ(State(), Idle::READY_STATE);
}

TEST_F(ScriptRoad, AJobThatComesDuringAnotherJobsDialogWaitsForItsEnd)
{
    // The first job's prompt is open when the second job arrives.
    Files().MakeFile("Hard Disk/ask.kvn", "STARTKVN\nSTARTLABEL\nSTARTBARCODE\nBARCODETYPE Code 39\nDATA A\n"
                                          "GETTEXT First?\nPOSITION 0.1, 0.1\nHEIGHT 0.5\nDENSITY 20\nENDBARCODE\n"
                                          "ENDLABEL\nENDKVN\n");
    Files().MakeFile("Hard Disk/second.zpl", "^XA^FO50,50^BCN,80,Y,N,N^FDSECOND^FS^XZ");
    // This step runs while the first job's prompt is still open and asks for the second file at
    // that moment.
    Then([&] { Main().PrintFile(L"\\Hard Disk\\second.zpl"); });
    ThenType(L"FIRST");
    ThenPress(VK_RETURN);
    PrintFromUsb(L"\\Hard Disk\\ask.kvn");

    // Label 1 holds the first job's typed answer and label 2 the second file, so the second job
    // printed only after the first had ended.
    EXPECT_EQ(Scan(Label(1), ZXing::BarcodeFormat::Code39), "FIRST");
    EXPECT_EQ(Scan(Label(2), ZXing::BarcodeFormat::Code128), "SECOND");
    EXPECT_EQ(State(), Idle::READY_STATE);
}

TEST_F(ScriptRoad, TheRemoteLinkProgramStartsAndThePanelEndsUnlessTheProgramCannotStart)
{
    // With no program file at all, the loop still ends with Quit.
    Script(9); // no program: the panel ends all the same
    EXPECT_EQ(RunUntilIdle(), mfc::LoopEnd::Quit);

    // A file that exists but cannot be run: the loop ends Idle and no outside activity is
    // recorded.
    Files().MakeFile("SD/BOOT/BOLLARD.EXE", "not a program");
    Script(9);
    EXPECT_EQ(RunUntilIdle(), mfc::LoopEnd::Idle) << "the panel runs on";
    EXPECT_FALSE(Main().m_bOutsideActivity);

    // The program takes over: it runs on after the panel has ended, in a
    // session of its own, where the panel's end reaches it no more.
    Files().MakeFile("SD/BOOT/BOLLARD.EXE", "#!/bin/sh\necho $$ > \"$TOVRA_DEVICE/link.tmp\"\n"
                                            "mv \"$TOVRA_DEVICE/link.tmp\" \"$TOVRA_DEVICE/link.pid\"\nexec sleep 60\n");
    // owner_all includes the execute bit, so the script can be started.
    fs::permissions(Folder() / "SD/BOOT/BOLLARD.EXE", fs::perms::owner_all);
    Script(9);
    EXPECT_EQ(RunUntilIdle(), mfc::LoopEnd::Quit);
    EXPECT_FALSE(Main().m_bOutsideActivity);
    // Polls every 10 ms, for at most 20 seconds, for the program to report its process id.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(Folder() / "link.pid") && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(fs::exists(Folder() / "link.pid"));
    const pid_t link = std::stoi(Files().Contents("link.pid"));
    wince::EndRunningPrograms(); // as the panel's end does
    wince::ForgetQuit();
    // kill with signal 0 only checks that the process exists. It returns 0 while the program still
    // runs.
    EXPECT_EQ(::kill(link, 0), 0) << "the remote-link program was ended with the panel";
    // A session id equal to its own process id shows that the program leads a session of its own.
    EXPECT_EQ(::getsid(link), link);
    ::kill(link, SIGKILL);
}

// ---- the print library's callbacks and the prompt ----

// The Menu key's cancel counts while the job prints; whether a job was
// interrupted and asks to resume is the job's own (ConditionsDuringAJobTest).
TEST_F(ScriptRoad, TheJobCancelledQuestionAsksWhatTheStateCallsFor)
{
    struct Case {
        const char* name;
        int state;
        // CancelPrintJob sets this flag on the status screen before the callback asks.
        bool menuPressed; // the status screen's cancelled flag
        UINT answer;      // key for the dialog shown; 0: none is shown
        bool cancelled;
        int stateAfter;
    };
    const Case cases[] = {
        {"printing", Idle::PRINTING_UPDATE_STATE, false, 0, false, Idle::PRINTING_UPDATE_STATE},
        {"Menu pressed while printing", Idle::PRINTING_UPDATE_STATE, true, VK_RETURN, true,
         Idle::PRINTING_CANCELLED_STATE},
        {"the screen interrupted, no job", Idle::PRINTING_INTERUPTED_STATE, false, 0, false,
         Idle::PRINTING_INTERUPTED_STATE},
        {"ready", Idle::READY_STATE, false, 0, false, Idle::READY_STATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartIn(c.state);
        if (c.menuPressed) Main().IdleWnd()->CancelPrintJob();
        bool asked = false;
        // Steps are queued only when a dialog is expected. The check on asked then shows that a
        // dialog appeared exactly in those cases.
        if (c.answer != 0) {
            Then([&] { asked = true; });
            ThenPress(c.answer);
        }
        // Only the case that is printing with Menu pressed asks, counts as cancelled after Return,
        // and moves to the cancelled state. The others leave their state alone.
        EXPECT_EQ(CPrintJobCallbacks::IsJobCancelled(), c.cancelled);
        EXPECT_EQ(asked, c.answer != 0);
        EXPECT_TRUE(StepsDone());
        EXPECT_EQ(State(), c.stateAfter);
    }
}

TEST_F(ScriptRoad, TheTextPromptTitlesItsFieldAndAnswersAsItEnded)
{
    struct Case {
        const char* name;
        const wchar_t* title;
        const wchar_t* message;
        int kind;
        std::wstring typed;
        UINT key;
        const wchar_t* shownTitle;
        int answer;
        const wchar_t* result;
    };
    // Kind 0 is titled as a text and kind 1 as a bar code when no title is given. Return answers 1
    // and Menu answers -1.
    const Case cases[] = {
        {"a text without a title", L"", L"Jane", 0, L"Ann", VK_RETURN, L"Enter Text", 1, L"Ann"},
        {"a bar code without a title", L"", L"7", 1, L"", VK_RETURN, L"Enter Barcode", 1, L"7"},
        {"the label's title", L"Lot?", L"7", 1, L"", VK_RETURN, L"Lot?", 1, L"7"},
        {"cancelled with Menu", L"Lot?", L"7", 0, L"99", VK_MENU, L"Lot?", -1, L""},
        // A field without a text shows how to enter one, which is no answer.
        {"no text, Return", L"Code?", L"", 1, L"", VK_RETURN, L"Code?", 1, L""},
        {"no text, typed", L"Code?", L"", 1, L"C-9", VK_RETURN, L"Code?", 1, L"C-9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool titled = false;
        // The first step checks the title, the visible bar and the hidden icons. It then clears
        // the journal, so the next step sees only what the bar draws afterwards.
        Then([&] {
            titled = Shows(c.shownTitle);
            EXPECT_TRUE(BarShows());
            EXPECT_FALSE(Main().m_pScrollingWnd->IconsShown());
            Journal().Clear();
        });
        ThenWait(std::chrono::milliseconds(200)); // a step of the bar
        // Both hints must be drawn again after the bar's step.
        Then([&] { EXPECT_TRUE(Drew(L"OK = Print") && Drew(L"Menu = Cancel")) << Screen(); });
        if (!c.typed.empty()) ThenType(c.typed);
        ThenPress(c.key);
        // A marker value, so the checks show that the result is always written. A cancel leaves it
        // empty, not "unchanged".
        CString result = L"unchanged";
        EXPECT_EQ(Main().ShowTextPrompt(c.title, c.message, c.kind, result), c.answer);
        EXPECT_EQ(result, CString(c.result));
        EXPECT_TRUE(titled) << Screen();
        EXPECT_FALSE(BarShows());
        EXPECT_TRUE(Main().m_pScrollingWnd->IconsShown()) << "the default hints are back";
    }
}

TEST_F(ScriptRoad, AnEnteredFieldTakesItsObjectsSetterAndACancelCountsOnlyWhilePrinting)
{
    YDrawBarCode barCode(CRect(0, 0, 100, 100), 1);
    YDrawText text(CRect(0, 0, 100, 100), 2);
    ThenType(L"BC-1");
    ThenPress(VK_RETURN);
    // After each entry's Return the call answers true. The typed text goes into the object: a bar
    // code's m_strData, a text's GetText.
    EXPECT_TRUE(CPrintJobCallbacks::PromptVariableData(&barCode, 0, L"Code?", L"", L"", 0, 0, 1, 0));
    ThenType(L"Hello");
    ThenPress(VK_RETURN);
    EXPECT_TRUE(CPrintJobCallbacks::PromptVariableData(&text, 1, L"Name?", L"", L"", 0, 0, 0, 0));
    EXPECT_EQ(barCode.m_strData, CString(L"BC-1"));
    EXPECT_EQ(text.GetText(), CString(L"Hello"));

    // A Menu at the prompt makes the call answer false in both states. Only while printing does it
    // also set the job's cancel flag.
    for (const int state : {Idle::PRINTING_UPDATE_STATE, Idle::READY_STATE}) {
        StartIn(state);
        ThenPress(VK_MENU);
        EXPECT_FALSE(CPrintJobCallbacks::PromptVariableData(&text, 1, L"Name?", L"x", L"", 0, 0, 0, 0));
        EXPECT_EQ(Main().IdleWnd()->CheckPrintJobCanceledFlag(), state == Idle::PRINTING_UPDATE_STATE);
    }
}

TEST_F(ScriptRoad, WhileAJobPrintsTheFilterHoldsTheScriptMessageBackButForTheJobsSpeedAndDensity)
{
    for (const WPARAM code : {0x20, 0x21, 0x22, 0x23, 0x2d, 0x09}) {
        // These codes are held back while the job prints. The loop covers the job's own progress
        // codes, a link text code and the remote-link code.
        EXPECT_FALSE(FilterScriptMessage(&Main(), TovraMainWndScriptMsgId, code, 0)) << code;
    }
    // The speed code passes, and so does density code 0x127, which is 0x27 by its low byte.
    EXPECT_TRUE(FilterScriptMessage(&Main(), TovraMainWndScriptMsgId, 0x26, 3000));
    EXPECT_TRUE(FilterScriptMessage(&Main(), TovraMainWndScriptMsgId, 0x127, 9000));
    // The USB drive page's print request and the Menu key also pass the filter.
    EXPECT_TRUE(FilterScriptMessage(&Main(), TovraMainWndMenuingMsgId, 3, 0));
    EXPECT_TRUE(FilterScriptMessage(&Main(), WM_KEYDOWN, VK_MENU, 0));
}

} // namespace
