// CEControl: the mix-in every Gadgetry window class has as its second base:
// colours, font, text, visibility, enabled state and bounds as properties
// (a getter and a setter of one name), and the handler that the owning
// dialog keeps for the control. Bounds and sizes are logical (CEResizer).
#pragma once

#include "mfc/CImage.h"
#include "mfc/CString.h"
#include "mfc/CWnd.h"

class CFont;

class CEControl {
public:
    // Alignments of texts and images in a control.
    enum Alignment_t { Align_Center = 0, Align_Left = 1, Align_Right = 2, Align_Top = 3, Align_Bottom = 4 };

    explicit CEControl(CWnd* wnd);
    virtual ~CEControl();
    CEControl(const CEControl&) = delete;
    CEControl& operator=(const CEControl&) = delete;

    // Setters store the value and repaint an existing window (with erasing).
    void ForeColor(COLORREF color);
    COLORREF ForeColor() const { return m_foreColor; }
    void BackColor(COLORREF color);
    COLORREF BackColor() const { return m_backColor; }
    void DisabledTextColor(COLORREF color);
    COLORREF DisabledTextColor() const { return m_disabledTextColor; }
    void OutlineColor(COLORREF color);
    COLORREF OutlineColor() const { return m_outlineColor; }
    void DrawOutline(bool draw);
    bool DrawOutline() const { return m_drawOutline; }
    void UseTransparency(bool use);
    bool UseTransparency() const { return m_useTransparency; }
    void TransparentColor(COLORREF color);
    COLORREF TransparentColor() const { return m_transparentColor; }
    // 0 to 255 and 0 to 5; values outside are brought in. A darkened window
    // (darkening above 0) dims what lies below it with a chequer of black
    // pixels in place of its background.
    void Opacity(int opacity);
    int Opacity() const { return m_opacity; }
    void BackgroundDarkening(int level);
    int BackgroundDarkening() const { return m_darkening; }
    // The background picture, a bitmap or a GIF, by one id; the getter of
    // the other kind gives -1.
    void BackgroundImage(int id);
    int BackgroundImage() const { return m_backgroundIsGif ? -1 : m_backgroundImage; }
    void BackgroundImageGIF(int id);
    int BackgroundImageGIF() const { return m_backgroundIsGif ? m_backgroundImage : -1; }

    virtual void Font(CFont* font);
    CFont* Font() const { return m_font; }
    virtual void Text(const CString& text);
    // The text of a string resource.
    void Text(int stringId);
    virtual CString Text() const;
    virtual void Visible(bool visible);
    virtual bool Visible() const;
    virtual void Enabled(bool enabled);
    virtual bool Enabled() const;
    void UserValue(int value) { m_userValue = value; }
    int UserValue() const { return m_userValue; }
    // Logical bounds in the parent; the window moves to their place on the LCD.
    virtual void Bounds(const CRect& bounds, bool repaint = true);
    CRect Bounds() const;
    void Size(CSize size);
    CSize Size() const;

    // Runs the handler the owning dialog keeps for this control.
    void InvokeControlHandler(int code);
    // Drops queued messages first..last (of window, or of every window).
    static void FlushWindowsMessages(UINT first, UINT last, HWND window = nullptr);
    // Gives the focus back to the topmost dialog, once the messages queued
    // now are handled.
    void PostResetFocusToTopmostDialog();
    // The parent's client area, logical.
    CRect GetParentBounds() const;
    // Draws image with its top-left at the logical point (x, y), only inside
    // clip (device coordinates).
    void DrawImageAtLoc(CDC* dc, int x, int y, const CRect& clip, const CImage* image);

    CWnd* ControlWnd() const { return m_pControlWnd; }

protected:
    // Repaints an existing window, erasing first.
    void Repaint();
    // Fills the client area's background (the parent's, with transparency)
    // and draws the outline, as the properties say, and selects the
    // control's font; gives the client area.
    CRect PaintBackground(CDC& dc) const;
    COLORREF CurrentTextColor() const;

private:
    CWnd* m_pControlWnd;
    COLORREF m_foreColor = RGB(0, 0, 0);
    COLORREF m_backColor = RGB(255, 255, 255);
    COLORREF m_disabledTextColor = RGB(0, 0, 0);
    COLORREF m_outlineColor = RGB(0, 0, 0);
    COLORREF m_transparentColor = RGB(0, 255, 0);
    bool m_drawOutline = false;
    bool m_useTransparency = false;
    int m_opacity = 255;
    int m_darkening = 0;
    int m_backgroundImage = -1;
    bool m_backgroundIsGif = false;
    CFont* m_font = nullptr;
    CString m_text;
    bool m_visible = true;
    bool m_enabled = true;
    int m_userValue = 0;
    CRect m_bounds;
};
