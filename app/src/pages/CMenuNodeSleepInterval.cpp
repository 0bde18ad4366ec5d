/*
 * A sleep interval row that stores its minutes as seconds in the printer properties and shows the
 * stored value in its parent item. The properties hold a pointer back to this node for as long as
 * it lives; it is registered in the constructor and removed in the destructor.
 */
#include "CMenuNodeSleepInterval.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeSleepInterval, CMenuNode)

CMenuNodeSleepInterval::CMenuNodeSleepInterval(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                                               UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font), m_nMenuingMsg(menuingMsg),
      m_pPrinterProperties(MainPrinterProperties())
{
    menu_pages::RegisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pSleepIntervalNode, this);
}

CMenuNodeSleepInterval::~CMenuNodeSleepInterval()
{
    menu_pages::UnregisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pSleepIntervalNode, this);
}

bool CMenuNodeSleepInterval::execute()
{
    // Row i is i + 1 minutes.
    return StoreAndShow((getIndex() + 1) * 60);
}

bool CMenuNodeSleepInterval::updatetext()
{
    // Puts the default interval back and shows it, through the same path as choosing a row.
    return StoreAndShow(TovraPrinterProperties::DEFAULT_SLEEP_INTERVAL);
}

bool CMenuNodeSleepInterval::StoreAndShow(int seconds)
{
    if (!m_pPrinterProperties) {
        return false;
    }
    TovraPrinterProperties& settings = *m_pPrinterProperties;
    // Only a changed value is saved; the fifth row gives 300 seconds. A failed save returns false
    // before the parent's text or default row change.
    if (settings.m_nSleepInterval != seconds && !settings.SaveSleepInterval(seconds)) {
        return false;
    }
    if (CMenuNode* item = getParentMenuNode()) {
        item->setCurrentMenuItemText(settings.FormatSleepMinutes());
        // The parent's default row follows the stored interval, so reopening the list lands on the
        // current choice.
        item->setDefIndex(settings.GetSleepIntervalIndex());
    }
    return true;
}
