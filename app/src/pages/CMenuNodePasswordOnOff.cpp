/*
 * Menu row for switching the password check on or off: execute stores the row's type through the
 * printer properties and shows On or Off, taken from string resources, as the parent's choice.
 */
#include "CMenuNodePasswordOnOff.h"

#include "MenuPageSupport.h"
#include "TovraSupport.h"

namespace {

constexpr UINT IDS_ON = 1014;
constexpr UINT IDS_OFF = 1015;

} // namespace

CMenuNodePasswordOnOff::CMenuNodePasswordOnOff(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                                               TovraPrinterProperties::PW_Types type, UINT menuingMsg,
                                               const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type)
{
}

CMenuNodePasswordOnOff::CMenuNodePasswordOnOff(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                                               TovraPrinterProperties::PW_Types type, CString value,
                                               const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type)
{
}

CMenuNodePasswordOnOff::~CMenuNodePasswordOnOff() = default;

// Written even when the choice is the current one.
bool CMenuNodePasswordOnOff::execute()
{
    // Any type other than PASSWORD_ON is shown as Off.
    const bool on = m_nType == TovraPrinterProperties::PASSWORD_ON;
    if (m_pPrinterProperties) {
        // The type itself is passed, not the on flag; without printer properties, only the shown
        // text changes.
        m_pPrinterProperties->SavePasswordEnabled(m_nType);
    }
    menu_pages::ShowChoiceInParent(this, TovraSupport::getLoadStringResource(on ? IDS_ON : IDS_OFF));
    return true;
}
