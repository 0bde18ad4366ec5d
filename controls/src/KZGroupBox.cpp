/*
 * Group boxes and gas gauges take their look from the settings. The group box is drawn rounded in
 * the control text colour, with the settings' line thickness and radius. The gauge shows its empty
 * and full bitmaps, and its current value is pushed again once the window exists.
 */
#include "KZGroupBox.h"

#include "KZBitmaps.h"
#include "KZSettings.h"
#include "KZStatic.h"

#include <climits>

IMPLEMENT_DYNAMIC(KZGroupBox, CEGroupBox)
IMPLEMENT_DYNAMIC(KZGasGauge, KZStatic)

void KZGroupBox::PreSubclassWindow()
{
    CEGroupBox::PreSubclassWindow();
    KZSettings* settings = OrbelSettings();
    Font(&settings->m_fonts[8]);
    ForeColor(settings->m_crControlText);
    BackColor(settings->m_crControlBack);
    BoxStyle(BoxStyle_Rounded);
    BoxColor(settings->m_crControlText);
    LineThickness(settings->m_nGroupBoxLineThickness);
    BoxRadius(settings->m_nGroupBoxRadius);
}

// Set before any window exists; PreSubclassWindow adds the colours and font.
KZGasGauge::KZGasGauge()
{
    BorderWidth(1);
    EmptyBackground(static_cast<int>(kzbitmaps::GAUGE_EMPTY));
    FullBackground(static_cast<int>(kzbitmaps::GAUGE_FULL));
    WipeoutColor(RGB(0, 0, 0));
    FullEmptySwitchValue(15);
}

void KZGasGauge::PreSubclassWindow()
{
    // A marker no caller sets makes the value a change, which the base
    // shows on the new window.
    const int value = m_value;
    m_value = INT_MIN + 1;
    CEGasGauge::Value(value);
    CEGasGauge::PreSubclassWindow();
    KZSettings* settings = OrbelSettings();
    ForeColor(settings->m_crControlText);
    BackColor(settings->m_crControlBack);
    Font(&settings->m_fonts[7]);
}
