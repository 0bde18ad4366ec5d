// CTovraMenuScrollingWnd, the diagnostics program's own key-hint bar: 16
// pixels along the bottom of each of its windows, showing one of eight fixed
// hint modes as three pairs of text and icon (left, centre, right). Mode 0
// runs a marquee that rotates a band rendered once per mode, a pixel every
// 150 ms. The bars of a chain of windows hand the marquee and its place on:
// a new bar takes over from the bar below and gives its place back when it
// goes. Steps and paints take the LCD lock "LockTovraLCD", shared with
// TovraII, and never keep it between messages.
#pragma once

#include "mfc/CBitmap.h"
#include "mfc/CGdiObject.h"
#include "mfc/CString.h"
#include "mfc/CWnd.h"

#include <memory>

class CDC;
class CFont;
class CResourceImage;

class CTovraMenuScrollingWnd : public CWnd {
    DECLARE_DYNAMIC(CTovraMenuScrollingWnd)

public:
    // The six elements, in the order of their rectangles.
    enum Element { LEFT_TEXT, RIGHT_TEXT, CENTRE_TEXT, LEFT_ICON, CENTRE_ICON, RIGHT_ICON, ELEMENT_COUNT };

    static constexpr int HINT_MODE_COUNT = 8;
    static constexpr UINT MARQUEE_TIMER_ID = 1;
    static constexpr DWORD MARQUEE_PERIOD_MS = 150;

    // The bar's window at the rectangle under parent, drawn in the parent's
    // font; previous is the bar of the window below (null for the first bar
    // of a chain and for message boxes), whose marquee this one takes over.
    CTovraMenuScrollingWnd(int left, int top, int right, int bottom, CWnd* parent, CFont* font,
                           CTovraMenuScrollingWnd* previous, int mode);
    // Gives the marquee and, in the same mode, its place back to the bar below.
    ~CTovraMenuScrollingWnd() override;

    void SetHintMode(int mode);
    // The marquee's steps due since the last one, in 150 ms units, for a
    // window busy outside the message loop; true when it made any.
    bool CatchUpSteps();
    // From now on deleting the bar hands nothing back: the bar below keeps
    // its marquee as it is.
    void LeaveChain() { m_pPrevious = nullptr; }

    int GetHintMode() const { return m_nMode; }
    int GetBandOffset() const { return m_nBandOffset; }
    int GetBandWidth() const { return m_nBandWidth; }
    const RECT& GetElementRect(Element element) const { return m_rcElements[element]; }
    bool MarqueeRuns() const { return m_nTimer != 0; }

protected:
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    struct Shared;
    struct Pair;

    void LoadModeTexts();
    void TakeOverPlace(const CTovraMenuScrollingWnd& from);
    void LayoutHints();
    void PlacePair(const Pair& pair, int left);
    void RenderBand();
    void StartMarquee();
    void StopMarquee();
    void StepBand();
    void DrawBand(CDC* dc);
    DWORD Milliseconds() const;

    CTovraMenuScrollingWnd* m_pPrevious = nullptr;
    LONGLONG m_nTicksPerMs = 0;
    DWORD m_dwLastStep = 0;
    UINT_PTR m_nTimer = 0;
    CFont* m_pFont = nullptr;
    RECT m_rcElements[ELEMENT_COUNT]{};
    int m_nMode = 0;
    CString m_strLeft;
    CString m_strCentre;
    CString m_strRight;
    UINT m_nLeftIcon = 0;
    UINT m_nCentreIcon = 0;
    UINT m_nRightIcon = 0;
    SIZE m_szLeft{};
    SIZE m_szRight{};
    SIZE m_szCentre{};
    CBitmap m_Band;
    int m_nBandWidth = 0;
    CBrush m_BlackBrush;
    CBrush m_WhiteBrush;
    CPen m_Pen;
    // The icons and the LCD lock's handle, shared along a chain of bars.
    std::shared_ptr<Shared> m_pShared;
    int m_nBandOffset = 0;
};
