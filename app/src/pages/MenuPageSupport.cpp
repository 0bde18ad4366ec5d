/*
 * Helpers shared by the menu pages: they find the main window and its printer properties, post
 * menuing messages to it, store rows in the properties' hook members, and bracket modal dialogs
 * with the standby timer and the hint texts of the bar. Each helper that reaches the main window
 * checks for it and does nothing, or returns nullptr, when it is absent or of another class.
 */
#include "MenuPageSupport.h"

#include "CMenuNode.h"
#include "CTovraMainWnd.h"
#include "CTovraMenuScrollingWnd.h"
#include "CTovraProgressDlg.h"
#include "TovraSupport.h"

#include "mfc/CWinApp.h"

CTovraMainWnd* TovraMainWnd()
{
    CWnd* main = AfxGetMainWnd();
    // Any main window of another class, or none, gives nullptr rather than a wrong cast.
    return main && main->IsKindOf(RUNTIME_CLASS(CTovraMainWnd)) ? static_cast<CTovraMainWnd*>(main) : nullptr;
}

TovraPrinterProperties* MainPrinterProperties()
{
    CTovraMainWnd* main = TovraMainWnd();
    // The properties belong to the main window, so without it there are none.
    return main ? &main->PrinterProperties() : nullptr;
}

namespace {

constexpr UINT IDS_OK_CONTINUE = 1020;
constexpr UINT IDS_MENU_CANCEL = 1021;
constexpr UINT IDS_SELECT_OK = 1475;
constexpr UINT IDS_EXIT = 1476;
constexpr UINT IDS_ADJUST = 1478;

} // namespace

namespace menu_pages {

void PostToMainWnd(UINT message, WPARAM code, LPARAM data)
{
    if (CWnd* main = AfxGetMainWnd()) {
        main->PostMessage(message, code, data);
    }
}

// hook names a member of the properties; the row is stored in that member.
void RegisterResetHook(TovraPrinterProperties* settings, ResetHook hook, CMenuNode* row)
{
    if (settings) {
        settings->*hook = row;
    }
}

// Cleared only while the member still holds this row, so ending an older row does not drop a row
// registered after it.
void UnregisterResetHook(TovraPrinterProperties* settings, ResetHook hook, CMenuNode* row)
{
    if (settings && settings->*hook == row) {
        settings->*hook = nullptr;
    }
}

// The object's lifetime brackets a modal dialog: the standby timer is killed and zeroed and the
// hints show the OK and cancel texts, and the destructor restarts the timer and restores the
// default hints.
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
    // The parent shows the chosen value and keeps the row's index as its default.
    if (CMenuNode* parent = row->getParentMenuNode()) {
        parent->setCurrentMenuItemText(value);
        parent->setDefIndex(row->getIndex());
    }
}

// runDialog runs between posted begin and end notices, under the select, exit and adjust hints; a
// Menu key result adds a dialog-ended notice, and the result is returned unchanged.
int RunLevelDialog(UINT menuingMsg, const std::function<int()>& runDialog)
{
    PostToMainWnd(menuingMsg, MENUING_OUTSIDE_ACTIVITY_BEGINS);
    CTovraMainWnd* main = TovraMainWnd();
    CTovraMenuScrollingWnd* bar = main ? main->ScrollingWnd() : nullptr;
    if (bar) {
        bar->SetAllHintTexts(TovraSupport::getLoadStringResource(IDS_SELECT_OK),
                             TovraSupport::getLoadStringResource(IDS_EXIT),
                             TovraSupport::getLoadStringResource(IDS_ADJUST));
    }
    const int result = runDialog();
    // The Menu key may have taken the menu down: the bar is asked for again.
    main = TovraMainWnd();
    if (main && main->ScrollingWnd()) {
        main->ScrollingWnd()->SetDefaultHints();
    }
    PostToMainWnd(menuingMsg, MENUING_OUTSIDE_ACTIVITY_ENDS);
    if (result == CTovraProgressDlg::ID_MENU_KEY) {
        PostToMainWnd(menuingMsg, MENUING_DIALOG_ENDED);
    }
    return result;
}

void AppendRevolvingChoice(CMenuNode* parent, CMenuNode* row, int index)
{
    // The row becomes a revolving leaf under parent at index, the index that ShowChoiceInParent
    // later copies to the parent's default.
    row->setRevolving(true);
    row->setIsLeaf(true);
    row->setMenuNodeParent(parent);
    row->setIndex(index);
    parent->AddMenuNode(row);
}

} // namespace menu_pages
