// The error-log page: the scan of the printer's error log into the text of
// its dialog, and Last Errors showing it (or saying there is no log).
#include "MenuTestFixture.h"

#include "CMenuNodeErrors.h"
#include "CTovraErrMessageDlg.h"
#include "CTovraPopupMsgDlg.h"
#include "ErrorLogScan.h"

#include "testkit/ProgramRun.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace menu_test {
namespace {

// An entry as the printer writes it: "[MM/DD/YYYY - HH:MM:SS] " and the
// code field, then its text. Shown as "MM/DD/YY-HH:MM-" and the field's first
// two characters.
std::string Entry(const std::string& codeField, const std::string& time = "10:32:51")
{
    return "[12/15/2026 - " + time + "] " + codeField + "Media out|head 2\r\n";
}

std::string Shown(const std::string& code, const std::string& time = "10:32")
{
    return "12/15/26-" + time + "-" + code;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

// Each case alike whether the log comes whole or in pieces of any size, as
// the page reads it: a piece may end anywhere in an entry or its code.
TEST(ErrorLogScan, ShowsTheFirstSixteenEntriesWithAShownCodeCutToDateTimeAndCode)
{
    std::string twenty;
    std::vector<std::string> firstSixteen;
    const char* codes[] = {"15|", "16|", "18|", "20|", "21|", "22|", "45|", "48|", "49|", "50|",
                           "51|", "52|", "53|", "54|", "55|", "58|", "61|", "62|", "63|", "64|"};
    for (const char* code : codes) {
        twenty += Entry(code);
        if (firstSixteen.size() < 16) firstSixteen.push_back(Shown(std::string(code, 2)));
    }
    const struct {
        const char* what;
        std::string log;
        std::string shown;
    } cases[] = {
        {"20 entries: the first 16, no break after the 16th", twenty, Joined(firstSixteen)},
        {"68 shown, 87 not", Entry("87|") + Entry("68|") + Entry("87|"), Shown("68") + "\r\n"},
        {"'|' left out of the code: 4|5 reads 45 and ends the entry", Entry("4|5"), Shown("4") + "\r\n"},
        {"a three-digit field", Entry("053"), Shown("05") + "\r\n"},
        {"'|' ends an entry early", "[12/1|5/2026 - 10:32:51] 53|\r\n" + Entry("68|"), "12/1\r\n" + Shown("68") + "\r\n"},
        {"a '[' 10 bytes before the end", Entry("53|") + "[12/15/202", Shown("53") + "\r\n"},
        {"a '[' as the last byte", Entry("53|") + "[", Shown("53") + "\r\n"},
        {"the last entry cut after its code", Entry("53|") + "[12/15/2026 - 10:32:51] 68", Shown("53") + "\r\n" + Shown("68")},
        {"a code of blanks is no code", Entry("   ") + Entry(" 6 "), ""},
        {"no number in the code", Entry("nan") + Entry("inf") + Entry("9e9") + Entry("-53"), ""},
        {"no '-' outside an entry", "a line of text before the entries\r\n" + Entry("87|") + Entry("53|"),
         Shown("53") + "\r\n"},
        {"no entries", "nothing here\r\n", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wince::ToUtf8(menu_pages::ErrorLogDisplayText(c.log)), c.shown) << c.what;
        for (const size_t piece : {1, 2, 25, 26, 27, 28, 60}) {
            menu_pages::ErrorLogScan scan;
            for (size_t at = 0; at < c.log.size() && scan.Feed(std::string_view(c.log).substr(at, piece));
                 at += piece) {
            }
            EXPECT_EQ(wince::ToUtf8(scan.Finish()), c.shown) << c.what << ", in pieces of " << piece;
        }
    }
}

TEST(ErrorLogScan, CodesAreReadAsTheNumberTheFieldBeginsWith)
{
    EXPECT_EQ(CMenuNodeErrors::StringToDouble(L" 68x"), 68.0);
    EXPECT_EQ(CMenuNodeErrors::StringToDouble(L"5.9"), 5.9);
    EXPECT_TRUE(std::isnan(CMenuNodeErrors::StringToDouble(L"   ")));
    EXPECT_TRUE(CMenuNodeErrors::validateErrorType(63)) << "in the set, though no printer message has it";
    EXPECT_FALSE(CMenuNodeErrors::validateErrorType(87));
}

class ErrorLogPage : public MenuTest {
protected:
    // Last Errors chosen with Return; what it showed: which window drew (the
    // pop-up or the dialog) and the texts left on the LCD.
    struct Showing {
        bool popup = false;
        bool dialog = false;
        std::vector<std::string> lines;
    };
    Showing ReturnOnLastErrors(const std::string& pngName = "")
    {
        Showing showing;
        Journal().Clear();
        Then([&] {
            for (const mfc::JournalText& drawn : Journal().Drawn()) {
                CWnd* window = CWnd::FromHandlePermanent(drawn.window);
                showing.popup |= window && window->IsKindOf(RUNTIME_CLASS(CTovraPopupMsgDlg));
                showing.dialog |= window && window->IsKindOf(RUNTIME_CLASS(CTovraErrMessageDlg));
            }
            for (const mfc::JournalText& shown : Texts()) showing.lines.push_back(wince::ToUtf8(shown.text));
            if (!pngName.empty()) {
                EXPECT_TRUE(LcdMatches(pngName));
            }
        });
        ThenPress(VK_RETURN);
        Key(VK_RETURN);
        RunSteps();
        return showing;
    }
    void OpenOnLastErrors()
    {
        Open();
        ShowMenu();
        Enter({L"Tools", L"Diagnostics", L"Info"});
        Select(L"Last Errors");
    }
};

TEST_F(ErrorLogPage, NoLogSaysSoAndALogWithoutEntriesShowsAnEmptyDialog)
{
    OpenOnLastErrors();
    Showing none = ReturnOnLastErrors();
    EXPECT_TRUE(none.popup);
    EXPECT_FALSE(none.dialog);
    EXPECT_EQ(none.lines, (std::vector<std::string>{"Failed to load", "Log File"}));

    Files().MakeFolder("SD/Store/Error_Log.txt");
    EXPECT_TRUE(ReturnOnLastErrors().popup) << "a folder is no log";
    std::filesystem::remove(Folder() / "SD/Store/Error_Log.txt");

    Files().MakeFile("SD/Store/Error_Log.txt", Entry("87|"));
    Showing empty = ReturnOnLastErrors();
    EXPECT_TRUE(empty.dialog);
    EXPECT_FALSE(empty.popup);
    EXPECT_EQ(empty.lines, std::vector<std::string>{"Error Logs"}) << "the title, cut at the icon";
    EXPECT_EQ(Current(), L"Last Errors") << "the menu stays where it was";
}

TEST_F(ErrorLogPage, ASampleLogShowsItsFirstEntriesInTheDialog)
{
    Files().MakeFile("SD/Store/Error_Log.txt",
                     Entry("53|", "08:01:17") + Entry("99|") + Entry("20|", "13:45:09") + Entry("68|", "23:59:59"));
    OpenOnLastErrors();
    const Showing sample = ReturnOnLastErrors("error-log-dialog.png");
    EXPECT_TRUE(sample.dialog);
    EXPECT_EQ(sample.lines, (std::vector<std::string>{"Error Logs", "12/15/26-08:01-53", "12/15/26-13:45-20",
                                                       "12/15/26-23:59-68"}));
}

// TovraII from a key script, Last Errors on a log of 4 GB (its two first
// entries, then 4 GB of nothing, as a sparse file, then two more), with its
// address space capped at 3 GB: the four entries are shown, and the run
// holds no more memory than with a log of four lines.
TEST(ErrorLogPageRun, ALogOfFourGigabytesShowsItsEntriesInLittleMemory)
{
    const std::string head = Entry("53|", "08:01:17") + Entry("87|") + Entry("20|", "13:45:09");
    const std::string tail = Entry("99|") + Entry("68|", "23:59:59") + Entry("15|", "00:00:01");
    // Tools, Diagnostics, Info, Last Errors; the dialog's pages, then Return
    // ends it.
    const std::string keys = "menu\ndown\ndown\ndown\ndown\nreturn\ndown\ndown\ndown\ndown\nreturn\n"
                             "down\ndown\ndown\ndown\nreturn\ndown\ndown\nreturn\nprint\ndown\nprint\nreturn\n";
    const auto run = [&](const testkit::TestDeviceFolder& device) {
        device.MakeFile("keys.txt", keys);
        return testkit::RunProgram(testkit::WithAddressSpaceCap(
            {TOVRA_II_PROGRAM, "--device", device.Root().string(), "--headless", "--keys",
             (device / "keys.txt").string()},
            3ull << 30));
    };
    const testkit::TestDeviceFolder small{"errorlog"};
    small.MakeFile("SD/Store/Error_Log.txt", head + tail);
    const testkit::ProgramRun few = run(small);

    const testkit::TestDeviceFolder large{"errorlog"};
    large.MakeFile("SD/Store/Error_Log.txt", head);
    std::filesystem::resize_file(large / "SD/Store/Error_Log.txt", (4ull << 30) + head.size());
    std::ofstream(large / "SD/Store/Error_Log.txt", std::ios::binary | std::ios::app) << tail;
    const testkit::ProgramRun huge = run(large);

    EXPECT_EQ(few.status, 0) << few.err;
    EXPECT_EQ(huge.status, 0) << huge.err;
    EXPECT_NE(huge.out.find(Shown("53", "08:01")), std::string::npos) << huge.out;
    EXPECT_EQ(huge.out, few.out) << "the same entries shown";
    EXPECT_LT(huge.peakKilobytes, few.peakKilobytes + 32 * 1024) << few.peakKilobytes;
}

} // namespace
} // namespace menu_test
