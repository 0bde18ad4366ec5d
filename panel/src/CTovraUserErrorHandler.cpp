/*
 * Creates a registry manager together with the handler. SaveErrorLst ignores its text and saves
 * the registry, and HandleErrorMsg answers that no action is needed for any message.
 */
#include "CTovraUserErrorHandler.h"

#include "keystore/CRegistryManager.h"

CTovraUserErrorHandler::CTovraUserErrorHandler() : m_pRegistry(std::make_shared<CRegistryManager>()) {}

CTovraUserErrorHandler::~CTovraUserErrorHandler() = default;

void CTovraUserErrorHandler::SaveErrorLst(CString)
{
    m_pRegistry->SaveRegistry();
}

CTovraUserErrorHandler::TovraErrMsgCodeActions_t CTovraUserErrorHandler::HandleErrorMsg(COrbelPrinter::AppMessage_t) const
{
    return MSG_ACTION_NONE;
}
