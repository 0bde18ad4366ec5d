/*
 * Builds and keeps one menu row: a font, a caption item, an optional value item, an optional icon
 * and a hidden child window over the row's rectangle. All four constructors go through Construct,
 * which makes the font before the items, since each item is handed the font's address. The row
 * keeps a home rectangle and a current one. Moving or resetting it changes the current rectangle,
 * moves the window there and asks for a repaint only while the row reports itself on the visible
 * rows. CleanNodeList tears down the whole subtree of child nodes.
 */
#include "CMenuNode.h"

#include "CMenuItem.h"

#include "bedrock/CResourceImage.h"

#include <cwchar>
#include <utility>

IMPLEMENT_DYNAMIC(CMenuNode, CWnd)

BEGIN_MESSAGE_MAP(CMenuNode, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// Child id of every row window.
constexpr UINT kRowWindowId = 777;

// Bold Arial, 14 units high: the font a row gets when its constructor passes none.
LOGFONTW DefaultMenuFont()
{
    LOGFONTW font;
    font.lfHeight = 14;
    font.lfWidth = 0;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = 0;
    font.lfClipPrecision = 0;
    font.lfQuality = 0;
    font.lfPitchAndFamily = 0;
    std::wcsncpy(font.lfFaceName, L"Arial", LF_FACESIZE - 1);
    return font;
}

// A null window yields the empty rectangle {0, 0, 0, 0}, so the caption-only constructor accepts a
// null parent.
RECT ClientRectOf(CWnd* wnd)
{
    RECT rect{};
    if (wnd) {
        wnd->GetClientRect(&rect);
    }
    return rect;
}

} // namespace

// The value is passed on by address, so Construct also makes the value item that
// setCurrentMenuItemText and GetValueText depend on.
CMenuNode::CMenuNode(CWnd* parentWnd, const RECT& rect, UINT bitmapId, CString caption, CString value,
                     const LOGFONTW& font)
    : m_pParentWnd(parentWnd)
{
    Construct(rect, bitmapId, caption, &value, &font);
}

// Same row without a value item; the UINT argument is ignored.
CMenuNode::CMenuNode(CWnd* parentWnd, const RECT& rect, UINT bitmapId, CString caption, UINT, const LOGFONTW& font)
    : m_pParentWnd(parentWnd)
{
    Construct(rect, bitmapId, caption, nullptr, &font);
}

CMenuNode::CMenuNode(CWnd* parentWnd, const RECT& rect) : m_pParentWnd(parentWnd)
{
    Construct(rect, 0, CString(), nullptr, nullptr);
}

CMenuNode::CMenuNode(CWnd* parentWnd, CString caption) : m_pParentWnd(parentWnd)
{
    Construct(ClientRectOf(parentWnd), 0, caption, nullptr, nullptr);
}

// The order matters: the font must exist before CreateMenuItem stores its address in the items. A
// bitmap id of 0 means no icon. The qualified call fixes the base version of the window creation.
void CMenuNode::Construct(const RECT& rect, UINT bitmapId, const CString& caption, const CString* value,
                          const LOGFONTW* font)
{
    if (font) {
        CreateFont(*font);
    } else {
        CreateFont();
    }
    m_pMenuItem.reset(CreateMenuItem(caption, m_pFont.get()));
    if (value) {
        m_pValueItem.reset(CreateMenuItem(*value, m_pFont.get()));
    }
    if (bitmapId != 0) {
        m_pIcon = std::make_unique<CResourceImage>(bitmapId, false, 16);
    }
    CMenuNode::CreateMenuItemWnd(rect);
}

CMenuNode::~CMenuNode() = default;

// On a row built without a value item this returns false and changes nothing; it never repaints.
bool CMenuNode::setCurrentMenuItemText(CString text)
{
    if (!m_pValueItem) {
        return false;
    }
    m_pValueItem->SetText(text);
    return true;
}

CString CMenuNode::GetCaption() const
{
    return m_pMenuItem ? m_pMenuItem->GetText() : CString();
}

