#include "console/StepQueue.h"

#include "mfc/MessageLoop.h"

namespace console {

namespace {

StepQueue* g_queue = nullptr;

} // namespace

StepQueue::StepQueue()
{
    g_queue = this;
    mfc::SetIdleHook([this] { return RunNext(); });
}

StepQueue::~StepQueue()
{
    Clear();
    if (g_queue == this) {
        g_queue = nullptr;
        mfc::SetIdleHook(nullptr);
    }
}

void StepQueue::Add(std::function<void()> step)
{
    m_steps.push_back(Step{.action = std::move(step)});
}

void StepQueue::AddWait(std::chrono::milliseconds duration)
{
    if (duration.count() > 0) m_steps.push_back(Step{.wait = duration});
}

void StepQueue::AddRepeating(std::function<std::optional<std::chrono::milliseconds>()> step)
{
    m_steps.push_back(Step{.repeating = std::move(step)});
}

void StepQueue::AddWaitForWork()
{
    m_steps.push_back(Step{.untilWorkEnds = true});
}

void StepQueue::Clear()
{
    m_steps.clear();
    if (m_waitTimer != 0) KillTimer(nullptr, m_waitTimer);
    m_waitTimer = 0;
}

mfc::IdleAnswer StepQueue::RunNext()
{
    if (m_waitTimer != 0) return mfc::IdleAnswer::WaitsForTime;
    if (m_steps.empty()) return mfc::IdleAnswer::Nothing;
    // Asked by a job between two labels, the job prints on; asked by any
    // other loop, it has ended or asks the user something.
    if (m_steps.front().untilWorkEnds && mfc::IdleHookAskedByHeldWork()) return mfc::IdleAnswer::Nothing;
    // Taken off first: the step may open a modal loop that runs the next ones.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    if (step.action) {
        step.action();
    } else if (step.repeating) {
        if (const std::optional<std::chrono::milliseconds> next = step.repeating()) {
            // Its next run comes before every step after it.
            m_steps.push_front(std::move(step));
            if (next->count() > 0) m_steps.push_front(Step{.wait = *next});
        }
    } else if (!step.untilWorkEnds) {
        m_waitTimer = SetTimer(nullptr, 0, static_cast<UINT>(step.wait.count()), &StepQueue::WaitOver);
    }
    return mfc::IdleAnswer::Acted;
}

void StepQueue::WaitOver(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    if (g_queue && g_queue->m_waitTimer == id) g_queue->m_waitTimer = 0;
}

} // namespace console
