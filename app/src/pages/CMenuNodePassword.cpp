/*
 * Menu row that changes the User password. It asks for the new password and then for it again,
 * each in a modal password dialog. It stores the password through the printer properties only when
 * both entries match, then reports the outcome in a popup. Cancelling either prompt ends execute
 * with false before anything is stored.
 */
#include "CMenuNodePassword.h"

#include "CTovraErrMessageDlg.h"
#include "CTovraPopupMsgDlg.h"
#include "MenuPageSupport.h"
#include "TovraPassWordDlg.h"
#include "TovraSupport.h"

#include <optional>

namespace {

constexpr UINT IDS_CONFIRM_PASSWORD = 1012;
constexpr UINT IDS_PASSWORDS_DONT_MATCH = 1013;
constexpr UINT IDS_ENTER_NEW_PASSWORD = 1016;
constexpr UINT IDS_PASSWORD_ERROR = 1017;
constexpr UINT IDS_PASSWORD_CHANGED = 1019;

// One entry in the password dialog; none when it was cancelled.
std::optional<CString> AskForPassword(UINT title)
{
    // The prompt is made without a parent window.
    TovraPassWordDlg prompt(nullptr);
    prompt.SetTitle(TovraSupport::getLoadStringResource(title));
    if (prompt.DoModal() != IDOK) {
        return std::nullopt;
    }
    return prompt.GetPassword();
}

} // namespace

IMPLEMENT_DYNAMIC(CMenuNodePassword, CMenuNode)

CMenuNodePassword::CMenuNodePassword(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, UINT menuingMsg,
                                     const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties())
{
}

CMenuNodePassword::~CMenuNodePassword() = default;

// The new User password, entered twice; stored only when both entries are
// the same. Neither entry is kept, logged or shown.
bool CMenuNodePassword::execute()
{
    // Kept alive across both prompts and the closing message.
    const menu_pages::ModalDialogHints hints;
    const std::optional<CString> entry = AskForPassword(IDS_ENTER_NEW_PASSWORD);
    if (!entry) {
        // A cancelled first prompt skips the confirmation.
        return false;
    }
    const std::optional<CString> confirmation = AskForPassword(IDS_CONFIRM_PASSWORD);
    if (!confirmation) {
        return false;
    }
    // CString comparison is exact and case-sensitive, so "abc" and "ABC" do not match.
    if (*entry == *confirmation) {
        if (m_pPrinterProperties) {
            m_pPrinterProperties->SaveUserPassword(*entry);
        }
        CTovraPopupMsgDlg changed(this, TovraSupport::getLoadStringResource(IDS_PASSWORD_CHANGED));
        changed.DoModal();
    } else {
        CTovraErrMessageDlg error(this, CTovraErrMessageDlg::MSG_DLG_ICON_D,
                                  TovraSupport::getLoadStringResource(IDS_PASSWORD_ERROR),
                                  TovraSupport::getLoadStringResource(IDS_PASSWORDS_DONT_MATCH));
        error.DoModal();
    }
    // A mismatch still returns true.
    return true;
}
