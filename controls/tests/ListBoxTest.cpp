// KZListBox and KZListBoxControl: rows for the list's height, paging with
// the scroll bar, single and multiple selection, search, and the control
// that puts a list in its place.
#include "MainWndFixture.h"

#include "KZBitmaps.h"
#include "KZListBox.h"
#include "KZSettings.h"
#include "KZVerticalScrollbar.h"
#include "LcdProbe.h"

#include "gadgetry/CEDialog.h"
#include "mfc/Resources.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace list_box {
namespace {

// Opens KZListBox's rows and scroll bar to the tests. Each row in m_aButtons is a button whose
// visibility, text and check state show what the list shows and has chosen.
class Probe : public KZListBox {
public:
    Probe(CEDialog* parent, int place) : KZListBox(IDD, parent, place) {}
    using KZListBox::m_aButtons;

    // Parts of the scroll bar are found by their dialog ids, such as kScrollDown.
    CWnd* ScrollbarPart(int id) const { return m_pScrollbar->GetDlgItem(id); }
    const KZVerticalScrollbar& Scrollbar() const { return *m_pScrollbar; }
    bool ScrollbarShown() const { return m_pScrollbar->IsWindowVisible() != FALSE; }
    // The texts of the rows shown.
    std::vector<std::wstring> Shown() const
    {
        std::vector<std::wstring> texts;
        for (const auto& row : m_aButtons) {
            // Rows with no item on the page are hidden, so a last page holding items 5 and 6 gives
            // just those two texts.
            if (row->IsWindowVisible()) {
                texts.push_back(row->Text().str());
            }
        }
        return texts;
    }
    static void Tap(CWnd& button)
    {
        // Down then up make one tap. SendMessage returns only after each message is handled, so
        // the selection has changed when Tap returns.
        button.SendMessage(WM_LBUTTONDOWN);
        button.SendMessage(WM_LBUTTONUP);
    }
    void TapRow(int row) { Tap(*m_aButtons[static_cast<size_t>(row)]); }
    bool RowChecked(int row) const { return m_aButtons[static_cast<size_t>(row)]->Checked(); }
    // Black or white when the row's edge columns, inside its frame, are all
    // of the one; nothing when they are mixed.
    std::optional<bool> RowBackgroundOnLcd(const mfc::Surface& lcd, int row) const
    {
        return controls_test::EdgeColumnsOnLcd(lcd, *m_aButtons[static_cast<size_t>(row)]);
    }
};

// The dialog id of the scroll bar's down arrow.
constexpr int kScrollDown = 6014;

class ListBox : public MainWndFixture {
protected:
    void SetUp() override
    {
        MainWndFixture::SetUp();
        // kzbitmaps.dll holds the images that rows can show, such as kzbitmaps::CHECKBOX_NORMAL;
        // TearDown frees it after destroying the host.
        m_bitmaps = AfxLoadLibrary(L"kzbitmaps.dll");
        ASSERT_TRUE(m_host.Create(kListHostDialog));
    }
    void TearDown() override
    {
        m_host.DestroyWindow();
        AfxFreeLibrary(m_bitmaps);
        MainWndFixture::TearDown();
    }

    void Make(Probe& list, bool multi = false)
    {
        // The selection mode is set before Create, as every test here does.
        list.MultiSelect(multi);
        ASSERT_TRUE(list.Create(Probe::IDD, &m_host));
        list.Visible(true);
        // Every selection the list reports is recorded in m_told; the fixture reaches the static
        // lambda through the user pointer.
        list.SelectionHandler([](KZListBox* l, void* user) { static_cast<ListBox*>(user)->m_told.push_back(l->SelectedIndex()); },
                              this);
    }
    static void Fill(Probe& list, std::initializer_list<const wchar_t*> items)
    {
        for (const wchar_t* item : items) {
            list.AddString(item, -1);
        }
    }

