/*
 * Static text controls take their look from the shared settings when subclassed. KZStatic sets the
 * control colours and m_fonts[7], and each subclass calls it first and then overrides its pieces:
 * the header its font, and the title its font and the white title colour. The unit labels set
 * their text from the drawing core's unit of measure.
 */
#include "KZStatic.h"

#include "KZSettings.h"
#include "MainDrawingCore.h"

#include "easel/YInterface.h"

IMPLEMENT_DYNAMIC(KZStatic, CEStatic)
IMPLEMENT_DYNAMIC(KZStaticHeader, KZStatic)
IMPLEMENT_DYNAMIC(KZStaticTitle, KZStatic)
IMPLEMENT_DYNAMIC(KZStaticTextUnit, KZStatic)

void KZStatic::PreSubclassWindow()
{
    CEStatic::PreSubclassWindow();
    KZSettings* settings = OrbelSettings();
    ForeColor(settings->m_crControlText);
    BackColor(settings->m_crControlBack);
    Font(&settings->m_fonts[7]);
}

void KZStaticHeader::PreSubclassWindow()
{
    KZStatic::PreSubclassWindow();
    Font(&OrbelSettings()->m_fonts[8]);
}

void KZStaticTitle::PreSubclassWindow()
{
    KZStatic::PreSubclassWindow();
    Font(&OrbelSettings()->m_fonts[1]);
    ForeColor(OrbelSettings()->m_crTitleText);
}

void KZStaticTextUnit::PreSubclassWindow()
{
    KZStatic::PreSubclassWindow();
    // Public, so the unit text can be refreshed again after the unit changes.
    UpdateUnitsDisplayed();
}

void KZStaticTextUnit::UpdateUnitsDisplayed()
{
    // Without a drawing core, the text is left as it was.
    if (const YInterface* core = MainDrawingCore()) {
        Text(core->GetTextUnitOfMeasure());
    }
}

void KZStaticLinearUnit::PreSubclassWindow()
{
    KZStatic::PreSubclassWindow();
    if (const YInterface* core = MainDrawingCore()) {
        Text(core->GetLinearUnitOfMeasure());
    }
}
