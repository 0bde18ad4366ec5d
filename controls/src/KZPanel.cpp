/*
 * Gives the application's panels their colours and outline from the settings when they initialise.
 * They forward their help header and body ids to the main window whenever either is set or the
 * panel becomes active. On activation a panel can also switch the drawing core to its selection
 * tool and take its enabled state from a panel container that holds it.
 */
#include "KZPanel.h"

#include "KZMainWnd.h"
#include "KZSettings.h"
#include "MainDrawingCore.h"

#include "easel/YInterface.h"

IMPLEMENT_DYNAMIC(KZPanel, CEPanel)

BEGIN_MESSAGE_MAP(KZPanel, CEPanel)
END_MESSAGE_MAP()

namespace {

// The drawing core's selection tool.
constexpr int kSelectionTool = 1;

} // namespace

KZPanel::KZPanel(int templateId, CEDialog* parent, int placeholderId)
    : CEPanel(static_cast<UINT>(templateId), parent, placeholderId)
{
}

KZPanel::~KZPanel() = default;

void KZPanel::DoDataExchange(CDataExchange* dx)
{
    CEDialog::DoDataExchange(dx);
}

void KZPanel::HelpHeader(int id)
{
    m_nHelpHeader = id;
    UpdateHelpPanel();
}

void KZPanel::HelpBody(int id)
{
    m_nHelpBody = id;
    UpdateHelpPanel();
}

void KZPanel::UpdateHelpPanel()
{
    // With both ids zero the main window's help is left as it is.
    if (m_nHelpHeader == 0 && m_nHelpBody == 0) {
        return;
    }
    if (KZMainWnd* main = MainKZWnd()) {
        main->HelpHeader(m_nHelpHeader);
        main->HelpBody(m_nHelpBody);
    }
}

BOOL KZPanel::OnInitDialog()
{
    CEPanel::OnInitDialog();
    KZSettings* settings = OrbelSettings();
    BackColor(settings->m_crControlBack);
    OutlineColor(settings->m_crPanelOutline);
    DrawOutline(true);
    return TRUE;
}

BOOL KZPanel::OnSetActive()
{
    UpdateHelpPanel();
    CEPanel::OnSetActive();
    // Without a drawing core there is no tool to switch.
    if (YInterface* core = m_bSetSelectorOnActivate ? MainDrawingCore() : nullptr) {
        core->SetToolSelect(kSelectionTool);
    }
    CWnd* parent = GetParent();
    // Only a panel container parent passes on its enabled state; any other parent leaves it
    // unchanged.
    if (parent && parent->IsKindOf(RUNTIME_CLASS(CEPanelContainer))) {
        Enabled(static_cast<CEPanelContainer*>(parent)->Enabled());
    }
    return TRUE;
}
