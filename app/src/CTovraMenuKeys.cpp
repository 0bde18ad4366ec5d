// CTovraMenu: the panel keys in the menu and the password gates.
#include "CTovraMenu.h"
#include "MenuingCodes.h"

#include "CMenuNodeDiagnostics.h"
#include "CMenuNodeDiagnostics2.h"
#include "CMenuNodeDiagnostics3.h"
#include "CMenuNodeDiagnosticsInfo.h"
#include "CMenuNodeFonts.h"
#include "CMenuNodeGraphics.h"
#include "CMenuNodeLanguage.h"
#include "CMenuNodeOffset.h"
#include "CMenuNodePEB.h"
#include "CMenuNodePrintSpeed.h"
#include "CMenuNodeRootPassword.h"
#include "CMenuNodeSensors.h"
#include "CMenuNodeSensorsActive.h"
#include "CMenuNodeSensorsReturn.h"
#include "CMenuNodeToolsImport.h"
#include "CMenuNodeUSBFlashDrive.h"
#include "CTovraErrMessageDlg.h"
#include "CTovraMainWnd.h"
#include "CTovraMenuScrollingWnd.h"
#include "MenuRows.h"
#include "TovraPassWordDlg.h"
#include "TovraPrinterProperties.h"
#include "TovraSupport.h"

#include "mfc/CWinApp.h"

using menuing::HasRows;

namespace {

// Handles the panel keys in the menu tree and the password prompts. Return looks at the kind of
// the current row and does one of these: it turns off printer messages and standby for the sensor
// and diagnostics pages, asks for a password before entering a list, or runs the page's own action
// and then moves into or out of its list. Left undoes what Return turned off, by setting the two
// globals back and restarting the standby timer, and then hands the move to DunmarMenu. Both keys
// share m_pCurrentNode and the two globals. They also share m_nTreeGeneration, which BuildMenuTree
// raises each time it builds the tree.
constexpr UINT IDS_ENTER_PASSWORD = 1011;
constexpr UINT IDS_PASSWORD_ERROR = 1017;
constexpr UINT IDS_INVALID_PASSWORD = 1018;
constexpr UINT IDS_OK_CONTINUE = 1020;
constexpr UINT IDS_MENU_CANCEL = 1021;

// A null node matches no page, so callers may pass a missing current row or parent without
// checking it first.
template <class Page>
bool Is(const CMenuNode* node)
{
    return node && node->IsKindOf(RUNTIME_CLASS(Page));
}

// Rows whose pages build or refresh their own lists in execute: Return runs
// the page first and asks for no password.
bool BuildsOwnList(const CMenuNode* node)
{
    return Is<CMenuNodeUSBFlashDrive>(node) || Is<CMenuNodeFonts>(node) || Is<CMenuNodeGraphics>(node) ||
           Is<CMenuNodeSensors>(node) || Is<CMenuNodeSensorsReturn>(node) || Is<CMenuNodeOffset>(node) ||
           Is<CMenuNodePrintSpeed>(node) || Is<CMenuNodePEB>(node) || Is<CMenuNodeDiagnostics>(node) ||
           Is<CMenuNodeToolsImport>(node);
}

} // namespace

