// CEStatic and CEEdit: the Gadgetry label and edit box. A label paints its
// text in its colours and can tell a handler when it is tapped.
#pragma once

#include "gadgetry/CEControl.h"
#include "mfc/CEdit.h"
#include "mfc/CStatic.h"

#include <optional>

class CEStatic : public CStatic, public CEControl {
    DECLARE_DYNAMIC(CEStatic)

public:
    using ButtonDownFn = void (*)(CEStatic* label, void* user);

    CEStatic();
    // Also tells an existing window (WM_SETFONT) and repaints.
    void Font(CFont* font) override;
    using CEControl::Font;
    void ButtonDownHandler(ButtonDownFn handler, void* user);
    // Where the text sits in the label. Until one is set, the text sits as
    // in a Windows static of the label's style: at the top, across as
    // SS_LEFT, SS_CENTER or SS_RIGHT say (SS_CENTERIMAGE: in the middle).
    void TextAlignment(int alignment) { m_alignment = alignment; Repaint(); }
    // Align_Left until one is set.
    int TextAlignment() const { return m_alignment.value_or(Align_Left); }
    // The label leaves its background alone (a window it hosts covers it)
    // and paints only its text.
    void DontDrawBackground(bool dont) { m_dontDrawBackground = dont; Repaint(); }
    bool DontDrawBackground() const { return m_dontDrawBackground; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    ButtonDownFn m_buttonDown = nullptr;
    void* m_buttonDownUser = nullptr;
    std::optional<int> m_alignment;
    bool m_dontDrawBackground = false;
};

class CEEdit : public CEdit, public CEControl {
    DECLARE_DYNAMIC(CEEdit)

public:
    CEEdit();
    void Font(CFont* font) override;
    using CEControl::Font;
};
