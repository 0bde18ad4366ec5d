/*
 * Menu rows for choosing the printer's connection type. Each row holds one connection type;
 * choosing it saves that type and shows the matching text on the parent row. Restore Defaults
 * reaches the row through a reset hook kept on the shared printer properties. Both constructors
 * register that hook in the m_pCommunicationsNode slot and the destructor removes it, so the hook
 * lasts exactly as long as the row.
 */
#include "CMenuNodeCommunications.h"

#include "MenuPageSupport.h"

#include "TovraSupport.h"

namespace {

// String resource ids for the parent's text. The first is shown for ALL_CONNECTIONS; the second is
// shown for any other type.
constexpr UINT IDS_ALL = 1032;
constexpr UINT IDS_USB = 1034;

} // namespace

// The UINT argument is not used, and the row is built with 0u as its value.
CMenuNodeCommunications::CMenuNodeCommunications(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                                                 TovraPrinterProperties::PrinterConnectionSettings::COMM_Types type,
                                                 UINT ignored, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type)
{
    menu_pages::RegisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pCommunicationsNode, this);
}

// The same as the constructor above, except that the row is built with a value text.
CMenuNodeCommunications::CMenuNodeCommunications(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                                                 TovraPrinterProperties::PrinterConnectionSettings::COMM_Types type,
                                                 CString value, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type)
{
    menu_pages::RegisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pCommunicationsNode, this);
}

// This undoes the registration that both constructors make, using the same slot and the same row.
CMenuNodeCommunications::~CMenuNodeCommunications()
{
    menu_pages::UnregisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pCommunicationsNode, this);
}

// Stored (and written) also when it is the current choice. The print server
// and the status screen take it at their next start or link report.
bool CMenuNodeCommunications::execute()
{
    // With no settings model nothing is saved and no text changes, but true is still returned.
    if (!m_pPrinterProperties) {
        return true;
    }
    // Any type other than ALL_CONNECTIONS shows the USB text. Only the all-connections type gets
    // IDS_ALL.
    const bool all = m_nType == TovraPrinterProperties::PrinterConnectionSettings::ALL_CONNECTIONS;
    m_pPrinterProperties->SaveConnectionType(m_nType);
    menu_pages::ShowChoiceInParent(this, TovraSupport::getLoadStringResource(all ? IDS_ALL : IDS_USB));
    return true;
}

// Restore Defaults: all connections, the list opening on "All".
bool CMenuNodeCommunications::updatetext()
{
    // The row is deselected before the reset type is saved and the parent's text and default index
    // change.
    Deselect();
    if (m_pPrinterProperties) {
        m_pPrinterProperties->SaveConnectionType(TovraPrinterProperties::PrinterConnectionSettings::ALL_CONNECTIONS);
    }
    if (CMenuNode* parent = getParentMenuNode()) {
        parent->setCurrentMenuItemText(TovraSupport::getLoadStringResource(IDS_ALL));
        // The parent's default index becomes 0, the row that its list opens on.
        parent->setDefIndex(0);
    }
    return true;
}
