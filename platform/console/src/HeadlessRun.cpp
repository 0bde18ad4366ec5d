// `--headless --keys FILE`: the panel on the headless front end, driven by a
// key script on a manual clock that starts at the host's local time.
#include "console/KeyScript.h"
#include "console/QuitSignals.h"

#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"
#include "mfc/MessageLoop.h"
#include "wince/Processes.h"
#include "wince/Time.h"

#include <cstdio>
#include <fstream>

namespace console {

namespace {

class ApplicationStarter : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_APP) return CWnd::WindowProc(message, wParam, lParam);
        PostQuitMessage(mfc::RunApplication());
        return 0;
    }
};

} // namespace

void StartApplicationInScriptLoop()
{
    static ApplicationStarter starter;
    starter.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0);
    starter.PostMessage(WM_APP);
}

std::optional<std::vector<KeyStep>> LoadKeyScript(const std::filesystem::path& script, std::ostream& err)
{
    std::ifstream in(script);
    // A folder opens as a file here, and would read as a script of no steps.
    std::error_code notFolder;
    if (!in || std::filesystem::is_directory(script, notFolder)) {
        err << "cannot read the key script " << script.string() << '\n';
        return std::nullopt;
    }
    std::vector<KeyStep> steps;
    KeyScriptError error;
    if (!ReadKeyScript(in, steps, error)) {
        err << script.string() << ":" << error.line << ": " << error.message << '\n';
        return std::nullopt;
    }
    return steps;
}

int RunHeadless(const std::filesystem::path& script, const std::function<void()>& startPanel, std::ostream& out,
                std::ostream& err)
{
    const std::optional<std::vector<KeyStep>> steps = LoadKeyScript(script, err);
    return steps ? RunHeadless(*steps, startPanel, out, err) : 2;
}

int RunHeadless(const std::vector<KeyStep>& steps, const std::function<void()>& startPanel, std::ostream& out,
                std::ostream& err)
{
    wince::SetClock(std::make_shared<wince::ManualClock>(wince::SystemClock().LocalTime()));
    // A program the panel starts has no keys of its own either.
    wince::SetProgramsHeadless(true);
    int status = 0;
    // A signal that would end the run quits it as the script's end does (its
    // destructor then ends the run by that signal).
    QuitSignals signals;
    const int quitSource = signals.Requests() < 0 ? -1
                                                  : mfc::AddInputSource(signals.Requests(), [] { PostQuitMessage(0); },
                                                                        mfc::SourceKind::Watch);
    try {
        HeadlessFrontEnd frontEnd;
        StepQueue queue;
        startPanel();
        QueueKeyScript(steps, queue, frontEnd, out, err);
        // The script's last step asks the loop to quit.
        while (mfc::RunFor(std::chrono::hours(1)) != mfc::LoopEnd::Quit) {
        }
        status = mfc::LastQuitCode();
    } catch (const std::exception& e) {
        err << "the panel stopped: " << e.what() << '\n';
        status = 1;
    }
    if (quitSource >= 0) mfc::RemoveInputSource(quitSource);
    mfc::ResetWindowSystem();
    wince::SetProgramsHeadless(false);
    wince::SetClock(nullptr);
    // What the run wrote is out before a signal ends it.
    out.flush();
    err.flush();
    std::fflush(nullptr);
    return status;
}

} // namespace console
