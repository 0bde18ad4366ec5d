// CEThreeStateButton and its check-box and radio kinds: buttons with a
// picture per state (0 normal, 1 down, 2 over, 3 disabled), a text placed
// by alignment, and handlers called on press, release and move. A checked
// check box or radio button draws in its down picture and colours.
#pragma once

#include "gadgetry/CEControl.h"
#include "mfc/CButton.h"
#include "mfc/CImage.h"

#include <array>
#include <memory>

class CEThreeStateButton : public CButton, public CEControl {
    DECLARE_DYNAMIC(CEThreeStateButton)

public:
    enum ButtonState_t { State_Normal = 0, State_Down = 1, State_Over = 2, State_Disabled = 3 };
    using DownFn = void (*)(CEThreeStateButton* button, void* user);
    using PointFn = void (*)(CEThreeStateButton* button, CPoint point, void* user);

    CEThreeStateButton();
    ~CEThreeStateButton() override;

    // The picture of a state: a bitmap of the resource chain, or a PNG file.
    void SetBitmap(int state, UINT bitmapId);
    void SetBitmap(int state, const CString& file);
    void ImageNormal(UINT id) { SetBitmap(State_Normal, id); }
    void ImageDown(UINT id) { SetBitmap(State_Down, id); }
    void ImageOver(UINT id) { SetBitmap(State_Over, id); }
    void ImageDisabled(UINT id) { SetBitmap(State_Disabled, id); }
    void ImageNormal(const CString& file) { SetBitmap(State_Normal, file); }
    void ImageDown(const CString& file) { SetBitmap(State_Down, file); }
    void ImageOver(const CString& file) { SetBitmap(State_Over, file); }
    void ImageDisabled(const CString& file) { SetBitmap(State_Disabled, file); }
    // The picture of the current state, or null.
    const CImage* CurrentImage() const;

    void BackColorNormal(COLORREF color);
    void BackColorDown(COLORREF color);
    void BackColorDisabled(COLORREF color);
    // The back colour of the state shown becomes the back colour.
    void SetBackColorForCurrentState();
    void ButtonState(int state);
    int ButtonState() const { return m_state; }

    void TextAlignment(int alignment, int offset);
    int TextAlignment() const { return m_textAlignment; }
    void ImageAlignment(int alignment, int offset);
    int ImageAlignment() const { return m_imageAlignment; }
    void BottomJustified(bool bottom) { TextAlignment(bottom ? Align_Bottom : Align_Center, 1); }
    bool BottomJustified() const { return m_textAlignment == Align_Bottom; }
    void DownTextColor(COLORREF color);
    COLORREF DownTextColor() const { return m_downTextColor; }
    void NumpixelsToShiftTextOnDown(int pixels) { m_shiftOnDown = pixels; }
    int NumpixelsToShiftTextOnDown() const { return m_shiftOnDown; }
    void DoubleClickIsClick(bool is) { m_doubleClickIsClick = is; }
    bool DoubleClickIsClick() const { return m_doubleClickIsClick; }
    void HorizAutoSize(bool autoSize) { m_horizAutoSize = autoSize; }
    bool HorizAutoSize() const { return m_horizAutoSize; }
    void AutoRepeat(bool repeat) { m_autoRepeat = repeat; }
    bool AutoRepeat() const { return m_autoRepeat; }
    void FlushMouseMessagesOnButtonUp(bool flush) { m_flushOnUp = flush; }
    bool FlushMouseMessagesOnButtonUp() const { return m_flushOnUp; }
    void SetAutoRepeatTimes(int firstDelay, int interval)
    {
        m_repeatDelay = firstDelay;
        m_repeatInterval = interval;
    }

    void ButtonDownHandler(DownFn handler, void* user);
    void ButtonUpHandler(PointFn handler, void* user);
    void MouseMoveHandler(PointFn handler, void* user);
    CPoint LastButtonDownPoint() const { return m_lastDownPoint; }
    UINT LastButtonDownFlags() const { return m_lastDownFlags; }

    // Draws the current state's picture where the image alignment puts it.
    virtual void DrawCurrentImage(CDC* dc);
    CRect GetCurrentImageRect() const;

    bool Enabled() const override { return CEControl::Enabled(); }
    using CEControl::Enabled;

    // Presses and lets go, as a tap does: the handlers run and the parent is
    // told (BN_CLICKED).
    virtual void Click();

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point) {}
    afx_msg void OnRButtonUp(UINT flags, CPoint point) {}
    afx_msg void OnRButtonDblClk(UINT flags, CPoint point) {}
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()

    // What a click does to the button itself before the parent is told.
    virtual void OnClicked() {}
    // The state the button is drawn in: disabled, down while pressed or
    // checked, else the button's state.
    int ShownState() const;

private:
    std::array<std::unique_ptr<CImage>, 4> m_images;
    std::array<COLORREF, 4> m_backColors{RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255)};
    int m_state = State_Normal;
    int m_textAlignment = Align_Center;
    int m_textOffset = 0;
    int m_imageAlignment = Align_Center;
    int m_imageOffset = 0;
    COLORREF m_downTextColor = RGB(255, 255, 255);
    int m_shiftOnDown = 0;
    bool m_doubleClickIsClick = false;
    bool m_horizAutoSize = false;
    bool m_autoRepeat = false;
    bool m_flushOnUp = false;
    int m_repeatDelay = 500;
    int m_repeatInterval = 100;
    DownFn m_down = nullptr;
    void* m_downUser = nullptr;
    PointFn m_up = nullptr;
    void* m_upUser = nullptr;
    PointFn m_move = nullptr;
    void* m_moveUser = nullptr;
    CPoint m_lastDownPoint;
    UINT m_lastDownFlags = 0;
};

class CEThreeStateCheckboxButton : public CEThreeStateButton {
    DECLARE_DYNAMIC(CEThreeStateCheckboxButton)

public:
    void Checked(bool checked);
    bool Checked() const { return m_checked; }
    void AlwaysHandleOnClick(bool always) { m_alwaysHandleOnClick = always; }
    bool AlwaysHandleOnClick() const { return m_alwaysHandleOnClick; }

protected:
    void OnClicked() override { Checked(!m_checked); }
    bool m_checked = false;
    bool m_alwaysHandleOnClick = false;
};

class CEThreeStateRadioButton : public CEThreeStateCheckboxButton {
    DECLARE_DYNAMIC(CEThreeStateRadioButton)

public:
    void GroupID(int group) { m_group = group; }
    int GroupID() const { return m_group; }
    // A checked radio button can be unchecked by a click.
    void AllowDeselect(bool allow) { m_allowDeselect = allow; }
    // Checks the button of this one's group whose user value is value, and
    // unchecks the others; false when none has it.
    bool CheckUserValue(int value);
    // The checked button of this one's group (siblings with the same group
    // id), or null.
    CEThreeStateRadioButton* GetCheckedButton() const;

protected:
    void OnClicked() override;

private:
    template <class Visit>
    void ForEachInGroup(Visit visit) const;

    int m_group = 0;
    bool m_allowDeselect = false;
};