    HINSTANCE m_bitmaps = nullptr;
    CEDialog m_host{kListHostDialog};
    std::vector<int> m_told;
};

TEST_F(ListBox, ItHasAsManyRowsAsFitAndAtLeastOne)
{
    Probe tall(&m_host, kTallListPlace);
    Make(tall);
    // The place is 200 high and a row takes 36, so 200 / 36 gives 5 whole rows.
    EXPECT_EQ(tall.Bounds().Height() / 36, 5) << "the place is 200 high";
    EXPECT_EQ(tall.Rows(), 5);

    Probe low(&m_host, kLowListPlace);
    // The low place has no room for a whole row, yet the list still makes one.
    Make(low);
    ASSERT_EQ(low.Rows(), 1);
    Fill(low, {L"one", L"two", L"three"});
    EXPECT_EQ(low.Shown(), std::vector<std::wstring>{L"one"});
    // With one row to a page, selecting item 2 makes it the page's only item, and the page holding
    // item 2 starts at 2.
    low.SelectedIndex(2, true);
    EXPECT_EQ(low.Shown(), std::vector<std::wstring>{L"three"});
    EXPECT_EQ(low.TopOfPageIndex(2), 2);
}

TEST_F(ListBox, TheScrollBarPagesAndMovesTheSelectionIntoThePage)
{
    Probe list(&m_host, kTallListPlace);
    Make(list);
    Fill(list, {L"Item 0", L"Item 1", L"Item 2", L"Item 3", L"Item 4"});
    EXPECT_FALSE(list.ScrollbarShown()) << "five items fit";
    // Seven items are more than five rows, so the bar appears.
    Fill(list, {L"Item 5", L"Item 6"});
    EXPECT_TRUE(list.ScrollbarShown());
    list.SelectedIndex(0, false);
    EXPECT_EQ(list.Shown().size(), 5u);

    // Paging down from the first page shows items 5 and 6 and moves the selection to the page's
    // first item, 5. The handler is told once, and row 0 shows that item as checked.
    Probe::Tap(*list.ScrollbarPart(kScrollDown));
    EXPECT_EQ(list.Shown(), (std::vector<std::wstring>{L"Item 5", L"Item 6"}));
    EXPECT_EQ(list.SelectedIndex(), 5);
    EXPECT_EQ(m_told, std::vector<int>{5});
    EXPECT_TRUE(list.RowChecked(0));
    // The page holding item 6 starts at item 5.
    EXPECT_EQ(list.TopOfPageIndex(6), 5);

    // The list gives its bar no page size: the bar counts single items, so
    // its down arrow goes on to the last item, on the same page.
    EXPECT_EQ(list.Scrollbar().PageSize(), 1);
    EXPECT_TRUE(list.ScrollbarPart(kScrollDown)->IsWindowEnabled());
    Probe::Tap(*list.ScrollbarPart(kScrollDown));
    // One tap moves the bar a single item, from 5 to 6, without changing the page or the
    // selection.
    EXPECT_EQ(list.Scrollbar().Value(), 6);
    EXPECT_EQ(list.Shown(), (std::vector<std::wstring>{L"Item 5", L"Item 6"}));
    EXPECT_EQ(list.SelectedIndex(), 5) << "the selection is on the page";
    EXPECT_FALSE(list.ScrollbarPart(kScrollDown)->IsWindowEnabled()) << "the last item";
}

// The rows show nothing of the items until items are given, and keep what
// they show when the items are emptied.
TEST_F(ListBox, RowsChangeOnlyWithNewItems)
{
    Probe list(&m_host, kTallListPlace);
    Make(list);
    // A list with no items shows five blank rows, and shows its bar as well.
    EXPECT_EQ(list.Shown(), std::vector<std::wstring>(5, L""));
    EXPECT_TRUE(list.ScrollbarShown());

    list.AddString(L"red", kzbitmaps::CHECKBOX_NORMAL);
    list.AddString(L"green", kzbitmaps::CHECKBOX_NORMAL);
    EXPECT_EQ(list.Shown(), (std::vector<std::wstring>{L"red", L"green"}));
    EXPECT_FALSE(list.ScrollbarShown());
    // ResetContent empties the items (the count is 0) but leaves the rows' texts as they were.
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.Shown(), (std::vector<std::wstring>{L"red", L"green"}));

