// The themed controls on the LCD: what they draw, read from the shape
// journal in their own coordinates and colours, and a themed dialog's
// picture.
#include "MainWndFixture.h"

#include "ESControl.h"
#include "KZArrows.h"
#include "KZCheckBox.h"
#include "KZGroupBox.h"
#include "KZPanel.h"
#include "KZRadioButton.h"
#include "KZSettings.h"
#include "KZStatic.h"
#include "KZThreeStateButton.h"

#include "bedrock/CEResizer.h"
#include "easel/YInterface.h"
#include "gadgetry/CEDialog.h"
#include "mfc/Resources.h"
#include "mfc/ShapeJournal.h"
#include "testkit/UiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// Light and dark on the LCD; a set LCD pixel reads as dark.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

using Shapes = std::vector<mfc::DrawnShape>;

// Each control is placed on a 132 x 64 host dialog at the origin, the area the pixel checks scan.
// The ShapeJournal records what each window draws.
class ThemedControls : public testkit::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Loaded before any control is created, and freed only after the host is destroyed.
        m_bitmaps = AfxLoadLibrary(L"kzbitmaps.dll");
        ASSERT_NE(m_bitmaps, nullptr);
        ASSERT_TRUE(m_host.Create(kControlsHostDialog));
        m_host.MoveWindow(0, 0, 132, 64);
        m_host.BackColor(OrbelSettings()->m_crDialogBack);
        // Lets the host paint itself first, so tests start from a settled LCD.
        RunUntilIdle();
    }
    void TearDown() override
    {
        m_host.DestroyWindow();
        AfxFreeLibrary(m_bitmaps);
        UiTest::TearDown();
    }

    template <class Control>
    void Make(Control& control, const CRect& place, const wchar_t* text = L"", DWORD style = 0)
    {
        // Each control is a visible child of the host with the next id from 1. A failed Create is
        // a fatal failure in this helper.
        ASSERT_TRUE(control.Create(text, WS_CHILD | WS_VISIBLE | style, place, &m_host, m_nextId++));
    }

    // What window painted, from the next paint on.
    Shapes Painted(CWnd& window)
    {
        // Clears the journal and lets pending paints run. It keeps only this window's shapes, so
        // only what was invalidated before the call shows.
        m_shapes.Clear();
        RunUntilIdle();
        return m_shapes.DrawnBy(window.m_hWnd);
    }

    static bool NeedsPaint(CWnd& window)
    {
        CRect update;
        // Nonzero when part of the window waits to be repainted. This shows whether a change
        // invalidated the window, before any paint runs.
        return window.GetUpdateRect(&update) != FALSE;
    }

    CEDialog m_host{kControlsHostDialog};
    mfc::ShapeJournal m_shapes;
    HINSTANCE m_bitmaps = nullptr;
    UINT m_nextId = 1;
};

std::vector<CPoint> Corners(const CRect& rect)
{
    // A rectangle is journaled as its top-left and bottom-right corners.
    return {rect.TopLeft(), rect.BottomRight()};
}

TEST_F(ThemedControls, AStatusSwatchOfWhiteGetsABlackInnerSquare)
{
    // Exact white, a pure red, and a white one step off in red. Only exact white gets the black
    // inner square.
    for (COLORREF color : {kWhite, RGB(255, 0, 0), RGB(254, 255, 255)}) {
        SCOPED_TRACE(color);
        KZStatusColorButton button;
        EXPECT_EQ(button.GetButtonColor(), kWhite) << "a colour before any is given";
        button.ButtonColor(color);
        Make(button, CRect(10, 10, 30, 30));
        const Shapes shapes = Painted(button);

        // The expected swatch is (10,10)-(38,38) scaled by CEResizer, moved by the image
        // rectangle's top-left.
        CRect swatch = CEResizer::ToActual(CRect(10, 10, 38, 38));
        swatch.OffsetRect(button.GetCurrentImageRect().TopLeft());
        ASSERT_EQ(shapes.size(), color == kWhite ? 2u : 1u);
        EXPECT_EQ(shapes[0].points, Corners(swatch));
        EXPECT_EQ(shapes[0].pen, kWhite);
        EXPECT_EQ(shapes[0].penWidth, std::max(1, CEResizer::XToActual(2))) << "a pen of width 0 draws one pixel";
        EXPECT_EQ(shapes[0].brush, color);
        if (color == kWhite) {
            // The inner square is inset by one scaled unit on each side of the outer one.
            const int inset = CEResizer::XToActual(1);
            swatch.DeflateRect(inset, inset);
            EXPECT_EQ(shapes[1].points, Corners(swatch));
            EXPECT_EQ(shapes[1].pen, kBlack);
        }
        button.DestroyWindow();
    }
}

