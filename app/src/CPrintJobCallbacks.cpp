#include "CPrintJobCallbacks.h"

#include "CSessionManager.h"
#include "CTovraErrMsgHandler.h"
#include "CTovraMainWnd.h"
#include "ESControl.h"
#include "MenuPageSupport.h"
#include "TovraIdleWnd.h"

#include "easel/YDrawObj.h"
#include "easel/YInterface.h"
#include "platen/YPrintInterface.h"

namespace {

// The status screen of the application's main window; null without one.
TovraIdleWnd* StatusScreen(CTovraMainWnd* main)
{
    return main ? main->IdleWnd() : nullptr;
}

} // namespace

CPrintJobCallbacks::CPrintJobCallbacks(ESControl* host)
    : m_pYInterface(host ? host->GetYInterface() : nullptr)
{
    if (m_pYInterface) {
        m_pYInterface->m_pfnPromptVariableData = &PromptVariableData;
    }
    if (YPrintInterface* print = host ? host->GetYPrintInterface() : nullptr) {
        print->m_pfnJobStart = &OnJobStart;
        print->m_pfnJobEnd = &OnJobEnd;
        print->m_pfnComposingProgress = &OnComposingProgress;
        print->m_pfnIsJobCancelled = &IsJobCancelled;
        print->m_pfnIsCancelledByPrinter = &IsCancelledByPrinter;
    }
}

CWnd* CPrintJobCallbacks::OnJobStart()
{
    CTovraMainWnd* main = TovraMainWnd();
    if (!StatusScreen(main)) {
        return nullptr;
    }
    main->ShowStatusState(TovraIdleWnd::PRINTING_UPDATE_STATE);
    return main->m_pIdleWnd;
}

void CPrintJobCallbacks::OnComposingProgress(int stage, int current, int total)
{
    if (TovraIdleWnd* screen = StatusScreen(TovraMainWnd())) {
        screen->UpDateComposingDialog(stage, current, total);
    }
}

bool CPrintJobCallbacks::IsJobCancelled()
{
    CTovraMainWnd* main = TovraMainWnd();
    TovraIdleWnd* screen = StatusScreen(main);
    if (!screen) {
        return false;
    }
    if (screen->CheckPrintJobCanceledFlag() && screen->GetState() == TovraIdleWnd::PRINTING_UPDATE_STATE) {
        // A cancel ends the whole job, every label format left in it, as
        // soon as it is said: nothing under its dialog resumes the job.
        if (CSessionManager* session = main->SessionManager()) {
            session->CancelJob();
        }
        screen->SetState(TovraIdleWnd::PRINTING_CANCELLED_STATE); // the engine stops too
        main->ShowMessageDialog(CTovraMainWnd::PRINT_JOB_MESSAGE_CODE, CTovraErrMessageDlg::MSG_DLG_ICON_B,
                                screen->getTitleText(), screen->getMessageText());
        return true;
    }
    // Whether the job was interrupted and can go on is the job's to say,
    // whatever the screen shows or another dialog open under the job.
    const CSessionManager* session = main->SessionManager();
    if (session && session->JobCanResume()) {
        return !main->AskToResumeJob();
    }
    return false;
}

bool CPrintJobCallbacks::IsCancelledByPrinter()
{
    CTovraMainWnd* main = TovraMainWnd();
    // A condition that ends the job ended it in the session when it came.
    return main && main->SessionManager() && main->SessionManager()->JobEnded();
}

void CPrintJobCallbacks::OnJobEnd()
{
    CTovraMainWnd* main = TovraMainWnd();
    if (TovraIdleWnd* screen = StatusScreen(main)) {
        screen->SetState(TovraIdleWnd::READY_STATE);
        main->ShowScreenOfMode();
    }
}

bool CPrintJobCallbacks::PromptVariableData(YDrawObj* object, int index, CString prompt, CString message, CString,
                                            int passThrough, int, int kind, LPARAM)
{
    CTovraMainWnd* main = TovraMainWnd();
    if (!main || !object) {
        return false;
    }
    CString result = message;
    if (main->ShowTextPrompt(prompt, message, kind, result) == -1) {
        if (TovraIdleWnd* screen = StatusScreen(main)) {
            screen->CancelPrintJob(); // counts only while the job prints
        }
        return false;
    }
    // A skipped field prints empty.
    if (auto* barCode = dynamic_cast<YDrawBarCode*>(object)) {
        barCode->SetBarcodeData(result, index, passThrough);
    } else if (auto* text = dynamic_cast<YDrawText*>(object)) {
        text->SetText(result);
    }
    return true;
}
