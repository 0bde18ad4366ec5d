// The PEB calibration page: the results file's values, the tolerances of the
// defaults file, the value prompts and Save All, the three restores, and the
// Left key kept from the page's dialogs.
#include "MenuTestFixture.h"

#include "CMenuNodePEB.h"

#include "devices/PrinterDriverCodes.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace menu_test {
namespace {

using Values = CMenuNodePEB::PEBValues;

// The six values start in the order of the keys in IniText and ResultsText; kEngine differs from
// kDefaults in every entry, so a restore that reaches the engine always shows in Engine().
const Values kEngine = {5300, 1100, 1900, 40, 250, 800};
const Values kDefaults = {5370, 1150, 1960, 45, 275, 820};
const Values kTolerances = {50, 100, 100, 10, 25, 50};

// Builds a [General] section with a default and a tolerance line per key, with CRLF ends; for
// example, the first two lines from kDefaults and kTolerances are "defaultCL2LE=5370" and
// "toleranceCL2LE=50".
std::string IniText(const Values& defaults, const Values& tolerances)
{
    const char* keys[] = {"CL2LE", "LE2PL", "PL2DC", "DC2TO", "ROCKER", "PL2C"};
    std::string text = "[General]\r\n";
    for (int k = 0; k < 6; ++k) {
        text += std::string("default") + keys[k] + "=" + std::to_string(defaults[k]) + "\r\n";
        text += std::string("tolerance") + keys[k] + "=" + std::to_string(tolerances[k]) + "\r\n";
    }
    return text;
}

// A results file as the manufacturing test writes it.
std::string ResultsText(const std::vector<DWORD>& values)
{
    // The seventh key lets a case write one value more than the page reads; values must hold at
    // most seven entries, as keys has no more.
    const char* keys[] = {"CL2LE", "LE2PL", "PL2DC", "DC2TO", "ROCKER", "PL2C", "EXTRA"};
    std::string text = "<TEST>passed</TEST>\r\n<PEB>\r\n";
    // Each value is written as "KEY = value", with a space on each side of "=", which is the
    // layout the scan reads in full.
    for (size_t k = 0; k < values.size(); ++k) text += std::string(keys[k]) + " = " + std::to_string(values[k]) + "\r\n";
    return text + "</PEB>\r\n";
}

class PEBPage : public MenuTest {
protected:
    void SetUp() override
    {
        // The base fixture's setup runs first, and only then are the page's statics reset and the
        // engine set, so that Open sees both.
        MenuTest::SetUp();
        // The page's values live as long as the program: each test starts
        // as a fresh program would.
        CMenuNodePEB::dNewPEBCalibration = {};
        CMenuNodePEB::lPEBValues = {};
        CMenuNodePEB::lPEBTolerance = {};
        CMenuNodePEB::lPEBMFGValues = {};
        // Cleared so that a "Defaults" restore before any defaults file is read reports "No file
        // Found", as the first steps of the defaults test expect.
        CMenuNodePEB::s_bDefaultsLoaded = false;
        // The engine is set before Open, so that the values the page reads from it are kEngine.
        SetEngine(kEngine);
        Open();
        ShowMenu();
    }
    void TearDown() override
    {
        // Clears any failure a test injected with FailControlCode, so that it cannot carry into
        // the next test.
        devices::Printer().ClearFailures();
        MenuTest::TearDown();
    }

    static void SetEngine(const Values& values)
    {
        devices::Printer().UpdateState([&](devices::EngineState& s) {
            // Only the first six entries of paperPath are overwritten; later entries keep their
            // values, which the Save All test checks at index 6.
            std::copy(values.begin(), values.end(), s.paperPath.begin());
        });
    }
    static Values Engine()
    {
        const auto path = devices::Printer().State().paperPath;
        Values values;
        // Reads back only the six PEB entries; the board's later entries are left out of the
        // comparison.
        std::copy(path.begin(), path.begin() + 6, values.begin());
        return values;
    }
    void WriteDefaults(const char* file, const Values& defaults, const Values& tolerances = kTolerances)
    {
        // The file name picks the accessory: SprocketAC.ini is read with a cutter and
        // SprocketTB.ini without one, as the defaults test shows.
        Files().MakeFile(std::string("SD/BOOT/") + file, IniText(defaults, tolerances));
    }
    void WriteResults(const std::string& text) { Files().MakeFile("SD/Store/Diagnostics_Results.txt", text); }