CString CMenuNode::GetValueText() const
{
    return m_pValueItem ? m_pValueItem->GetText() : CString();
}

void CMenuNode::Selected(bool selected)
{
    m_bSelected = selected;
    RepaintRow();
}

// Depth first, this clears the selection of this row and of every node below it, skipping null
// entries.
void CMenuNode::Deselect()
{
    Selected(false);
    for (POSITION pos = m_MenuNodeList.GetHeadPosition(); pos;) {
        if (CMenuNode* child = m_MenuNodeList.GetNext(pos)) {
            child->Deselect();
        }
    }
}

// OnPaint reads the flag, and a hidden row paints only its background.
void CMenuNode::Visible(bool visible)
{
    m_bVisible = visible;
    ShowWindow(visible ? SW_SHOW : SW_HIDE);
}

// Shifts top and bottom together, keeping the height; for example, top 48 with dy -16 gives 32.
// Always returns true.
bool CMenuNode::MoveMenuItemWnd(int dy)
{
    m_CurrentRect.top += dy;
    m_CurrentRect.bottom += dy;
    PlaceWindow();
    RepaintRow();
    return true;
}

void CMenuNode::ResetToOriginalPosition()
{
    m_CurrentRect = m_HomeRect;
    PlaceWindow();
    RepaintRow();
}

// Both rectangles start at rect. Every row shares child id 777, and without WS_VISIBLE the window
// stays hidden until Visible(true).
bool CMenuNode::CreateMenuItemWnd(const RECT& rect)
{
    m_HomeRect = rect;
    m_CurrentRect = rect;
    return Create(nullptr, nullptr, WS_CHILD, rect, m_pParentWnd, kRowWindowId) != FALSE;
}

// Each child's own subtree is cleared before anything is deleted, and deletion waits until the
// walk over m_MenuNodeList has finished.
void CMenuNode::CleanNodeList()
{
    NodeList doomed;
    for (POSITION pos = m_MenuNodeList.GetHeadPosition(); pos;) {
        if (CMenuNode* child = m_MenuNodeList.GetNext(pos)) {
            doomed.AddTail(child);
            child->CleanNodeList();
        }
    }
    for (POSITION pos = doomed.GetHeadPosition(); pos;) {
        delete doomed.GetNext(pos);
    }
    m_MenuNodeList.RemoveAll();
}

// Index and default index become -1, which matches no row index numbered from 0.
void CMenuNode::InitMenuNode()
{
    m_bVisible = false;
    m_bSelected = false;
    m_pCurrentNode = nullptr;
    m_pCurrentList = nullptr;
    m_pParentNode = nullptr;
    m_bRevolving = false;
    m_bSubMenu = false;
    m_bLeaf = false;
    m_nValueMode = 0;
    m_bPasswordProtected = false;
    m_nIndex = -1;
    m_nDefIndex = -1;
}

void CMenuNode::CreateFont()
{
    CreateFont(DefaultMenuFont());
}

void CMenuNode::CreateFont(const LOGFONTW& font)
{
    // Into the same object, as the items keep pointing at it.
    if (m_pFont) {
        m_pFont->DeleteObject();
    } else {
        m_pFont = std::make_unique<CFont>();
    }
    m_pFont->CreateFontIndirect(&font);
}

// The caller owns the returned item; Construct passes it to a unique_ptr.
CMenuItem* CMenuNode::CreateMenuItem(CString text, CFont* font)
{
    auto* item = new CMenuItem(font);
    item->SetText(std::move(text));
    return item;
}

// Does nothing before the window exists (m_hWnd null). Otherwise it invalidates the whole client
// area with erase, but only for a row on the visible rows.
void CMenuNode::RepaintRow()
{
    if (m_hWnd && IsOnVisibleRows()) {
        InvalidateRect(nullptr, TRUE);
    }
}

// The move requests a repaint only while the row is on the visible rows.
void CMenuNode::PlaceWindow()
{
    MoveWindow(&m_CurrentRect, IsOnVisibleRows());
}
