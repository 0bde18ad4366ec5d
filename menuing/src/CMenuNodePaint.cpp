// How a menu row paints itself: background, caption and value cells, icon,
// the frame of a selected row and the indicator at the right edge.
#include "CMenuNode.h"

#include "CMenuItem.h"

#include "bedrock/CResourceImage.h"
#include "mfc/NarrowFont.h"
#include "mfc/WindowDC.h"

namespace {

// DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE | DT_WORDBREAK | DT_VCENTER
constexpr UINT kCellFormat = 0x874;
// The right edge of the value cell, left of the indicator.
constexpr int kValueRight = 127;
constexpr int kIndicatorLeft = 128;
// What a caption leaves free before its value: about a space.
constexpr int kCaptionValueGap = 4;

struct RowCells {
    CRect caption;
    CRect value;
    bool hasValue = false;
    bool hasIcon = false;
    int iconWidth = 0;
};

int TextWidth(const CDC& dc, const CString& text)
{
    SIZE size{};
    dc.GetTextExtentExPoint(text.GetString(), text.GetLength(), 0, nullptr, nullptr, &size);
    return size.cx;
}

// The black frame around a selected row: white boxes with a black border
// fill what the inverted caption and value cells leave of the row.
void DrawSelectionFrame(CDC& dc, const CRect& rect, const RowCells& cells)
{
    const CRect& cap = cells.caption;
    const CRect& val = cells.value;
    const int width = CMenuNode::LCD_SCREEN_WIDTH;
    dc.SelectStockObject(WHITE_BRUSH);
    dc.SelectStockObject(BLACK_PEN);
    dc.Rectangle(cap.left, rect.top, cap.right, cap.top);
    dc.Rectangle(cap.left, 15, cap.right, 16);
    dc.Rectangle(val.left, rect.top, val.right, cap.top);
    dc.Rectangle(val.left, 15, val.right, 16);
    if (cells.hasIcon) {
        if (cells.iconWidth != cap.left - 1) {
            dc.Rectangle(cells.iconWidth, cap.top, cap.left, cap.bottom);
        }
    } else if (cap.left != 0) {
        dc.Rectangle(0, cap.top, cap.left, cap.bottom);
    }
    // The box right of the caption starts right of its cell: a last letter
    // whose stroke reaches the cell's edge ('t', 'f') keeps it.
    if (!cells.hasValue) {
        dc.Rectangle(cap.right, cap.top, width, cap.bottom);
    } else {
        // Only where a gap is left: a caption that runs into the value keeps
        // its text rather than a box drawn back over both.
        if (val.left > cap.right) {
            dc.Rectangle(cap.right, cap.top, val.left, cap.bottom);
        }
        if (val.right != width) {
            dc.Rectangle(val.right, cap.top, width, cap.bottom);
        }
    }
    dc.Rectangle(0, rect.top, width, cap.top);
    dc.Rectangle(0, cap.bottom, width, 16);
}

// A caption that would run into its value, or past the end of the row, is
// drawn in a narrower cut of the row's font where one fits that keeps three
// quarters of the font's width; any narrower would not read, and the
// caption then stays as it is, cut.
void FitCaption(CDC& dc, CFont& rowFont, const CString& caption, RowCells& cells, CFont& narrow)
{
    const int room = (cells.hasValue ? cells.value.left - kCaptionValueGap : kValueRight) - cells.caption.left;
    if (cells.caption.Width() <= room) {
        return;
    }
    const CSize extent = mfc::SelectReadableFont(dc, rowFont, caption, room, narrow);
    if (extent.cx <= room) {
        cells.caption.right = cells.caption.left + extent.cx;
    } else {
        dc.SelectObject(&rowFont);
    }
}

} // namespace