    // An item added after the reset has its own image, none.
    list.AddString(L"blue", -1);
    EXPECT_EQ(list.Shown(), std::vector<std::wstring>{L"blue"});
    // Row 0 had the checkbox image for "red"; the new item given -1 leaves it with no image.
    EXPECT_EQ(list.m_aButtons[0]->CurrentImage(), nullptr);
}

// Rows drawn as radio buttons or bitmaps keep the alignment of their look.
TEST_F(ListBox, OnlyRowsInTheListsColoursTakeATextAlignment)
{
    KZUserPrefs& prefs = OrbelSettings()->m_prefs;
    // The shared preference is saved here and put back after the loop, so later tests see the
    // value from before.
    const int style = prefs.m_nListButtonStyle;
    for (const int look : {0, 1, 2}) {
        prefs.m_nListButtonStyle = look;
        Probe list(&m_host, kTallListPlace);
        Make(list);
        const int before = list.m_aButtons[0]->TextAlignment();
        list.TextAlignment(CEControl::Align_Right, 4);
        // Only look 0 takes Align_Right; looks 1 and 2 keep the alignment they had.
        EXPECT_EQ(list.m_aButtons[0]->TextAlignment(), look == 0 ? CEControl::Align_Right : before) << look;
        // Each look gets a new list, made under that preference.
        list.DestroyWindow();
    }
    prefs.m_nListButtonStyle = style;
}

TEST_F(ListBox, ATapChoosesTheRowsItemAndTells)
{
    Probe list(&m_host, kTallListPlace);
    Make(list);
    Fill(list, {L"a", L"b", L"c"});
    // Tapping row 2 chooses item "c", checks only that row and tells the handler once.
    list.TapRow(2);
    EXPECT_EQ(list.SelectedIndex(), 2);
    EXPECT_EQ(list.SelectedString(), L"c");
    EXPECT_EQ(m_told, std::vector<int>{2});
    EXPECT_TRUE(list.RowChecked(2));
    EXPECT_FALSE(list.RowChecked(0));
    EXPECT_EQ(list.SelectedCount(), 1);
}

// The chosen row shows in the selected colours, dark behind light text;
// the others light.
TEST_F(ListBox, TheSelectedRowIsPaintedSelected)
{
    Probe list(&m_host, kTallListPlace);
    Make(list);
    Fill(list, {L"a", L"b", L"c"});
    list.SelectedIndex(1, false);
    // The list paints only when the loop runs, so the LCD is read after RunUntilIdle.
    RunUntilIdle();
    // true means black edge columns: the selected row's dark background.
    EXPECT_EQ(list.RowBackgroundOnLcd(Lcd(), 1), std::optional<bool>(true));
    for (int row : {0, 2}) {
        EXPECT_EQ(list.RowBackgroundOnLcd(Lcd(), row), std::optional<bool>(false)) << row;
    }

    list.TapRow(2);
    RunUntilIdle();
    EXPECT_EQ(list.RowBackgroundOnLcd(Lcd(), 1), std::optional<bool>(false));
    EXPECT_EQ(list.RowBackgroundOnLcd(Lcd(), 2), std::optional<bool>(true)) << "a tap leaves it chosen";
}

TEST_F(ListBox, AMultiSelectListTogglesWhatIsChosenTwice)
{
    Probe list(&m_host, kTallListPlace);
    Make(list, true);
    // A multi-select list does not move its selection when it scrolls.
    EXPECT_FALSE(list.SelectionOnScroll());
    Fill(list, {L"a", L"b", L"c"});
    list.TapRow(0);
    list.TapRow(1);
    EXPECT_TRUE(list.RowChecked(1));
    EXPECT_EQ(list.SelectedCount(), 2);
    // A second tap on row 1 clears it and leaves row 0 chosen, so the count drops from 2 to 1.
    list.TapRow(1);
    EXPECT_FALSE(list.RowChecked(1));
    EXPECT_TRUE(list.RowChecked(0));
    EXPECT_EQ(list.SelectedCount(), 1);
    ASSERT_EQ(list.SelectedStrings().GetSize(), 1);
    EXPECT_EQ(list.SelectedStrings()[0], L"a");
    ASSERT_EQ(list.DeselectedStrings().GetSize(), 1);
    // The item that was chosen and then cleared is listed as deselected.
    EXPECT_EQ(list.DeselectedStrings()[0], L"b");
}