TEST_F(ThemedControls, AColourButtonShowsAFrameOnlyWhilePressed)
{
    const COLORREF red = RGB(200, 0, 0);
    KZColorButton button;
    button.ButtonColor(red);
    Make(button, CRect(10, 10, 40, 30));
    EXPECT_EQ(button.BackColor(), red);
    RunUntilIdle();

    // While pressed: a white frame 3 pixels wide over black, then the colour inset 3 on each side.
    button.SendMessage(WM_LBUTTONDOWN);
    const Shapes pressed = Painted(button);
    CRect client;
    button.GetClientRect(&client);
    ASSERT_EQ(pressed.size(), 2u);
    EXPECT_EQ(pressed[0].points, Corners(client));
    EXPECT_EQ(pressed[0].pen, kWhite);
    EXPECT_EQ(pressed[0].penWidth, 3);
    EXPECT_EQ(pressed[0].brush, kBlack);
    client.DeflateRect(3, 3);
    EXPECT_EQ(pressed[1].points, Corners(client));
    EXPECT_EQ(pressed[1].brush, red);

    button.SendMessage(WM_LBUTTONUP);
    EXPECT_TRUE(Painted(button).empty()) << "a frame after letting go";

    // Never given a colour: white all over, not whatever the memory held.
    KZColorButton plain;
    Make(plain, CRect(50, 10, 60, 20));
    RunUntilIdle();
    EXPECT_EQ(plain.BackColor(), kWhite);
    // Its first and last pixels must both be light.
    for (const CPoint at : {CPoint(50, 10), CPoint(59, 19)}) {
        EXPECT_FALSE(Lcd().GetPixel(at.x, at.y)) << "black at " << at.x << ", " << at.y;
    }
}

TEST_F(ThemedControls, ArrowsPaintTheirTriangleWithinTheirLabel)
{
    struct Case {
        bool next;
        int width;
        std::vector<CPoint> corners;
    };
    // The corners are in the arrow's own coordinates. At width 44 the triangle spans x 11 to 33
    // around the centre 22 and is 14 rows high. At width 10 the centre is 5, so the 22-wide
    // triangle runs from -6 to 16, outside the label.
    const Case cases[] = {
        {true, 44, {{11, 5}, {33, 5}, {22, 19}}},
        {false, 44, {{22, 11}, {11, 25}, {33, 25}}},
        // Narrower than the arrow: it starts left of the label.
        {true, 10, {{-6, 22}, {16, 22}, {5, 36}}},
        {false, 10, {{5, -6}, {-6, 8}, {16, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.next ? "next, " : "previous, ") << c.width);
        // A copy taken before the arrow exists, so every pixel outside its place can be checked
        // unchanged even where its corners reach beyond the label.
        const mfc::Surface before = Lcd();
        KZNextArrow next;
        KZPrevArrow prev;
        // Both arrows are built each pass, but only the chosen one gets a window.
        KZArrow& arrow = c.next ? static_cast<KZArrow&>(next) : prev;
        const CRect place(60, 20, 60 + c.width, 50);
        Make(arrow, place);
        const Shapes shapes = Painted(arrow);
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0].kind, mfc::DrawnShape::Kind::Polygon);
        EXPECT_EQ(shapes[0].points, c.corners);
        EXPECT_EQ(shapes[0].brush, KZSettings::kDefaultArrow);
        EXPECT_EQ(shapes[0].pen, KZSettings::kDefaultArrow);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 132; ++x) {
                if (!place.PtInRect(CPoint(x, y))) {
                    ASSERT_EQ(Lcd().GetPixel(x, y), before.GetPixel(x, y)) << "drawn outside at " << x << ", " << y;
                }
            }
        }
        arrow.DestroyWindow();
        // Destroyed and idled, so the next case's copy does not contain this arrow.
        RunUntilIdle();
    }
}

