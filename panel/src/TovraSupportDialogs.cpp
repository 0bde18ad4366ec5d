// TovraSupport: what the support helpers show in the panel's dialogs: a
// copy's progress in its pop-up, and the three questions of the print-job
// road.
#include "CTovraErrMessageDlg.h"
#include "CTovraPopupMsgDlg.h"
#include "TovraSupport.h"

#include <memory>

namespace {

// The string resource ids of the three questions.
constexpr UINT kLabelMismatchTitle = 9346;
constexpr UINT kRibbonNotRecommended = 9249;
constexpr UINT kMediaTypeMismatch = 9348;
constexpr UINT kScriptErrorTitle = 1516;
constexpr UINT kScriptErrorMessage = 1517;

bool AskToGoOn(UINT titleId, UINT messageId)
{
    // The question opens with no parent window, using icon D.
    auto dialog = std::make_unique<CTovraErrMessageDlg>(nullptr, CTovraErrMessageDlg::MSG_DLG_ICON_D,
                                                        TovraSupport::getLoadStringResource(titleId),
                                                        TovraSupport::getLoadStringResource(messageId));
    // Only IDOK means going on; any other result stops.
    return dialog->DoModal() == IDOK;
}

} // namespace

DWORD TovraSupport::CopyProgressRoutine(LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD,
                                        HANDLE, HANDLE, LPVOID popup)
{
    // CopyFileEx passes the pop-up on as its last argument; with a null pop-up the copy runs
    // without updates.
    if (auto* dialog = static_cast<CTovraPopupMsgDlg*>(popup)) {
        CString text = dialog->getMessageSubText1() + dialog->getMessageSubText2();
        if (text.IsEmpty()) {
            // When both sub-texts are empty, the message that is already shown is written again.
            text = dialog->getDialogMessageText();
        }
        dialog->updateDialogMessageText(text);
    }
    // The copy always goes on, whatever the progress.
    return PROGRESS_CONTINUE;
}

bool TovraSupport::PromptMisMatchRibbon()
{
    // Both mismatch questions share the same title.
    return AskToGoOn(kLabelMismatchTitle, kRibbonNotRecommended);
}

bool TovraSupport::PromptMisMatchTape()
{
    return AskToGoOn(kLabelMismatchTitle, kMediaTypeMismatch);
}

bool TovraSupport::PromptContinueOnScriptingErrors()
{
    return AskToGoOn(kScriptErrorTitle, kScriptErrorMessage);
}
