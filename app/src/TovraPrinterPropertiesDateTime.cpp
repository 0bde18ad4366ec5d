// TovraPrinterProperties: the date and time of the date pages. The printer's
// clock is the source of truth; the section "Date" records what was last set
// from the menu and the choice between the 12-hour and the 24-hour clock.
#include "TovraPrinterProperties.h"

#include "wince/Time.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr UINT IDS_12_HOUR_CLOCK = 1227;
constexpr UINT IDS_24_HOUR_CLOCK = 1228;
// The short month names sit on every other id from January's on.
constexpr UINT IDS_FIRST_SHORT_MONTH = 1251;

constexpr int kTwelveHourFormat = 1;
constexpr int kFirstMenuYear = 110; // 2010, the first year the year list offers
constexpr int kFirstClockYear = 100; // 2000

struct DateValue {
    const wchar_t* name;
    int byDefault;
    int minimum;
    int maximum;
};
// In the order they are read; the registry's month and year are 1-12 and four
// digits.
constexpr DateValue kMonth{L"Month", 10, 1, 12};
constexpr DateValue kDay{L"Day", 1, 1, 31};
constexpr DateValue kYear{L"Year", 2010, 1000, 9999};
constexpr DateValue kHour{L"Hour", 6, 0, 23};
constexpr DateValue kMinute{L"Min", 0, 0, 59};
constexpr DateValue kSecond{L"Second", 0, 0, 59};

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month 0-11
int DaysInMonth(int month, int yearsSince1900)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 1 && IsLeapYear(yearsSince1900 + 1900) ? 29 : kDays[month];
}

CString Formatted(const std::tm& time, const wchar_t* pattern)
{
    wchar_t text[64] = {};
    std::wcsftime(text, std::size(text), pattern, &time);
    return CString(text);
}

} // namespace

void TovraPrinterProperties::LoadDateTime()
{
    auto load = [this](const DateValue& v) {
        const int stored = ReadInt(L"Date", v.name);
        if (stored == -1) {
            Preferences().SetRegistryInt(L"Date", v.name, v.byDefault);
            return v.byDefault;
        }
        // A value no clock holds (an edited or damaged registry) would
        // overflow the date's arithmetic.
        return stored >= v.minimum && stored <= v.maximum ? stored : v.byDefault;
    };
    const int month = load(kMonth);
    const int day = load(kDay);
    const int year = load(kYear);
    const int hour = load(kHour);
    const int minute = load(kMinute);
    const int second = load(kSecond);
    m_DateTime = std::tm{};
    m_DateTime.tm_sec = second;
    m_DateTime.tm_min = minute;
    m_DateTime.tm_hour = hour;
    m_DateTime.tm_mday = day;
    m_DateTime.tm_mon = month - 1;
    m_DateTime.tm_year = year - 1900;
    m_DateTime.tm_isdst = -1;

    const int format = ReadInt(L"Date", L"FormatVal");
    if (format == -1) {
        Preferences().SetRegistryInt(L"Date", L"FormatVal", kTwelveHourFormat);
    }
    m_b12HourClock = format == -1 || format == kTwelveHourFormat;

    TovraSupport::GetRTCData(m_DateTime);
}

void TovraPrinterProperties::SaveDateTime()
{
    CRegistryManager& registry = Preferences();
    registry.SetRegistryInt(L"Date", kMonth.name, m_DateTime.tm_mon + 1);
    registry.SetRegistryInt(L"Date", kDay.name, m_DateTime.tm_mday);
    registry.SetRegistryInt(L"Date", kYear.name, m_DateTime.tm_year + 1900);
    registry.SetRegistryInt(L"Date", kHour.name, m_DateTime.tm_hour);
    registry.SetRegistryInt(L"Date", kMinute.name, m_DateTime.tm_min);
    registry.SetRegistryInt(L"Date", kSecond.name, m_DateTime.tm_sec);
    registry.SaveRegistry();
}

void TovraPrinterProperties::SaveTimeFormat()
{
    WriteIntAndSave(L"Date", L"FormatVal", m_b12HourClock ? kTwelveHourFormat : 0);
}

