// CPrintJobCallbacks: the main window's answers to the drawing and print
// libraries while a job composes and prints. The record writes its plain
// functions into the libraries' callback slots; each finds the main window
// through the application, and moves the status screen with the job, asks
// for fields entered at print time and tells the library whether the user
// or the printer cancelled the job.
#pragma once

#include "mfc/CString.h"
#include "wince/WinTypes.h"

class CWnd;
class ESControl;
class YDrawObj;
class YInterface;

class CPrintJobCallbacks {
public:
    // Installs the callbacks in the host's drawing and print interfaces.
    explicit CPrintJobCallbacks(ESControl* host);

    // The job starts: the status screen, printing, is its progress window.
    static CWnd* OnJobStart();
    static void OnComposingProgress(int stage, int current, int total);
    // Asked before each label. The Menu key's cancel shows the cancelled
    // dialog; a job interrupted by the printer that can still go on asks
    // whether to resume (the label session says which it is).
    static bool IsJobCancelled();
    // Asked before each label: a condition that stops the printer has ended
    // the job (CTovraMainWnd::EndJobForCondition).
    static bool IsCancelledByPrinter();
    static void OnJobEnd();
    // A field entered at print time: the user's text becomes the text of a
    // text, the data of a bar code; false when the user cancelled.
    static bool PromptVariableData(YDrawObj* object, int index, CString prompt, CString message, CString title,
                                   int passThrough, int maxLength, int kind, LPARAM reserved);

private:
    YInterface* m_pYInterface;
};
