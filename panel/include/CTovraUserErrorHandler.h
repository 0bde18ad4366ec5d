// CTovraUserErrorHandler: a user error handler that takes no part in the
// printer messages: it saves the registry and answers 0 to every code.
#pragma once

#include "CTovraErrMsgHandler.h"

#include <memory>

class CRegistryManager;

class CTovraUserErrorHandler {
public:
    enum TovraErrMsgCodeActions_t : UINT { MSG_ACTION_NONE = 0 };

    static constexpr COrbelPrinter::AppMessage_t ErrorFileNotFound = CTovraErrMsgHandler::ErrorFileNotFound;
    static constexpr COrbelPrinter::AppMessage_t InsertUSBDrive = CTovraErrMsgHandler::InsertUSBDrive;
    static constexpr COrbelPrinter::AppMessage_t USBDriveNoScripts = CTovraErrMsgHandler::USBDriveNoScripts;
    static constexpr COrbelPrinter::AppMessage_t USBDriveNoFonts = CTovraErrMsgHandler::USBDriveNoFonts;
    static constexpr COrbelPrinter::AppMessage_t USBDriveNoGraphics = CTovraErrMsgHandler::USBDriveNoGraphics;
    static constexpr COrbelPrinter::AppMessage_t PrintingInterupted = CTovraErrMsgHandler::PrintingInterupted;
    static constexpr COrbelPrinter::AppMessage_t PrintingCanceled = CTovraErrMsgHandler::PrintingCanceled;
    static constexpr COrbelPrinter::AppMessage_t MediaSizeMismatch = CTovraErrMsgHandler::MediaSizeMismatch;
    static constexpr COrbelPrinter::AppMessage_t MediaTypeMismatch = CTovraErrMsgHandler::MediaTypeMismatch;
    static constexpr COrbelPrinter::AppMessage_t ErrorMsgCatchAll = CTovraErrMsgHandler::ErrorMsgCatchAll;

    CTovraUserErrorHandler();
    ~CTovraUserErrorHandler();
    // A copy shares the registry manager with the original.
    CTovraUserErrorHandler(const CTovraUserErrorHandler&) = default;
    CTovraUserErrorHandler& operator=(const CTovraUserErrorHandler&) = default;

    // Saves the registry; the text is not used.
    void SaveErrorLst(CString text);
    TovraErrMsgCodeActions_t HandleErrorMsg(COrbelPrinter::AppMessage_t code) const;

private:
    std::shared_ptr<CRegistryManager> m_pRegistry;
};
