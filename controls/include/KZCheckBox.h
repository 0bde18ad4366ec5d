// The themed check boxes: KZThreeStateCheckboxButton with the common look,
// and KZCheckBox with its box picture on the left or the right edge.
#pragma once

#include "gadgetry/CEThreeStateButton.h"

class KZThreeStateCheckboxButton : public CEThreeStateCheckboxButton {
    DECLARE_DYNAMIC(KZThreeStateCheckboxButton)

protected:
    void PreSubclassWindow() override;
};

class KZCheckBox : public KZThreeStateCheckboxButton {
    DECLARE_DYNAMIC(KZCheckBox)

public:
    // 0: the box on the left, the text beside it; any other value: both from
    // the right edge. Attaching the window puts the box on the left again,
    // so callers set the alignment after attaching.
    enum CheckboxAlignment_t { Checkbox_Left = 0, Checkbox_Right = 1 };

    void CheckboxAlignment(CheckboxAlignment_t alignment);
    CheckboxAlignment_t CheckboxAlignment() const { return m_eCheckboxAlignment; }

protected:
    void PreSubclassWindow() override;

    CheckboxAlignment_t m_eCheckboxAlignment = Checkbox_Left;
};