void CMenuNode::OnPaint()
{
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    if (!m_bVisible) {
        dc.FillSolidRect(&rect, IDLE_BACKGROUND_COLOR);
    } else {
        const COLORREF background = m_bSelected ? SELECTED_BACKGROUND_COLOR : IDLE_BACKGROUND_COLOR;
        dc.FillSolidRect(&rect, background);
        dc.SetTextColor(m_bSelected ? SELECTED_TEXT_COLOR : IDLE_TEXT_COLOR);

        CString caption = m_pMenuItem ? m_pMenuItem->GetText() : CString();
        if (!caption.IsEmpty()) {
            CFont* previousFont = dc.SelectObject(m_pMenuItem->GetFont());
            if (!m_pValueItem && m_nValueMode == 2) {
                caption = m_strStoredText;
            }
            RowCells cells;
            cells.hasIcon = m_pIcon != nullptr;
            cells.iconWidth = cells.hasIcon ? m_pIcon->GetWidth() : 0;
            cells.caption.left = cells.hasIcon ? cells.iconWidth + 2 : 1;
            cells.caption.top = rect.top + 1;
            cells.caption.bottom = rect.bottom - 1;
            cells.caption.right = cells.caption.left + TextWidth(dc, caption);

            CString value;
            if (m_nValueMode == 1) {
                value = m_strStoredText;
                cells.hasValue = true;
            } else if (m_pValueItem) {
                value = m_pValueItem->GetText();
                cells.hasValue = true;
            }
            cells.value = rect;
            if (cells.hasValue) {
                cells.value.right = kValueRight;
                cells.value.left = kValueRight - TextWidth(dc, value);
            }

            CFont narrow;
            FitCaption(dc, *m_pMenuItem->GetFont(), caption, cells, narrow);
            dc.DrawText(caption, &cells.caption, kCellFormat);
            if (cells.hasValue) {
                dc.SelectObject(m_pMenuItem->GetFont());
                dc.DrawText(value, &cells.value, kCellFormat);
            }
            dc.SelectObject(previousFont);

            if (m_pIcon) {
                m_pIcon->BitBlt(dc, 0, rect.top, m_bSelected ? NOTSRCCOPY : SRCCOPY);
            }
            if (m_bSelected) {
                DrawSelectionFrame(dc, rect, cells);
            }
        }
    }
    switch (m_nIndicatorState) {
    case MENU_STATE_ARROW_UP:
        DrawUpArrow(dc, rect.bottom);
        break;
    case MENU_STATE_ARROW_DOWN:
        DrawDownArrow(dc, rect.bottom);
        break;
    default:
        DrawDots(dc, rect.bottom);
        break;
    }
}

// A polygon filled in its own pen's colour: black on an idle row, white on
// the selected one.
void CMenuNode::DrawPoly(CDC& dc, const POINT* points, int count)
{
    const COLORREF color = m_bSelected ? SELECTED_TEXT_COLOR : IDLE_TEXT_COLOR;
    CPen pen(PS_SOLID, 1, color);
    CBrush brush(color);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.Polygon(points, count);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void CMenuNode::DrawDots(CDC& dc, int)
{
    for (int y = 2; y <= 14; y += 4) {
        const POINT dot[] = {{LCD_SCREEN_WIDTH, y}, {130, y}, {130, y + 1}, {LCD_SCREEN_WIDTH, y + 1},
                             {LCD_SCREEN_WIDTH, y}};
        DrawPoly(dc, dot, 5);
    }
}

void CMenuNode::DrawUpArrow(CDC& dc, int bottom)
{
    const POINT arrow[] = {{LCD_SCREEN_WIDTH, 0}, {kIndicatorLeft, 4}, {130, 4}, {130, bottom - 2},
                           {LCD_SCREEN_WIDTH, bottom - 2}};
    DrawPoly(dc, arrow, 5);
}

void CMenuNode::DrawDownArrow(CDC& dc, int bottom)
{
    const POINT arrow[] = {{LCD_SCREEN_WIDTH, 4}, {130, 4}, {130, bottom - 4}, {kIndicatorLeft, bottom - 4},
                           {LCD_SCREEN_WIDTH, bottom}};
    DrawPoly(dc, arrow, 5);
}
