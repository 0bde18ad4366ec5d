/*
 * Parameterised tests that build one menu row from a PaintCase, let the fixture's message loop
 * paint it, then check the result in two ways. The text journal records each drawn text and the
 * rectangle it was drawn in, and the LCD's pixels are read back. MakeRow builds and shows the row,
 * and Repaint clears the journal and invalidates the row so the journal holds exactly one paint.
 * NotAll, MostlyBlack and RowArt read pixels, RowArt also rendering them as text for failure
 * messages. A last suite counts the paints of rows in a five-row list to see which row positions
 * repaint.
 */
#include "MenuFixture.h"
#include "MenuResources.h"

#include "mfc/TextJournal.h"

#include <functional>
#include <optional>

namespace menu_test {
namespace {

// Left of the indicator column.
constexpr int kRowWidth = 128;

// One row to build and what it must show: the fields up to selected feed MakeRow, the last two are
// the expected journal texts, and name becomes the test's name.
struct PaintCase {
    const char* name;
    const wchar_t* caption;
    const wchar_t* valueItem; // null: a row without value item
    // Copied into the node's paintMode. In the instantiated cases, mode 1 shows storedText as the
    // value, even over a value item. Mode 2 shows it in place of the caption only when there is no
    // value item. Mode 0 leaves it unshown.
    int valueMode;
    const wchar_t* storedText;
    bool icon;
    bool selected;
    // What the row shows; null for no value text.
    const wchar_t* shownCaption;
    const wchar_t* shownValue;
};

// Lets gtest print a parameter by its name in test output instead of its raw bytes.
void PrintTo(const PaintCase& c, std::ostream* os)
{
    *os << c.name;
}

// One row on the first line of the LCD: the texts it draws (the journal), its
// cells and the frame of a selected row (the pixels).
class RowPainting : public MenuFixture, public ::testing::WithParamInterface<PaintCase> {
protected:
    // Builds the row on the LCD's first line, adds it to the menu and shows the menu, then runs
    // the loop until idle so the first paint is done. The selected cases rely on Show leaving this
    // first row selected, so only an unselected case deselects it, and that must come after Show.
    TestNode* MakeRow(const PaintCase& c)
    {
        const UINT icon = c.icon ? kPrinterIcon : 0;
        // With a value item the node starts with a placeholder value text that
        // setCurrentMenuItemText then replaces; without one it gets 0 and has no value item.
        TestNode* row = c.valueItem
                            ? new TestNode(m_menu.get(), RowRect(0), icon, CString(c.caption), CString(L"?"), MenuFont())
                            : new TestNode(m_menu.get(), RowRect(0), icon, CString(c.caption), 0u, MenuFont());
        if (c.valueItem) {
            EXPECT_TRUE(row->setCurrentMenuItemText(c.valueItem));
        } else {
            // A row built without a value item must refuse a value text.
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
        RunUntilIdle();
        return row;
    }

    // The texts of one paint of row.
    std::vector<mfc::JournalText> Repaint(TestNode* row)
    {
        // Clearing first drops the texts of the paint MakeRow waited for, so the returned list is
        // this repaint only.
        Journal().Clear();
        row->Invalidate();
        RunUntilIdle();
        return {Journal().Drawn().begin(), Journal().Drawn().end()};
    }

    // Pixels of the row in area that are not black (or not white).
    int NotAll(const CRect& area, bool black)
    {
        // Counts pixels whose value differs from black; GetPixel is compared as a bool, and true
        // is black, as RowArt's '#' shows. NotAll(area, sel) == 0 therefore means every pixel has
        // the row's background colour: black when selected, white otherwise.
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                count += Lcd().GetPixel(x, y) != black ? 1 : 0;
            }
        }
        return count;
    }
    // The colour most of area has.
    bool MostlyBlack(const CRect& area) { return NotAll(area, true) * 2 < area.Width() * area.Height(); }

