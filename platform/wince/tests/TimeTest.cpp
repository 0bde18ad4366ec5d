/*
 * Tests the time calls against wince's clocks. The ManualTime fixture installs a ManualClock that
 * starts at 28 February 2024 23:59:59.500 and puts the system clock back afterwards. Under it,
 * Sleep, GetTickCount, GetLocalTime, SetLocalTime and the performance counter all read that clock
 * and move only when the test advances it. The SystemClock test uses its own instance without the
 * fixture, checks the local time it was set to, and checks that its Sleep waits at least the time
 * asked for.
 */
#include "wince/Errors.h"
#include "wince/Time.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

// Installs a manual clock for one test and puts the system clock back.
class ManualTime : public ::testing::Test {
protected:
    // The clock is set before the test body runs and reset to nullptr in the destructor, so even a
    // failing test leaves later tests on the system clock.
    ManualTime() { wince::SetClock(clock); }
    ~ManualTime() override { wince::SetClock(nullptr); }
    // Fields are in SYSTEMTIME order: year, month, day of week, day, hour, minute, second,
    // milliseconds. The start is half a second before 29 February 2024, so small advances cross
    // the leap day.
    std::shared_ptr<wince::ManualClock> clock =
        std::make_shared<wince::ManualClock>(SYSTEMTIME{2024, 2, 0, 28, 23, 59, 59, 500});
};

// Every field is compared, the day of week included, so a weekday the clock computes wrongly fails
// the match.
bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDayOfWeek == b.wDayOfWeek && a.wDay == b.wDay &&
           a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond &&
           a.wMilliseconds == b.wMilliseconds;
}

TEST_F(ManualTime, LocalTimeAndTicksMoveOnlyWithTheClock)
{
    const DWORD start = GetTickCount();
    Sleep(700); // through the manual clock: at once
    clock->Advance(24h);
    // 700 ms of Sleep plus 24 h (86,400,000 ms) gives exactly 86,400,700. This holds only because
    // Sleep advances the manual clock rather than waiting.
    EXPECT_EQ(GetTickCount() - start, 86400700u);

    SYSTEMTIME now;
    GetLocalTime(&now);
    // 28 February 2024 23:59:59.500 plus a day and 0.7 s: leap day, a Friday.
    EXPECT_TRUE(SameTime(now, SYSTEMTIME{2024, 3, 5, 1, 0, 0, 0, 200}))
        << now.wYear << '-' << now.wMonth << '-' << now.wDay << ' ' << now.wHour << ':' << now.wMinute << ':'
        << now.wSecond << '.' << now.wMilliseconds << " dow " << now.wDayOfWeek;
}

TEST_F(ManualTime, ThePerformanceCounterCountsMicrosecondsOfTheClock)
{
    LARGE_INTEGER frequency;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    // One million counts a second, one per microsecond, so 460 ms of advance shows as 460000.
    EXPECT_EQ(frequency.QuadPart, 1000000);
    LARGE_INTEGER before;
    LARGE_INTEGER after;
    ASSERT_TRUE(QueryPerformanceCounter(&before));
    clock->Advance(460ms);
    ASSERT_TRUE(QueryPerformanceCounter(&after));
    EXPECT_EQ(after.QuadPart - before.QuadPart, 460000);
    // A null output pointer is refused and sets ERROR_INVALID_PARAMETER.
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(ManualTime, SetLocalTimeTakesValidDatesOnly)
{
    const SYSTEMTIME newYear{2031, 1, 0, 1, 0, 0, 0, 0};
    ASSERT_TRUE(SetLocalTime(&newYear));
    clock->Advance(90s);
    SYSTEMTIME now;
    GetLocalTime(&now);
    // 2031-01-01 00:00:00 plus 90 s is 00:01:30. The day of week 3 is computed by the clock; the 0
    // given to SetLocalTime is not kept.
    EXPECT_TRUE(SameTime(now, SYSTEMTIME{2031, 1, 3, 1, 0, 1, 30, 0})); // a Wednesday

    // In order: 29 February in the non-leap year 2023, month 13, 31 April, hour 24 and day 0.
    for (const SYSTEMTIME& bad : {SYSTEMTIME{2023, 2, 0, 29, 0, 0, 0, 0}, SYSTEMTIME{2024, 13, 0, 1, 0, 0, 0, 0},
                                  SYSTEMTIME{2024, 4, 0, 31, 0, 0, 0, 0}, SYSTEMTIME{2024, 1, 0, 1, 24, 0, 0, 0},
                                  SYSTEMTIME{2024, 1, 0, 0, 0, 0, 0, 0}}) {
        EXPECT_FALSE(SetLocalTime(&bad)) << bad.wMonth << '/' << bad.wDay;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    GetLocalTime(&now);
    // The year is still 2031, so every rejected SetLocalTime left the clock as it was.
    EXPECT_EQ(now.wYear, 2031);
}

TEST(SystemClock, SetLocalTimeMovesThisProcessesTimeOnly)
{
    wince::SystemClock clock;
    ASSERT_TRUE(clock.SetLocalTime(SYSTEMTIME{2035, 6, 0, 15, 8, 30, 0, 0}));
    const SYSTEMTIME now = clock.LocalTime();
    EXPECT_EQ(now.wYear, 2035);
    EXPECT_EQ(now.wMonth, 6);
    EXPECT_EQ(now.wDay, 15);
    EXPECT_EQ(now.wHour, 8);
    EXPECT_EQ(now.wMinute, 30);
    // The day of week is computed from the date, since 0 was given.
    EXPECT_EQ(now.wDayOfWeek, 5);
    // Real seconds pass after the set, so the check allows up to 5 of them.
    EXPECT_LE(now.wSecond, 5);

    const auto before = clock.Monotonic();
    clock.Sleep(20ms);
    // Setting the local time does not disturb monotonic time, and Sleep waits at least the time
    // asked for.
    EXPECT_GE(clock.Monotonic() - before, 20ms);
}

} // namespace
