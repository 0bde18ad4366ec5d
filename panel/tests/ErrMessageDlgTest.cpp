// The message dialog on the headless LCD: its results per key and type,
// pages and arrows, icons and the key line, the waiting animation in
// virtual time, and lines and titles that are never cut off.
#include "CTovraErrMessageDlg.h"
#include "CTovraErrMsgHandler.h"
#include "PanelUiTest.h"

#include "devices/Devices.h"
#include "mfc/CDC.h"
#include "mfc/Resources.h"
#include "wince/Utf8.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Dlg = CTovraErrMessageDlg;
using std::chrono::milliseconds;

// A surface a line high and wider than the LCD, to draw a text on alone, as
// the dialog draws it, in the dialog's font or the one given.
constexpr int kWide = 400;
struct LineAlone {
    explicit LineAlone(const LOGFONTW* description = nullptr)
    {
        TovraSupport::createTovraFont(&font, description);
        dc.CreateCompatibleDC(nullptr);
        surface.CreateCompatibleBitmap(&dc, kWide, Dlg::MSG_LINE_HEIGHT);
        dc.SelectObject(&surface);
        dc.SelectObject(&font);
    }

    CFont font;
    CBitmap surface;
    CDC dc; // ends first, with the font and surface still there
};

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
    // The pixels of the top right corner that differ from the icon bitmap
    // shown in inverse video; -1 when there is no such bitmap.
    int IconPixelsWrong(UINT bitmap)
    {
        const std::optional<mfc::Surface> icon = mfc::FindBitmapResource(bitmap);
        if (!icon) return -1;
        int wrong = 0;
        for (int y = 0; y < icon->Height(); ++y) {
            for (int x = 0; x < icon->Width(); ++x) {
                wrong += Black(Dlg::LCD_SCREEN_WIDTH - icon->Width() + x, y) == icon->GetPixel(x, y) ? 1 : 0;
            }
        }
        return wrong;
    }
    // Whether the title bar holds title pixel for pixel as drawn alone in
    // font, white on black from (3, 2), in rows 2 to 14 (between the frame's
    // lines), as far as the LCD goes; right gets the column where it ends,
    // past the LCD for a title too long for it.
    bool BarHolds(const CString& title, const LOGFONTW& font, int& right)
    {
        LineAlone alone(&font);
        CDC& dc = alone.dc;
        right = Dlg::MSG_TEXT_LEFT + dc.GetTextExtent(title).cx;
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(RGB(0, 0, 0));
        dc.SetTextColor(RGB(255, 255, 255));
        CRect box(Dlg::MSG_TEXT_LEFT, 2, right, Dlg::MSG_LINE_HEIGHT);
        dc.DrawText(title, &box, DT_NOPREFIX | DT_SINGLELINE);
        for (int y = 2; y < Dlg::MSG_LINE_HEIGHT - 1; ++y)
            for (int x = Dlg::MSG_TEXT_LEFT; x < std::min(right, Dlg::LCD_SCREEN_WIDTH); ++x)
                if ((dc.GetPixel(x, y) == RGB(0, 0, 0)) != Black(x, y)) return false;
        return true;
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

// The ink of a line drawn alone as the dialog draws it, from x 3 in a box
// of a line's height, on a surface wider than the LCD: rows of columns.
using Ink = std::vector<std::vector<bool>>;
Ink InkAlone(const CString& line)
{
    LineAlone alone;
    CRect box(Dlg::MSG_TEXT_LEFT, 0, kWide, Dlg::MSG_LINE_HEIGHT);
    alone.dc.DrawText(line, &box, DT_WORDBREAK | DT_EXPANDTABS | DT_VCENTER | DT_NOPREFIX);
    Ink ink(Dlg::MSG_LINE_HEIGHT, std::vector<bool>(kWide));
    for (int y = 0; y < Dlg::MSG_LINE_HEIGHT; ++y)
        for (int x = 0; x < kWide; ++x) ink[y][x] = alone.dc.GetPixel(x, y) == RGB(0, 0, 0);
    return ink;
}

// The page arrows as the tall dialog draws them right of its third line, in
// rows 52 to 63 from column 122: both, the down arrow alone, the up alone.
constexpr int kArrowsLeft = Dlg::MSG_ARROWS_LEFT;
constexpr int kArrowsTop = 52;
constexpr int kArrowsHeight = 12;

class ErrMessagePages : public ErrMessageDlg {
protected:
    // The arrow columns of the LCD from row top, one string a row.
    std::string ArrowsAt(int top)
    {
        std::string rows;
        for (int y = top; y < top + kArrowsHeight; ++y) {
            for (int x = kArrowsLeft; x < Dlg::LCD_SCREEN_WIDTH; ++x) rows += Black(x, y) ? '#' : '.';
            rows += '\n';
        }
        return rows;
    }
    // The arrows of a tall dialog of three pages, by page.
    std::vector<std::string> TallArrows()
    {
        std::vector<std::string> arrows;
        Dlg dialog(nullptr, Dlg::MSG_DLG_ICON_D, L"T", L"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7");
        for (int page = 1; page <= 3; ++page) {
            Then([&] { arrows.push_back(ArrowsAt(kArrowsTop)); });
            ThenPress(VK_DOWN);
        }
        ThenPress(VK_RETURN);
        dialog.DoModal();
        return arrows;
    }

    // Each line of the page shown whole inside the dialog's window (above
    // its key line, when it has one), ending inside the LCD, and the last of
    // the page left of the arrows; the page arrows whole inside the window,
    // right of the last line.
    void ExpectPageWhole(Dlg& dialog, const std::vector<std::string>& tallArrows, const std::string& what,
                         int keyLineTop = Dlg::LCD_SCREEN_HEIGHT)
    {
        constexpr int kLineTops[Dlg::MAX_MSG_LINES_PER_PAGE] = {18, 33, 48};
        CRect client;
        dialog.GetClientRect(&client);
        client.bottom = std::min<LONG>(client.bottom, keyLineTop);
        const std::vector<CString>& lines = dialog.getMessageLines();
        const int rows = dialog.getLinesPerPage();
        const int first = (dialog.getCurrentPage() - 1) * rows;
        for (int row = 0; row < rows && first + row < static_cast<int>(lines.size()); ++row) {
            const CString& line = lines[static_cast<size_t>(first + row)];
            const int limit = row == rows - 1 ? kArrowsLeft - 1 : Dlg::LCD_SCREEN_WIDTH;
            const Ink ink = InkAlone(line);
            int wrong = 0;
            for (int y = 0; y < Dlg::MSG_LINE_HEIGHT; ++y) {
                const int lcdY = kLineTops[row] + y;
                for (int x = 0; x < kWide; ++x) {
                    const bool shown = x < limit && lcdY < client.bottom;
                    wrong += shown ? Black(x, lcdY) != ink[y][x] : ink[y][x];
                }
            }
            EXPECT_EQ(wrong, 0) << what << ", line \"" << wince::ToUtf8(line.str())
                                << "\" is not shown whole inside the window";
        }
        if (dialog.getPageCount() < 2) return;
        const int page = dialog.getCurrentPage();
        const std::string& expected = tallArrows[page == 1 ? 0 : page == dialog.getPageCount() ? 2 : 1];
        bool found = false;
        for (int top = kLineTops[rows - 1]; top + kArrowsHeight <= client.bottom && !found; ++top)
            found = ArrowsAt(top) == expected;
        EXPECT_TRUE(found) << what << ": the page arrows are not whole right of the last line\n" << expected;
    }
};

// Every printer message, with the cutter and without (code 15 has a text for
// each), on the dialog of its type: each line of every page is shown whole
// inside the window, the LCD holding its ink where the line alone has it,
// and the page arrows where they can be seen. The mismatch messages' dialog
// ends above the key-hint bar and shows two lines a page.
TEST_F(ErrMessagePages, EveryPrinterMessageShowsEachLineWholeInsideTheScreen)
{
    const std::vector<std::string> tallArrows = TallArrows();
    ASSERT_EQ(tallArrows.size(), 3u);
    EXPECT_NE(tallArrows[0], tallArrows[2]);
    constexpr int kMostPages = 5;
    int messages = 0;
    int mismatches = 0;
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
            const Dlg::TovraMsgCodeDlg_t type = CTovraErrMsgHandler::getMsgCodeDlgType(element);
            Dlg dialog(nullptr, type, handler.getMsgTitleStr(element), handler.getMessageStr(element));
            Then([&] {
                ASSERT_LE(dialog.getPageCount(), kMostPages) << what;
                EXPECT_EQ(dialog.getLinesPerPage(), type == Dlg::MSG_DLG_MISMATCH ? 2 : 3) << what;
                ExpectPageWhole(dialog, tallArrows, what + ", page 1");
            });
            for (int page = 2; page <= kMostPages; ++page) {
                ThenPress(VK_DOWN);
                Then([&, page] {
                    if (dialog.getCurrentPage() == page)
                        ExpectPageWhole(dialog, tallArrows, what + ", page " + std::to_string(page));
                });
            }
            ThenPress(VK_RETURN);
            dialog.DoModal();
            ++messages;
            mismatches += type == Dlg::MSG_DLG_MISMATCH ? 1 : 0;
        }
    }
    EXPECT_EQ(messages, 2 * 40) << "every element with a message, codes 0 to 9 aside";
    EXPECT_EQ(mismatches, 2 * 2);
}

