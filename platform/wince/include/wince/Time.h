// Time, from a clock that tests replace: local time, the tick count, Sleep,
// the performance counter.
#pragma once

#include "wince/WinTypes.h"

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

namespace wince {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic time since an arbitrary start.
    virtual std::chrono::milliseconds Monotonic() = 0;
    virtual SYSTEMTIME LocalTime() = 0;
    // False for a time that does not exist (month 13, 30 February, ...).
    virtual bool SetLocalTime(const SYSTEMTIME& time) = 0;
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
    // The performance counter: monotonic time in microseconds, as finely as
    // the clock tells it.
    virtual std::chrono::microseconds PerformanceCount() { return Monotonic(); }
};

// The real clock; SetLocalTime keeps an offset to the host's time rather than
// changing the machine's clock (for this process only, until it ends).
class SystemClock : public Clock {
public:
    std::chrono::milliseconds Monotonic() override;
    SYSTEMTIME LocalTime() override;
    bool SetLocalTime(const SYSTEMTIME& time) override;
    void Sleep(std::chrono::milliseconds duration) override;
    std::chrono::microseconds PerformanceCount() override;

private:
    std::chrono::milliseconds m_offset{0};
};

// Virtual time ran past the budget that a test gave it: something waited or
// slept on and on (a dialog that never closes, a loop that never ends).
class TimeBudgetSpent : public std::runtime_error {
public:
    explicit TimeBudgetSpent(std::chrono::milliseconds limit);
};

// A clock that moves only when told: Sleep and Advance move it at once.
class ManualClock : public Clock {
public:
    explicit ManualClock(SYSTEMTIME start = {2026, 1, 4, 1, 12, 0, 0, 0});
    std::chrono::milliseconds Monotonic() override { return m_now; }
    SYSTEMTIME LocalTime() override;
    bool SetLocalTime(const SYSTEMTIME& time) override;
    void Sleep(std::chrono::milliseconds duration) override { Advance(duration); }
    // Throws TimeBudgetSpent, and stays where it was, rather than pass the limit.
    void Advance(std::chrono::milliseconds duration);
    // The monotonic time the clock may not pass; nullopt for none.
    void SetLimit(std::optional<std::chrono::milliseconds> limit) { m_limit = limit; }
    std::optional<std::chrono::milliseconds> Limit() const { return m_limit; }

private:
    std::chrono::milliseconds m_now{0};
    std::chrono::milliseconds m_localAtZero;
    std::optional<std::chrono::milliseconds> m_limit;
};

// GetLocalTime, SetLocalTime, GetTickCount and Sleep all go through the
// current clock. Waits on handles (WaitForSingleObject) take real time.
Clock& CurrentClock();
// Installs a clock for the process (null puts the system clock back). The
// clock it replaces is destroyed: replace it before other threads use it.
void SetClock(std::shared_ptr<Clock> clock);

} // namespace wince

void GetLocalTime(SYSTEMTIME* time);
BOOL SetLocalTime(const SYSTEMTIME* time);
DWORD GetTickCount();
void Sleep(DWORD milliseconds);
// The current clock's performance counter, counting kPerformanceFrequency a
// second (microseconds).
constexpr LONGLONG kPerformanceFrequency = 1000000;
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
