// CMenuNode: one row of the LCD menu and one node of the menu tree. The row is
// a child window 16 pixels high that paints a caption, an optional
// right-aligned value, an optional icon and the indicator at its right edge;
// the node knows its parent node and owns its child nodes. Menu pages derive
// from it and do their work in execute.
#pragma once

#include "mfc/CFont.h"
#include "mfc/CList.h"
#include "mfc/CString.h"
#include "mfc/CWnd.h"

#include <memory>

class CDC;
class CMenuItem;
class CResourceImage;

class CMenuNode : public CWnd {
    DECLARE_DYNAMIC(CMenuNode)

public:
    using NodeList = CList<CMenuNode*, CMenuNode*>;

    static constexpr COLORREF IDLE_BACKGROUND_COLOR = 0xFFFFFF;
    static constexpr COLORREF IDLE_TEXT_COLOR = 0;
    static constexpr COLORREF SELECTED_BACKGROUND_COLOR = 0;
    static constexpr COLORREF SELECTED_TEXT_COLOR = 0xFFFFFF;
    static constexpr int MAX_MENU_ITEMS = 3;
    static constexpr int MENU_ELEMENT_HEIGHT = 16;
    static constexpr int MENU_STATE_ARROW_UP = 0;
    static constexpr int MENU_STATE_DOT = 1;
    static constexpr int MENU_STATE_ARROW_DOWN = 2;
    static constexpr int LCD_SCREEN_WIDTH = 132;

    // A row with a caption and a value text, in the given font; an icon when
    // bitmapId is not 0.
    CMenuNode(CWnd* parentWnd, const RECT& rect, UINT bitmapId, CString caption, CString value,
              const LOGFONTW& font);
    // A row with a caption and no value; the fifth argument is not used.
    CMenuNode(CWnd* parentWnd, const RECT& rect, UINT bitmapId, CString caption, UINT ignored,
              const LOGFONTW& font);
    // An empty row in the default font.
    CMenuNode(CWnd* parentWnd, const RECT& rect);
    // A row over the parent window's client area, in the default font.
    CMenuNode(CWnd* parentWnd, CString caption);
    // Frees the node's own items, icon and font; the child nodes stay (see
    // CleanNodeList).
    ~CMenuNode() override;

    // Gives the value item a new text (no repaint); false for a row without one.
    bool setCurrentMenuItemText(CString text);
    CString GetCaption() const;
    // Empty for a row without a value item.
    CString GetValueText() const;
    NodeList* GetMenuList() { return &m_MenuNodeList; }
    // Appends a child; its parent and index are the builder's to set.
    void AddMenuNode(CMenuNode* node) { m_MenuNodeList.AddTail(node); }

    void Selected(bool selected);
    bool IsSelected() const { return m_bSelected; }
    // Clears the selected flag of this node and of every node below it.
    void Deselect();
    void Visible(bool visible);
    bool IsVisible() const { return m_bVisible; }
    bool MoveMenuItemWnd(int dy);
    void ResetToOriginalPosition();
    const RECT& GetCurrentRect() const { return m_CurrentRect; }
    // The row lies on the three visible rows, above the key-hint bar.
    bool IsOnVisibleRows() const { return m_CurrentRect.top < MAX_MENU_ITEMS * MENU_ELEMENT_HEIGHT; }

    void SetIndicatorStateUpArrow() { m_nIndicatorState = MENU_STATE_ARROW_UP; }
    void SetIndicatorStateDots() { m_nIndicatorState = MENU_STATE_DOT; }
    void SetIndicatorStateDownArrow() { m_nIndicatorState = MENU_STATE_ARROW_DOWN; }

    void setRevolving(bool revolving) { m_bRevolving = revolving; }
    bool IsRevolving() const { return m_bRevolving; }
    void setIsSubMenuFlag(bool subMenu) { m_bSubMenu = subMenu; }
    bool IsSubMenu() const { return m_bSubMenu; }
    void setIsLeaf(bool leaf) { m_bLeaf = leaf; }
    bool IsLeaf() const { return m_bLeaf; }
    void setIndex(int index) { m_nIndex = index; }
    int getIndex() const { return m_nIndex; }
    // The child selected when the child list is shown; -1 for none.
    void setDefIndex(int index) { m_nDefIndex = index; }
    int getDefIndex() const { return m_nDefIndex; }
    void setMenuNodeParent(CMenuNode* parent) { m_pParentNode = parent; }
    CMenuNode* getParentMenuNode() const { return m_pParentNode; }
    void EnablePasswordProtection(bool enable) { m_bPasswordProtected = enable; }
    bool IsPassWordProtected() const { return m_bPasswordProtected; }

    // Deletes the whole subtree below this node, the deepest nodes first, and
    // empties the child list; the node itself stays. Public, as the main
    // window's language change and the menu's Left key call it on other nodes.
    void CleanNodeList();

    virtual void OnPaint();
    // Places the row (home and current rectangle) and creates its window,
    // hidden; false when the window cannot be made.
    virtual bool CreateMenuItemWnd(const RECT& rect);
    // The row's action on Return; pages override it.
    virtual bool execute() { return false; }
    // Reset hooks of pages that follow Restore Defaults.
    virtual bool updatetext() { return false; }
    virtual bool updateselected() { return false; }

protected:
    void InitMenuNode();
    void CreateFont();
    void CreateFont(const LOGFONTW& font);
    CMenuItem* CreateMenuItem(CString text, CFont* font);

    void DrawPoly(CDC& dc, const POINT* points, int count);
    void DrawDots(CDC& dc, int bottom);
    void DrawUpArrow(CDC& dc, int bottom);
    void DrawDownArrow(CDC& dc, int bottom);

    // Invalidates the row, but only while it lies on the three visible rows.
    void RepaintRow();
    // Moves the window to the current rectangle, redrawing only on screen.
    void PlaceWindow();

    // Fields in the order of the row's record.
    std::unique_ptr<CMenuItem> m_pMenuItem;
    NodeList m_MenuNodeList{10};
    std::unique_ptr<CResourceImage> m_pIcon;
    UINT m_nMessageID = 0;
    RECT m_HomeRect{};
    std::unique_ptr<CMenuItem> m_pValueItem;
    // 0 normal; 1 the value shows m_strStoredText; 2 the caption shows it
    // (rows without value item). A page's OnPaint sets it around the base's.
    int m_nValueMode = 0;
    CString m_strStoredText;
    bool m_bRevolving = false;
    bool m_bSubMenu = false;
    bool m_bLeaf = false;
    int m_nDefIndex = -1;
    int m_nIndex = -1;
    CMenuNode* m_pParentNode = nullptr;
    std::unique_ptr<CFont> m_pFont;
    RECT m_CurrentRect{};
    bool m_bVisible = false;
    CWnd* m_pParentWnd = nullptr;
    bool m_bSelected = false;
    int m_nIndicatorState = MENU_STATE_DOT;
    // The controller's (DunmarMenu): the selected row and the list on screen.
    CMenuNode* m_pCurrentNode = nullptr;
    NodeList* m_pCurrentList = nullptr;
    bool m_bPasswordProtected = false;

    DECLARE_MESSAGE_MAP()

private:
    // The constructors' common part: font, items, icon and window.
    void Construct(const RECT& rect, UINT bitmapId, const CString& caption, const CString* value,
                   const LOGFONTW* font);
};
