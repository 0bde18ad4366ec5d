#include "MenuFixture.h"
#include "MenuResources.h"

#include "mfc/CDC.h"
#include "mfc/SurfacePng.h"

#include <cstdlib>
#include <functional>
#include <optional>

namespace menu_test {
namespace {

constexpr UINT kCellFormat = DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE | DT_WORDBREAK | DT_VCENTER;
// Left of the indicator column.
constexpr int kRowWidth = 128;

struct PaintCase {
    const char* name;
    const wchar_t* caption;
    const wchar_t* valueItem; // null: a row without value item
    int valueMode;
    const wchar_t* storedText;
    bool icon;
    bool selected;
    // What the row shows; null for no value text.
    const wchar_t* shownCaption;
    const wchar_t* shownValue;
};

void PrintTo(const PaintCase& c, std::ostream* os)
{
    *os << c.name;
}

// The first row of the LCD, checked cell by cell against texts drawn on
// their own in the menu font.
class RowPainting : public MenuFixture, public ::testing::WithParamInterface<PaintCase> {
protected:
    TestNode* MakeRow(const PaintCase& c)
    {
        const UINT icon = c.icon ? kPrinterIcon : 0;
        TestNode* row = c.valueItem
                            ? new TestNode(m_menu.get(), RowRect(0), icon, CString(c.caption), CString(L"?"), MenuFont())
                            : new TestNode(m_menu.get(), RowRect(0), icon, CString(c.caption), 0u, MenuFont());
        if (c.valueItem) {
            EXPECT_TRUE(row->setCurrentMenuItemText(c.valueItem));
        } else {
            EXPECT_FALSE(row->setCurrentMenuItemText(L"?"));
        }
        row->paintMode = c.valueMode;
        row->paintText = c.storedText;
        row->setIndex(0);
        m_menu->AddMenuNode(row);
        m_menu->Show(m_menu.get(), true);
        if (!c.selected) {
            row->Selected(false);
        }
        m_front.RunUntilIdle();
        return row;
    }

    // A context in the menu font over surface.
    struct FontDC {
        explicit FontDC(mfc::Surface& surface)
        {
            dc.AttachSurface(surface, POINT{0, 0}, RECT{0, 0, surface.Width(), surface.Height()});
            const LOGFONTW logFont = MenuFont();
            font.CreateFontIndirect(&logFont);
            dc.SelectObject(&font);
        }
        CFont font;
        CDC dc;
    };

    int TextWidth(const wchar_t* text)
    {
        mfc::Surface scratch(1, 1);
        return FontDC(scratch).dc.GetTextExtent(CString(text)).cx;
    }

    // The text drawn alone into cell on a row of the given background.
    mfc::Surface Alone(const wchar_t* text, const CRect& cell, bool selected)
    {
        mfc::Surface row(CMenuNode::LCD_SCREEN_WIDTH, kRowHeight);
        FontDC context(row);
        CDC& dc = context.dc;
        dc.FillSolidRect(0, 0, row.Width(), row.Height(), selected ? RGB(0, 0, 0) : RGB(255, 255, 255));
        dc.SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
        CRect at = cell;
        dc.DrawText(CString(text), &at, kCellFormat);
        return row;
    }

    // Pixels of the LCD in area that differ from expected(x, y).
    int Mismatches(const CRect& area, const std::function<bool(int, int)>& expected)
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                count += m_front.Lcd().GetPixel(x, y) != expected(x, y) ? 1 : 0;
            }
        }
        return count;
    }
    int MismatchesWith(const CRect& area, const mfc::Surface& alone)
    {
        return Mismatches(area, [&](int x, int y) { return alone.GetPixel(x, y); });
    }
    int NotAll(const CRect& area, bool black)
    {
        return Mismatches(area, [&](int, int) { return black; });
    }

    console::HeadlessFrontEnd& Front() { return m_front; }
};