// The mismatch dialog ends above the key-hint bar and the resume question
// has its key line in the third row: two lines a page, each whole, with the
// arrows right of the second; the key line stays.
TEST_F(ErrMessagePages, WindowsOfTwoLinesPageTwoLinesWithTheirArrowsInside)
{
    const std::vector<std::string> tallArrows = TallArrows();
    ASSERT_EQ(tallArrows.size(), 3u);
    const wchar_t* lines[] = {L"One", L"Two", L"Three", L"Four", L"Five"};
    constexpr int kKeyLineTop = 48; // its black line
    for (const Dlg::TovraMsgCodeDlg_t type : {Dlg::MSG_DLG_MISMATCH, Dlg::MSG_DLG_RESUME_QUIT}) {
        SCOPED_TRACE(type);
        Dlg dialog(nullptr, type, L"Title", L"One\r\nTwo\r\nThree\r\nFour\r\nFive");
        for (int page = 1; page <= 3; ++page) {
            Then([&, page] {
                EXPECT_EQ(dialog.getLinesPerPage(), 2);
                EXPECT_EQ(dialog.getPageCount(), 3);
                EXPECT_EQ(dialog.getCurrentPage(), page);
                for (int line = 0; line < 5; ++line)
                    EXPECT_EQ(Shows(lines[line]), line / 2 == page - 1) << wince::ToUtf8(lines[line]) << "\n"
                                                                        << Screen();
                ExpectPageWhole(dialog, tallArrows, "page " + std::to_string(page),
                                type == Dlg::MSG_DLG_RESUME_QUIT ? kKeyLineTop : Dlg::LCD_SCREEN_HEIGHT);
                if (type == Dlg::MSG_DLG_RESUME_QUIT) {
                    EXPECT_TRUE(Shows(L"= Quit OK = Resume")) << Screen();
                }
            });
            ThenPress(VK_DOWN);
        }
        ThenPress(VK_RETURN);
        dialog.DoModal();
    }
}

