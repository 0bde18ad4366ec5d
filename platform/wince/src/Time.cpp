/*
 * Implements the Windows clock calls on a replaceable clock. A process-wide slot holds a shared
 * Clock: a SystemClock made on first use, unless SetClock has put another there. GetLocalTime,
 * SetLocalTime, GetTickCount, Sleep and the performance counter calls all forward to that clock.
 * Local time is carried as milliseconds since 1970-01-01 on the local wall clock and converted to
 * and from SYSTEMTIME by day-count arithmetic. SystemClock keeps a set time as an offset from the
 * host's local time; ManualClock keeps it as a base plus a time that moves only through Advance.
 */
#include "wince/Time.h"

#include "wince/Errors.h"

#include <ctime>
#include <string>
#include <mutex>
#include <thread>

namespace wince {

namespace {

using std::chrono::milliseconds;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
long long DaysFromCivil(int year, unsigned month, unsigned day)
{
    // Years start on 1 March, so the leap day comes last. 146097 is the number of days in a
    // 400-year Gregorian cycle, and 719468 the number of days from 0000-03-01 to 1970-01-01. For
    // 1970-01-01: year becomes 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and
    // 4*146097+135080-719468 = 0.
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

void CivilFromDays(long long days, int& year, unsigned& month, unsigned& day)
{
    days += 719468;
    // Rounding the era down, not toward zero, keeps days before 0000-03-01 in the right era; the
    // remaining steps undo DaysFromCivil.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(yearOfEra + era * 400) + (month <= 2 ? 1 : 0);
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool IsValid(const SYSTEMTIME& t)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The ranges are checked first so that kDays is indexed only by a month from 1 to 12; February
    // gains a day in a leap year.
    if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12 || t.wHour > 23 || t.wMinute > 59 ||
        t.wSecond > 59 || t.wMilliseconds > 999) {
        return false;
    }
    const int days = kDays[t.wMonth - 1] + (t.wMonth == 2 && IsLeapYear(t.wYear) ? 1 : 0);
    return t.wDay >= 1 && t.wDay <= days;
}

// A wall-clock time as milliseconds since 1970-01-01 00:00 of the same zone.
milliseconds ToWallMilliseconds(const SYSTEMTIME& t)
{
    const long long days = DaysFromCivil(t.wYear, t.wMonth, t.wDay);
    return milliseconds(((days * 24 + t.wHour) * 60 + t.wMinute) * 60000LL + t.wSecond * 1000LL + t.wMilliseconds);
}

SYSTEMTIME FromWallMilliseconds(milliseconds wall)
{
    const long long total = wall.count();
    long long days = total / 86400000;
    long long rest = total % 86400000;
    // Division truncates toward zero, so a negative remainder is moved into the previous day. For
    // example, -1 ms gives days -1 and rest 86399999, which is 1969-12-31 23:59:59.999.
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days, year, month, day);
    SYSTEMTIME t;
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    // Day 0 gives 11%7 = 4, counting Sunday as 0. Adding 11 keeps a negative remainder in range,
    // so day -1 gives 10%7 = 3, a Wednesday.
    t.wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    t.wHour = static_cast<WORD>(rest / 3600000);
    t.wMinute = static_cast<WORD>(rest / 60000 % 60);
    t.wSecond = static_cast<WORD>(rest / 1000 % 60);
    t.wMilliseconds = static_cast<WORD>(rest % 1000);
    return t;
}

// The host's local wall-clock time now, in the form of ToWallMilliseconds.
milliseconds HostWallNow()
{
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = std::chrono::duration_cast<milliseconds>(now.time_since_epoch());
    const std::time_t seconds = static_cast<std::time_t>(sinceEpoch.count() / 1000);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    // tm_gmtoff is the local zone's offset in seconds at this moment; adding it makes the count
    // read as the local wall clock rather than UTC.
    return sinceEpoch + std::chrono::seconds(local.tm_gmtoff);
}

struct ClockSlot {
    std::mutex mutex;
    std::shared_ptr<Clock> clock;
};

ClockSlot& TheSlot()
{
    static ClockSlot slot;
    return slot;
}

} // namespace

milliseconds SystemClock::Monotonic()
{
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

SYSTEMTIME SystemClock::LocalTime()
{
    return FromWallMilliseconds(HostWallNow() + m_offset);
}

bool SystemClock::SetLocalTime(const SYSTEMTIME& time)
{
    if (!IsValid(time)) {
        return false;
    }
    // Only the difference is stored, so the set time goes on running with the host's clock.
    m_offset = ToWallMilliseconds(time) - HostWallNow();
    return true;
}

std::chrono::microseconds SystemClock::PerformanceCount()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void SystemClock::Sleep(milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

TimeBudgetSpent::TimeBudgetSpent(milliseconds limit)
    : std::runtime_error("virtual time ran past its budget (" + std::to_string(limit.count()) +
                         " ms on the manual clock): something waits for ever")
{
}

ManualClock::ManualClock(SYSTEMTIME start) : m_localAtZero(ToWallMilliseconds(start)) {}

void ManualClock::Advance(milliseconds duration)
{
    // Past the limit it throws before moving, so m_now keeps its old value.
    if (m_limit && m_now + duration > *m_limit) throw TimeBudgetSpent(*m_limit);
    m_now += duration;
}

SYSTEMTIME ManualClock::LocalTime()
{
    return FromWallMilliseconds(m_localAtZero + m_now);
}

bool ManualClock::SetLocalTime(const SYSTEMTIME& time)
{
    if (!IsValid(time)) {
        return false;
    }
    // The base is chosen so that LocalTime, at the present m_now, gives exactly the time set.
    m_localAtZero = ToWallMilliseconds(time) - m_now;
    return true;
}

Clock& CurrentClock()
{
    ClockSlot& slot = TheSlot();
    std::lock_guard lock(slot.mutex);
    // A SystemClock is made only when nothing is set, so a SetClock before the first call means
    // none is ever created.
    if (!slot.clock) {
        slot.clock = std::make_shared<SystemClock>();
    }
    return *slot.clock;
}

void SetClock(std::shared_ptr<Clock> clock)
{
    ClockSlot& slot = TheSlot();
    std::lock_guard lock(slot.mutex);
    slot.clock = std::move(clock);
}

} // namespace wince

void GetLocalTime(SYSTEMTIME* time)
{
    if (time) {
        *time = wince::CurrentClock().LocalTime();
    }
}

BOOL SetLocalTime(const SYSTEMTIME* time)
{
    if (!time || !wince::CurrentClock().SetLocalTime(*time)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

DWORD GetTickCount()
{
    // The cast keeps the low 32 bits, so the count wraps after 2^32 milliseconds.
    return static_cast<DWORD>(wince::CurrentClock().Monotonic().count());
}

void Sleep(DWORD milliseconds)
{
    wince::CurrentClock().Sleep(std::chrono::milliseconds(milliseconds));
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    if (!count) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    count->QuadPart = wince::CurrentClock().PerformanceCount().count();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (!frequency) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    frequency->QuadPart = kPerformanceFrequency;
    return TRUE;
}
