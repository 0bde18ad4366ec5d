// KZDialog: the library's modal pop-up. While open it shows its own help ids
// in the main window and gives the old ones back afterwards, and it disables
// the dialog it was opened from (dimming it when that is a KZDialog, which
// counts how many pop-ups hold it). PopupUnderConstruction says "Under
// Construction" with an OK button.
#pragma once

#include "KZBackgroundFader.h"
#include "KZStatic.h"
#include "KZThreeStateButton.h"

#include "gadgetry/CEDialog.h"

class KZDialog : public CEPopup {
    DECLARE_DYNAMIC(KZDialog)

public:
    // The parent is the window the user is working in; `parent` is not used.
    KZDialog(int templateId, CWnd* parent);
    ~KZDialog() override;

    // Help ids to show while open (0 or less: none); set them before DoModal.
    void HelpHeader(int id) { m_nHelpHeader = id; }
    int HelpHeader() const { return m_nHelpHeader; }
    void HelpBody(int id) { m_nHelpBody = id; }
    int HelpBody() const { return m_nHelpBody; }
    void DisableParentOnPopup(bool disable) { m_bDisableParentOnPopup = disable; }
    bool DisableParentOnPopup() const { return m_bDisableParentOnPopup; }

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    // Counted: dimmed from the first pop-up that disables it until the last
    // one enables it again.
    void Enabled(bool enable) override;
    using CEControl::Enabled;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    int m_nHelpHeader = 0;
    int m_nHelpBody = 0;
    bool m_bDisableParentOnPopup = true;
    bool m_bHelpShown = false;
    int m_nSavedHelpHeader = 0;
    int m_nSavedHelpBody = 0;
    int m_nDisableCount = 0;
    CEDialog* m_pDisabledParent = nullptr;
    KZBackgroundFader m_fader;
};

class PopupUnderConstruction : public KZDialog {
    DECLARE_DYNAMIC(PopupUnderConstruction)

public:
    static constexpr UINT IDD = 6094;

    explicit PopupUnderConstruction(CWnd* parent = nullptr);
    ~PopupUnderConstruction() override;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

    KZStaticTitle m_staticTitle;
    KZOKButton m_buttonOK;
};