// The cuts of the dialog's font a title or the key line may be drawn in:
// the font itself, then narrower average character widths down to three
// quarters of its own, bold or regular. Narrower letters run together.
std::vector<LOGFONTW> ReadableCuts(const LOGFONTW& font)
{
    LineAlone alone(&font);
    TEXTMETRICW metrics{};
    alone.dc.GetTextMetrics(&metrics);
    const LONG floor = (3 * metrics.tmAveCharWidth + 3) / 4;
    std::vector<LOGFONTW> cuts{font};
    for (LONG width = metrics.tmAveCharWidth; width >= floor; --width) {
        for (const LONG weight : {FW_BOLD, FW_NORMAL}) {
            LOGFONTW cut = font;
            cut.lfWidth = width == metrics.tmAveCharWidth ? 0 : width;
            cut.lfWeight = weight;
            cuts.push_back(cut);
        }
    }
    return cuts;
}

int TextWidth(const CString& text, const LOGFONTW& font)
{
    LineAlone alone(&font);
    return alone.dc.GetTextExtent(text).cx;
}

// Every title a message dialog shows, the printer messages' and the job's
// and the upgrade's: the LCD holds it whole, inside the screen, pixel for
// pixel as drawn alone in the dialog's font or, when too long, in a cut of
// it that still reads. Its icon keeps its place wherever a readable cut of
// the title fits beside it (the waiting animation too, and it keeps turning
// without touching the title); a title that fits there in the dialog's font
// shows in it. A shown icon keeps a black column from the title where its
// edge is white, and a white gap left between the title and the icon is
// never a sliver that reads as a letter's stroke; where the icon gave way,
// the bar runs black to the screen's edge, no empty frame in its place.
TEST_F(ErrMessageDlg, EveryTitleShowsWholeBesideItsIconOrInItsPlace)
{
    struct Titled {
        CString title;
        Dlg::TovraMsgCodeDlg_t type;
    };
    std::vector<Titled> titles = {
        {L"Printing cancelled.", Dlg::MSG_DLG_ICON_B},
        {L"Printing interrupted.", Dlg::MSG_DLG_RESUME_QUIT},
        {L"Upgrade from USB", Dlg::MSG_DLG_ICON_A},
        {L"Unable to Print, Media Out-53", Dlg::MSG_DLG_WAIT_A}, // longer than the animation leaves room for
        {L"Unable to Print, the Media Ran Out-53", Dlg::MSG_DLG_ICON_D}, // too long for the screen
    };
    CTovraErrMsgHandler handler;
    CTovraErrMsgHandler::ElementList elements;
    handler.LoadErrMsgList(&elements);
    for (POSITION pos = elements.GetHeadPosition(); pos;) {
        const CTovraErrMsgHandler::CTovraErrMsgCodeElements* element = elements.GetNext(pos);
        if (CTovraErrMsgHandler::getMsgTitleID(element) != 0)
            titles.push_back({handler.getMsgTitleStr(element), CTovraErrMsgHandler::getMsgCodeDlgType(element)});
    }
    ASSERT_EQ(titles.size(), 5u + 40u) << "every element with a title, codes 0 to 9 aside";

    const std::vector<LOGFONTW> cuts = ReadableCuts(PanelFont());
    int iconsDropped = 0;
    for (const Titled& t : titles) {
        const std::string what = "\"" + wince::ToUtf8(t.title.str()) + "\"";
        const bool waiting = Dlg::isWaitingDlg(t.type);
        const bool ok = t.type >= Dlg::MSG_DLG_ICON_A && t.type <= Dlg::MSG_DLG_MISMATCH;
        const UINT bitmap = waiting ? 4009 : ok ? 4012 : 172;
        const int iconLeft = Dlg::LCD_SCREEN_WIDTH - 16;
        const int besideIcon = iconLeft - (waiting ? 0 : 1);
        const bool fitsBeside = std::any_of(cuts.begin(), cuts.end(), [&](const LOGFONTW& font) {
            return Dlg::MSG_TEXT_LEFT + TextWidth(t.title, font) <= besideIcon;
        });
        Dlg dialog(nullptr, t.type, t.title, L"M");
        ThenWait(milliseconds(1100)); // the animation turns meanwhile
        Then([&] {
            const bool iconShown = (waiting ? BlackPoints() < 16 : IconPixelsWrong(bitmap) == 0);
            EXPECT_EQ(iconShown, fitsBeside) << what;
            iconsDropped += iconShown ? 0 : 1;
            int right = 0;
            const auto cut = std::find_if(cuts.begin(), cuts.end(),
                                          [&](const LOGFONTW& font) { return BarHolds(t.title, font, right); });
            ASSERT_TRUE(cut != cuts.end()) << what << " is not shown in a cut that reads";
            if (right > Dlg::LCD_SCREEN_WIDTH) {
                // Too long for any cut that reads: it runs to the edge.
                EXPECT_GT(Dlg::MSG_TEXT_LEFT + TextWidth(t.title, cuts.back()), Dlg::LCD_SCREEN_WIDTH) << what;
                EXPECT_FALSE(iconShown) << what;
                return;
            }
            if (Dlg::MSG_TEXT_LEFT + TextWidth(t.title, cuts.front()) <= besideIcon) {
                EXPECT_TRUE(cut == cuts.begin()) << what << " has room beside its icon";
            }
            if (iconShown) {
                EXPECT_LE(right, besideIcon) << what;
                for (int y = 0; y < Dlg::MSG_LINE_HEIGHT; ++y)
                    EXPECT_TRUE(Black(iconLeft, y) || Black(iconLeft - 1, y)) << what << " touches the icon, row " << y;
                // The white runs of the bar's middle row after the title.
                for (int x = right, run = 0; x <= iconLeft; ++x) {
                    if (x < iconLeft && !Black(x, 8)) {
                        ++run;
                        continue;
                    }
                    EXPECT_TRUE(run == 0 || run >= 4) << what << " is followed by a white sliver";
                    run = 0;
                }
            } else {
                int white = 0;
                for (int y = 0; y < Dlg::MSG_LINE_HEIGHT; ++y)
                    for (int x = right; x < Dlg::LCD_SCREEN_WIDTH; ++x) white += Black(x, y) ? 0 : 1;
                EXPECT_EQ(white, 0) << what << " leaves an empty box where its icon was";
            }
        });
        ThenPress(VK_RETURN);
        dialog.DoModal();
    }
    EXPECT_GE(iconsDropped, 2) << "the long titles take their icon's place";
}

