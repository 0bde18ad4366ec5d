// The message dialog on the headless LCD: its results per key and type,
// pages and arrows, icons and the key line, the waiting animation in
// virtual time, and lines that are never cut off.
#include "CTovraErrMessageDlg.h"
#include "CTovraErrMsgHandler.h"
#include "PanelUiTest.h"

#include "devices/Devices.h"
#include "mfc/CDC.h"
#include "mfc/Resources.h"
#include "wince/Utf8.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Dlg = CTovraErrMessageDlg;
using std::chrono::milliseconds;

constexpr POINT kUpArrowTip{126, 53};
constexpr POINT kDownArrowTip{126, 61};

class ErrMessageDlg : public PanelUiTest {
protected:
    bool UpArrow() { return Black(kUpArrowTip.x, kUpArrowTip.y); }
    bool DownArrow() { return Black(kDownArrowTip.x, kDownArrowTip.y); }
    // The centre pixel of waiting point n on the LCD.
    bool PointBlack(int n)
    {
        static constexpr POINT kCentres[Dlg::MAX_WAITING_POINTS] = {
            {7, 1}, {9, 2}, {11, 3}, {13, 5}, {14, 8}, {13, 10}, {11, 12}, {9, 13},
            {7, 14}, {5, 13}, {3, 12}, {1, 10}, {0, 8}, {1, 5}, {3, 3}, {5, 2}};
        return Black(116 + kCentres[n].x, 1 + kCentres[n].y);
    }
    int BlackPoints()
    {
        int count = 0;
        for (int n = 0; n < Dlg::MAX_WAITING_POINTS; ++n) {
            count += PointBlack(n) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(ErrMessageDlg, AnswersOkOnlyOnReturn)
{
    struct {
        Dlg::TovraMsgCodeDlg_t type;
        UINT key;
        INT_PTR result;
    } const cases[] = {
        {Dlg::MSG_DLG_WAIT_A, VK_RETURN, IDOK},     {Dlg::MSG_DLG_WAIT_A, VK_LEFT, IDCANCEL},
        {Dlg::MSG_DLG_WAIT_A, VK_F11, IDCANCEL},    {Dlg::MSG_DLG_WAIT_A, VK_MENU, IDCANCEL},
        {Dlg::MSG_DLG_ICON_D, VK_RETURN, IDOK},     {Dlg::MSG_DLG_ICON_D, VK_LEFT, IDCANCEL},
        {Dlg::MSG_DLG_ICON_D, VK_MENU, IDCANCEL},   {Dlg::MSG_DLG_RESUME_QUIT, VK_RETURN, IDOK},
        {Dlg::MSG_DLG_RESUME_QUIT, VK_LEFT, IDCANCEL}, {Dlg::MSG_DLG_RESUME_QUIT, VK_MENU, IDCANCEL},
        {Dlg::MSG_DLG_RESUME_QUIT, VK_F11, IDCANCEL},
    };
    for (const auto& c : cases) {
        Dlg dialog(nullptr, c.type, L"Title", L"Message");
        ThenPress(VK_DOWN); // the arrows do not end it
        ThenPress(c.key);
        EXPECT_EQ(dialog.DoModal(), c.result) << "type " << c.type << ", key " << c.key;
    }
}

TEST_F(ErrMessageDlg, CancelDialogEndsItWithCancel)
{
    Dlg dialog(nullptr, Dlg::MSG_DLG_WAIT_A, L"Unable to Print-53", L"Media out.");
    ThenWait(milliseconds(1000));
    Then([&] { dialog.CancelDialog(); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(ErrMessageDlg, PagesThreeLinesWithArrows)
{
    Dlg dialog(nullptr, Dlg::MSG_DLG_ICON_D, L"Title", L"One\r\nTwo\r\nThree\r\nFour");
    Then([&] {
        EXPECT_EQ(dialog.getPageCount(), 2);
        EXPECT_TRUE(Shows(L"One") && Shows(L"Two") && Shows(L"Three")) << Screen();
        EXPECT_FALSE(Shows(L"Four"));
        EXPECT_FALSE(UpArrow());
        EXPECT_TRUE(DownArrow());
    });
    ThenPress(VK_DOWN);
    Then([&] {
        EXPECT_EQ(dialog.getCurrentPage(), 2);
        EXPECT_TRUE(Shows(L"Four")) << Screen();
        EXPECT_FALSE(Shows(L"One"));
        EXPECT_TRUE(UpArrow());
        EXPECT_FALSE(DownArrow());
        Journal().Clear();
    });
    ThenPress(VK_DOWN);
    Then([&] {
        EXPECT_EQ(dialog.getCurrentPage(), 2);
        EXPECT_TRUE(Journal().Drawn().empty()) << "Down on the last page repainted";
    });
    ThenPress(VK_UP);
    ThenPress(VK_UP);
    Then([&] {
        EXPECT_EQ(dialog.getCurrentPage(), 1);
        EXPECT_TRUE(Shows(L"One"));
    });
    ThenPress(VK_RETURN);
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(ErrMessageDlg, ASinglePageHasNoArrowsAndAnEmptyMessageNoLines)
{
    struct {
        const wchar_t* message;
        int pages;
    } const cases[] = {{L"Short.", 1}, {L"", 0}};
    for (const auto& c : cases) {
        Dlg dialog(nullptr, Dlg::MSG_DLG_ICON_D, L"", c.message);
        Then([&] {
            EXPECT_EQ(dialog.getPageCount(), c.pages);
            EXPECT_FALSE(UpArrow() || DownArrow());
        });
        ThenPress(VK_DOWN);
        ThenPress(VK_UP);
        Then([&] { EXPECT_FALSE(UpArrow() || DownArrow()); });
        ThenPress(VK_RETURN);
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
}

// The rightmost column a line inks when drawn alone in the dialog's font on a
// surface wider than the LCD, from where the dialog draws it; -1 for none.
int RightmostInkAlone(const CString& line)
{
    CFont font;
    TovraSupport::createTovraFont(&font, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap wide;
    wide.CreateCompatibleBitmap(&dc, 400, Dlg::MSG_LINE_HEIGHT);
    dc.SelectObject(&wide);
    dc.SelectObject(&font);
    CRect box(Dlg::MSG_TEXT_LEFT, 0, 400, Dlg::MSG_LINE_HEIGHT);
    dc.DrawText(line, &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS);
    int right = -1;
    for (int y = 0; y < Dlg::MSG_LINE_HEIGHT; ++y)
        for (int x = right + 1; x < 400; ++x)
            if (dc.GetPixel(x, y) == RGB(0, 0, 0)) right = x;
    return right;
}

// Every printer message, with the cutter and without (code 15 has a text for
// each): each line of every page ends inside the LCD, and the third of a page
// left of the arrows, as the pixels show: the LCD holds the line's ink to
// its last column, the column where the line alone ends.
TEST_F(ErrMessageDlg, EveryPrinterMessageShowsEachLineWholeInsideTheScreen)
{
    constexpr int kLineTops[Dlg::MAX_MSG_LINES_PER_PAGE] = {18, 33, 48};
    // The rightmost ink of the LCD in a line's rows, left of limit.
    const auto rightmostInkShown = [&](int row, int limit) {
        int right = -1;
        for (int y = kLineTops[row] + 1; y < kLineTops[row] + Dlg::MSG_LINE_HEIGHT - 1; ++y)
            for (int x = right + 1; x < limit; ++x)
                if (Black(x, y)) right = x;
        return right;
    };
    const auto expectPageWhole = [&](Dlg& dialog, const std::string& what) {
        const std::vector<CString>& lines = dialog.getMessageLines();
        const int first = (dialog.getCurrentPage() - 1) * Dlg::MAX_MSG_LINES_PER_PAGE;
        CRect client;
        dialog.GetClientRect(&client);
        // The mismatch question's dialog ends above the key-hint bar, over
        // its third row.
        const int rows = kLineTops[2] + Dlg::MSG_LINE_HEIGHT <= client.bottom ? 3 : 2;
        for (int row = 0; row < rows && first + row < static_cast<int>(lines.size()); ++row) {
            const CString& line = lines[static_cast<size_t>(first + row)];
            const int limit = row == 2 ? Dlg::MSG_ARROWS_LEFT - 1 : Dlg::LCD_SCREEN_WIDTH;
            const int right = RightmostInkAlone(line);
            EXPECT_LT(right, limit) << what << ", line \"" << wince::ToUtf8(line.str()) << "\" runs past the edge";
            EXPECT_EQ(rightmostInkShown(row, limit), right)
                << what << ", line \"" << wince::ToUtf8(line.str()) << "\" is not shown whole";
        }
    };
    constexpr int kMostPages = 5;
    int messages = 0;
    for (const bool cutter : {false, true}) {
        devices::Printer().UpdateState([&](devices::EngineState& s) { s.installedOptions = cutter ? 0x2 : 0; });
        CTovraErrMsgHandler handler;
        CTovraErrMsgHandler::ElementList elements;
        handler.LoadErrMsgList(&elements);
        for (POSITION pos = elements.GetHeadPosition(); pos;) {
            const CTovraErrMsgHandler::CTovraErrMsgCodeElements* element = elements.GetNext(pos);
            if (CTovraErrMsgHandler::getMessageID(element) == 0) continue;
            const std::string what = "code " + std::to_string(CTovraErrMsgHandler::getMsgNumber(element)) +
                                     (cutter ? " with the cutter" : " without the cutter");
            Dlg dialog(nullptr, CTovraErrMsgHandler::getMsgCodeDlgType(element), handler.getMsgTitleStr(element),
                       handler.getMessageStr(element));
            Then([&] {
                ASSERT_LE(dialog.getPageCount(), kMostPages) << what;
                expectPageWhole(dialog, what + ", page 1");
            });
            for (int page = 2; page <= kMostPages; ++page) {
                ThenPress(VK_DOWN);
                Then([&, page] {
                    if (dialog.getCurrentPage() == page)
                        expectPageWhole(dialog, what + ", page " + std::to_string(page));
                });
            }
            ThenPress(VK_RETURN);
            dialog.DoModal();
            ++messages;
        }
    }
    EXPECT_EQ(messages, 2 * 40) << "every element with a message, codes 0 to 9 aside";
}

TEST_F(ErrMessageDlg, ShowsTheIconOfItsTypeInInverseVideo)
{
    struct {
        Dlg::TovraMsgCodeDlg_t type;
        UINT bitmap;
    } const cases[] = {
        {Dlg::MSG_DLG_NONE, 172},         {Dlg::MSG_DLG_WAIT_B, 4009}, {Dlg::MSG_DLG_ICON_A, 4012},
        {Dlg::MSG_DLG_ICON_E, 4012},      {Dlg::MSG_DLG_MISMATCH, 4012}, {Dlg::TovraMsgCodeDlg_t(42), 172},
    };
    for (const auto& c : cases) {
        const std::optional<mfc::Surface> icon = mfc::FindBitmapResource(c.bitmap);
        ASSERT_TRUE(icon) << c.bitmap;
        Dlg dialog(nullptr, c.type, L"T", L"M");
        Then([&] {
            int wrong = 0;
            for (int y = 0; y < icon->Height(); ++y) {
                for (int x = 0; x < icon->Width(); ++x) {
                    wrong += Black(Dlg::LCD_SCREEN_WIDTH - icon->Width() + x, y) == icon->GetPixel(x, y) ? 1 : 0;
                }
            }
            EXPECT_EQ(wrong, 0) << "type " << c.type;
        });
        ThenPress(VK_RETURN);
        dialog.DoModal();
    }
}

TEST_F(ErrMessageDlg, TheResumeQuestionShowsItsKeyLine)
{
    Dlg dialog(nullptr, Dlg::MSG_DLG_RESUME_QUIT, L"Printing Paused", L"Resume printing?");
    Then([&] {
        EXPECT_EQ(dialog.getKeyLineText(), CString(L"= Quit OK = Resume"));
        EXPECT_TRUE(Shows(L"= Quit OK = Resume")) << Screen();
        EXPECT_TRUE(Black(0, 48) && Black(131, 48));
    });
    ThenPress(VK_LEFT);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(ErrMessageDlg, TheWaitingIconErasesAPointATickThenPutsThemBack)
{
    Dlg dialog(nullptr, Dlg::MSG_DLG_WAIT_A, L"Unable to Print-53", L"Media out.");
    // Ticks come every 250 ms from the start; look between them.
    Then([&] { EXPECT_EQ(BlackPoints(), 16) << "the waiting icon is a black square"; });
    ThenWait(milliseconds(375)); // the first tick only starts the animation
    Then([&] {
        EXPECT_EQ(dialog.getAnimationPhase(), 0);
        EXPECT_FALSE(PointBlack(0));
        EXPECT_EQ(BlackPoints(), 15);
    });
    ThenWait(milliseconds(250 * 15));
    Then([&] { EXPECT_EQ(BlackPoints(), 0) << "after 4 s every point is erased"; });
    ThenWait(milliseconds(250));
    Then([&] {
        EXPECT_EQ(dialog.getAnimationPhase(), 1);
        EXPECT_TRUE(PointBlack(0));
        EXPECT_EQ(BlackPoints(), 1);
    });
    ThenWait(milliseconds(250 * 15));
    Then([&] { EXPECT_EQ(BlackPoints(), 16) << "after 4 s more every point is back"; });
    ThenPress(VK_LEFT);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(ErrMessageDlg, APageChangeRepaintsTheMessageAndRestartsTheErasing)
{
    Dlg dialog(nullptr, Dlg::MSG_DLG_WAIT_A, L"Title", L"1\r\n2\r\n3\r\n4");
    ThenWait(milliseconds(250 * 20 + 125)); // phase 1, step 3: points 0 to 3 are back
    Then([&] { EXPECT_EQ(BlackPoints(), 4); });
    ThenPress(VK_DOWN);
    Then([&] {
        EXPECT_TRUE(Shows(L"4"));
        EXPECT_EQ(BlackPoints(), 4) << "the icon is left as it was";
        EXPECT_EQ(dialog.getAnimationPhase(), -1);
    });
    ThenWait(milliseconds(250));
    Then([&] {
        EXPECT_EQ(dialog.getAnimationPhase(), 0);
        EXPECT_EQ(dialog.getAnimationStep(), 3);
        EXPECT_EQ(BlackPoints(), 3) << "the current point is erased again";
    });
    ThenPress(VK_RETURN);
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(ErrMessageDlg, OtherTypesDoNotAnimate)
{
    Dlg dialog(nullptr, Dlg::MSG_DLG_ICON_D, L"Title", L"Message");
    ThenWait(milliseconds(3000));
    Then([&] {
        EXPECT_EQ(dialog.getAnimationPhase(), -1);
        EXPECT_TRUE(Shows(L"Message"));
    });
    ThenPress(VK_RETURN);
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

} // namespace
