/*
 * Converts between calendar times and seconds since 1970-01-01, counted without time zones, for
 * the panel's SYSTEMTIME and for the printer's time record. DaysFromCivil and the date steps of
 * TimeRecordAt are inverses. Both count in 400-year eras of 146097 days whose years start on 1
 * March, so a leap day is always the last day of its year. TimeRecordAt derives day of week and
 * day of year from the day count. SecondsOf of a record rejects out-of-range fields instead of
 * carrying them over.
 */
#include "EngineClock.h"

namespace devices {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // January and February count as months 10 and 11 of the year before. For 1970-01-01 the year
    // becomes 1969, era 4, year of era 369, day of year 306 and day of era 135080, and 4 × 146097
    // + 135080 − 719468 gives 0.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

bool IsLeapYear(std::int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned DaysInMonth(std::int64_t year, unsigned month)
{
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

} // namespace

std::int64_t SecondsOf(const SYSTEMTIME& time)
{
    return DaysFromCivil(time.wYear, time.wMonth, time.wDay) * kSecondsPerDay + time.wHour * 3600 +
           time.wMinute * 60 + time.wSecond;
}

PrinterTimeRecord TimeRecordAt(std::int64_t seconds)
{
    // Division truncates toward zero, so a negative rest is moved into the day before: −1 second
    // becomes day −1 at 86399 seconds, which is 23:59:59 on 1969-12-31.
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    // Civil date from days (the inverse of DaysFromCivil).
    const std::int64_t shifted = days + 719468;
    const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(shifted - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const unsigned month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);

    PrinterTimeRecord record {};
    record.seconds = static_cast<int>(rest % 60);
    record.minutes = static_cast<int>(rest / 60 % 60);
    record.hours = static_cast<int>(rest / 3600);
    record.dayOfMonth = static_cast<int>(day);
    record.month = static_cast<int>(month - 1);
    record.yearsSince1900 = static_cast<int>(year - 1900);
    // With Sunday as 0, day 0 gives 11 % 7 = 4. The +11 keeps the sum positive for days before
    // 1970, so day −1 gives 3.
    record.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    record.dayOfYear = static_cast<int>(days - DaysFromCivil(year, 1, 1));
    record.daylightSaving = 0;
    return record;
}

std::optional<std::int64_t> SecondsOf(const PrinterTimeRecord& record)
{
    const std::int64_t year = static_cast<std::int64_t>(record.yearsSince1900) + 1900;
    if (record.seconds < 0 || record.seconds > 59 || record.minutes < 0 || record.minutes > 59 ||
        record.hours < 0 || record.hours > 23 || record.month < 0 || record.month > 11 || year < 1970 ||
        year > 2199) {
        return std::nullopt;
    }
    const auto month = static_cast<unsigned>(record.month + 1);
    // The day is checked against the month's real length, so 31 April or 29 February 2100 gives
    // null rather than rolling into the next month.
    if (record.dayOfMonth < 1 || static_cast<unsigned>(record.dayOfMonth) > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    return DaysFromCivil(year, month, static_cast<unsigned>(record.dayOfMonth)) * kSecondsPerDay +
           record.hours * 3600 + record.minutes * 60 + record.seconds;
}

} // namespace devices