// The dialogs of titles that run into the icon in the dialog's font, as the
// LCD shows them: a narrower cut beside the icon, and one that cannot be
// read there across the whole bar, in the icon's place.
TEST_F(ErrMessageDlg, LongTitlesShowBesideTheIconOrInItsPlace)
{
    struct {
        const wchar_t* title;
        Dlg::TovraMsgCodeDlg_t type;
        const char* picture;
    } const cases[] = {
        {L"Unable to Print-18", Dlg::MSG_DLG_ICON_A, "title_unable_to_print_18.png"},
        {L"Check Printer-1029", Dlg::MSG_DLG_ICON_E, "title_check_printer_1029.png"},
        {L"Upgrade from USB", Dlg::MSG_DLG_ICON_A, "title_upgrade_from_usb.png"},
        {L"Printing interrupted.", Dlg::MSG_DLG_RESUME_QUIT, "title_printing_interrupted.png"},
        {L"Replace Media Wiper-1027", Dlg::MSG_DLG_ICON_E, "title_replace_media_wiper_1027.png"},
    };
    for (const auto& c : cases) {
        Dlg dialog(nullptr, c.type, c.title, L"Message.");
        Then([&] { EXPECT_TRUE(LcdMatches(c.picture)) << wince::ToUtf8(c.title); });
        ThenPress(VK_RETURN);
        dialog.DoModal();
    }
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
        Dlg dialog(nullptr, c.type, L"T", L"M");
        Then([&] { EXPECT_EQ(IconPixelsWrong(c.bitmap), 0) << "type " << c.type; });
        ThenPress(VK_RETURN);
        dialog.DoModal();
    }
}

