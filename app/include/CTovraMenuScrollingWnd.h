// CTovraMenuScrollingWnd: the key-hint bar, a child window 16 pixels high
// under the three menu rows. Its hints ("Select = OK", "Scroll =" with the
// up/down icon, "Exit =" with the left-arrow icon) crawl one pixel to the
// left every 150 ms as an endless band. The LCD is shared with the
// diagnostics program: the bar paints and steps only while it holds the
// lock "LockTovraLCD", and never keeps it between messages.
#pragma once

#include "mfc/CFont.h"
#include "mfc/CGdiObject.h"
#include "mfc/CString.h"
#include "mfc/CWnd.h"

#include <memory>

class CDC;
class CResourceImage;

class CTovraMenuScrollingWnd : public CWnd {
    DECLARE_DYNAMIC(CTovraMenuScrollingWnd)

public:
    // The five elements, in the order of their rectangles.
    enum Element { HINT1, HINT2, HINT3, ICON1, ICON2, ELEMENT_COUNT };

    static constexpr UINT CONTROL_ID = 0x2A6;
    static constexpr UINT SCROLL_TIMER_ID = 1;
    static constexpr UINT SCROLL_PERIOD_MS = 150;
    static constexpr UINT ICON_UP_DOWN_ID = 0xa5;
    static constexpr UINT ICON_LEFT_ID = 0xa6;
    static constexpr UINT DEFAULT_HINT1_ID = 1475; // "Select = OK"
    static constexpr UINT DEFAULT_HINT2_ID = 1476; // "Exit ="
    static constexpr UINT DEFAULT_HINT3_ID = 1477; // "Scroll ="

    // Creates the bar's window at rect under parent, with the default hints,
    // and starts the marquee.
    CTovraMenuScrollingWnd(RECT rect, CWnd* parent);
    ~CTovraMenuScrollingWnd() override;

    // None of the setters repaints: the new hints show at the next step or
    // paint, from the places a fresh layout gives them.
    void SetDefaultHints();
    void SetHintTexts(CString hint1, CString hint2, bool icons);
    void SetSingleHintText(CString hint3, bool icons);
    // Three empty texts bring the default texts back.
    void SetAllHintTexts(CString hint1, CString hint2, CString hint3);
    // Loads the icons again (a new language library may carry others).
    void LoadIcons();

    void LayoutHints();
    // One step of the marquee.
    void ScrollHints();
    void DrawHints(CDC* dc);

    const RECT& GetElementRect(Element element) const { return m_rcElements[element]; }
    bool IconsShown() const { return m_bShowIcons; }
    // The text of HINT1, HINT2 or HINT3.
    const CString& TextOf(Element element) const;

protected:
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);

    DECLARE_MESSAGE_MAP()

private:
    void LoadDefaultTexts();
    // The width an element takes when it wraps to the end of the band.
    int WrapWidth(Element element) const;
    int IconWidth(const std::unique_ptr<CResourceImage>& icon) const;

    UINT_PTR m_nScrollTimer = 0;
    std::unique_ptr<CFont> m_pFont;
    RECT m_rcElements[ELEMENT_COUNT]{};
    CString m_strHint1;
    CString m_strHint2;
    CString m_strHint3;
    SIZE m_szHint1{};
    SIZE m_szHint3{};
    SIZE m_szHint2{};
    CBrush m_BlackBrush;
    CBrush m_WhiteBrush;
    CPen m_Pen;
    std::unique_ptr<CResourceImage> m_pIcon1;
    std::unique_ptr<CResourceImage> m_pIcon2;
    HANDLE m_hLcdMutex = nullptr;
    bool m_bShowIcons = true;
};
