// The main program's side of the job road in a fuzz target: the program
// object and a main window that the job intake and the label session post
// "TovraMainWndScriptMsg" to, and the loop that takes those messages.
#pragma once

#include "ScriptingData.h"

#include "wince/WinTypes.h"

#include <functional>
#include <memory>

class CWnd;

namespace fuzz {

// Made on first use and kept for the life of the process.
CWnd& MainWindow();
UINT ScriptMessageId();

// Takes every script message waiting, in order: a job record goes to onJob,
// which then owns it; the codes the session posts are passed over. The
// number of job records taken.
int TakeScriptMessages(const std::function<void(std::unique_ptr<ScriptingData>)>& onJob);

} // namespace fuzz
