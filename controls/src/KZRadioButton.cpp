/*
 * Three radio-button classes share the common button styling, which KZThreeStateRadioButton
 * applies from its constructor. KZRadioButton puts its box on the left and applies the box look
 * when subclassed, and moves the box whenever the alignment changes. KZColorButton paints every
 * state's background in its own colour with no outline. When it is pressed, it draws a
 * white-framed black rectangle filled with that colour, then draws its picture in the bottom-right
 * corner.
 */
#include "KZRadioButton.h"

#include "KZBoxLook.h"
#include "KZThreeStateButton.h"

#include "bedrock/CEResizer.h"
#include "mfc/CDC.h"

IMPLEMENT_DYNAMIC(KZThreeStateRadioButton, CEThreeStateRadioButton)
IMPLEMENT_DYNAMIC(KZRadioButton, KZThreeStateRadioButton)
IMPLEMENT_DYNAMIC(KZColorButton, KZThreeStateRadioButton)

KZThreeStateRadioButton::KZThreeStateRadioButton()
{
    KZThreeStateButton::SetOrbelButtonCommonSettings(this);
}

void KZRadioButton::PreSubclassWindow()
{
    KZThreeStateRadioButton::PreSubclassWindow();
    // Set after the base subclassing, so any alignment chosen before subclassing is replaced by
    // Checkbox_Left.
    m_eCheckboxAlignment = Checkbox_Left;
    kzcontrols::ApplyBoxLook(this);
}

void KZRadioButton::CheckboxAlignment(CheckboxAlignment_t alignment)
{
    m_eCheckboxAlignment = alignment;
    kzcontrols::PlaceBox(this, alignment);
}

void KZColorButton::PreSubclassWindow()
{
    KZThreeStateRadioButton::PreSubclassWindow();
    UseTransparency(false);
    BackColorDown(m_crButtonColor);
    BackColorDisabled(m_crButtonColor);
    BackColorNormal(m_crButtonColor);
    DrawOutline(false);
}

void KZColorButton::DrawCurrentImage(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    const CImage* picture = CurrentImage();
    const CSize size = picture ? CSize(picture->GetWidth(), picture->GetHeight()) : CSize(0, 0);
    // The picture's bottom-right corner meets the client's: a 100x60 client and a 20x10 picture
    // give (80, 50).
    CPoint at(client.right - size.cx, client.bottom - size.cy);
    if (ButtonState() == State_Down) {
        constexpr int kFrame = 3;
        // Each SaveDC/RestoreDC pair deselects the local pen and brush again before they are
        // destroyed.
        const int saved = dc->SaveDC();
        CPen frame(PS_SOLID, kFrame, RGB(255, 255, 255));
        CBrush black(RGB(0, 0, 0));
        dc->SelectObject(&frame);
        dc->SelectObject(&black);
        // The white 3-pixel pen outlines the rectangle and the black brush fills it.
        dc->Rectangle(&client);
        dc->RestoreDC(saved);
        const int filled = dc->SaveDC();
        CBrush colour(m_crButtonColor);
        dc->SelectObject(&colour);
        CRect inside = client;
        inside.DeflateRect(kFrame, kFrame);
        // Drawn with the DC's own pen, because the frame pen was restored away.
        dc->Rectangle(&inside);
        dc->RestoreDC(filled);
        // Keeps the picture inside the frame: (80, 50) becomes (77, 47).
        at.Offset(-kFrame, -kFrame);
    }
    if (picture) {
        // The position is worked out in client pixels and passed through CEResizer::ToApp before
        // it reaches DrawImageAtLoc.
        const CPoint logical = CEResizer::ToApp(at);
        DrawImageAtLoc(dc, logical.x, logical.y, client, picture);
    }
}
