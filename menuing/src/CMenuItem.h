// CMenuItem: the holder of a row's caption or value text and of the font the
// row draws it in. A window class that is never created as a window; only
// the menu node uses it.
#pragma once

#include "mfc/CBitmap.h"
#include "mfc/CFont.h"
#include "mfc/CString.h"
#include "mfc/CWnd.h"

#include <utility>

class CMenuItem : public CWnd {
    DECLARE_DYNAMIC(CMenuItem)

public:
    CMenuItem() = default;
    // The font is the node's and stays the node's.
    explicit CMenuItem(CFont* font) : m_pFont(font) {}

    virtual void SetText(CString text) { m_strText = std::move(text); }
    virtual CString GetText() const { return m_strText; }
    virtual void SetSecondText(CString text) { m_strSecondText = text; }
    virtual CString GetSecondText() const { return m_strSecondText; }
    virtual void SetFlag(int flag) { m_nFlag = flag; }
    virtual int GetFlag() const { return m_nFlag; }
    // Accepted for the callers' sake; an item keeps no picture.
    virtual void SetBitmap(const CBitmap&) {}
    virtual void SetBitmapName(CString) {}
    virtual CFont* GetFont() const { return m_pFont; }

private:
    CString m_strText;
    int m_nFlag = 0;
    CString m_strSecondText;
    CFont* m_pFont = nullptr;
};
