// KZPanel and KZVerticalScrollbar: a panel taking over when it becomes the
// active one, and the scroll bar's buttons, thumb, taps and announcements.
#include "MainWndFixture.h"

#include "ESControl.h"
#include "KZVerticalScrollbar.h"

#include "easel/YInterface.h"
#include "gadgetry/CEDialog.h"
#include "mfc/Resources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace scrollbar {
namespace {

using namespace std::chrono_literals;

// The scroll bar's parts as the tests look at them.
class Probe : public KZVerticalScrollbar {
public:
    // Builds the bar from its own template IDD. The using declarations re-expose the three buttons
    // in the public section so the tests can read their enabled and visible state.
    Probe(CEDialog* parent) : KZVerticalScrollbar(IDD, parent, 0) {}
    using KZVerticalScrollbar::m_btnDown;
    using KZVerticalScrollbar::m_btnThumb;
    using KZVerticalScrollbar::m_btnUp;

    // GetWindowRect gives screen coordinates, so the rectangle is converted through the bar, not
    // the part. The result is in the bar's client coordinates, the ones the expected rectangles
    // use.
    CRect Place(CWnd& part) const
    {
        CRect place;
        part.GetWindowRect(&place);
        ScreenToClient(&place);
        return place;
    }
    int ThumbTop() { return Place(m_btnThumb).top; }
    // A press sent straight to the bar's own window at x 3 within its 7-pixel width, as a tap on
    // the track would arrive; no button-up follows.
    void TapAt(int y) { SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(3, y)); }
};

class Scrollbar : public MainWndFixture {
protected:
    // The host is sized 132 x 64 at the origin, and the bar is placed at x 100, 7 wide and 63
    // high. TheThumbShowsOnItsTrack relies on that offset to turn bar coordinates into LCD ones.
    void SetUp() override
    {
        MainWndFixture::SetUp();
        m_bitmaps = AfxLoadLibrary(L"kzbitmaps.dll");
        ASSERT_TRUE(m_host.Create(kControlsHostDialog));
        m_host.MoveWindow(0, 0, 132, 64);
        ASSERT_TRUE(m_bar.Create(Probe::IDD, &m_host));
        m_bar.MoveWindow(100, 0, 7, 63);
        // Nine rows, three to a page, paged by the buttons.
        m_bar.Maximum(9);
        m_bar.PageSize(3);
        m_bar.LargeChange(3);
        // The fixture passes itself as the user pointer and the lambda casts it back, so every
        // announcement lands in m_announced in order. TearDown destroys the bar before the fixture
        // goes.
        m_bar.ScrollHandler(
            [](KZVerticalScrollbar* bar, void* user) {
                static_cast<Scrollbar*>(user)->m_announced.push_back(bar->Value());
            },
            this);
        // The test TheButtonsAndThumbFollowTheValue expects that Value(..., false) announces
        // nothing, so each test starts at 0 with m_announced still empty.
        m_bar.Value(0, false);
    }
    void TearDown() override
    {
        // The windows are destroyed before the bitmap library is freed, reversing SetUp's order.
        m_bar.DestroyWindow();
        m_host.DestroyWindow();
        AfxFreeLibrary(m_bitmaps);
        MainWndFixture::TearDown();
    }

    // A press and a release with no coordinates; the arrow tests expect one announcement per tap.
    static void Tap(CWnd& button)
    {
        button.SendMessage(WM_LBUTTONDOWN);
        button.SendMessage(WM_LBUTTONUP);
    }

    HINSTANCE m_bitmaps = nullptr;
    CEDialog m_host{kControlsHostDialog};
    // Declared after m_host, so its constructor gets the address of an already constructed host.
    Probe m_bar{&m_host};
    std::vector<int> m_announced;
};

TEST_F(Scrollbar, TheButtonsAndThumbFollowTheValue)
{
    struct Case {
        int maximum, value;
        bool up, down, thumb;
    };
    // The page size is 3 throughout. At value 0 only the up button is off, and at 9, the maximum,
    // only the down button is off. With maximum 2, less than one page, there is nothing to scroll:
    // both buttons are off and the thumb is hidden.
    const Case cases[] = {
        {9, 0, false, true, true},
        {9, 3, true, true, true},
        {9, 9, true, false, true}, // 9 is the first row of the last page
        {2, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "maximum " << c.maximum << ", value " << c.value);
        m_bar.Maximum(c.maximum);
        m_bar.Value(c.value, false);
        EXPECT_EQ(m_bar.m_btnUp.Enabled(), c.up);
        EXPECT_EQ(m_bar.m_btnDown.Enabled(), c.down);
        EXPECT_EQ(m_bar.m_btnThumb.Visible(), c.thumb);
    }
    EXPECT_TRUE(m_announced.empty());
}