    // A row below "Calibrate PEB".
    CMenuNode* PebRow(std::initializer_list<const wchar_t*> tail)
    {
        // Walks down from "Calibrate PEB" one caption at a time; with no break, the last row with
        // a matching caption wins. A missing caption fails the test and yields nullptr.
        CMenuNode* row = Find({L"Tools", L"Diagnostics", L"Adv. Diagnostics", L"Calibrate PEB"});
        for (const wchar_t* caption : tail) {
            CMenuNode* next = nullptr;
            for (CMenuNode* r : Rows(row)) {
                if (r->GetCaption() == caption) next = r;
            }
            EXPECT_TRUE(next) << wince::ToUtf8(caption);
            if (!next) return nullptr;
            row = next;
        }
        return row;
    }
    // Return on a row; the steps queued before answer its dialogs.
    void Run(std::initializer_list<const wchar_t*> tail)
    {
        // Steps queued with Then, ThenPress or ThenType before this call answer the dialogs that
        // execute opens. StepsDone checks that all of them were used, and RunUntilIdle lets the
        // page's pending work finish before the caller checks anything.
        CMenuNode* row = PebRow(tail);
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->execute());
        EXPECT_TRUE(StepsDone());
        RunUntilIdle();
    }
    void Restore(const wchar_t* caption) { Run({L"Restore Settings", caption}); }
    void SaveAll() { Run({L"Edit Values", L"Save All"}); }
    // A value row's prompt answered with text and Return.
    void EnterValue(const wchar_t* caption, const wchar_t* text)
    {
        // The text and Return are queued first, because the prompt only opens inside Run.
        ThenType(text);
        ThenPress(VK_RETURN);
        Run({L"Edit Values", caption});
    }
    // A pop-up or message that came and went since the journal started,
    // whichever lines it was wrapped into.
    bool Said(const wchar_t* text)
    {
        std::wstring drawn;
        // Joining lines with spaces lets a message wrapped as "Successfully Restored" and then
        // "PEB" match as "Successfully Restored PEB".
        for (const mfc::JournalText& line : Journal().Drawn()) drawn += line.text + L" ";
        return drawn.find(text) != std::wstring::npos;
    }
    void ForgetSaid() { Journal().Clear(); }
};