void CTovraMenu::KeyReturnPressed()
{
    CMenuNode* current = m_pCurrentNode;
    if (!current) {
        return;
    }
    if (Is<CMenuNodeSensors>(current)) {
        g_bPrinterMessagesEnabled = false;
    }
    // There is no return here. After its execute, a Diagnostics3 row goes on through the checks
    // below.
    if (Is<CMenuNodeDiagnostics3>(current)) {
        // Diagnostics run without printer messages and without standby
        // until Left leaves their list.
        g_bPrinterMessagesEnabled = false;
        StopStandbyTimer();
        g_bStandbyEnabled = false;
        current->execute();
    }
    if (Is<CMenuNodeDiagnostics2>(current)) {
        // Asked every time, whatever the protection setting.
        if (AdvancedPasswordGate()) {
            EnterCurrentList();
        }
        return;
    }
    if (Is<CMenuNodeDiagnostics>(current)) {
        g_bPrinterMessagesEnabled = false;
        StopStandbyTimer();
        current->execute();
        return;
    }
    if (Is<CMenuNodeDiagnosticsInfo>(current)) {
        current->execute();
        EnterCurrentList();
        return;
    }
    if (HasRows(current->GetMenuList()) && !BuildsOwnList(current)) {
        // The root-password row always asks. Another row asks only when it is protected and the
        // password setting is not PASSWORD_OFF. Without printer properties, a protected row opens
        // without a prompt.
        const bool gated = Is<CMenuNodeRootPassword>(current) ||
                           (current->IsPassWordProtected() && m_pPrinterProperties &&
                            m_pPrinterProperties->m_PasswordEnabled != TovraPrinterProperties::PASSWORD_OFF);
        if (gated && !UserPasswordGate()) {
            return;
        }
        EnterCurrentList();
        return;
    }

    // The page's own action. It may rebuild the whole tree (a language
    // change), deleting the row: what is needed of it is taken before.
    const bool languageRow = Is<CMenuNodeLanguage>(current);
    // The tree is compared before and after execute. A changed generation means the current row
    // may already be deleted, so nothing more of it is touched.
    const unsigned generation = m_nTreeGeneration;
    current->execute();
    if (generation != m_nTreeGeneration) {
        return; // a new tree, shown at its top list
    }
    // This is read again because execute may have moved the selection.
    current = m_pCurrentNode;
    if (!current) {
        return;
    }
    // A language row stays on its list after execute, even when that list has rows.
    if (HasRows(current->GetMenuList())) {
        if (!languageRow) {
            EnterCurrentList();
        }
        return;
    }
    // A row that is neither a leaf nor a sub-menu stays where it is, and so does the USB drive
    // row, whose page handles its own move.
    if ((!current->IsLeaf() && !current->IsSubMenu()) || Is<CMenuNodeUSBFlashDrive>(current)) {
        return;
    }
    ReturnToListAbove();
}

// Callers must pass a non-null current row; KeyReturnPressed checks this before the call. The
// parent the row remembers comes first. Its owning window is used only when that window is itself
// a menu node.
void CTovraMenu::ReturnToListAbove()
{
    CMenuNode* current = m_pCurrentNode;
    CMenuNode* above = current->getParentMenuNode();
    if (above) {
        // The list remembers the choice.
        above->setDefIndex(current->getIndex());
    } else {
        CWnd* parentWnd = current->GetParent();
        if (!parentWnd || !parentWnd->IsKindOf(RUNTIME_CLASS(CMenuNode))) {
            return;
        }
        above = static_cast<CMenuNode*>(parentWnd);
    }
    // A choice goes back to the list that holds the setting; a sub-menu row
    // with nothing to show stays in its own list.
    CMenuNode* target = current->IsLeaf() && !current->IsSubMenu() ? above->getParentMenuNode() : above;
    if (!target) {
        return;
    }
    ClearCurrentMenuNode();
    m_pCurrentNode = target;
    GoToNextMenuNodeList(true);
}

void CTovraMenu::EnterCurrentList()
{
    ClearCurrentMenuNode();
    GoToNextMenuNodeList(false);
}

void CTovraMenu::KeyDownPressed()
{
    DunmarMenu::KeyDownPressed();
}

void CTovraMenu::KeyUpPressed()
{
    DunmarMenu::KeyUpPressed();
}

