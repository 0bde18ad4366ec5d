// The text-entry controls: KZEdit, the themed edit box (black text on white
// in font 11), and KZIMEEdit, a label that edits its own text at a caret it
// draws and blinks itself, from the keyboard messages its host hands it.
#pragma once

#include "gadgetry/CEStatic.h"

class KZEdit : public CEEdit {
    DECLARE_DYNAMIC(KZEdit)

public:
    KZEdit();

protected:
    void PreSubclassWindow() override;
};

class KZIMEEdit : public CEStatic {
    DECLARE_DYNAMIC(KZIMEEdit)

public:
    // Applies a keyboard message to the text: a typed character goes in at
    // the caret, Backspace and Delete take one out. TRUE when the message was
    // used up (the host drops it): everything but Tab and keys other than
    // Left, Right and Delete.
    virtual BOOL InterceptIMEMessage(MSG* msg);

    void Text(const CString& text) override;
    CString Text() const override;
    using CEStatic::Text;
    // Characters before the caret. Any number is taken: past the text counts
    // as its end, below 0 as its start.
    void CursorPos(int position);
    int CursorPos() const { return m_nCursorPos; }
    // Hides the caret and stops its blinking, or shows it again.
    void CursorVisible(bool visible);
    void KillCursorTimer();

protected:
    static constexpr UINT_PTR kCursorTimer = 4;
    static constexpr UINT kBlinkMs = 500;

    void PreSubclassWindow() override;
    // Repaints, measures where the caret goes and starts the blinking.
    void RecalcCursor();
    // Turns the caret on or off (it is drawn inverting).
    void DrawCursor();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    int m_nCursorPos = 0;
    UINT_PTR m_nCursorTimer = 0;
    bool m_bCursorVisible = true;
    CRect m_rcCursor;

private:
    // The caret's place within the text.
    int CaretIndex(const CString& text) const;
};
