// KZCHListBox: candidates a page of buttons at a time, a press reporting
// its item's index, and a tap on the strip itself.
#include "MainWndFixture.h"

#include "KZCHListBox.h"
#include "KZListBox.h"
#include "KZVerticalScrollbar.h"
#include "LcdProbe.h"

#include "gadgetry/CEDialog.h"
#include "mfc/Resources.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kScrollDown = 6014;

// What the selection handler was told: index and data.
std::vector<std::pair<int, void*>> g_told;

class Probe : public KZCHListBox {
public:
    Probe(CEDialog* parent) : KZCHListBox(0, KZListBox::IDD, parent, kTallListPlace) {}

    std::vector<std::wstring> Shown() const
    {
        std::vector<std::wstring> texts;
        for (const auto& button : m_aButtons) {
            texts.push_back(button->IsWindowVisible() ? button->Text().str() : L"-");
        }
        return texts;
    }
    bool BarShown() const { return m_pScrollbar->IsWindowVisible(); }
    void PageDown() { Tap(*m_pScrollbar->GetDlgItem(kScrollDown)); }
    void Press(int button) { Tap(*m_aButtons[static_cast<size_t>(button)]); }
    std::optional<bool> ButtonOnLcd(const mfc::Surface& lcd, int button) const
    {
        return controls_test::EdgeColumnsOnLcd(lcd, *m_aButtons[static_cast<size_t>(button)]);
    }

private:
    static void Tap(CWnd& button)
    {
        button.SendMessage(WM_LBUTTONDOWN);
        button.SendMessage(WM_LBUTTONUP);
    }
};

class CandidateList : public MainWndFixture {
protected:
    void SetUp() override
    {
        MainWndFixture::SetUp();
        m_bitmaps = AfxLoadLibrary(L"kzbitmaps.dll");
        ASSERT_TRUE(m_host.Create(kListHostDialog));
        ASSERT_TRUE(m_list.Create(KZListBox::IDD, &m_host));
        m_list.Visible(true);
        g_told.clear();
        // Kept apart from the data: a tap on the strip hands the handler 1.
        m_list.SelectionHandler([](int index, void* user) { g_told.emplace_back(index, user); }, this);
        for (int i = 0; i < 12; ++i) {
            m_list.AddString(std::to_wstring(i).c_str());
        }
    }
    void TearDown() override
    {
        m_list.DestroyWindow();
        m_host.DestroyWindow();
        AfxFreeLibrary(m_bitmaps);
        MainWndFixture::TearDown();
    }

    using Shown = std::vector<std::wstring>;

    HINSTANCE m_bitmaps = nullptr;
    CEDialog m_host{kListHostDialog};
    Probe m_list{&m_host};
    std::vector<std::pair<int, void*>>& m_told = g_told;
};

TEST_F(CandidateList, TwelveCandidatesShowOnThreePages)
{
    ASSERT_EQ(m_list.Buttons(), 5);
    EXPECT_EQ(m_list.Shown(), (Shown{L"0", L"1", L"2", L"3", L"4"}));
    m_list.PageDown();
    EXPECT_EQ(m_list.Shown(), (Shown{L"5", L"6", L"7", L"8", L"9"}));
    m_list.PageDown();
    EXPECT_EQ(m_list.Shown(), (Shown{L"10", L"11", L"-", L"-", L"-"}));
    // Paging took the choice along.
    ASSERT_EQ(m_told.size(), 2u);
    EXPECT_EQ(m_told.back().first, 10);
    EXPECT_EQ(m_list.SelectedIndex(), 10);
}

// A new strip shows its five buttons, empty, and its scroll bar; the first
// items leave the buttons they fill and, when they fit, no bar.
TEST_F(CandidateList, ANewStripShowsEmptyButtonsAndItsBarUntilItemsCome)
{
    m_list.DestroyWindow();
    Probe fresh(&m_host);
    fresh.ItemHeight(150); // buttons of 20 pixels, for letters that can be read
    ASSERT_TRUE(fresh.Create(KZListBox::IDD, &m_host));
    fresh.Visible(true);
    RunUntilIdle();
    EXPECT_EQ(fresh.Shown(), Shown(5, L""));
    EXPECT_TRUE(fresh.BarShown());
    EXPECT_TRUE(LcdMatches("candidate-strip-new.png"));

    fresh.AddString(L"A");
    fresh.AddString(L"B");
    RunUntilIdle();
    EXPECT_EQ(fresh.Shown(), (Shown{L"A", L"B", L"-", L"-", L"-"}));
    EXPECT_FALSE(fresh.BarShown());
    EXPECT_TRUE(LcdMatches("candidate-strip-two.png"));
    fresh.DestroyWindow();
}

// The handler is told the item selected, never an index with no item.
TEST_F(CandidateList, TheHandlerIsToldTheIndexSelected)
{
    const struct {
        const char* what;
        bool reset; // the items emptied first (the bar keeps its range)
        int given;
        int told;
    } cases[] = {
        {"an item", false, 7, 7},
        {"past the last", false, 20, 11},
        {"below the first", false, -5, 0},
        {"none", false, -1, -1},
        {"no items left", true, 3, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.reset) m_list.ResetContent();
        m_told.clear();
        m_list.SelectedIndex(c.given, true);
        ASSERT_EQ(m_told.size(), 1u);
        EXPECT_EQ(m_told[0].first, c.told);
        EXPECT_EQ(m_list.SelectedIndex(), c.told);
    }
}

TEST_F(CandidateList, APressReportsItsItemsIndex)
{
    m_list.PageDown();
    m_told.clear();
    m_list.Press(2);
    ASSERT_EQ(m_told.size(), 1u);
    EXPECT_EQ(m_told[0].first, 7);
    EXPECT_EQ(m_list.SelectedString(), L"7");
    EXPECT_EQ(m_list.Shown()[0], L"5") << "the page stays";
}

// A press hands the handler its own data; a tap on the strip hands it 1.
TEST_F(CandidateList, ATapOnTheStripTellsTheChoiceWithTheData1)
{
    m_list.SelectedIndex(3, false);
    m_list.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(0, 0));
    m_list.Press(1);
    ASSERT_EQ(m_told.size(), 2u);
    EXPECT_EQ(m_told[0].first, 3);
    EXPECT_EQ(m_told[0].second, reinterpret_cast<void*>(1));
    EXPECT_EQ(m_told[1].first, 1);
    EXPECT_EQ(m_told[1].second, this);
}

// The chosen candidate's button shows dark, the others light.
TEST_F(CandidateList, TheChosenCandidateIsPaintedChosen)
{
    m_list.Press(2);
    RunUntilIdle();
    for (int button = 0; button < m_list.Buttons(); ++button) {
        EXPECT_EQ(m_list.ButtonOnLcd(Lcd(), button), std::optional<bool>(button == 2)) << button;
    }
}

TEST_F(CandidateList, ChoosingByTextFallsBackToTheFirst)
{
    EXPECT_TRUE(m_list.SelectedString(L"11", false));
    EXPECT_EQ(m_list.SelectedIndex(), 11);
    EXPECT_EQ(m_list.Shown()[1], L"11");
    EXPECT_FALSE(m_list.SelectedString(L"x", false));
    EXPECT_EQ(m_list.SelectedIndex(), 0);
    m_list.ClearSelection(true);
    EXPECT_EQ(m_list.SelectedIndex(), -1);
    EXPECT_EQ(m_told.back().first, -1);
}

} // namespace