CString TovraPrinterProperties::GetTimeFormatText() const
{
    return TovraSupport::getLoadStringResource(m_b12HourClock ? IDS_12_HOUR_CLOCK : IDS_24_HOUR_CLOCK);
}

// The panel's time is the printer clock's: what one edit set, the next one
// starts from, and the pages show it. The system's local time stands in only
// when the printer does not answer.
void TovraPrinterProperties::TakeLocalTime()
{
    std::tm now{};
    if (!TovraSupport::GetRTCData(now)) {
        SYSTEMTIME local;
        GetLocalTime(&local);
        now.tm_sec = local.wSecond;
        now.tm_min = local.wMinute;
        now.tm_hour = local.wHour;
        now.tm_mday = local.wDay;
        now.tm_mon = local.wMonth - 1;
        now.tm_year = local.wYear - 1900;
    }
    now.tm_isdst = -1;
    m_DateTime = now;
}

CString TovraPrinterProperties::FormatDateTimeItem(EMenuNodeDateType item, bool useStored)
{
    if (!useStored) {
        TakeLocalTime();
    }
    // mktime fills the weekday and the zone that the patterns may name.
    std::tm time = m_DateTime;
    time.tm_isdst = -1;
    std::mktime(&time);

    switch (item) {
    case TIME_FORMAT:
        return m_b12HourClock ? Formatted(time, L"%p") : CString();
    case TIME_ZONE:
        return Formatted(time, L"%z").Left(3);
    case DATE_MONTH:
        return TovraSupport::getLoadStringResource(IDS_FIRST_SHORT_MONTH + 2 * std::clamp(time.tm_mon, 0, 11));
    case DATE_DAY:
        return Formatted(time, L"%d");
    case DATE_YEAR:
        return Formatted(time, L"%Y");
    case TIME_HOUR:
        return Formatted(time, m_b12HourClock ? L"%I %p" : L"%H");
    case TIME_MINUTE:
        return Formatted(time, L"%M");
    case TIME_SECOND:
        return Formatted(time, L"%S");
    case DATE_TEXT:
        return Formatted(time, L"%x");
    case TIME_TEXT:
        return m_b12HourClock ? Formatted(time, L"%I:%M %p") : Formatted(time, L"%X").Left(5);
    default:
        return CString();
    }
}

// Each part within the range the clock keeps, so that the registry records
// what the clock holds. A day the month does not have (31 April, 29 February
// of 2015) would reach the clock as a day of the next month: it becomes the
// month's last.
void TovraPrinterProperties::KeepClockInRange()
{
    std::tm& t = m_DateTime;
    t.tm_sec = std::clamp(t.tm_sec, 0, 59);
    t.tm_min = std::clamp(t.tm_min, 0, 59);
    t.tm_hour = std::clamp(t.tm_hour, 0, 23);
    t.tm_mon = std::clamp(t.tm_mon, 0, 11);
    t.tm_year = std::max(t.tm_year, kFirstClockYear);
    t.tm_mday = std::clamp(t.tm_mday, 1, DaysInMonth(t.tm_mon, t.tm_year));
}

CString TovraPrinterProperties::SetClock(EMenuNodeDateType item, int value)
{
    TakeLocalTime();
    switch (item) {
    case TIME_FORMAT:
        m_b12HourClock = value == 0;
        SaveTimeFormat();
        return GetTimeFormatText();
    case TIME_ZONE:
        return FormatDateTimeItem(item, true);
    case DATE_MONTH:
        m_DateTime.tm_mon = value;
        break;
    case DATE_DAY:
        m_DateTime.tm_mday = value + 1;
        break;
    case DATE_YEAR:
        m_DateTime.tm_year = value + kFirstMenuYear;
        break;
    case TIME_HOUR:
        m_DateTime.tm_hour = value;
        break;
    case TIME_MINUTE:
        m_DateTime.tm_min = value;
        break;
    case TIME_SECOND:
        m_DateTime.tm_sec = value;
        break;
    default:
        return L"N/A";
    }
    KeepClockInRange();
    TovraSupport::SetRTCData(m_DateTime);
    SaveDateTime();
    return FormatDateTimeItem(item, true);
}
