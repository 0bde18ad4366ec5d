#include "WindowFixture.h"

#include "mfc/CWnd.h"
#include "mfc/Screen.h"
#include "mfc/WindowDC.h"
#include "testkit/Growth.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A window that paints its whole client area in one colour and counts its
// paints and erases.
class SolidWnd : public CWnd {
public:
    explicit SolidWnd(bool black = true) : m_black(black) {}

    BOOL CreatePopup(const CRect& rect, DWORD extraStyle = 0, CWnd* owner = nullptr)
    {
        return CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE | extraStyle, rect, owner, 0);
    }
    BOOL CreateChild(const CRect& rect, CWnd* parent)
    {
        return Create(nullptr, L"", WS_VISIBLE, rect, parent, 1);
    }

    bool m_black;
    int m_paints = 0;
    int m_erases = 0;
    bool m_keepBackground = false;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        ++m_paints;
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, m_black ? RGB(0, 0, 0) : RGB(255, 255, 255));
    }
    afx_msg BOOL OnEraseBkgnd(CDC* dc)
    {
        ++m_erases;
        return m_keepBackground ? FALSE : CWnd::OnEraseBkgnd(dc);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SolidWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// A row of a long list: notes its number in the journal of paints when it
// paints, and may do more then.
class RowWnd : public CWnd {
public:
    RowWnd(int number, std::vector<int>& paints) : m_number(number), m_paints(paints) {}

    BOOL CreateRow(const CRect& rect, CWnd* parent) { return Create(nullptr, L"", WS_CHILD, rect, parent, 1); }

    std::function<void()> m_onPaint;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        m_paints.push_back(m_number);
        if (m_onPaint) {
            std::exchange(m_onPaint, nullptr)();
        }
    }
    DECLARE_MESSAGE_MAP()

private:
    const int m_number;
    std::vector<int>& m_paints;
};

BEGIN_MESSAGE_MAP(RowWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class Painting : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        mfc::InstallScreen(&m_lcd);
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        mfc::InstallScreen(nullptr);
    }
    int BlackIn(const CRect& r) const
    {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                count += m_lcd.GetPixel(x, y) ? 1 : 0;
            }
        }
        return count;
    }
    int BlackAll() const { return BlackIn(CRect(0, 0, m_lcd.Width(), m_lcd.Height())); }

    // Rows of 16 pixels one under the other in list, from the top of its
    // client area down far below the LCD, each hidden.
    std::vector<std::unique_ptr<RowWnd>> MakeRows(CWnd& list, int count)
    {
        std::vector<std::unique_ptr<RowWnd>> rows;
        for (int i = 0; i < count; ++i) {
            rows.push_back(std::make_unique<RowWnd>(i, m_rowPaints));
            EXPECT_TRUE(rows.back()->CreateRow(CRect(0, 16 * i, 132, 16 * i + 16), &list));
        }
        return rows;
    }

    mfc::Surface m_lcd{mfc::kLcdWidth, mfc::kLcdHeight};
    std::vector<int> m_rowPaints;
};

TEST_F(Painting, AWindowPaintsOnTheNextPassAtItsPlaceInsideItsParent)
{
    SolidWnd parent(false);
    SolidWnd child(true);
    ASSERT_TRUE(parent.CreatePopup(CRect(10, 10, 60, 40), WS_BORDER));
    ASSERT_TRUE(child.CreateChild(CRect(40, 20, 80, 40), &parent)); // reaches out of the parent
    EXPECT_EQ(BlackAll(), 0) << "painted before the loop ran";
    mfc::RunUntilIdle();
    // The border of the parent, and the child where the parent's client area
    // (11, 11)-(59, 39) lets it show.
    const int border = 2 * 50 + 2 * 28;
    EXPECT_EQ(BlackIn(CRect(51, 31, 59, 39)), 8 * 8);
    EXPECT_EQ(BlackAll(), border + 8 * 8);
    EXPECT_EQ(parent.m_paints, 1);
    EXPECT_EQ(child.m_paints, 1);
    EXPECT_EQ(mfc::RunUntilIdle(), mfc::LoopEnd::Idle);
    EXPECT_EQ(child.m_paints, 1) << "a painted window was painted again";
}

TEST_F(Painting, AWindowNeverPaintsOverTheWindowsAboveIt)
{
    SolidWnd below(true);
    SolidWnd above(false);
    ASSERT_TRUE(below.CreatePopup(CRect(0, 0, 132, 64)));
    ASSERT_TRUE(above.CreatePopup(CRect(20, 10, 60, 30), 0, &below));
    mfc::RunUntilIdle();
    below.Invalidate();
    mfc::RunUntilIdle();
    {
        CClientDC dc(&below);
        dc.FillSolidRect(0, 0, 132, 64, RGB(0, 0, 0));
    }
    EXPECT_EQ(BlackIn(CRect(20, 10, 60, 30)), 0);
    EXPECT_EQ(BlackAll(), 132 * 64 - 40 * 20);

    above.ShowWindow(SW_HIDE);
    mfc::RunUntilIdle();
    EXPECT_EQ(BlackAll(), 132 * 64) << "the area a hidden window uncovered was not repainted";
    {
        CClientDC dc(&above);
        dc.FillSolidRect(0, 0, 40, 20, RGB(255, 255, 255));
    }
    EXPECT_EQ(BlackAll(), 132 * 64) << "a hidden window drew on the LCD";
}

