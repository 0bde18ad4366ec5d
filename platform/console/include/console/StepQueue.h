// Steps that the message loop runs one by one whenever it has nothing else
// to do: a test's or key script's keys, waits and checks, which so also run
// while a modal dialog's loop runs (the dialog takes the keys; a check reads
// the screen it shows) and between the labels of a job that prints. A step
// runs once the loop is idle after the step before it; a wait lets virtual
// time pass (the loop runs the timers due), also between two labels, and a
// wait for work lets a job print on.
// One queue drives the loop at a time.
#pragma once

#include "mfc/MessageLoop.h"
#include "mfc/WinUser.h"

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

namespace console {

class StepQueue {
public:
    StepQueue();
    ~StepQueue();
    StepQueue(const StepQueue&) = delete;
    StepQueue& operator=(const StepQueue&) = delete;

    void Add(std::function<void()> step);
    // Lets the time pass before the next step, as a timer of the loop.
    void AddWait(std::chrono::milliseconds duration);
    // A step that runs again and again: each run answers the time until its
    // next run, or nothing once it is done. Nothing of it is made before it
    // runs, however long it goes on.
    void AddRepeating(std::function<std::optional<std::chrono::milliseconds>()> step);
    // Lets work under way between two of its steps (a job between two
    // labels) go on to its end, or until it asks the user something (a
    // dialog's loop runs the next step); passes at once when no work is under
    // way. Lets no time pass.
    void AddWaitForWork();
    // True when every step ran and no wait is pending.
    bool Done() const { return m_steps.empty() && m_waitTimer == 0; }
    // Forgets the steps not run yet.
    void Clear();

private:
    struct Step {
        std::function<void()> action{};
        std::chrono::milliseconds wait{0};
        std::function<std::optional<std::chrono::milliseconds>()> repeating{};
        bool untilWorkEnds = false;
    };

    mfc::IdleAnswer RunNext();
    static void WaitOver(HWND, UINT, UINT_PTR id, DWORD);

    std::deque<Step> m_steps;
    UINT_PTR m_waitTimer = 0;
};

} // namespace console
