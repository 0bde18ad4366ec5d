// CMsgBox: the diagnostics program's full-screen message, a word-wrapped
// text centred above the key-hint bar. A text too long for the screen gets
// the scroll bar and scrolls a pixel every 25 ms while Up or Down is held.
// Return answers 1, Left or the menu (Alt) key 2; Ctrl+Alt+F12 ends the
// program, as from any window.
#pragma once

#include "ListScrollBar.h"

#include "mfc/CDialog.h"
#include "mfc/CFont.h"
#include "mfc/CGdiObject.h"
#include "mfc/CString.h"

#include <memory>

class CDC;
class CTovraMenuScrollingWnd;

class CMsgBox : public CDialog {
    DECLARE_DYNAMIC(CMsgBox)

public:
    static constexpr int BAR_HEIGHT = 16;
    enum ScrollState { NO_SCROLL_BAR = 0, SCROLL_IDLE = 1, SCROLL_UP = 2, SCROLL_DOWN = 3 };

    CMsgBox(CWnd* parent, const wchar_t* text, const wchar_t* windowText);
    ~CMsgBox() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    virtual void OnMsgKey();

    CTovraMenuScrollingWnd* GetKeyHintBar() const { return m_pBar.get(); }
    int GetOffset() const { return m_nOffset; }
    int GetContentHeight() const { return m_nContentHeight; }
    int GetVisibleHeight() const { return m_nVisibleHeight; }
    bool HasScrollBar() const { return m_nScrollState != NO_SCROLL_BAR; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);

    // Shows another text, laid out afresh.
    void SetText(const CString& text);
    void Layout(int width, int height);
    void Paint(CDC* dc);
    void PaintNow();
    // A pixel up (-1) or down (+1) every 25 ms while key is held, to the end.
    void ScrollWhileHeld(int direction, UINT key);
    void Close(int result);

    std::unique_ptr<CTovraMenuScrollingWnd> m_pBar;
    WORD m_nLastKey = 0;
    CFont m_Font;
    CFont m_BarFont;
    CString m_strText;
    const wchar_t* m_pWindowText = nullptr;
    RECT m_rcText{};
    ListScrollBar m_ScrollBar;
    int m_nOffset = 0;
    int m_nContentHeight = 0;
    int m_nVisibleHeight = 0;
    int m_nScrollState = NO_SCROLL_BAR;
    HANDLE m_hLcdMutex = nullptr;
    CBrush m_BlackBrush;
    CBrush m_WhiteBrush;
    CPen m_BlackPen;

    DECLARE_MESSAGE_MAP()
};

namespace diagnostics {

// Runs a message box on parent: 1 for Return, 2 for Left or Alt.
int ShowMessage(CWnd* parent, const wchar_t* text, const wchar_t* windowText);

} // namespace diagnostics