    // Renders the first kRowHeight lines across the whole LCD width as '#' for black and '.' for
    // white. It starts with a newline so the picture begins on its own line under a failure
    // message.
    std::string RowArt()
    {
        std::string art = "\n";
        for (int y = 0; y < kRowHeight; ++y) {
            for (int x = 0; x < CMenuNode::LCD_SCREEN_WIDTH; ++x) {
                art += Lcd().GetPixel(x, y) ? '#' : '.';
            }
            art += '\n';
        }
        return art;
    }
};

// Per case: the journal holds the expected texts at the expected places, their cells carry the
// row's background, and the icon is drawn, inverted when selected. Nothing else is drawn: no stray
// pixels for an unselected row, and exactly the frame for a selected one.
TEST_P(RowPainting, TextsCellsAndFrame)
{
    const PaintCase& c = GetParam();
    const std::vector<mfc::JournalText> drawn = Repaint(MakeRow(c));
    const bool sel = c.selected;
    const std::string art = RowArt();
    // An empty caption draws no text at all, not even an existing value, and leaves the first 128
    // columns in the background colour.
    if (!c.shownCaption) {
        EXPECT_TRUE(drawn.empty());
        EXPECT_EQ(NotAll(CRect(0, 0, kRowWidth, 16), sel), 0) << "an empty caption paints only the background" << art;
        return;
    }

    // The caption after the icon, the value ending at 127, both in cells of
    // the row's background.
    ASSERT_EQ(drawn.size(), c.shownValue ? 2u : 1u) << art;
    const mfc::JournalText& caption = drawn[0];
    EXPECT_EQ(caption.text, c.shownCaption);
    // The caption cell starts at x 18, after the 16-pixel icon and a gap column, or at 1 without
    // an icon. It spans y 1 to 15, so the row's top and bottom lines stay outside it. Its right
    // edge is taken from the journal since it depends on the text.
    EXPECT_EQ(caption.place, CRect(c.icon ? 18 : 1, 1, caption.place.right, 15));
    EXPECT_EQ(MostlyBlack(caption.place), sel) << art;
    if (!sel) {
        EXPECT_TRUE(Shows(c.shownCaption)) << Screen();
    }
    std::optional<CRect> value;
    if (c.shownValue) {
        value = drawn[1].place;
        EXPECT_EQ(drawn[1].text, c.shownValue);
        EXPECT_EQ(value->right, 127);
        EXPECT_EQ(MostlyBlack(*value), sel) << art;
        // Checked for selected rows too, so a frame or caption drawn over the value's cell fails
        // here.
        EXPECT_TRUE(Shows(c.shownValue)) << "the value was drawn over" << Screen() << art;
    }
    if (c.icon) {
        const auto& icon = PrinterIconArt();
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Each of the 16x16 icon pixels matches the art: black where '#' on an unselected
                // row, white where '#' on a selected one.
                ASSERT_EQ(Lcd().GetPixel(x, y), (icon[y][x] == '#') != sel) << "icon at " << x << ", " << y << art;
            }
        }
    }

    const int iconWidth = c.icon ? 16 : 0;
    if (!sel) {
        // Nothing but the texts and the icon; a value's descenders may reach
        // the row's last line.
        if (value) {
            // Widened to the full row height so a value's descenders below its cell are not
            // counted as stray.
            value->top = 0;
            value->bottom = 16;
        }
        int stray = 0;
        for (int y = 0; y < 16; ++y) {
            // Starts right of the icon, whose pixels were checked above.
            for (int x = iconWidth; x < kRowWidth; ++x) {
                const CPoint p(x, y);
                // A black pixel inside neither text cell counts as stray.
                stray += Lcd().GetPixel(x, y) && !caption.place.PtInRect(p) && !(value && value->PtInRect(p));
            }
        }
        EXPECT_EQ(stray, 0) << art;
        return;
    }
    // The frame: black lines above and below, a border left of the caption,
    // and a white gap with a black border between caption and value.
    const int textsEnd = value ? value->left : kRowWidth;
    // The row's top line y 0 and bottom line y 15, outside every text cell, must be all black.
    EXPECT_EQ(NotAll(CRect(0, 0, kRowWidth, 1), true), 0) << art;
    EXPECT_EQ(NotAll(CRect(0, 15, kRowWidth, 16), true), 0) << art;
    EXPECT_EQ(NotAll(CRect(iconWidth, 1, caption.place.left, 15), true), 0) << "left border" << art;
    // When the caption already reaches the value or the row's end, there is no room for a border
    // and gap, and they are not checked.
    if (textsEnd > caption.place.right) {
        EXPECT_EQ(NotAll(CRect(caption.place.right, 1, caption.place.right + 1, 15), true), 0) << art;
        const int gapEnd = value ? value->left - 1 : kRowWidth;
        // Example: caption right 60 and value left 90 give gapEnd 89. There is a black column at x
        // 60, white over x 61 to 88 and y 2 to 13, and a black border column at x 89.
        EXPECT_EQ(NotAll(CRect(caption.place.right + 1, 2, gapEnd, 14), false), 0) << "gap" << art;
        if (value) {
            EXPECT_EQ(NotAll(CRect(gapEnd, 1, value->left, 15), true), 0) << art;
        }
    }
}

// SelectedValueRunningIntoTheCaption has a caption too wide for the space its value leaves, so its
// caption cell goes through the fitting that CaptionFitting checks.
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

using CaptionFitting = RowPainting;