// On the LCD each row of an arrow's triangle is whole, its tip one pixel;
// enabled it is solid, disabled a chequer, as grey shows on the LCD.
TEST_F(ThemedControls, OnTheLcdAnArrowIsWholeAndShowsItsState)
{
    KZPrevArrow prev;
    KZNextArrow next;
    Make(prev, CRect(0, 0, 44, 30));
    Make(next, CRect(44, 0, 88, 30));
    RunUntilIdle();
    // The dark dialog below: the arrows show light.
    auto light = [this](int x, int y) { return !Lcd().GetPixel(x, y); };
    // The offsets, within a 44-wide arrow, of the light pixels on row y.
    auto row = [&](int left, int y) {
        std::vector<int> lit;
        for (int x = left; x < left + 44; ++x) {
            if (light(x, y)) lit.push_back(x - left);
        }
        return lit;
    };
    EXPECT_EQ(row(0, 11), std::vector<int>{22}) << "the previous-arrow's tip";
    EXPECT_EQ(row(44, 19), std::vector<int>{22}) << "the next-arrow's tip";
    // Every row of each triangle must hold one unbroken run: last minus first plus one equals the
    // count only when there is no gap.
    for (const auto& [left, first, last] : {std::tuple{0, 11, 25}, std::tuple{44, 5, 19}}) {
        for (int y = first; y <= last; ++y) {
            const std::vector<int> lit = row(left, y);
            ASSERT_FALSE(lit.empty()) << left << ", " << y;
            EXPECT_EQ(lit.back() - lit.front() + 1, static_cast<int>(lit.size())) << "a gap at " << left << ", " << y;
        }
    }
    // The rows just above and below the previous arrow's triangle are empty.
    EXPECT_TRUE(row(0, 10).empty() && row(0, 26).empty());

    prev.Enabled(false);
    RunUntilIdle();
    // Disabled, from the row below the one-pixel tip down, lit pixels fall on every other column.
    for (int y = 12; y <= 25; ++y) {
        const std::vector<int> lit = row(0, y);
        ASSERT_FALSE(lit.empty()) << y;
        for (size_t i = 1; i < lit.size(); ++i) {
            EXPECT_EQ(lit[i] - lit[i - 1], 2) << "not a chequer at row " << y;
        }
    }
}

// A panel's outline and its back colour, both dark greys, stay apart.
TEST_F(ThemedControls, APanelsOutlineShowsOnItsBack)
{
    KZPanel panel(kPanelDialog, &m_host, 0);
    ASSERT_TRUE(panel.Create(kPanelDialog, &m_host));
    panel.MoveWindow(10, 10, 40, 20);
    RunUntilIdle();
    // (10,10) is the outline's corner and (12,12) lies inside on the back. (49,29) is the opposite
    // corner of the 40 x 20 panel and matches the first.
    EXPECT_NE(Lcd().GetPixel(10, 10), Lcd().GetPixel(12, 12));
    EXPECT_EQ(Lcd().GetPixel(10, 10), Lcd().GetPixel(49, 29));
    EXPECT_TRUE(Lcd().GetPixel(12, 12)) << "the dark back";
    panel.DestroyWindow();
}

TEST_F(ThemedControls, DisablingAnArrowRepaintsItOnceInGrey)
{
    KZNextArrow arrow;
    Make(arrow, CRect(0, 0, 44, 30));
    RunUntilIdle();
    arrow.Enabled(false);
    const Shapes disabled = Painted(arrow);
    ASSERT_EQ(disabled.size(), 1u);
    EXPECT_EQ(disabled[0].brush, RGB(165, 162, 165));
    EXPECT_FALSE(arrow.Enabled());

    // Disabling again changes nothing: nothing is invalidated and nothing is repainted, until
    // enabling paints it black again.
    arrow.Enabled(false);
    EXPECT_FALSE(NeedsPaint(arrow));
    EXPECT_TRUE(Painted(arrow).empty());
    arrow.Enabled(true);
    EXPECT_EQ(Painted(arrow).at(0).brush, kBlack);
}

TEST_F(ThemedControls, ACheckBoxIsOnTheLeftWhenAttachedAndMovesRightAfter)
{
    KZCheckBox box;
    box.CheckboxAlignment(KZCheckBox::Checkbox_Right); // lost as the window is attached
    Make(box, CRect(0, 0, 60, 10), L"Box", BS_OWNERDRAW);
    CRect client;
    box.GetClientRect(&client);
    // Once attached, the box sits on the left at x 0 with left-aligned text. Moving it right puts
    // the image at the client's right edge and aligns the text right.
    EXPECT_EQ(box.CheckboxAlignment(), KZCheckBox::Checkbox_Left);
    EXPECT_EQ(box.GetCurrentImageRect().left, 0);
    EXPECT_EQ(box.TextAlignment(), CEControl::Align_Left);

    box.CheckboxAlignment(KZCheckBox::Checkbox_Right);
    EXPECT_EQ(box.GetCurrentImageRect().right, client.right);
    EXPECT_EQ(box.TextAlignment(), CEControl::Align_Right);
}