TEST(PEBResultsFile, ScanTakesSixValuesOfTheSectionInOrder)
{
    struct Case {
        const char* name;
        std::string file;
        std::vector<DWORD> values;
    };
    // The second case shows that "=5370" with no space yields 370. The last case stops at four
    // digits and then at the first non-digit, so 123456 gives 1234 and "12.5x" gives 12.
    const Case cases[] = {
        {"each two after its \"=\"", ResultsText({5370, 1150, 1960, 45, 275, 820}), {5370, 1150, 1960, 45, 275, 820}},
        {"right after \"=\" the first digit is lost",
         "<PEB>CL2LE =5370\r\nLE2PL = 1150\r\nPL2DC = 1960\r\nDC2TO = 45\r\nROCKER = 275\r\nPL2C = 820\r\n</PEB>",
         {370, 1150, 1960, 45, 275, 820}},
        {"a seventh \"=\" is ignored", ResultsText({1, 2, 3, 4, 5, 6, 7}), {1, 2, 3, 4, 5, 6}},
        {"five values", ResultsText({5370, 1150, 1960, 45, 275}), {5370, 1150, 1960, 45, 275}},
        {"no \"<PE\"", "<TEST>\r\nCL2LE = 5370\r\n</TEST>", {}},
        {"a file ending at \"=\"", "<PEB>A = 10\r\nB = 20\r\nC = 30\r\nD = 40\r\nE = 50\r\nF =", {10, 20, 30, 40, 50}},
        {"values after the section's end are not read", "A = 1 <PEB> B = 22 </PEB> C = 33", {22}},
        {"a value that is no distance ends the values", "<PEB> A = 22 B = xy C = 33 </PEB>", {22}},
        {"a negative value ends them too", "<PEB> A = -5 B = 44 </PEB>", {}},
        {"up to four digits, and only digits", "<PEB> A = 123456 B = 12.5x </PEB>", {1234, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Values values{};
        // count is the number of values read, and only that many are compared, so entries of
        // values past count do not matter.
        const int count = CMenuNodePEB::ScanResultsFile(c.file, values);
        EXPECT_EQ(std::vector<DWORD>(values.begin(), values.begin() + count), c.values);
    }
}

// "UI Board": six values of the results file, each within its default plus
// or minus its tolerance (bounds included), reach the engine.
TEST_F(PEBPage, ResultsFileValuesReachTheEngineOnlyWithinTolerance)
{
    WriteDefaults("SprocketAC.ini", kDefaults);
    // high is default plus tolerance, for example 5370+50=5420 for CL2LE, and low is 5370-50=5320;
    // both bounds count as inside.
    Values high = kDefaults, low = kDefaults;
    for (int k = 0; k < 6; ++k) {
        high[k] += kTolerances[k];
        low[k] -= kTolerances[k];
    }
    Values oneOver = high;
    // DC2TO becomes 45+10+1=56, one past its upper bound of 55.
    oneOver[3] += 1;
    Values wideTolerance = kTolerances;
    // With this tolerance, the case's DC2TO of 10 is accepted, although it lies below the usual
    // lower bound of 45-10=35.
    wideTolerance[3] = 100; // above its default of 45
    struct Case {
        const char* name;
        Values tolerances;
        std::string results;
        bool restored;
        Values engine;
    };
    const Case cases[] = {
        {"at default + tolerance", kTolerances, ResultsText({high.begin(), high.end()}), true, high},
        {"at default - tolerance", kTolerances, ResultsText({low.begin(), low.end()}), true, low},
        {"one over", kTolerances, ResultsText({oneOver.begin(), oneOver.end()}), false, kEngine},
        {"a tolerance above its default", wideTolerance, ResultsText({5370, 1150, 1960, 10, 275, 820}), true,
         {5370, 1150, 1960, 10, 275, 820}},
        {"five values, whatever the last file held", kTolerances, ResultsText({5370, 1150, 1960, 45, 275}), false,
         kEngine},
        {"no section", kTolerances, "<TEST>passed</TEST>", false, kEngine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the last file left is valid: a short file must not reuse it.
        CMenuNodePEB::lPEBMFGValues = kDefaults;
        // The engine is reset for each case, so a refused restore can be checked as leaving
        // kEngine.
        SetEngine(kEngine);
        WriteDefaults("SprocketAC.ini", kDefaults, c.tolerances);
        WriteResults(c.results);
        ForgetSaid();
        Restore(L"UI Board");
        EXPECT_TRUE(Said(c.restored ? L"Successfully Restored PEB" : L"Invalid PEB values")) << Screen();
        EXPECT_EQ(Engine(), c.engine);
    }
    // With the results file gone, "UI Board" has nothing to read.
    std::filesystem::remove(Folder() / "SD/Store/Diagnostics_Results.txt");
    ForgetSaid();
    Restore(L"UI Board");
    EXPECT_TRUE(Said(L"No file Found"));
}

// "Defaults" writes the defaults of the cutter's file or the tear bar's;
// "Driver Board" writes the engine's own values back.
TEST_F(PEBPage, RestoresFromTheDefaultsFileOfTheCutterAndFromTheEngine)
{
    Restore(L"Defaults");
    EXPECT_TRUE(Said(L"No file Found")) << "no defaults file read yet";
    EXPECT_EQ(Engine(), kEngine);

    const Values tearBar = {5200, 900, 1800, 20, 100, 700};
    WriteDefaults("SprocketAC.ini", kDefaults);
    WriteDefaults("SprocketTB.ini", tearBar);
    // The tear-bar pass runs second, after a cutter pass that already marked defaults as loaded,
    // and reads SprocketTB.ini with its own values.
    for (const bool cutter : {true, false}) {
        SCOPED_TRACE(cutter);
        SetCutter(cutter);
        SetEngine(kEngine);
        ForgetSaid();
        Restore(L"Defaults");
        EXPECT_TRUE(Said(L"Successfully Restored PEB"));
        EXPECT_EQ(Engine(), cutter ? kDefaults : tearBar);
        EXPECT_EQ(CMenuNodePEB::dNewPEBCalibration, Engine()) << "the edits take the engine's new values";
    }

    // Every later write of the PEB block fails until ClearFailures. With it failing, "Driver
    // Board" reports "No file Found".
    devices::Printer().FailControlCode(IOCTL_PRN_SET_PEB_BLOCK);
    ForgetSaid();
    Restore(L"Defaults");
    EXPECT_TRUE(Said(L"Failed to save PEB Values"));
    Restore(L"Driver Board");
    EXPECT_TRUE(Said(L"No file Found")) << "the engine's values could not be written back";
    devices::Printer().ClearFailures();
    ForgetSaid();
    Restore(L"Driver Board");
    EXPECT_TRUE(Said(L"Successfully Restored PEB"));
}

// A prompt's number becomes the pending entry (its fraction dropped); a text
// that is no distance is refused and changes nothing.
TEST_F(PEBPage, PromptsTakeNumbersAndRefuseTheRest)
{
    // Opening "Edit Values" copies the engine's values into the pending entries.
    Run({L"Edit Values"});
    ASSERT_EQ(CMenuNodePEB::dNewPEBCalibration, kEngine);
    struct Case {
        const wchar_t* text;
        DWORD stored;
        bool refused;
    };
    // The cases run in order, and a refused text keeps whatever the case before stored: "abc"
    // keeps 5400, and 4294967296, one past the largest DWORD, keeps 4294967295. "5400.9" drops its
    // fraction, giving 5400.
    const Case cases[] = {
        {L"5400", 5400, false},      {L"5400.9", 5400, false}, {L"abc", 5400, true},
        {L"-5", 5400, true},         {L"99999999999", 5400, true}, {L"4294967295", 4294967295u, false},
        {L"4294967296", 4294967295u, true}, {L"0", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wince::ToUtf8(c.text));
        ForgetSaid();
        // The check is queued ahead of the typed text, so it runs while the prompt is on screen.
        Then([this] { EXPECT_TRUE(Shows(L"CutLine - Lead.")) << Screen(); });
        EnterValue(L"CutLine - Lead.", c.text);
        EXPECT_EQ(CMenuNodePEB::dNewPEBCalibration[0], c.stored);
        EXPECT_EQ(Said(L"Invalid PEB values"), c.refused);
    }
    EXPECT_EQ(Engine(), kEngine) << "nothing is written before Save All";
}

TEST_F(PEBPage, MenuInAPromptTakesBackEveryPendingEdit)
{
    EnterValue(L"CutLine - Lead.", L"5400");
    EnterValue(L"Leading - Print", L"1200");
    ASSERT_EQ(CMenuNodePEB::dNewPEBCalibration[1], 1200u);
    // The third prompt shows 1900, the engine's Print - Diecut value, not an edited one.
    Then([this] { EXPECT_TRUE(Shows(L"1900")) << "the entry's value in the prompt: " << Screen(); });
    // Menu in this prompt drops both earlier edits, 5400 and 1200, and the entries return to
    // kEngine.
    ThenPress(VK_MENU);
    Run({L"Edit Values", L"Print - Diecut"});
    EXPECT_EQ(CMenuNodePEB::dNewPEBCalibration, kEngine);
}

TEST_F(PEBPage, SaveAllWritesTheEditsAndReadsThemBackOrRevertsThem)
{
    EnterValue(L"Rocker Steps", L"300");
    EnterValue(L"Print - Center", L"900");
    // Cancelled: the engine's values come back.
    Then([this] { EXPECT_TRUE(Shows(L"Save all PEB")) << Screen(); });
    // Menu answers "Save all PEB" with no, and Return then closes the "Save canceled." message.
    ThenPress(VK_MENU);
    Then([this] { EXPECT_TRUE(Shows(L"Save canceled.")) << Screen(); });
    ThenPress(VK_RETURN);
    SaveAll();
    EXPECT_EQ(CMenuNodePEB::dNewPEBCalibration, kEngine);
    EXPECT_EQ(Engine(), kEngine);

    EnterValue(L"Rocker Steps", L"300");
    // Return confirms the question, and the next Return closes the "Calibration values" message.
    ThenPress(VK_RETURN);
    Then([this] { EXPECT_TRUE(Shows(L"Calibration values")) << Screen(); });
    ThenPress(VK_RETURN);
    SaveAll();
    // Only ROCKER changes, from 250 to 300; the earlier Print - Center edit of 900 was taken back
    // by the cancel.
    const Values saved = {5300, 1100, 1900, 40, 300, 800};
    EXPECT_EQ(Engine(), saved);
    EXPECT_EQ(CMenuNodePEB::dNewPEBCalibration, saved);
    EXPECT_EQ(devices::Printer().State().paperPath[6], 0u) << "the board's other values as they were";

    devices::Printer().FailControlCode(IOCTL_PRN_SET_PEB_BLOCK);
    // With the write failing, Return confirms and the next Return closes the failure message.
    ThenPress(VK_RETURN);
    Then([this] { EXPECT_TRUE(Shows(L"Failed to save PEB")) << Screen(); });
    ThenPress(VK_RETURN);
    SaveAll();
}

// Left reaches neither the prompt's edit box nor the confirmation: typing
// after it still replaces the whole text, and the question stays.
TEST_F(PEBPage, LeftInAPromptOrTheConfirmationDoesNothing)
{
    // Left is queued before the prompt's text; the following check confirms the prompt is still
    // open.
    ThenPress(VK_LEFT);
    Then([this] { EXPECT_TRUE(Shows(L"CutLine - Lead.")) << "Left closed the prompt: " << Screen(); });
    EnterValue(L"CutLine - Lead.", L"7");
    // The entry is 7, not 7 joined to the 5300 shown, so the whole text was replaced.
    EXPECT_EQ(CMenuNodePEB::dNewPEBCalibration[0], 7u);

    ThenPress(VK_LEFT);
    Then([this] { EXPECT_TRUE(Shows(L"Save all PEB")) << "Left closed the question: " << Screen(); });
    // The first Return confirms the question that Left left open, and the second closes the
    // message that follows, after which the engine holds 7.
    ThenPress(VK_RETURN);
    ThenPress(VK_RETURN);
    SaveAll();
    EXPECT_EQ(Engine()[0], 7u);
}

} // namespace
} // namespace menu_test