TEST_F(Scrollbar, TheBarFitsTheLcdWithTheDownButtonAtTheBottom)
{
    CRect bar;
    m_bar.GetClientRect(&bar);
    EXPECT_EQ(bar.Width(), 7);
    // The up button takes rows 0 to 4 and the down button rows 58 to 62 of the 63-high client,
    // each the full 7 pixels wide.
    EXPECT_EQ(m_bar.Place(m_bar.m_btnUp), CRect(0, 0, 7, 5));
    EXPECT_EQ(m_bar.Place(m_bar.m_btnDown), CRect(0, 58, 7, 63));
}

TEST_F(Scrollbar, TheArrowsPageAndAnnounceEvenAtTheEnd)
{
    // With large change 3, three taps from 0 announce 3, 6 and 9, and down then turns off because
    // 9 is the maximum.
    for (int i = 0; i < 3; ++i) {
        Tap(m_bar.m_btnDown);
    }
    EXPECT_EQ(m_announced, (std::vector<int>{3, 6, 9}));
    EXPECT_FALSE(m_bar.m_btnDown.Enabled());

    m_bar.Value(0, false);
    m_announced.clear();
    Tap(m_bar.m_btnUp);
    EXPECT_EQ(m_announced, std::vector<int>{0}) << "scrolling up at the top is still announced";

    // Out-of-range values are clamped: 50 to the maximum 9, and -4 to the minimum 0.
    m_bar.Value(50, true);
    EXPECT_EQ(m_bar.Value(), 9);
    m_bar.Value(-4, false);
    EXPECT_EQ(m_bar.Value(), 0);
}

TEST_F(Scrollbar, AHandlerThatSetsTheValueIsNotCalledAgain)
{
    int calls = 0;
    // The handler sets the value itself. The bar is expected to take 6 without calling the handler
    // again for it, so calls stays 1 and the handler does not recurse.
    m_bar.ScrollHandler(
        [](KZVerticalScrollbar* bar, void* user) {
            ++*static_cast<int*>(user);
            bar->Value(6, true);
        },
        &calls);
    m_bar.Value(3, true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_bar.Value(), 6);
}

TEST_F(Scrollbar, TapsOnTheTrackPageTowardsThemAndGiveTheFocusBack)
{
    struct Case {
        int value;
        bool below;
        int after;
        bool announced;
    };
    // From 3, a tap below the thumb pages to 6 and a tap above pages to 0. At 0 above and at 9
    // below the value can't move, so nothing is announced.
    const Case cases[] = {
        {3, true, 6, true},
        {3, false, 0, true},
        {0, false, 0, false}, // the up button is off: nothing but the focus
        {9, true, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << (c.below ? " below" : " above"));
        m_bar.Value(c.value, false);
        m_announced.clear();
        ::SetFocus(nullptr);
        const CRect thumb = m_bar.Place(m_bar.m_btnThumb);
        // One pixel past the thumb's edge lands on the track just beside it.
        m_bar.TapAt(c.below ? thumb.bottom + 1 : thumb.top - 1);
        EXPECT_EQ(m_bar.Value(), c.after);
        EXPECT_EQ(!m_announced.empty(), c.announced);
        // The focus is checked only after 20 ms have passed, so it need not return during the tap
        // itself.
        Advance(20ms);
        CWnd* focus = CWnd::GetFocus();
        EXPECT_TRUE(focus == &m_host || m_host.IsChild(focus)) << "the focus is not back in the dialog";
    }
}

TEST_F(Scrollbar, TheThumbTopFollowsTheValueOrThePage)
{
    // The track runs from under the up button (5) to over the down button
    // (58) less the thumb's 2 rows: 50 pixels of travel.
    struct Case {
        int value;
        bool byPages;
        int top;
    };
    // By value, the top is 6 + 50 * value / 9, so value 4 gives 6 + 200 / 9 = 28. By pages, 4 lies
    // in page 4 / 3 = 1, so the top is 6 + 50 * 1 / 3 = 22. Value 9 gives 56 in both modes.
    const Case cases[] = {
        {0, false, 6}, {9, false, 56}, {4, false, 6 + 50 * 4 / 9}, {4, true, 6 + 50 / 3}, {9, true, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << (c.byPages ? " by pages" : ""));
        m_bar.IndicateThumbByPages(c.byPages);
        m_bar.Value(c.value, false);
        EXPECT_EQ(m_bar.ThumbTop(), c.top);
    }
}

