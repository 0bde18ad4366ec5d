// CListMenuItems: a full-screen list window of the diagnostics program, the
// base of all its lists and tool windows. Rows of 16 pixels scroll smoothly
// with Up and Down (eight paints a row), Return runs the selected row's
// action, Left or the menu (Alt) key closes the window, and Ctrl+Alt+F12 ends
// the program from any window. Its key-hint bar runs along the bottom and
// takes over the marquee of the window below. Painting takes the LCD lock
// "LockTovraLCD" at once or not at all.
#pragma once

#include "mfc/CDialog.h"
#include "mfc/CFont.h"
#include "mfc/CGdiObject.h"
#include "mfc/CString.h"

#include "ListScrollBar.h"

#include <memory>
#include <span>
#include <vector>

class CDC;
class CResourceImage;
class CTovraMenuScrollingWnd;

// One row of a menu list, in a static table: its text's string id, an item id
// handed to its action, and the action, which runs the row's window with the
// list as its parent.
struct ListItem {
    WORD bitmapId = 0; // 0: no image (no list has one)
    WORD stringId = 0;
    WORD itemId = 0;
    void (*action)(CWnd* parent, WORD itemId) = nullptr;
};

class CListMenuItems : public CDialog {
    DECLARE_DYNAMIC(CListMenuItems)

public:
    static constexpr int ROW_HEIGHT = 16;
    static constexpr int BAR_HEIGHT = 16;
    // A key of the keypad that the lists take but do nothing with.
    static constexpr UINT VK_KEYPAD_250 = 250;
    enum ScrollState { SCROLL_IDLE = 0, SCROLL_UP = 1, SCROLL_DOWN = 2 };

    // A list on parent (a list window itself, or null for the main list)
    // over count rows of items (null for a list of other rows); the window
    // text is not shown.
    CListMenuItems(CWnd* parent, const ListItem* items, int count, const wchar_t* windowText);
    ~CListMenuItems() override;

    // The program's own string, or "Menu not found." when it has none.
    static CString LoadResString(UINT id);
    void SetSelection(int index);
    int GetSelection() const { return m_nSelected; }
    CTovraMenuScrollingWnd* GetKeyHintBar() const { return m_pBar; }
    // Paints the list at once, when it shows and the LCD is free now.
    void PaintNow();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    virtual void RunSelectedItem();
    virtual void CloseList();
    virtual void DrawItem(CDC* dc, int index, const RECT& rect);
    virtual void DrawScrollBar(CDC* dc);
    virtual void DrawSelection(CDC* dc);
    virtual void OnListKey();
    virtual void LayoutList(int width, int height);
    virtual void PaintList(CDC* dc);

protected:
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);

    // The offset that shows the row at index: the first row shows the top of
    // the list, the last its bottom.
    int OffsetFor(int index) const;
    // One row up (-1) or down (+1) in eight steps of the highlight and the
    // offset, catching up the bar's marquee meanwhile.
    void MoveRow(int direction);
    // Rows up or down for as long as the key is held, from one row to the end.
    void MoveWhileHeld(int direction, UINT key);
    // One line in rect, vertically centred, aligned DT_LEFT or DT_RIGHT.
    static void DrawRowText(CDC* dc, const CString& text, const RECT& rect, UINT align);
    // The rectangle of row index, where the offset puts it.
    RECT RowRect(int index, int left, int right) const;
    // Deletes the bar, which hands the marquee back to the bar below.
    void DeleteKeyHintBar();
    // A row's label, left in rect: where the list font is too wide for it,
    // in a narrower cut of the font that keeps three quarters of its width
    // (any narrower would not read; the label is then cut).
    void DrawLabel(CDC* dc, const CString& label, const RECT& rect);
    // The width of the widest of texts in the list font.
    int WidestText(std::span<const CString> texts);
    // Cuts a value column width pixels wide off the right end of the rows;
    // the labels keep the rest.
    RECT SplitValueColumn(int width);
    // The part of a row in the value column.
    static RECT ValuePart(const RECT& row, const RECT& valueColumn)
    {
        return RECT{valueColumn.left, row.top, valueColumn.right, row.bottom};
    }

    CTovraMenuScrollingWnd* m_pBar = nullptr;
    WORD m_nLastKey = 0;
    CFont m_Font;
    const wchar_t* m_pWindowText = nullptr;
    RECT m_rcList{};
    ListScrollBar m_ScrollBar;
    int m_nOffset = 0;
    int m_nHighlight = 0;
    int m_nContentHeight = 0;
    int m_nVisibleHeight = 0;
    int m_nScrollRange = 0;
    int m_nScrollState = SCROLL_IDLE;
    bool m_bNoScrollBar = true;
    bool m_bNoHighlight = false;
    HANDLE m_hLcdMutex = nullptr;
    CBrush m_BlackBrush;
    CBrush m_WhiteBrush;
    CPen m_BlackPen;
    CPen m_WhitePen;
    const ListItem* m_pItems = nullptr;
    int m_nCount = 0;
    int m_nSelected = 0;
    // The rows' texts and images, loaded from the item table.
    std::vector<CString> m_ItemTexts;
    std::vector<std::unique_ptr<CResourceImage>> m_ItemImages;

    DECLARE_MESSAGE_MAP()

private:
    // The bar this list made; the bar of the window below is not its own.
    std::unique_ptr<CTovraMenuScrollingWnd> m_pOwnBar;
};
