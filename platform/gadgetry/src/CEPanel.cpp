/*
 * Moves each panel over its parent's placeholder when the panel initialises. Lets a container show
 * one panel at a time and remember which one is active.
 */
#include "gadgetry/CEPanel.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CEPanel, CEDialog)
IMPLEMENT_DYNAMIC(CEPanelContainer, CWnd)

CEPanel::CEPanel(UINT templateId, CEDialog* parent, int placeholderId)
    : CEDialog(templateId, parent), m_placeholderId(placeholderId)
{
}

BOOL CEPanel::Create(UINT templateId, CWnd* parent)
{
    // Without a parent argument, this falls back to the parent given to the constructor.
    return CDialog::Create(templateId, parent ? parent : m_pParentWnd);
}

BOOL CEPanel::OnInitDialog()
{
    const BOOL result = CEDialog::OnInitDialog();
    CWnd* parent = GetParent();
    if (CWnd* placeholder = parent ? parent->GetDlgItem(m_placeholderId) : nullptr) {
        CRect spot;
        // The placeholder's screen rectangle is converted to parent client coordinates, which
        // MoveWindow expects for a child window.
        placeholder->GetWindowRect(&spot);
        parent->ScreenToClient(&spot);
        placeholder->ShowWindow(SW_HIDE);
        MoveWindow(&spot);
    }
    return result;
}

BOOL CEPanel::OnSetActive()
{
    return TRUE;
}

void CEPanel::Enabled(bool enabled)
{
    // The flag is stored before the base call, so Enabled() returns it even if the window's state
    // differs.
    m_enabled = enabled;
    CEDialog::Enabled(enabled);
}

CEPanelContainer::CEPanelContainer() : CEControl(this) {}

void CEPanelContainer::AddPanel(CEPanel* panel)
{
    // A null panel is ignored, and so is one added a second time. The container keeps pointers
    // only.
    if (panel && std::find(m_panels.begin(), m_panels.end(), panel) == m_panels.end()) {
        m_panels.push_back(panel);
    }
}

void CEPanelContainer::ShowPanel(int index)
{
    const int count = NumPanels();
    if (count == 0) {
        return;
    }
    if (m_wrap) {
        // Keeps negative indices in range: with 3 panels, -1 becomes 2 and 4 becomes 1.
        index = ((index % count) + count) % count;
    }
    // Without wrapping, an out-of-range index changes nothing, including the active index.
    if (index < 0 || index >= count) {
        return;
    }
    m_active = index;
    for (int i = 0; i < count; ++i) {
        m_panels[static_cast<size_t>(i)]->Visible(i == index);
    }
    // Runs after every panel's visibility is set, so the new panel is already the only one shown.
    // Its result is not used here.
    m_panels[static_cast<size_t>(index)]->OnSetActive();
}
