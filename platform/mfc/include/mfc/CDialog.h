// CDialog: a window built from a dialog template of the resource chain, run
// modally (DoModal, ended by EndDialog with its code) or created modeless.
// Return and Escape end it through OnOK (IDOK) and OnCancel (IDCANCEL)
// unless the class overrides them.
#pragma once

#include "mfc/CFont.h"
#include "mfc/CWnd.h"
#include "mfc/DialogTemplate.h"

#include <memory>
#include <optional>

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog until EndDialog; the end code, or -1 when the template
    // is missing or the window cannot be made (or WM_QUIT ended the loop).
    virtual INT_PTR DoModal();
    // Modeless: creates the dialog (shown when its template says so).
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    using CWnd::Create; // the window's own, beside this one
    BOOL CreateIndirect(const mfc::DialogTemplate& dialogTemplate, CWnd* parent = nullptr);
    // A template given in code instead of by id; DoModal uses it.
    BOOL InitModalIndirect(const mfc::DialogTemplate& dialogTemplate, CWnd* parent = nullptr);

    void EndDialog(int result);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // Dialog units of the dialog's font to pixels.
    void MapDialogRect(LPRECT rect) const;
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);

    BOOL PreTranslateMessage(MSG* msg) override;

    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    // The template to build from: the one given in code, else the id's.
    std::optional<mfc::DialogTemplate> FindTemplate() const;
    BOOL CreateFromTemplate(const mfc::DialogTemplate& dialogTemplate, CWnd* parent, bool modal);

    DECLARE_MESSAGE_MAP()

private:
    std::optional<mfc::DialogTemplate> m_inlineTemplate;
    mfc::DialogTemplate m_template;
    std::unique_ptr<CFont> m_font; // the template's font, for the dialog and its controls
};