TEST_P(RowPainting, TextsCellsAndFrame)
{
    const PaintCase& c = GetParam();
    MakeRow(c);
    const bool sel = c.selected;
    const std::string lcd = "\n" + m_front.LcdText().substr(0, 16 * 133);
    if (!c.shownCaption) {
        EXPECT_EQ(NotAll(CRect(0, 0, kRowWidth, 16), sel), 0) << "an empty caption paints only the background" << lcd;
        return;
    }
    const int iconWidth = c.icon ? 16 : 0;
    CRect caption(c.icon ? iconWidth + 2 : 1, 1, 0, 15);
    caption.right = caption.left + TextWidth(c.shownCaption);
    std::optional<CRect> value;
    if (c.shownValue) {
        value = CRect(127 - TextWidth(c.shownValue), 0, 127, 16);
    }

    // The caption cell (its last column is the frame's on a selected row,
    // and a value drawn over its end wins).
    CRect captionCell = caption;
    captionCell.right -= sel ? 1 : 0;
    if (value && value->left < captionCell.right) {
        captionCell.right = value->left;
    }
    EXPECT_EQ(MismatchesWith(captionCell, Alone(c.shownCaption, caption, sel)), 0) << "caption" << lcd;
    if (value) {
        // A selected row's frame lines run over the value's top and bottom.
        const CRect valueCell(value->left, sel ? 1 : 0, value->right, sel ? 15 : 16);
        EXPECT_EQ(MismatchesWith(valueCell, Alone(c.shownValue, *value, sel)), 0) << "value" << lcd;
    }
    if (c.icon) {
        const auto& art = PrinterIconArt();
        EXPECT_EQ(Mismatches(CRect(0, 0, 16, 16), [&](int x, int y) { return (art[y][x] == '#') != sel; }), 0)
            << "icon" << lcd;
    }

    const int textsEnd = value ? value->left : kRowWidth;
    if (!sel) {
        // White everywhere but in the cells.
        EXPECT_EQ(Mismatches(CRect(0, 0, kRowWidth, 16),
                             [&](int x, int y) {
                                 const CPoint p(x, y);
                                 const bool inCell = caption.PtInRect(p) || (value && value->PtInRect(p)) ||
                                                     x < iconWidth;
                                 return inCell && m_front.Lcd().GetPixel(x, y);
                             }),
                  0)
            << lcd;
        return;
    }
    // The frame: black lines above and below, a border left of the caption,
    // and a white gap with a black border between caption and value.
    EXPECT_EQ(NotAll(CRect(0, 0, kRowWidth, 1), true), 0) << lcd;
    EXPECT_EQ(NotAll(CRect(0, 15, kRowWidth, 16), true), 0) << lcd;
    EXPECT_EQ(NotAll(CRect(iconWidth, 1, caption.left, 15), true), 0) << "left border" << lcd;
    if (textsEnd > caption.right) {
        EXPECT_EQ(NotAll(CRect(caption.right - 1, 1, caption.right, 15), true), 0) << lcd;
        const int gapEnd = value ? value->left - 1 : kRowWidth;
        EXPECT_EQ(NotAll(CRect(caption.right, 2, gapEnd, 14), false), 0) << "gap" << lcd;
        if (value) {
            EXPECT_EQ(NotAll(CRect(gapEnd, 1, value->left, 15), true), 0) << lcd;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowPainting,
    ::testing::Values(
        PaintCase{"CaptionOnly", L"Units", nullptr, 0, L"", false, false, L"Units", nullptr},
        PaintCase{"ValueItem", L"Units", L"Inches", 0, L"", false, false, L"Units", L"Inches"},
        PaintCase{"ModeOneWithoutValueItem", L"Time", nullptr, 1, L"12:30", false, false, L"Time", L"12:30"},
        PaintCase{"ModeOneOverTheValueItem", L"Date", L"old", 1, L"Today", false, false, L"Date", L"Today"},
        PaintCase{"ModeTwoReplacesTheCaption", L"13", nullptr, 2, L"01 PM", false, false, L"01 PM", nullptr},
        PaintCase{"ModeTwoBesideAValueItem", L"Mirror", L"On", 2, L"Off", false, false, L"Mirror", L"On"},
        PaintCase{"EmptyCaption", L"", L"Inches", 1, L"x", true, false, nullptr, nullptr},
        PaintCase{"Icon", L"Info", L"1.0", 0, L"", true, false, L"Info", L"1.0"},
        PaintCase{"SelectedCaptionOnly", L"Units", nullptr, 0, L"", false, true, L"Units", nullptr},
        PaintCase{"SelectedValue", L"Speed", L"4 ips", 0, L"", false, true, L"Speed", L"4 ips"},
        PaintCase{"SelectedIconAndValue", L"Info", L"1.0", 0, L"", true, true, L"Info", L"1.0"},
        PaintCase{"SelectedEmptyCaption", L"", L"Inches", 0, L"", true, true, nullptr, nullptr},
        PaintCase{"SelectedValueRunningIntoTheCaption", L"Standby Interval", L"120 minutes", 0, L"", false, true,
                  L"Standby Interval", L"120 minutes"}),
    [](const ::testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

using RowPicture = RowPainting;

TEST_F(RowPicture, ASelectedRowWithIconAndValueMatchesItsPicture)
{
    MakeRow(PaintCase{"", L"Print Speed", L"4 ips", 0, L"", true, true, L"", L""});
    const char* data = std::getenv("TOVRA_TEST_DATA");
    ASSERT_NE(data, nullptr);
    const std::filesystem::path drawn = std::filesystem::path(testing::TempDir()) / "selected_row.png";
    Front().SaveLcd(drawn);
    const std::optional<mfc::Surface> fixture = mfc::LoadPng(std::filesystem::path(data) / "selected_row.png");
    ASSERT_TRUE(fixture) << "no fixture; the drawing is in " << drawn;
    EXPECT_TRUE(*fixture == Front().Lcd()) << "the drawing is in " << drawn << "\n" << Front().LcdText();
}

// Only the three visible rows repaint: a row at 48 or lower is never
// invalidated by selecting, deselecting, moving or resetting it.
struct RepaintCase {
    const char* name;
    std::function<void(TestNode&)> prepare;
    std::function<void(TestNode&)> act;
};

void PrintTo(const RepaintCase& c, std::ostream* os)
{
    *os << c.name;
}

class Repainting : public MenuFixture, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(Repainting, OnlyRowsAboveTheHintBar)
{
    const RepaintCase& c = GetParam();
    const auto rows = AddList(m_menu.get(), 5);
    m_menu->Show(m_menu.get(), true);
    for (int top : {32, 48, 64}) {
        TestNode& row = *rows[top / kRowHeight];
        c.prepare(row);
        m_front.RunUntilIdle();
        const int before = row.paints;
        c.act(row);
        m_front.RunUntilIdle();
        EXPECT_EQ(row.paints - before, top < 48 ? 1 : 0) << "row at " << top;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, Repainting,
    ::testing::Values(RepaintCase{"Select", [](TestNode&) {}, [](TestNode& r) { r.Selected(true); }},
                      RepaintCase{"Deselect", [](TestNode& r) { r.Selected(true); }, [](TestNode& r) { r.Deselect(); }},
                      RepaintCase{"MoveAwayAndBack", [](TestNode&) {},
                                  [](TestNode& r) {
                                      r.MoveMenuItemWnd(16);
                                      r.MoveMenuItemWnd(-16);
                                  }},
                      RepaintCase{"Reset", [](TestNode& r) { r.MoveMenuItemWnd(16); },
                                  [](TestNode& r) { r.ResetToOriginalPosition(); }}),
    [](const ::testing::TestParamInfo<RepaintCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace menu_test
