/*
 * Reaches the application's main window only when it is a KZMainWnd, and through that window's
 * ESControl reaches the drawing core. Null is returned wherever a link is missing.
 */
#include "MainDrawingCore.h"

#include "ESControl.h"
#include "KZMainWnd.h"

#include "mfc/CWinApp.h"

KZMainWnd* MainKZWnd()
{
    CWnd* main = AfxGetMainWnd();
    return main && main->IsKindOf(RUNTIME_CLASS(KZMainWnd)) ? static_cast<KZMainWnd*>(main) : nullptr;
}

YInterface* MainDrawingCore()
{
    KZMainWnd* main = MainKZWnd();
    ESControl* control = main ? main->GetESControl() : nullptr;
    return control ? control->GetYInterface() : nullptr;
}
