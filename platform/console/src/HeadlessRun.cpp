// `--headless --keys FILE`: the panel on the headless front end, driven by a
// key script on a manual clock that starts at the host's local time.
#include "console/KeyScript.h"

#include "mfc/MessageLoop.h"
#include "wince/Time.h"

#include <fstream>

namespace console {

int RunHeadless(const std::filesystem::path& script, const std::function<void()>& startPanel, std::ostream& out,
                std::ostream& err)
{
    std::ifstream in(script);
    if (!in) {
        err << "cannot read the key script " << script.string() << '\n';
        return 2;
    }
    std::vector<KeyStep> steps;
    KeyScriptError error;
    if (!ReadKeyScript(in, steps, error)) {
        err << script.string() << ":" << error.line << ": " << error.message << '\n';
        return 2;
    }

    wince::SetClock(std::make_shared<wince::ManualClock>(wince::SystemClock().LocalTime()));
    int status = 0;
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
    mfc::ResetWindowSystem();
    wince::SetClock(nullptr);
    return status;
}

} // namespace console
