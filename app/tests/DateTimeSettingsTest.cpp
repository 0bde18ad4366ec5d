// The date and time of the settings model: what an empty "Date" section
// gets, each menu choice reaching the printer clock and the registry, the
// row texts on both clock formats, and days the month does not have.
#include "TovraPrinterProperties.h"

#include "PanelTest.h"

#include "devices/Devices.h"
#include "devices/PrinterDriverCodes.h"
#include "wince/Time.h"

#include <gtest/gtest.h>

#include <climits>
#include <tuple>
#include <utility>

namespace {

using Item = TovraPrinterProperties::EMenuNodeDateType;
// The registry key whose "Date" section holds the stored date fields and FormatVal.
constexpr const wchar_t* kKey = L"Software\\TovraII\\Preferences";
// Stored returns this when a value is missing, and in a Case's formatVal it means FormatVal must
// not have changed.
constexpr int kAbsent = -12345;

class DateTimeSettings : public panel_test::PanelTest {
protected:
    // Year, month (1-12), day, hour, minute, second.
    using Time = std::tuple<int, int, int, int, int, int>;

    // Reads through a fresh registry manager, so it sees only what an earlier Store saved; kAbsent
    // is the fallback.
    static int Stored(const wchar_t* value)
    {
        CRegistryManager registry;
        registry.SetMainKey(kKey);
        return registry.GetRegistryInt(L"Date", value, kAbsent);
    }
    // SaveRegistry makes the value visible to the next manager that Stored or the model creates.
    static void Store(const wchar_t* value, int number)
    {
        CRegistryManager registry;
        registry.SetMainKey(kKey);
        registry.SetRegistryInt(L"Date", value, number);
        registry.SaveRegistry();
    }
    // Turns a Time into std::tm, where tm_year counts from 1900 and tm_mon from 0: {2026, 3, 8,
    // 10, 5, 4} gives tm_year 126 and tm_mon 2. The weekday and tm_isdst stay 0.
    static std::tm At(const Time& time)
    {
        std::tm t{};
        std::tie(t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec) = time;
        t.tm_year -= 1900;
        t.tm_mon -= 1;
        return t;
    }
    // A failed read is reported, but the zeroed tm still converts and comes back as {1900, 1, 0,
    // 0, 0, 0}.
    static Time PrinterClock()
    {
        std::tm t{};
        EXPECT_TRUE(TovraSupport::GetRTCData(t));
        return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
    }
    // Fields with no stored value come back as kAbsent, so an untouched section is easy to tell
    // apart.
    static Time StoredDate()
    {
        return {Stored(L"Year"), Stored(L"Month"), Stored(L"Day"), Stored(L"Hour"), Stored(L"Min"), Stored(L"Second")};
    }
    // The panel's and the printer's clock.
    void SetBothClocks(const Time& time)
    {
        // In SYSTEMTIME the day of the week sits between the month and the day, and it is left at
        // 0 here.
        const auto [year, month, day, hour, minute, second] = time;
        ASSERT_TRUE(Clock().SetLocalTime(SYSTEMTIME{WORD(year), WORD(month), 0, WORD(day), WORD(hour), WORD(minute),
                                                    WORD(second), 0}));
        ASSERT_TRUE(TovraSupport::SetRTCData(At(time)));
    }
};

TEST_F(DateTimeSettings, AnEmptyDateSectionGetsItsDefaultsAndThePrinterClocksTime)
{
    // The printer clock runs a day and an hour ahead of the panel's
    // (Saturday 7 March 2026, 09:05:04).
    ASSERT_TRUE(TovraSupport::SetRTCData(At({2026, 3, 8, 10, 5, 4})));

    // A fresh model; LoadDateTime fills the empty section, yet the model's own time comes from the
    // printer clock.
    TovraPrinterProperties model;
    model.LoadDateTime();
    // The defaults written are 1 October 2010, 06:00:00, not the printer clock's time.
    EXPECT_EQ(StoredDate(), (Time{2010, 10, 1, 6, 0, 0}));
    EXPECT_EQ(Stored(L"FormatVal"), 1);
    EXPECT_TRUE(model.m_b12HourClock);
    const std::tm& t = model.m_DateTime;
    EXPECT_EQ((Time{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec}),
              (Time{2026, 3, 8, 10, 5, 4}));
    // tm_isdst of -1 leaves daylight saving undecided, rather than marking it off.
    EXPECT_EQ(t.tm_isdst, -1);
    // The day row reads "08", from the printer clock's 8 March, not the panel's 7th.
    EXPECT_EQ(model.FormatDateTimeItem(Item::DATE_DAY, false), L"08") << "the rows show the printer clock";

    // Only a stored 1 means the 12-hour clock; 0 and the unknown 2 both load as 24-hour.
    for (const auto& [stored, twelveHours] : {std::pair{0, false}, {2, false}, {1, true}}) {
        Store(L"FormatVal", stored);
        model.LoadDateTime();
        EXPECT_EQ(model.m_b12HourClock, twelveHours) << stored;
    }
    model.m_b12HourClock = false;
    // A 24-hour clock is saved as FormatVal 0.
    model.SaveTimeFormat();
    EXPECT_EQ(Stored(L"FormatVal"), 0);
}

// Without an answer from the printer clock the registry's date stands; a
// stored value outside its field's range loads as the default, the others as
// stored, and nothing is written back.
TEST_F(DateTimeSettings, AStoredValueOutOfRangeLoadsAsItsDefault)
{
    // With no RTC answer the model must take its time from the registry's fields.
    devices::Printer().FailControlCode(IOCTL_PRN_GET_RTC);
    const Time stored{2020, 5, 17, 13, 45, 30};
    const struct {
        const wchar_t* value;
        int number;
        Time loaded;
    } cases[] = {
        {L"Year", INT_MIN, {2010, 5, 17, 13, 45, 30}}, {L"Year", INT_MAX, {2010, 5, 17, 13, 45, 30}},
        {L"Year", 999, {2010, 5, 17, 13, 45, 30}},     {L"Month", INT_MIN, {2020, 10, 17, 13, 45, 30}},
        {L"Month", 0, {2020, 10, 17, 13, 45, 30}},     {L"Month", 13, {2020, 10, 17, 13, 45, 30}},
        {L"Day", 0, {2020, 5, 1, 13, 45, 30}},         {L"Day", 32, {2020, 5, 1, 13, 45, 30}},
        {L"Hour", 24, {2020, 5, 17, 6, 45, 30}},       {L"Min", -2, {2020, 5, 17, 13, 0, 30}},
        {L"Second", 60, {2020, 5, 17, 13, 45, 0}},     {L"Year", 9999, {9999, 5, 17, 13, 45, 30}},
        {L"Month", 12, {2020, 12, 17, 13, 45, 30}},
    };
    // All six fields are rewritten first, so one case's bad value cannot leak into the next.
    for (const auto& c : cases) {
        const auto [year, month, day, hour, minute, second] = stored;
        for (const auto& [name, number] : {std::pair{L"Year", year}, {L"Month", month}, {L"Day", day},
                                           {L"Hour", hour}, {L"Min", minute}, {L"Second", second}})
            Store(name, number);
        Store(c.value, c.number);
        TovraPrinterProperties model;
        model.LoadDateTime();
        const std::tm& t = model.m_DateTime;
        EXPECT_EQ((Time{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec}), c.loaded)
            << c.number;
        // The bad value is still in the registry after loading, which shows the default is never
        // written back.
        EXPECT_EQ(Stored(c.value), c.number);
        // Even after a default replaces a field, the year row still has text.
        EXPECT_FALSE(model.FormatDateTimeItem(Item::DATE_YEAR, true).IsEmpty());
    }
}

TEST_F(DateTimeSettings, EachChoiceReachesThePrinterClockAndTheRegistry)
{
    // The value is an index: month 11 is December, day 30 is the 31st, and year 5 is 2015, counted
    // from 2010.
    struct Case {
        const char* what;
        Item item;
        int value;
        const wchar_t* text;
        Time after; // the printer clock, and the registry when stored
        // With stored false the registry's date must stay as it was before SetClock.
        int formatVal = kAbsent; // absent: unchanged
        bool stored = true;
    };
    // From Saturday 7 March 2026, 09:05:04.
    const Case cases[] = {
        {"12-hour clock", Item::TIME_FORMAT, 0, L"12 Hr", {2026, 3, 7, 9, 5, 4}, 1, false},
        {"24-hour clock", Item::TIME_FORMAT, 1, L"24 Hr", {2026, 3, 7, 9, 5, 4}, 0, false},
        {"December", Item::DATE_MONTH, 11, L"Dec", {2026, 12, 7, 9, 5, 4}},
        {"day 31 in March", Item::DATE_DAY, 30, L"31", {2026, 3, 31, 9, 5, 4}},
        {"year 2015", Item::DATE_YEAR, 5, L"2015", {2015, 3, 7, 9, 5, 4}},
        {"hour 23", Item::TIME_HOUR, 23, L"11 PM", {2026, 3, 7, 23, 5, 4}},
        {"minute 59", Item::TIME_MINUTE, 59, L"59", {2026, 3, 7, 9, 59, 4}},
        {"second 0", Item::TIME_SECOND, 0, L"00", {2026, 3, 7, 9, 5, 0}},
        {"the time zone", Item::TIME_ZONE, 3, nullptr, {2026, 3, 7, 9, 5, 4}, kAbsent, false},
        {"the date entry", Item::DATE_ENTRY, 1, L"N/A", {2026, 3, 7, 9, 5, 4}, kAbsent, false},
        {"the date text", Item::DATE_TEXT, 1, L"N/A", {2026, 3, 7, 9, 5, 4}, kAbsent, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both clocks are set again for each case because SetClock moves the printer clock.
        SetBothClocks({2026, 3, 7, 9, 5, 4});
        const Time storedBefore = StoredDate();
        const int formatBefore = Stored(L"FormatVal");
        TovraPrinterProperties model;
        const CString text = model.SetClock(c.item, c.value);
        if (c.text) {
            EXPECT_EQ(text, c.text);
        } else {
            EXPECT_EQ(text, model.FormatDateTimeItem(c.item, true));
        }
        EXPECT_EQ(PrinterClock(), c.after);
        EXPECT_EQ(StoredDate(), c.stored ? c.after : storedBefore);
        EXPECT_EQ(Stored(L"FormatVal"), c.formatVal == kAbsent ? formatBefore : c.formatVal);
    }
}

TEST_F(DateTimeSettings, TheRowTextsOnBothClockFormats)
{
    // 14:05:09 shows the hour in both forms: "02 PM" on the 12-hour clock and "14" on the 24-hour
    // one.
    SetBothClocks({2026, 3, 7, 14, 5, 9});
    TovraPrinterProperties model;
    struct Case {
        Item item;
        const wchar_t* twelveHours;
        const wchar_t* twentyFourHours;
    };
    // TIME_FORMAT shows "PM" only on the 12-hour clock, and DATE_ENTRY is empty on both.
    const Case cases[] = {
        {Item::TIME_HOUR, L"02 PM", L"14"},   {Item::TIME_TEXT, L"02:05 PM", L"14:05"},
        {Item::TIME_FORMAT, L"PM", L""},      {Item::TIME_MINUTE, L"05", L"05"},
        {Item::TIME_SECOND, L"09", L"09"},    {Item::DATE_MONTH, L"Mar", L"Mar"},
        {Item::DATE_DAY, L"07", L"07"},       {Item::DATE_YEAR, L"2026", L"2026"},
        {Item::DATE_TEXT, L"03/07/26", L"03/07/26"}, {Item::DATE_ENTRY, L"", L""},
    };
    for (const Case& c : cases) {
        model.m_b12HourClock = true;
        EXPECT_EQ(model.FormatDateTimeItem(c.item, false), c.twelveHours) << c.item;
        model.m_b12HourClock = false;
        EXPECT_EQ(model.FormatDateTimeItem(c.item, false), c.twentyFourHours) << c.item;
    }
    // The loop leaves m_b12HourClock false, hence "24 Hr".
    EXPECT_EQ(model.GetTimeFormatText(), L"24 Hr");

    // Stored: the time the model last took, whatever the clocks say now.
    SetBothClocks({2026, 3, 7, 15, 0, 0});
    // Still on the 24-hour clock, the row gives the hour the model read when it was built, not 15.
    EXPECT_EQ(model.FormatDateTimeItem(Item::TIME_HOUR, true), L"14");
}

TEST_F(DateTimeSettings, EditAfterEditKeepsEachAndADayStaysInItsMonth)
{
    SetBothClocks({2026, 3, 7, 9, 5, 4});
    TovraPrinterProperties model;
    // Setting December first means the next call sets day 31 in a month that has it.
    EXPECT_EQ(model.SetClock(Item::DATE_MONTH, 11), L"Dec");
    EXPECT_EQ(model.SetClock(Item::DATE_DAY, 30), L"31");
    EXPECT_EQ(PrinterClock(), (Time{2026, 12, 31, 9, 5, 4}));
    EXPECT_EQ(StoredDate(), (Time{2026, 12, 31, 9, 5, 4}));
    EXPECT_EQ(model.FormatDateTimeItem(Item::DATE_MONTH, false), L"Dec") << "the row shows what was set";

    struct Case {
        const char* what;
        Item item;
        int value;
        const wchar_t* text;
        Time after;
    };
    // Each case starts from the date the previous case left, so their order matters: 31 December
    // becomes 30 April, then 28 February 2026.
    const Case cases[] = {
        {"April under day 31", Item::DATE_MONTH, 3, L"Apr", {2026, 4, 30, 9, 5, 4}},
        {"day 31 in April", Item::DATE_DAY, 30, L"30", {2026, 4, 30, 9, 5, 4}},
        {"February under day 30", Item::DATE_MONTH, 1, L"Feb", {2026, 2, 28, 9, 5, 4}},
        {"day 30 in February of a leap year", Item::DATE_YEAR, 10, L"2020", {2020, 2, 28, 9, 5, 4}},
        {"day 29 in February of 2020", Item::DATE_DAY, 28, L"29", {2020, 2, 29, 9, 5, 4}},
        {"2015 under 29 February", Item::DATE_YEAR, 5, L"2015", {2015, 2, 28, 9, 5, 4}},
    };
    // Every edit is checked on the printer clock and in the registry, both of which SetClock
    // updates.
    for (const Case& c : cases) {
        EXPECT_EQ(model.SetClock(c.item, c.value), c.text) << c.what;
        EXPECT_EQ(PrinterClock(), c.after) << c.what;
        EXPECT_EQ(StoredDate(), c.after) << c.what;
    }
}

} // namespace
