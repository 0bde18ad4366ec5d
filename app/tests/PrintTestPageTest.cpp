// The test print page: the printer readied, then the engine's raster pattern
// sent straight through the printer driver by the main window, and the
// engine left at the user's print speed.
#include "MenuTestFixture.h"

#include "CMenuNodePrintTest.h"

#include "devices/PrinterDriverCodes.h"
#include "easel/ImageFile.h"
#include "wince/Time.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace menu_test {
namespace {

namespace fs = std::filesystem;

// Opens the menu window before each test and turns request recording off after it, so recorded
// requests never carry into the next test.
class PrintTestPage : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        Open();
    }
    void TearDown() override
    {
        devices::Printer().RecordRequests(false);
        MenuTest::TearDown();
    }

    // Changes the printhead width in the engine's state; the print reads this width to size its
    // lines.
    static void SetPrintheadWidth(DWORD dots)
    {
        devices::Printer().UpdateState([&](devices::EngineState& s) { s.printheadWidth = dots; });
    }
    // The label the engine printed last; null when it printed none.
    static std::shared_ptr<const easel::Raster> PrintedLabel()
    {
        const fs::path image = devices::Printer().LastImage();
        // An empty path means the engine has printed nothing yet; a load error's text is dropped
        // and the result is passed back as it is.
        if (image.empty()) return nullptr;
        std::wstring error;
        return easel::LoadImageFile(image, error);
    }
    // The first dots of a row as "0" and "1".
    static std::string Dots(const easel::Raster& label, int row, int count)
    {
        std::string dots;
        for (int x = 0; x < count; ++x) dots += label.Get(x, row) ? '1' : '0';
        return dots;
    }
    // Compares every dot across the label's full width, not just a prefix as Dots does.
    static bool RowsEqual(const easel::Raster& label, int a, int b)
    {
        for (int x = 0; x < label.Width(); ++x) {
            if (label.Get(x, a) != label.Get(x, b)) return false;
        }
        return true;
    }
};

TEST_F(PrintTestPage, TheDriverIsDrivenInItsOrderAndGetsTheUsersSpeedBack)
{
    // A speed other than the pattern's 2000 is saved first, so the last request can show the
    // user's speed being given back.
    ASSERT_TRUE(m_main->PrinterProperties().SavePrintSpeed(4000));
    devices::Printer().RecordRequests(true);
    const DWORD start = GetTickCount();
    EXPECT_FALSE(CMenuNodePrintTest::DoPrint());
    // In virtual time the print takes exactly 5000 ticks, the engine's time to finish.
    EXPECT_EQ(GetTickCount() - start, 5000u) << "the engine's time to finish, in virtual time";

    std::vector<std::pair<DWORD, std::vector<BYTE>>> sent;
    for (const auto& request : devices::Printer().RecordedRequests()) sent.emplace_back(request.code, request.input);
    // Splits a value into four bytes, low byte first: for example, 2000 = 0x07D0 gives {0xD0,
    // 0x07, 0, 0}.
    const auto dword = [](DWORD value) {
        return std::vector<BYTE>{BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
    };
    // The driver must get the pattern's speed 2000, the parameter 100, both prepares, the width
    // query, the pattern's end and both cleanups, in that order, and then the saved 4000; the
    // whole list is compared, so any extra request also fails.
    const std::vector<std::pair<DWORD, std::vector<BYTE>>> expected = {
        {IOCTL_PRN_SET_PRINT_SPEED, dword(2000)},   {IOCTL_PRN_SET_TEST_PRINT_PARAMETER, dword(100)},
        {IOCTL_PRN_TEST_PRINT_PREPARE, {}},         {IOCTL_PRN_TEST_PRINT_PREPARE2, {}},
        {IOCTL_PRN_GET_PRINTHEAD_WIDTH, {}},        {IOCTL_PRN_END_TEST_PATTERN, {}},
        {IOCTL_PRN_TEST_PRINT_CLEANUP, {}},         {IOCTL_PRN_TEST_PRINT_CLEANUP2, {}},
        {IOCTL_PRN_SET_PRINT_SPEED, dword(4000)},
    };
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(devices::Printer().State().printSpeed, 4000u);
    EXPECT_EQ(devices::Printer().TestPrintParameter(), 100u);
}

// Dot i of line r is black when ((s + i) mod 17) >= 8, s being 0 in the
// first and 8 in the second half of every 16 lines; a line takes the whole
// bytes of the printhead's width.
TEST_F(PrintTestPage, ThePatternRepeatsEvery16LinesInWholeBytes)
{
    // Lines take whole bytes of the width: 833 and 839 dots are both 104 bytes, so 832 dots print,
    // while 840 dots are 105 bytes.
    const struct {
        DWORD printhead;
        int printedWidth;
    } cases[] = {{832, 832}, {833, 832}, {839, 832}, {840, 840}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printhead);
        SetPrintheadWidth(c.printhead);
        CMenuNodePrintTest::DoPrint();
        const auto label = PrintedLabel();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->Width(), c.printedWidth);
        EXPECT_EQ(label->Height(), 1200) << "every write one whole line";
        EXPECT_EQ(Dots(*label, 0, 34), "0000000011111111100000000111111111");
        EXPECT_EQ(Dots(*label, 7, 34), "0000000011111111100000000111111111");
        EXPECT_EQ(Dots(*label, 8, 34), "1111111110000000011111111100000000");
        EXPECT_EQ(Dots(*label, 15, 17), "11111111100000000");
        EXPECT_TRUE(RowsEqual(*label, 16, 0));
        EXPECT_TRUE(RowsEqual(*label, 1199, 15)) << "1199 = 74 x 16 + 15";
    }
}