void CTovraMenu::KeyLeftPressed()
{
    CMenuNode* current = m_pCurrentNode;
    if (!current) {
        return;
    }
    CMenuNode* parent = current->getParentMenuNode();
    // The top list's rows have the menu itself as their parent.
    if (parent == this) {
        // The top list: the main window closes the menu.
        if (CWnd* main = AfxGetMainWnd()) {
            main->PostMessage(m_nMessageID, MENUING_CLOSE_MENU, 0);
        }
        return;
    }
    // The parent is checked before the row, and only one branch runs. So any row inside a sensors
    // list takes this branch, whatever its own kind.
    if (Is<CMenuNodeSensors>(parent)) {
        g_bPrinterMessagesEnabled = true;
        // A value row of a sensor list also stops its monitor.
        if (Is<CMenuNodeSensorsActive>(current)) {
            if (CWnd* main = AfxGetMainWnd()) {
                main->SetFocus();
            }
            CMenuNodeSensors::EnableSensorMonitor(false);
        }
    } else if (Is<CMenuNodeDiagnostics3>(parent)) {
        g_bPrinterMessagesEnabled = true;
        g_bStandbyEnabled = true;
        RestartStandbyTimer();
    } else if (Is<CMenuNodeUSBFlashDrive>(current)) {
        // Only the USB root drops its rows on the way out.
        auto* drive = static_cast<CMenuNodeUSBFlashDrive*>(current);
        if (drive->getMenuNodeType() == CMenuNodeUSBFlashDrive::USB_ROOT) {
            drive->CleanNodeList();
        }
    } else if (Is<CMenuNodeDiagnostics2>(current)) {
        g_bPrinterMessagesEnabled = true;
    } else if (Is<CMenuNodeDiagnostics3>(current)) {
        g_bStandbyEnabled = true;
        g_bPrinterMessagesEnabled = true;
    } else if (Is<CMenuNodeSensorsActive>(current)) {
        if (CWnd* main = AfxGetMainWnd()) {
            main->SetFocus();
        }
        CMenuNodeSensors::EnableSensorMonitor(false);
    } else if (Is<CMenuNodeSensors>(current)) {
        if (CWnd* main = AfxGetMainWnd()) {
            main->SetFocus();
        }
    } else if (Is<CMenuNodeSensorsReturn>(current)) {
        RestartStandbyTimer();
        SetDefaultHints();
    }
    // The flags are set back before the base class moves, so the list that Left shows next already
    // has its messages and standby again.
    DunmarMenu::KeyLeftPressed();
}

// The advanced flag chooses which stored password the entry is checked against. The result stays
// false when the prompt is cancelled or when there are no printer properties.
bool CTovraMenu::AskPassword(bool advanced)
{
    StopStandbyTimer();
    if (m_pMainWnd) {
        m_pMainWnd->SetHintTexts(TovraSupport::getLoadStringResource(IDS_OK_CONTINUE),
                                 TovraSupport::getLoadStringResource(IDS_MENU_CANCEL), false);
    }
    TovraPassWordDlg prompt(nullptr);
    prompt.SetTitle(TovraSupport::getLoadStringResource(IDS_ENTER_PASSWORD));
    bool passed = false;
    // A cancelled prompt tests nothing and says nothing; the entry is never
    // kept, logged or shown.
    if (prompt.DoModal() == IDOK && m_pPrinterProperties) {
        const CString entry = prompt.GetPassword();
        passed = advanced ? m_pPrinterProperties->IsAdvancedPassword(entry)
                          : m_pPrinterProperties->IsUserPassword(entry);
        if (!passed) {
            CTovraErrMessageDlg error(this, CTovraErrMessageDlg::MSG_DLG_ICON_D,
                                      TovraSupport::getLoadStringResource(IDS_PASSWORD_ERROR),
                                      TovraSupport::getLoadStringResource(IDS_INVALID_PASSWORD));
            error.DoModal();
        }
    }
    // The standby timer and the hints are restored on every path, whether the entry passed, failed
    // or was cancelled.
    RestartStandbyTimer();
    SetDefaultHints();
    return passed;
}

// With no main window this does nothing; the same holds for the two helpers below.
void CTovraMenu::StopStandbyTimer()
{
    if (m_pMainWnd) {
        m_pMainWnd->StopStandbyTimer();
    }
}

void CTovraMenu::RestartStandbyTimer()
{
    if (m_pMainWnd) {
        m_pMainWnd->RestartStandbyTimer();
    }
}

void CTovraMenu::SetDefaultHints()
{
    if (m_pMainWnd && m_pMainWnd->ScrollingWnd()) {
        m_pMainWnd->ScrollingWnd()->SetDefaultHints();
    }
}
