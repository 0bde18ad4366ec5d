// The themed push buttons: KZThreeStateButton gives any three-state button
// the system's look (SetOrbelButtonCommonSettings); the special buttons add
// their pictures from kzbitmaps.dll, their text place and their size when
// their window is attached. KZHelpButton asks the main window for help;
// KZStatusColorButton shows a colour swatch over its picture.
#pragma once

#include "gadgetry/CEThreeStateButton.h"

class KZDialog;

class KZThreeStateButton : public CEThreeStateButton {
    DECLARE_DYNAMIC(KZThreeStateButton)

public:
    // Transparency, the theme's text colours, font 8 and a text that moves
    // 2 pixels while pressed.
    static void SetOrbelButtonCommonSettings(CEThreeStateButton* button);

protected:
    void PreSubclassWindow() override;
};

class KZOKButton : public KZThreeStateButton {
    DECLARE_DYNAMIC(KZOKButton)

protected:
    void PreSubclassWindow() override;
};

class KZNextButton : public KZThreeStateButton {
    DECLARE_DYNAMIC(KZNextButton)

protected:
    void PreSubclassWindow() override;
};

class KZCancelButton : public KZThreeStateButton {
    DECLARE_DYNAMIC(KZCancelButton)

protected:
    void PreSubclassWindow() override;
};

class KZBackButton : public KZThreeStateButton {
    DECLARE_DYNAMIC(KZBackButton)

protected:
    void PreSubclassWindow() override;
};

class KZUpButton : public KZThreeStateButton {
    DECLARE_DYNAMIC(KZUpButton)

protected:
    void PreSubclassWindow() override;
};

class KZDownButton : public KZThreeStateButton {
    DECLARE_DYNAMIC(KZDownButton)

protected:
    void PreSubclassWindow() override;
};

class KZHelpButton : public KZThreeStateButton {
    DECLARE_DYNAMIC(KZHelpButton)

public:
    // The pop-up that help is asked for; none asks for the main window's.
    void ParentForPopup(KZDialog* popup) { m_pParentForPopup = popup; }
    // The press handler: the main window shows help for the button's pop-up.
    static void BtnHandler(CEThreeStateButton* button, void* user);

protected:
    void PreSubclassWindow() override;

    KZDialog* m_pParentForPopup = nullptr;
};

class KZStatusColorButton : public KZThreeStateButton {
    DECLARE_DYNAMIC(KZStatusColorButton)

public:
    // The swatch's colour, shown at the next paint.
    void ButtonColor(COLORREF color) { m_crButtonColor = color; }
    COLORREF GetButtonColor() const { return m_crButtonColor; }

    // The picture, then the swatch over it.
    void DrawCurrentImage(CDC* dc) override;

protected:
    void PreSubclassWindow() override;

    // White until a caller gives a colour.
    COLORREF m_crButtonColor = RGB(255, 255, 255);
};