TEST_F(PrintTestPage, TheTestLabelIsTheEnginesPattern)
{
    CMenuNodePrintTest::DoPrint();
    const auto printed = PrintedLabel();
    ASSERT_TRUE(printed);
    std::wstring error;
    // The printed label must match the stored reference image in size and in every dot.
    const auto expected = easel::LoadImageFile(testkit::TestDataFolder() / "test-print-1248-dots.png", error);
    ASSERT_TRUE(expected) << wince::ToUtf8(error);
    ASSERT_EQ(printed->Width(), expected->Width());
    ASSERT_EQ(printed->Height(), expected->Height());
    for (int y = 0; y < expected->Height(); ++y) {
        // Each line is compared as a string of dots, so a failure shows the differing line and its
        // number.
        ASSERT_EQ(Dots(*printed, y, printed->Width()), Dots(*expected, y, expected->Width())) << "line " << y;
    }
}

TEST_F(PrintTestPage, APrintheadWiderThanTheLineBufferPrintsNothingAndIsLogged)
{
    // 11208 dots are 1401 bytes, one byte over what the line buffer takes, while 11200 dots (1400
    // bytes) still print.
    SetPrintheadWidth(11208);
    ASSERT_TRUE(m_main->PrinterProperties().SavePrintSpeed(3000));
    CMenuNodePrintTest::DoPrint();
    EXPECT_TRUE(devices::Printer().LastImage().empty());
    // No label file is written when the print is refused.
    EXPECT_FALSE(fs::exists(devices::Printer().OutputFolder() / "label-000001.png"));
    // Exactly one log line names the refused width.
    const auto logged = std::count_if(LogLines().begin(), LogLines().end(),
                                      [](const CString& line) { return line.Find(L"11208 dots") != -1; });
    EXPECT_EQ(logged, 1);
    // The user's speed of 3000 is still in force after a refused print.
    EXPECT_EQ(devices::Printer().State().printSpeed, 3000u);

    SetPrintheadWidth(11200);
    CMenuNodePrintTest::DoPrint();
    const auto label = PrintedLabel();
    ASSERT_TRUE(label) << "1400 bytes still fit";
    EXPECT_EQ(label->Width(), 11200);
}

// Either answer to "Install ribbon and media ..." prints, every time it is
// chosen, and the menu's speed is the engine's afterwards.
TEST_F(PrintTestPage, ReturnOnTheRowPrintsWhateverTheAnswer)
{
    ShowMenu();
    ASSERT_TRUE(m_main->PrinterProperties().SavePrintSpeed(3000));
    // The row is found once and executed in every round of the loop.
    CMenuNode* row = Find({L"Tools", L"Diagnostics", L"Adv. Diagnostics", L"Print Test"});
    ASSERT_TRUE(row);
    int printed = 0;
    // Return and Menu both answer the question, and Return comes twice so that printing again is
    // checked as well.
    for (const UINT answer : {UINT(VK_RETURN), UINT(VK_MENU), UINT(VK_RETURN)}) {
        SCOPED_TRACE(answer);
        // These checks run while the question is up, before the queued key answers it.
        Then([this] {
            EXPECT_TRUE(Shows(L"Print Test")) << Screen();
            EXPECT_TRUE(Shows(L"Install ribbon and")) << Screen();
        });
        ThenPress(answer);
        // execute() returns true for either answer, and the queued steps must all have been
        // consumed.
        EXPECT_TRUE(row->execute());
        EXPECT_TRUE(StepsDone());
        RunUntilIdle();
        // Each round adds the next label file, numbered from 1; the single-digit name holds for
        // the three rounds.
        EXPECT_EQ(devices::Printer().LastImage().filename(), fs::path(std::string("label-00000") +
                                                                      std::to_string(++printed) + ".png"));
        EXPECT_EQ(devices::Printer().State().printSpeed, 3000u) << "not the pattern's 2 inches a second";
        // After the print, the status screen is back in its ready state.
        EXPECT_EQ(m_main->IdleWnd()->GetState(), TovraIdleWnd::READY_STATE);
        // The menu is shown again so the next round starts from the same place.
        ShowMenu();
    }
}

} // namespace
} // namespace menu_test