// A caption that would run into its value, or past the row's end, shows
// whole in a narrower cut of the font, a space clear of the value.
TEST_P(CaptionFitting, ACaptionTooWideForItsRowShowsWholeInANarrowerCut)
{
    const PaintCase& c = GetParam();
    const std::vector<mfc::JournalText> drawn = Repaint(MakeRow(c));
    ASSERT_EQ(drawn.size(), c.shownValue ? 2u : 1u) << RowArt();
    EXPECT_EQ(drawn[0].text, c.shownCaption);
    // The caption must end at least 4 pixels left of the value's cell, or by x 127 with no value.
    // For example, a value cell starting at 110 allows a caption right edge of at most 106.
    const int end = c.shownValue ? drawn[1].place.left - 4 : 127;
    EXPECT_LE(drawn[0].place.right, end) << RowArt();
    // A selected caption is inverted, so it is not required to read back from the screen.
    EXPECT_TRUE(Shows(c.shownCaption) || c.selected) << Screen();
    if (c.shownValue) {
        EXPECT_EQ(drawn[1].place.right, 127);
        EXPECT_TRUE(Shows(c.shownValue)) << Screen() << RowArt();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CaptionFitting,
    ::testing::Values(
        PaintCase{"IntoItsValue", L"Enable Protection", L"Off", 0, L"", false, false, L"Enable Protection", L"Off"},
        PaintCase{"SelectedIntoItsValue", L"Enable Protection", L"On", 0, L"", false, true, L"Enable Protection",
                  L"On"},
        PaintCase{"PastTheRowsEnd", L"Print Config. Label", nullptr, 0, L"", true, false, L"Print Config. Label",
                  nullptr},
        PaintCase{"SelectedPastTheRowsEnd", L"Upgrade from USB", nullptr, 0, L"", true, true, L"Upgrade from USB",
                  nullptr}),
    [](const ::testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

using SelectedCaption = RowPainting;

// Selected, a caption shows inverted and whole: the frame beside it leaves
// its cell alone, so a last letter that reaches the cell's edge ('t' of
// "Contrast", 'f' of "good.ttf") is not cut to another.
TEST_P(SelectedCaption, IsItsIdleCaptionInverted)
{
    // The row is first built unselected with mode 0 so the idle caption cell can be recorded.
    // After selecting, every pixel of that same cell must flip, including a last letter that
    // touches the cell's right edge.
    const PaintCase& c = GetParam();
    TestNode* row = MakeRow(PaintCase{c.name, c.caption, c.valueItem, 0, L"", c.icon, false, nullptr, nullptr});
    const CRect cell = Repaint(row).at(0).place;
    std::vector<bool> idle;
    for (int y = cell.top; y < cell.bottom; ++y) {
        for (int x = cell.left; x < cell.right; ++x) idle.push_back(Lcd().GetPixel(x, y));
    }
    row->Selected(true);
    RunUntilIdle();
    // i walks idle in the same row-major order the loop above filled it.
    size_t i = 0;
    for (int y = cell.top; y < cell.bottom; ++y) {
        for (int x = cell.left; x < cell.right; ++x, ++i) {
            ASSERT_NE(Lcd().GetPixel(x, y), idle[i]) << "at " << x << ", " << y << RowArt();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    LastLetters, SelectedCaption,
    ::testing::Values(PaintCase{"ContrastWithValue", L"Contrast", L"10", 0, L"", true, true, nullptr, nullptr},
                      PaintCase{"FileName", L"good.ttf", nullptr, 0, L"", false, true, nullptr, nullptr},
                      PaintCase{"Import", L"Import", nullptr, 0, L"", true, true, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

using RowPicture = RowPainting;

// Compares the whole LCD with a stored picture; the expected texts of the case are not used here.
TEST_F(RowPicture, ASelectedRowWithIconAndValueMatchesItsPicture)
{
    MakeRow(PaintCase{"", L"Print Speed", L"4 ips", 0, L"", true, true, L"", L""});
    EXPECT_TRUE(LcdMatches("selected_row.png"));
}

// Only the three visible rows repaint: a row at 48 or lower is never
// invalidated by selecting, deselecting, moving or resetting it.
struct RepaintCase {
    const char* name;
    // Runs, and the loop goes idle, before the paint count is read, so its own repaints are not
    // counted.
    std::function<void(TestNode&)> prepare;
    std::function<void(TestNode&)> act;
};

void PrintTo(const RepaintCase& c, std::ostream* os)
{
    *os << c.name;
}

class Repainting : public MenuFixture, public ::testing::WithParamInterface<RepaintCase> {};

// Five rows are shown at tops 0 to 64. With 16-pixel rows, the ones at 32, 48 and 64 are rows 2, 3
// and 4, and each is prepared and acted on in turn.
TEST_P(Repainting, OnlyRowsAboveTheHintBar)
{
    const RepaintCase& c = GetParam();
    const auto rows = AddList(m_menu.get(), 5);
    m_menu->Show(m_menu.get(), true);
    for (int top : {32, 48, 64}) {
        TestNode& row = *rows[top / kRowHeight];
        c.prepare(row);
        RunUntilIdle();
        const int before = row.paints;
        c.act(row);
        RunUntilIdle();
        // The row at 32 must paint exactly once for the whole act, even when it is two moves; rows
        // at 48 and 64 must not paint.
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
