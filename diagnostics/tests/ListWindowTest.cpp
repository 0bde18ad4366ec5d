// The list windows: their layout in the 48 pixels above the key-hint bar, the
// keys that move, open, close and quit, and the move of a held key.
#include "DiagnosticsFixture.h"

#include "mfc/MessageLoop.h"
#include "wince/Time.h"
#include "wince/Utf8.h"

#include <optional>
#include <string>

namespace diagnostics_test {
namespace {

using namespace std::chrono_literals;

class ListWindow : public DiagnosticsTest {
protected:
    // The texts on the LCD, with the selected one marked.
    std::optional<mfc::JournalText> Shown(std::wstring_view text) const
    {
        for (const mfc::JournalText& shown : Texts())
            if (shown.text == text) return shown;
        return std::nullopt;
    }
    std::chrono::milliseconds Now() { return Clock().Monotonic(); }
};

TEST_F(ListWindow, LaysOutRowsScrollBarAndThumbInTheAreaAboveTheBar)
{
    const struct {
        int rows;
        int selected;
        bool scrollBar;
        int offset;
        int thumbTop;
        int thumbBottom;
    } cases[] = {
        {1, 0, false, 0, 0, 0},
        {3, 2, false, 0, 0, 0}, // three rows fit the 48 pixels
        {6, 0, true, 0, 9, 24}, // the first row shows the top of the list
        {6, 2, true, 19, 14, 29},
        {6, 5, true, 48, 24, 39}, // the last row its bottom
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.rows) + " rows, row " + std::to_string(c.selected);
        ProbeList list(nullptr, diagnostics::KeyboardSetupList().first(static_cast<size_t>(c.rows)));
        list.SetSelection(c.selected);
        list.LayoutList(132, 48);
        EXPECT_EQ(list.HasScrollBar(), c.scrollBar) << what;
        EXPECT_EQ(list.Offset(), c.offset) << what;
        EXPECT_EQ(list.Highlight(), 16 * c.selected) << what;
        EXPECT_EQ(list.ListRect().right, c.scrollBar ? 123 : 132) << what << ": the rows end left of the bar";
        if (c.scrollBar) {
            EXPECT_EQ(list.Thumb().top, c.thumbTop) << what;
            EXPECT_EQ(list.Thumb().bottom, c.thumbBottom) << what;
        }
    }
}

TEST_F(ListWindow, KeyboardSetupOpensOnItsLastRowScrolledToTheBottom)
{
    ProbeList main(nullptr, diagnostics::MainList());
    for (int i = 0; i < 3; ++i) ThenPress(VK_DOWN);
    ThenPress(VK_RETURN);
    Then([&] {
        ASSERT_NE(TopList(), &main) << "Keyboard Setup did not open";
        const auto cyrillic = Shown(L"European CYRILLIC");
        ASSERT_TRUE(cyrillic) << Screen();
        EXPECT_TRUE(cyrillic->inverted) << Screen();
        EXPECT_EQ(cyrillic->place.top / 16, 2) << "on the third row of the screen\n" << Screen();
        EXPECT_TRUE(Shown(L"European QWERTZ")) << "rows 3 to 5 show";
        EXPECT_FALSE(Shown(L"Standard QWERTY")) << Screen();
        EXPECT_TRUE(LcdMatches("keyboard_setup.png"));
    });
    ThenPress(VK_LEFT);
    ThenPress(VK_LEFT);
    EXPECT_EQ(main.DoModal(), 1);
}

// Keys on the main list or on a sub-list opened from it (Sensors), and which
// window is on top afterwards ("" the main list, none when all ended).
TEST_F(ListWindow, KeysCloseListsAndCtrlAltF12EndsTheProgramFromAnyList)
{
    const struct {
        const char* what;
        bool fromSubList;
        UINT key;
        unsigned modifiers;
        std::optional<std::wstring> topAfter;
    } cases[] = {
        {"Ctrl+Alt+F12 on the main list", false, VK_F12, mfc::kControl | mfc::kAlt, std::nullopt},
        {"Ctrl+Alt+F12 on a sub-list", true, VK_F12, mfc::kControl | mfc::kAlt, std::nullopt},
        {"F12 alone", true, VK_F12, mfc::kNoModifiers, L"Sensors"},
        {"Ctrl+Shift+Alt+F12", true, VK_F12, mfc::kControl | mfc::kAlt | mfc::kShift, L"Sensors"},
        {"Alt on a sub-list", true, VK_MENU, mfc::kNoModifiers, L""},
        {"Left on a sub-list", true, VK_LEFT, mfc::kNoModifiers, L""},
        {"Left on the main list", false, VK_LEFT, mfc::kNoModifiers, std::nullopt},
    };
    for (const auto& c : cases) {
        ProbeList main(nullptr, diagnostics::MainList());
        if (c.fromSubList) ThenPress(VK_RETURN);
        ThenPress(c.key, c.modifiers);
        std::optional<std::wstring> top;
        Then([&] {
            CListMenuItems* list = TopList();
            if (!list) return;
            CString text;
            list->GetWindowText(text);
            top = std::wstring(text.GetString());
            // Closes what is still open.
            Press(VK_LEFT);
            if (list != &main) Press(VK_LEFT);
        });
        const bool quits = c.key == VK_F12 && !c.topAfter;
        EXPECT_EQ(main.DoModal(), quits ? -1 : 1) << c.what;
        EXPECT_EQ(RunUntilIdle(), quits ? mfc::LoopEnd::Quit : mfc::LoopEnd::Idle) << c.what;
        RunSteps();
        EXPECT_EQ(top, c.topAfter) << c.what;
    }
}

TEST_F(ListWindow, DownHeldMovesARowInEightPaintsAndStopsAtTheLastRow)
{
    ProbeList main(nullptr, diagnostics::MainList());
    std::vector<std::chrono::milliseconds> rowTimes;
    std::chrono::milliseconds start{};
    int paintsBefore = 0;
    Then([&] {
        start = Now();
        paintsBefore = main.paints;
        mfc::PostKeyDown(VK_DOWN, mfc::kNoModifiers, false);
        mfc::HoldKey(VK_DOWN, Now() + 3s);
    });
    Then([&] {
        EXPECT_EQ(main.GetSelection(), 5) << "the move stops at the last row";
        EXPECT_TRUE(Shown(L"Adv. Diagnostics") && Shown(L"Adv. Diagnostics")->inverted) << Screen();
        // Five rows, eight paints each and one as the key is let go.
        EXPECT_EQ(main.paints - paintsBefore, 5 * 8 + 1);
        const auto took = Now() - start;
        EXPECT_GE(took, 5 * 175ms) << "about 200 ms a row";
        EXPECT_LE(took, 3s);
    });
    ThenWait(3s);
    ThenPress(VK_RETURN);
    Then([&] { EXPECT_EQ(TopList(), &main) << "Adv. Diagnostics opens nothing"; });
    ThenPress(VK_LEFT);
    EXPECT_EQ(main.DoModal(), 1);
}

// The repeats a held key sent while the list moved are not moves of their
// own: the list stops where it was when the key was let go.
TEST_F(ListWindow, AHeldKeyStopsWhereItIsLetGo)
{
    ProbeList main(nullptr, diagnostics::MainList());
    Then([&] {
        mfc::PostKeyDown(VK_DOWN, mfc::kNoModifiers, false);
        mfc::HoldKey(VK_DOWN, Now() + 500ms);
        for (int i = 0; i < 6; ++i) mfc::PostKeyDown(VK_DOWN, mfc::kNoModifiers, true);
        mfc::PostKeyUp(VK_DOWN, mfc::kNoModifiers);
    });
    Then([&] { EXPECT_EQ(main.GetSelection(), 3) << "three moves of about 200 ms in half a second"; });
    ThenPress(VK_UP);
    Then([&] { EXPECT_EQ(main.GetSelection(), 2) << "a press moves one row"; });
    ThenPress(VK_LEFT);
    EXPECT_EQ(main.DoModal(), 1);
}

} // namespace
} // namespace diagnostics_test