TEST_F(ErrMessageDlg, TheResumeQuestionShowsItsKeyLineWholeInsideTheScreen)
{
    const CString keyLine = L"= Quit OK = Resume";
    const std::optional<mfc::Surface> key = mfc::FindBitmapResource(4019);
    ASSERT_TRUE(key);
    const int left = key->Width();
    // Whether rows 49 to 63 hold the key line as drawn alone in font, black
    // on white from the key picture's width, inside the LCD.
    const auto holds = [&](const LOGFONTW& font) {
        LineAlone alone(&font);
        CDC& dc = alone.dc;
        const int right = left + dc.GetTextExtent(keyLine).cx;
        if (right > Dlg::LCD_SCREEN_WIDTH) return false;
        dc.FillSolidRect(CRect(0, 0, kWide, Dlg::MSG_LINE_HEIGHT), RGB(255, 255, 255));
        CRect box(left, 0, right, Dlg::MSG_LINE_HEIGHT);
        dc.DrawText(keyLine, &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        // Past the picture, which the text's first columns overlap.
        for (int y = 1; y < Dlg::MSG_LINE_HEIGHT; ++y)
            for (int x = Dlg::MSG_TEXT_LEFT + left; x < Dlg::LCD_SCREEN_WIDTH; ++x)
                if ((dc.GetPixel(x, y) == RGB(0, 0, 0)) != Black(x, 48 + y)) return false;
        return true;
    };
    Dlg dialog(nullptr, Dlg::MSG_DLG_RESUME_QUIT, L"Printing Paused", L"Resume printing?");
    Then([&] {
        EXPECT_EQ(dialog.getKeyLineText(), keyLine);
        EXPECT_TRUE(Shows(L"= Quit OK = Resume")) << Screen();
        EXPECT_TRUE(Black(0, 48) && Black(131, 48));
        // Too wide for the screen in the dialog's own font: a narrower cut
        // of it that still reads.
        const std::vector<LOGFONTW> cuts = ReadableCuts(PanelFont());
        EXPECT_FALSE(holds(cuts.front()));
        EXPECT_TRUE(std::any_of(cuts.begin(), cuts.end(), holds)) << "the key line is not shown whole";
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
