// The themed radio buttons: KZThreeStateRadioButton with the common look
// from construction, KZRadioButton with the check box's pictures and
// placing, and KZColorButton, a radio button that is all one colour.
#pragma once

#include "gadgetry/CEThreeStateButton.h"

class KZThreeStateRadioButton : public CEThreeStateRadioButton {
    DECLARE_DYNAMIC(KZThreeStateRadioButton)

public:
    KZThreeStateRadioButton();
};

class KZRadioButton : public KZThreeStateRadioButton {
    DECLARE_DYNAMIC(KZRadioButton)

public:
    // As KZCheckBox's: 0 the box on the left, any other value on the right;
    // attaching puts it on the left again.
    enum CheckboxAlignment_t { Checkbox_Left = 0, Checkbox_Right = 1 };

    void CheckboxAlignment(CheckboxAlignment_t alignment);
    CheckboxAlignment_t CheckboxAlignment() const { return m_eCheckboxAlignment; }

protected:
    void PreSubclassWindow() override;

    CheckboxAlignment_t m_eCheckboxAlignment = Checkbox_Left;
};

class KZColorButton : public KZThreeStateRadioButton {
    DECLARE_DYNAMIC(KZColorButton)

public:
    // The colour of the whole button, taken when the window is attached and
    // at every paint.
    void ButtonColor(COLORREF color) { m_crButtonColor = color; }
    COLORREF GetButtonColor() const { return m_crButtonColor; }

    // Pressed: a white frame round the colour; the state's picture, if any,
    // in the bottom-right corner.
    void DrawCurrentImage(CDC* dc) override;

protected:
    void PreSubclassWindow() override;

    // White until a caller gives a colour.
    COLORREF m_crButtonColor = RGB(255, 255, 255);
};