TEST_F(Scrollbar, NoPageSizeAndAnEmptyRangeAreSafe)
{
    // A page size of 0 reads back as 1, so every index is the top of its own page:
    // TopOfPageIndex(7) gives 7.
    m_bar.PageSize(0);
    EXPECT_EQ(m_bar.PageSize(), 1);
    EXPECT_EQ(m_bar.TopOfPageIndex(7), 7);
    m_bar.Value(4, false);

    // Nothing to scroll above a minimum of 5, though the up button is on.
    m_bar.PageSize(3);
    // With minimum and maximum both 5 the range is empty. The thumb stays at the track's top row,
    // 6, in both modes.
    m_bar.Minimum(5);
    m_bar.Maximum(5);
    m_bar.Value(5, false);
    EXPECT_TRUE(m_bar.m_btnUp.Enabled());
    EXPECT_EQ(m_bar.ThumbTop(), 6);
    m_bar.IndicateThumbByPages(true);
    // The value is set again after the switch to pages, so the thumb is placed under the by-pages
    // rule.
    m_bar.Value(5, false);
    EXPECT_EQ(m_bar.ThumbTop(), 6);
}

// A panel that becomes the active one.
// The thumb shows dark on the bar's light track.
TEST_F(Scrollbar, TheThumbShowsOnItsTrack)
{
    m_bar.Value(3, false);
    // Lets the paint reach the LCD before its pixels are read.
    RunUntilIdle();
    CRect thumb = m_bar.Place(m_bar.m_btnThumb);
    // Place gives bar coordinates, and the bar sits 100 pixels right on a host at the LCD's
    // origin.
    thumb.OffsetRect(100, 0);
    const CPoint centre = thumb.CenterPoint();
    EXPECT_TRUE(Lcd().GetPixel(centre.x, centre.y)) << "the thumb";
    // A set pixel is dark. Because CRect's bottom is exclusive, top - 2 and bottom + 1 each lie
    // two rows clear of the thumb.
    EXPECT_FALSE(Lcd().GetPixel(centre.x, thumb.top - 2)) << "the track above it";
    EXPECT_FALSE(Lcd().GetPixel(centre.x, thumb.bottom + 1)) << "the track below it";
}

class Panel : public MainWndFixture {};

TEST_F(Panel, ActivatedItShowsItsHelpSelectsAndFollowsItsContainer)
{
    ESControl control;
    // The panel's activation reaches the drawing core's tool selection through this control. It is
    // cleared at the end, before the local control is destroyed.
    Main().m_pControl = &control;
    CEDialog host(kControlsHostDialog);
    ASSERT_TRUE(host.Create(kControlsHostDialog));
    CEPanelContainer container;
    ASSERT_TRUE(container.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 50), &host, 50));
    KZPanel panel(kPanelDialog, &host, 0);
    ASSERT_TRUE(panel.Create(kPanelDialog, &container));
    // Created inside the container, then added, so ShowPanel(0) finds it.
    container.AddPanel(&panel);

    // No help ids: the main window's stay.
    Main().m_helpHeader = 3;
    container.Enabled(false);
    container.ShowPanel(0);
    // With the container disabled, showing the panel counts no help set, leaves the header at 3,
    // keeps the panel disabled and leaves tool select at 0.
    EXPECT_EQ(Main().m_helpSets, 0);
    EXPECT_FALSE(panel.Enabled());
    EXPECT_EQ(control.GetYInterface()->GetToolSelect(), 0);

    // Expected to reach the main window at once: the body becomes 7 and the header is cleared to
    // 0.
    panel.HelpBody(7);
    EXPECT_EQ(Main().m_helpHeader, 0);
    EXPECT_EQ(Main().m_helpBody, 7);
    // Reset so the next ShowPanel is seen to set the body again.
    Main().m_helpBody = 0;
    // With the container enabled, activation enables the panel and switches the core's tool select
    // to 1.
    panel.SetSelectorOnActivate(true);
    container.Enabled(true);
    container.ShowPanel(0);
    EXPECT_EQ(Main().m_helpBody, 7);
    EXPECT_TRUE(panel.Enabled());
    EXPECT_EQ(control.GetYInterface()->GetToolSelect(), 1);

    Main().m_pControl = nullptr;
    panel.DestroyWindow();
    container.DestroyWindow();
    host.DestroyWindow();
}

} // namespace
} // namespace scrollbar