TEST_F(ThemedControls, AGaugeShowsAValueSetBeforeItsWindow)
{
    KZGasGauge gauge;
    // Set before the window exists; the test expects it to survive Create and show when painted.
    gauge.Value(50);
    Make(gauge, CRect(0, 0, 42, 6));
    RunUntilIdle();
    EXPECT_EQ(gauge.Value(), 50);
    // Inside the frame: the full background up to half, wiped out after.
    EXPECT_FALSE(Lcd().GetPixel(10, 3)) << "the level is not shown";
    EXPECT_TRUE(Lcd().GetPixel(30, 3));

    // Changing the range invalidates the gauge without painting it yet.
    gauge.SetRange(10, 20);
    EXPECT_EQ(gauge.LowestValue(), 10);
    EXPECT_EQ(gauge.HighestValue(), 20);
    EXPECT_TRUE(NeedsPaint(gauge));
    // Under MFC's run-time class check the gauge is a KZStatic as well as a KZGasGauge.
    EXPECT_TRUE(gauge.IsKindOf(RUNTIME_CLASS(KZStatic)));
    EXPECT_TRUE(gauge.IsKindOf(RUNTIME_CLASS(KZGasGauge)));
}

TEST_F(ThemedControls, AThemedDialogLooksAsItShould)
{
    KZStaticTitle title;
    KZOKButton ok;
    KZCancelButton cancel;
    KZCheckBox box;
    KZRadioButton first;
    KZRadioButton second;
    KZPrevArrow prev;
    KZNextArrow next;
    KZGasGauge gauge;
    Make(title, CRect(2, 0, 100, 14), L"Settings");
    Make(box, CRect(2, 16, 64, 26), L"Cut", BS_OWNERDRAW);
    Make(first, CRect(2, 28, 64, 38), L"Slow", BS_OWNERDRAW);
    Make(second, CRect(2, 40, 64, 50), L"Fast", BS_OWNERDRAW);
    Make(ok, CRect(70, 52, 82, 61), L"OK", BS_OWNERDRAW);
    Make(cancel, CRect(90, 52, 102, 61), L"Cancel", BS_OWNERDRAW);
    Make(prev, CRect(110, 2, 130, 20));
    Make(next, CRect(110, 24, 130, 42));
    Make(gauge, CRect(70, 20, 104, 28));
    box.Checked(true);
    first.GroupID(1);
    second.GroupID(1);
    second.Checked(true);
    prev.Enabled(false);
    gauge.Value(50);
    RunUntilIdle();
    // The whole LCD is compared with the stored picture: box checked, the second radio of group 1
    // checked, the previous arrow off and the gauge half full.
    EXPECT_TRUE(LcdMatches("themed_dialog.png"));
}

// The controls that reach the application's main window.
class MainWindowControls : public MainWndFixture {
protected:
    void SetUp() override
    {
        MainWndFixture::SetUp();
        ASSERT_TRUE(m_host.Create(kControlsHostDialog));
    }
    void TearDown() override
    {
        m_host.DestroyWindow();
        MainWndFixture::TearDown();
    }

    template <class Control>
    void Make(Control& control)
    {
        // Every control gets the same 20 x 10 place and a new id; these tests read text and the
        // log, not pixels.
        ASSERT_TRUE(control.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 10), &m_host, m_nextId++));
    }

    CEDialog m_host{kControlsHostDialog};
    UINT m_nextId = 1;
};

TEST_F(MainWindowControls, AHelpButtonWithoutItsPopUpAsksForTheMainWindowsHelp)
{
    KZHelpButton button;
    Make(button);
    // TestMainWnd logs a bare "ShowHelp" only when given no pop-up, so this single line shows the
    // button passed none.
    button.SendMessage(WM_LBUTTONDOWN);
    EXPECT_EQ(Main().m_log, CallLog{"ShowHelp"});
}

TEST_F(MainWindowControls, UnitLabelsShowTheDrawingLibrarysUnits)
{
    KZStaticTextUnit noLibrary;
    Make(noLibrary);
    // m_pControl is still null here, so there is no drawing library and the unit stays empty.
    EXPECT_EQ(noLibrary.Text(), L"") << "a unit without a drawing library";

    ESControl control;
    Main().m_pControl = &control;
    KZStaticTextUnit text;
    KZStaticLinearUnit inches;
    // Each label reads its unit when created: inches before metric is switched on, millimetres
    // after.
    Make(text);
    Make(inches);
    EXPECT_EQ(text.Text(), L"pt");
    EXPECT_EQ(inches.Text(), L"in");

    control.GetYInterface()->SetMetricScale(TRUE);
    KZStaticLinearUnit millimetres;
    Make(millimetres);
    EXPECT_EQ(millimetres.Text(), L"mm");
    // The text is emptied and then refreshed, so "pt" must come back from the update itself.
    text.Text(L"");
    text.UpdateUnitsDisplayed();
    EXPECT_EQ(text.Text(), L"pt") << "text sizes stay in points";
    // Cleared before the local control is destroyed.
    Main().m_pControl = nullptr;
}

} // namespace
