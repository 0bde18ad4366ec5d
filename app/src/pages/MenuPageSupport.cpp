#include "MenuPageSupport.h"

#include "CMenuNode.h"
#include "CTovraMainWnd.h"
#include "CTovraMenuScrollingWnd.h"
#include "TovraSupport.h"

#include "mfc/CWinApp.h"

CTovraMainWnd* TovraMainWnd()
{
    CWnd* main = AfxGetMainWnd();
    return main && main->IsKindOf(RUNTIME_CLASS(CTovraMainWnd)) ? static_cast<CTovraMainWnd*>(main) : nullptr;
}

TovraPrinterProperties* MainPrinterProperties()
{
    CTovraMainWnd* main = TovraMainWnd();
    return main ? &main->PrinterProperties() : nullptr;
}

namespace {

constexpr UINT IDS_OK_CONTINUE = 1020;
constexpr UINT IDS_MENU_CANCEL = 1021;

} // namespace

namespace menu_pages {

void RegisterResetHook(TovraPrinterProperties* settings, ResetHook hook, CMenuNode* row)
{
    if (settings) {
        settings->*hook = row;
    }
}

void UnregisterResetHook(TovraPrinterProperties* settings, ResetHook hook, CMenuNode* row)
{
    if (settings && settings->*hook == row) {
        settings->*hook = nullptr;
    }
}

ModalDialogHints::ModalDialogHints()
{
    CTovraMainWnd* main = TovraMainWnd();
    if (!main) {
        return;
    }
    if (main->m_nStandbyTimer != 0) {
        main->KillTimer(main->m_nStandbyTimer);
        main->m_nStandbyTimer = 0;
    }
    main->SetHintTexts(TovraSupport::getLoadStringResource(IDS_OK_CONTINUE),
                       TovraSupport::getLoadStringResource(IDS_MENU_CANCEL), false);
}

ModalDialogHints::~ModalDialogHints()
{
    CTovraMainWnd* main = TovraMainWnd();
    if (!main) {
        return;
    }
    main->RestartStandbyTimer();
    if (main->ScrollingWnd()) {
        main->ScrollingWnd()->SetDefaultHints();
    }
}

void ShowChoiceInParent(CMenuNode* row, const CString& value)
{
    if (CMenuNode* parent = row->getParentMenuNode()) {
        parent->setCurrentMenuItemText(value);
        parent->setDefIndex(row->getIndex());
    }
}

void AppendRevolvingChoice(CMenuNode* parent, CMenuNode* row, int index)
{
    row->setRevolving(true);
    row->setIsLeaf(true);
    row->setMenuNodeParent(parent);
    row->setIndex(index);
    parent->AddMenuNode(row);
}

} // namespace menu_pages