TEST_F(Painting, OnlyTheInvalidPartIsRepaintedAndErasedOnlyWhenAsked)
{
    SolidWnd wnd(true);
    ASSERT_TRUE(wnd.CreatePopup(CRect(0, 0, 132, 64)));
    mfc::RunUntilIdle();
    EXPECT_EQ(wnd.m_erases, 1);
    wnd.m_black = false;
    const CRect part(10, 10, 20, 30);
    wnd.InvalidateRect(&part, FALSE);
    mfc::RunUntilIdle();
    EXPECT_EQ(BlackAll(), 132 * 64 - 10 * 20);
    EXPECT_EQ(wnd.m_erases, 1);
    wnd.Invalidate(TRUE);
    wnd.UpdateWindow();
    EXPECT_EQ(BlackAll(), 0) << "UpdateWindow did not paint at once";
    EXPECT_EQ(wnd.m_erases, 2);

    // Erasing without painting leaves the window white; a handler that keeps
    // its background leaves the pixels as they were.
    {
        CClientDC dc(&wnd);
        dc.FillSolidRect(0, 0, 132, 64, RGB(0, 0, 0));
    }
    wnd.m_keepBackground = true;
    PAINTSTRUCT ps;
    wnd.Invalidate(TRUE);
    CDC* dc = wnd.BeginPaint(&ps);
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(ps.fErase);
    EXPECT_EQ(CRect(ps.rcPaint), CRect(0, 0, 132, 64));
    wnd.EndPaint(&ps);
    EXPECT_EQ(BlackAll(), 132 * 64);
}

TEST_F(Painting, AListOfManyRowsPaintsRowByRowInOrderInTimeLinearInTheRows)
{
    // Thousands of rows, as a USB drive full of files lists them: the next
    // row to paint is not searched for from the first row again each time
    // (at twenty thousand rows that took seconds).
    const auto showAndSlide = [&](int count) {
        SolidWnd list(false);
        EXPECT_TRUE(list.CreatePopup(CRect(0, 0, 132, 64)));
        std::vector<std::unique_ptr<RowWnd>> rows = MakeRows(list, count);
        mfc::RunUntilIdle();
        EXPECT_TRUE(m_rowPaints.empty()) << "a hidden row painted";

        const auto start = testkit::ThreadCpuTime();
        for (auto& row : rows) {
            row->ShowWindow(SW_SHOW);
        }
        mfc::RunUntilIdle();
        for (int i = 0; i < count; ++i) {
            rows[i]->SetWindowPos(nullptr, 0, 16 * i - 16, 0, 0, SWP_NOSIZE | SWP_NOZORDER); // the list slides a row
        }
        mfc::RunUntilIdle();
        const auto spent = testkit::ThreadCpuTime() - start;

        EXPECT_EQ(m_rowPaints.size(), 2u * count);
        for (size_t i = 0; i < m_rowPaints.size(); ++i) {
            if (m_rowPaints[i] != static_cast<int>(i % count)) {
                ADD_FAILURE() << "paint " << i << " out of order";
                break;
            }
        }
        m_rowPaints.clear();
        return spent;
    };
    EXPECT_LT(testkit::GrowthFromSizeToFourTimesIt(showAndSlide, 2500), 7.0) << "as if each row searched from the first";
}

TEST_F(Painting, AWindowThatAPaintMakesInvalidPaintsNextWhereverItStands)
{
    SolidWnd list(false);
    ASSERT_TRUE(list.CreatePopup(CRect(0, 0, 132, 64)));
    std::vector<std::unique_ptr<RowWnd>> rows = MakeRows(list, 6);
    for (auto& row : rows) {
        row->ShowWindow(SW_SHOW);
    }
    // Row 2 invalidates row 0 before it; row 3 hides row 1 and shows it again.
    rows[2]->m_onPaint = [&] { rows[0]->Invalidate(); };
    rows[3]->m_onPaint = [&] {
        rows[1]->ShowWindow(SW_HIDE);
        rows[1]->ShowWindow(SW_SHOW);
    };
    mfc::RunUntilIdle();
    EXPECT_EQ(m_rowPaints, (std::vector<int>{0, 1, 2, 0, 3, 1, 4, 5}));

    // Nothing is left to paint, until a row becomes invalid again.
    m_rowPaints.clear();
    mfc::RunUntilIdle();
    EXPECT_TRUE(m_rowPaints.empty());
    rows[1]->Invalidate();
    mfc::RunUntilIdle();
    EXPECT_EQ(m_rowPaints, std::vector<int>{1});
}

} // namespace
