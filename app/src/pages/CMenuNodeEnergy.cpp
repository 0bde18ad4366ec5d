#include "CMenuNodeEnergy.h"

#include "MenuPageSupport.h"

#include "CTovraEnergyDlg.h"
#include "CTovraMainWnd.h"

IMPLEMENT_DYNAMIC(CMenuNodeEnergy, CMenuNode)

CMenuNodeEnergy::CMenuNodeEnergy(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value,
                                 UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nMenuingMsg(menuingMsg)
{
}

CMenuNodeEnergy::~CMenuNodeEnergy() = default;

bool CMenuNodeEnergy::execute()
{
    ShowEnergyDialog();
    return true;
}

// Only a confirmed level is saved. The dialog sends each step to the engine
// as it is made, and nothing puts it back: whatever ends the dialog, the
// engine keeps the density of the last step while the settings keep the
// stored one.
void CMenuNodeEnergy::ShowEnergyDialog()
{
    if (!m_pPrinterProperties) {
        return;
    }
    const double density = m_pPrinterProperties->m_dEnergyDensity;
    menu_pages::RunLevelDialog(m_nMenuingMsg, [&] {
        CTovraEnergyDlg dialog(this, density);
        const int result = static_cast<int>(dialog.DoModal());
        if (result == IDOK) {
            m_pPrinterProperties->SaveEnergyDensity(dialog.getCurrEnergyLevel(), dialog.getCurrContrastLevelIndex());
            setCurrentMenuItemText(m_pPrinterProperties->GetEnergyText());
        } else if (result == CTovraProgressDlg::ID_MENU_KEY) {
            // The Menu key goes on to the main window, which closes the menu.
            if (CTovraMainWnd* main = TovraMainWnd()) {
                main->SendMessage(WM_SYSKEYDOWN, VK_MENU, 0);
            }
        }
        return result;
    });
}
