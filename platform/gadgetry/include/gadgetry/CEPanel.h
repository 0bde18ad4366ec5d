// CEPanel: a child dialog that takes the place of a placeholder control of
// its parent dialog; CEPanelContainer holds panels and shows one at a time.
#pragma once

#include "gadgetry/CEDialog.h"

#include <vector>

class CEPanel : public CEDialog {
    DECLARE_DYNAMIC(CEPanel)

public:
    CEPanel(UINT templateId, CEDialog* parent, int placeholderId);

    // Makes the panel's window in the parent at the placeholder's place
    // (the placeholder is hidden).
    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
    BOOL OnInitDialog() override;
    // The panel became the one shown.
    virtual BOOL OnSetActive();
    // The panel's own enabled flag.
    bool Enabled() const override { return m_enabled; }
    void Enabled(bool enabled) override;
    void ResizeWithParent(bool resize) { m_resizeWithParent = resize; }
    bool ResizeWithParent() const { return m_resizeWithParent; }

private:
    int m_placeholderId;
    bool m_enabled = true;
    bool m_resizeWithParent = false;
};

class CEPanelContainer : public CWnd, public CEControl {
    DECLARE_DYNAMIC(CEPanelContainer)

public:
    CEPanelContainer();

    void AddPanel(CEPanel* panel);
    // Shows the panel at index and hides the others; with WrapPanels an index
    // past either end comes round.
    void ShowPanel(int index);
    int GetActivePanelIndex() const { return m_active; }
    int NumPanels() const { return static_cast<int>(m_panels.size()); }
    void WrapPanels(bool wrap) { m_wrap = wrap; }
    bool WrapPanels() const { return m_wrap; }

private:
    std::vector<CEPanel*> m_panels;
    int m_active = -1;
    bool m_wrap = false;
};