TEST_F(ListBox, SearchesIgnoreCaseAndStartWhereAsked)
{
    Probe list(&m_host, kTallListPlace);
    Make(list);
    Fill(list, {L"apple", L"Apricot", L"banana", L"apple pie"});
    // FindStringExact matches the whole text, ignoring case, and finds "banana" at index 2.
    EXPECT_EQ(list.FindStringExact(2, L"BANANA"), 2);
    // FindString looks only after its start, so index 2 itself is skipped. From 2, the prefix "AP"
    // first matches "apple pie" at 3, and a start of -1 looks from item 0.
    EXPECT_EQ(list.FindString(2, L"banana"), -1) << "FindString starts after start";
    EXPECT_EQ(list.FindString(2, L"AP"), 3);
    EXPECT_EQ(list.FindString(-1, L"b"), 2);
    EXPECT_EQ(list.ItemIndex(L"APRICOT"), 1);
    // ItemIndex needs the whole text: "APRICOT" matches item 1, "apricots" matches nothing.
    EXPECT_EQ(list.ItemIndex(L"apricots"), -1);
}

TEST_F(ListBox, ChoosingByTextAndDeselecting)
{
    Probe list(&m_host, kTallListPlace);
    Make(list);
    Fill(list, {L"red", L"green", L"blue"});
    list.SelectedIndex(2, false);
    // With no match the selection goes to item 0 and the call returns false. The false argument
    // tells no one, so m_told later holds only the 2 from "BLUE".
    EXPECT_FALSE(list.SelectedString(L"x", false));
    EXPECT_EQ(list.SelectedIndex(), 0) << "no match selects the first item";
    EXPECT_TRUE(list.SelectedString(L"BLUE", true));
    EXPECT_EQ(list.SelectedIndex(), 2);
    EXPECT_EQ(m_told, std::vector<int>{2});

    // With either setting of the scroll-bar reset, clearing the selection leaves nothing chosen
    // and no row checked.
    for (bool toStart : {true, false}) {
        list.SetScrollbarToStartOnDeselect(toStart);
        list.SelectedIndex(1, false);
        list.ClearSelection(false);
        EXPECT_EQ(list.SelectedIndex(), -1) << "a deselection selects nothing";
        EXPECT_EQ(list.SelectedCount(), 0);
        EXPECT_FALSE(list.RowChecked(0));
    }
    list.ResetContent();
    EXPECT_EQ(list.SelectedIndex(), -1);
    // An index past the items gives -1.
    EXPECT_EQ(list.DeleteString(7), -1);
}

TEST_F(ListBox, TheControlPutsAListInItsPlaceAndTellsItsDialog)
{
    KZListBoxControl control(kTallListPlace, false);
    // Subclassing the host's item makes the control place its own list exactly over the item's
    // rectangle.
    ASSERT_TRUE(control.SubclassDlgItem(kTallListPlace, &m_host));
    ASSERT_NE(control.ListBox(), nullptr);
    CRect place, list;
    control.GetWindowRect(&place);
    control.ListBox()->GetWindowRect(&list);
    EXPECT_EQ(list, place);
    int told = 0;
    // The dialog's handler counts in told every time the control notifies it.
    m_host.ControlHandler(&control, [](CEControl*, int, void* user) { ++*static_cast<int*>(user); }, &told);

    control.AddString(L"one");
    control.AddString(L"two");
    EXPECT_EQ(control.GetCount(), 2);
    CString text;
    EXPECT_EQ(control.GetText(1, text), -1);
    EXPECT_EQ(text, L"two");
    // SetCurSel changes the selection without telling the dialog; SelectedIndex with true tells it
    // once.
    control.SetCurSel(1);
    EXPECT_EQ(control.GetCurSel(), 1);
    EXPECT_EQ(told, 0);
    control.SelectedIndex(0, true);
    EXPECT_EQ(told, 1);
    control.ResetContent();
    EXPECT_EQ(control.GetCurSel(), -1);
    // The control hands its item back to the host before the control goes out of scope.
    control.UnsubclassWindow();
}

} // namespace
} // namespace list_box
