// Dialog units of a template's font, and the controls a template makes.
#pragma once

#include "mfc/DialogTemplate.h"
#include "mfc/Geometry.h"
#include "mfc/WinUser.h"

namespace mfc::detail {

// The panel's LCD, where pop-ups without an owner are centred.
constexpr int kScreenWidth = 132;
constexpr int kScreenHeight = 64;

// An 8-point template font has a base unit of 6 x 12 pixels (four horizontal
// and eight vertical dialog units); other sizes scale with the point size.
class DialogUnits {
public:
    explicit DialogUnits(int pointSize);
    CRect ToPixels(int x, int y, int cx, int cy) const;

private:
    int m_baseX;
    int m_baseY;
};

// Makes one control of a template as a child of the dialog; its object is a
// stand-in until a member takes it over (DDX_Control, SubclassDlgItem).
HWND CreateTemplateControl(HWND dialog, const DialogControl& control, const DialogUnits& units);

} // namespace mfc::detail
