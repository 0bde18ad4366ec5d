// KZPanel: the library's base for panels, the child dialogs that take the
// place of a placeholder item. In the theme's colours; when it becomes the
// active panel it shows its help ids in the main window, switches the
// drawing core to its selection tool when asked, and follows the enabled
// state of its panel container.
#pragma once

#include "gadgetry/CEPanel.h"

class KZPanel : public CEPanel {
    DECLARE_DYNAMIC(KZPanel)

public:
    KZPanel(int templateId, CEDialog* parent, int placeholderId);
    ~KZPanel() override;

    // Each setter shows both ids at once, unless both are 0.
    void HelpHeader(int id);
    int HelpHeader() const { return m_nHelpHeader; }
    void HelpBody(int id);
    int HelpBody() const { return m_nHelpBody; }
    void UpdateHelpPanel();

    void SetSelectorOnActivate(bool set) { m_bSetSelectorOnActivate = set; }
    bool SetSelectorOnActivate() const { return m_bSetSelectorOnActivate; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

    int m_nHelpHeader = 0;
    int m_nHelpBody = 0;
    bool m_bSetSelectorOnActivate = false;
};
