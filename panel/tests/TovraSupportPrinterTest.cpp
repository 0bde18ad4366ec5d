// TovraSupport's printer operations against the simulated print engine: what
// each sends, what it makes of the answer, and what it answers when the
// request fails.
#include "TovraSupport.h"

#include "devices/Devices.h"
#include "testkit/UiTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using SentRequest = devices::PrintEngine::SentRequest;

class PrinterOperations : public testkit::UiTest {
protected:
    // Stops recording and clears failures before the base TearDown, so an injected failure cannot
    // reach the next test.
    void TearDown() override
    {
        Engine().RecordRequests(false);
        Engine().ClearFailures();
        UiTest::TearDown();
    }

    static devices::PrintEngine& Engine() { return devices::Printer(); }

    // The requests the action sent, in order.
    static std::vector<SentRequest> Sent(const std::function<void()>& action)
    {
        Engine().RecordRequests(true);
        action();
        Engine().RecordRequests(false);
        return Engine().RecordedRequests();
    }

    // Only the codes, in order, so that a single comparison checks both how many requests went and
    // which ones.
    static std::vector<DWORD> Codes(const std::vector<SentRequest>& requests)
    {
        std::vector<DWORD> codes;
        for (const SentRequest& request : requests) codes.push_back(request.code);
        return codes;
    }

    template <class T>
    static T InputOf(const SentRequest& request)
    {
        // Reads the request's input as T: a size mismatch fails without stopping the test, and the
        // copy takes the smaller of the two sizes.
        T value{};
        EXPECT_EQ(request.input.size(), sizeof value);
        std::memcpy(&value, request.input.data(), std::min(sizeof value, request.input.size()));
        return value;
    }

    template <class T>
    static void Answer(DWORD code, const T& answer)
    {
        const auto* bytes = reinterpret_cast<const BYTE*>(&answer);
        Engine().AnswerControlCode(code, std::vector<BYTE>(bytes, bytes + sizeof answer));
    }
};

// ---- speed, energy and the cutter clock ----

TEST_F(PrinterOperations, SpeedAndDensityGoAsGivenAndTheEngineKeepsWhatItCannotPrint)
{
    struct SpeedCase {
        DWORD speed;
        bool taken;
    };
    // Each speed goes out as given; 2500 is taken, 0 and 99999 are refused, and GetPrintSpeed
    // still reads 2500 afterwards, so a refused speed leaves the engine's value in place.
    for (const SpeedCase& c : {SpeedCase{2500, true}, SpeedCase{0, false}, SpeedCase{99999, false}}) {
        SCOPED_TRACE(c.speed);
        bool answer = false;
        const auto sent = Sent([&] { answer = TovraSupport::SetPrintSpeed(c.speed); });
        ASSERT_EQ(Codes(sent), std::vector<DWORD>{IOCTL_PRN_SET_PRINT_SPEED});
        EXPECT_EQ(InputOf<DWORD>(sent[0]), c.speed);
        EXPECT_EQ(answer, c.taken);
        EXPECT_EQ(TovraSupport::GetPrintSpeed(), 2500u);
    }

    struct DensityCase {
        double density;
        bool taken;
    };
    // Each density is sent as the double given; 0.80 is refused, and after the last case the
    // engine and GetEnergyDensity both hold 1.0.
    for (const DensityCase& c : {DensityCase{1.07, true}, DensityCase{0.80, false}, DensityCase{1.0, true}}) {
        SCOPED_TRACE(c.density);
        bool answer = false;
        const auto sent = Sent([&] { answer = TovraSupport::SetEnergyDensity(c.density); });
        ASSERT_EQ(Codes(sent), std::vector<DWORD>{IOCTL_PRN_SET_ENERGY_DENSITY});
        EXPECT_EQ(InputOf<double>(sent[0]), c.density);
        EXPECT_EQ(answer, c.taken);
    }
    EXPECT_EQ(TovraSupport::GetEnergyDensity(), 1.0);
    EXPECT_EQ(Engine().State().energyDensity, 1.0);
}

TEST_F(PrinterOperations, ReadingsAnswerZeroAndSettersFalseWhenThePrinterDoesNotAnswer)
{
    // Working values come first: the cutter clock reads back 1500 and the keyboard type is 4.
    EXPECT_TRUE(TovraSupport::SetCutterStepperClockTime(1500));
    EXPECT_EQ(TovraSupport::GetCutterStepperClockTime(), 1500u);
    EXPECT_EQ(TovraSupport::getKeyboardType(), 4);
    EXPECT_TRUE(TovraSupport::CancelPrinting());

    // With all eight codes failing, each reading answers 0 and each setter, like CancelPrinting,
    // answers false.
    for (const DWORD code : {IOCTL_PRN_GET_PRINT_SPEED, IOCTL_PRN_SET_PRINT_SPEED, IOCTL_PRN_GET_ENERGY_DENSITY,
                             IOCTL_PRN_SET_ENERGY_DENSITY, IOCTL_PRN_GET_CUTTER_CLOCK_TIME,
                             IOCTL_PRN_SET_CUTTER_CLOCK_TIME, IOCTL_KBD_GET_KEYBOARD_TYPE, IOCTL_PRN_CANCEL_PRINTING})
        Engine().FailControlCode(code);
    EXPECT_EQ(TovraSupport::GetPrintSpeed(), 0u);
    EXPECT_FALSE(TovraSupport::SetPrintSpeed(2000));
    EXPECT_EQ(TovraSupport::GetEnergyDensity(), 0.0);
    EXPECT_FALSE(TovraSupport::SetEnergyDensity(1.0));
    EXPECT_EQ(TovraSupport::GetCutterStepperClockTime(), 0u);
    EXPECT_FALSE(TovraSupport::SetCutterStepperClockTime(1000));
    EXPECT_EQ(TovraSupport::getKeyboardType(), 0);
    EXPECT_FALSE(TovraSupport::CancelPrinting());
    // The engine still holds speed 3000 and cutter time 1500, so the failed setters changed
    // nothing.
    EXPECT_EQ(Engine().State().printSpeed, 3000u);
    EXPECT_EQ(Engine().State().cutterClockTime, 1500u);
}

TEST_F(PrinterOperations, RangeChecksStopAtTheEnds)
{
    // Energy is held to 0.85..1.15 and contrast to 33..63; values inside pass unchanged.
    EXPECT_EQ(TovraSupport::CheckEnergyLevelValue(0.5), 0.85);
    EXPECT_EQ(TovraSupport::CheckEnergyLevelValue(0.97), 0.97);
    EXPECT_EQ(TovraSupport::CheckEnergyLevelValue(1.2), 1.15);
    EXPECT_EQ(TovraSupport::CheckContrastLevelValue(20), 33);
    EXPECT_EQ(TovraSupport::CheckContrastLevelValue(45), 45);
    EXPECT_EQ(TovraSupport::CheckContrastLevelValue(64), 63);
}

// ---- the clock ----

tm ClockAt(int year, int month, int day, int hour, int minute, int second)
{
    // Builds a tm with struct tm's offsets, as 2030 to 130 and January to 0; tm_wday and tm_yday
    // are fixed at 3 and 14, not worked out from the date.
    tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_wday = 3;
    t.tm_yday = 14;
    return t;
}

TEST_F(PrinterOperations, TheClockIsSentWithEachFieldInItsRange)
{
    struct Case {
        const char* what;
        std::function<void(tm&)> change;
        std::function<int(const PrinterTimeRecord&)> field;
        int sent;
    };
    // Each case puts one field out of range and checks what is sent: above the top it is held at
    // the top, as seconds 75 to 59 or weekday 9 to 6, and below the bottom at the bottom, as day 0
    // to 1; year 1995 goes out as 100, and daylight saving goes out as 0 even when tm_isdst is 1.
    const Case cases[] = {
        {"seconds 75", [](tm& t) { t.tm_sec = 75; }, [](const PrinterTimeRecord& r) { return r.seconds; }, 59},
        {"minutes -3", [](tm& t) { t.tm_min = -3; }, [](const PrinterTimeRecord& r) { return r.minutes; }, 0},
        {"hours 24", [](tm& t) { t.tm_hour = 24; }, [](const PrinterTimeRecord& r) { return r.hours; }, 23},
        {"day 0", [](tm& t) { t.tm_mday = 0; }, [](const PrinterTimeRecord& r) { return r.dayOfMonth; }, 1},
        {"day 32", [](tm& t) { t.tm_mday = 32; }, [](const PrinterTimeRecord& r) { return r.dayOfMonth; }, 31},
        {"month -1", [](tm& t) { t.tm_mon = -1; }, [](const PrinterTimeRecord& r) { return r.month; }, 0},
        {"year 1995", [](tm& t) { t.tm_year = 95; }, [](const PrinterTimeRecord& r) { return r.yearsSince1900; }, 100},
        {"weekday 9", [](tm& t) { t.tm_wday = 9; }, [](const PrinterTimeRecord& r) { return r.dayOfWeek; }, 6},
        {"day of year -5", [](tm& t) { t.tm_yday = -5; }, [](const PrinterTimeRecord& r) { return r.dayOfYear; }, 0},
        {"daylight saving", [](tm& t) { t.tm_isdst = 1; },
         [](const PrinterTimeRecord& r) { return r.daylightSaving; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the same valid moment, so only the changed field is out of range.
        tm t = ClockAt(2030, 1, 15, 10, 20, 30);
        c.change(t);
        bool answer = false;
        const auto sent = Sent([&] { answer = TovraSupport::SetRTCData(t); });
        ASSERT_EQ(Codes(sent), std::vector<DWORD>{IOCTL_PRN_SET_RTC});
        const auto record = InputOf<PrinterTimeRecord>(sent[0]);
        EXPECT_EQ(c.field(record), c.sent);
        EXPECT_TRUE(answer);

        tm back{};
        back.tm_wday = -7; // fields the clock does not give stay as they were
        // The read-back is compared with the record that was sent, not with t, so the clock is
        // shown to keep the held value.
        ASSERT_TRUE(TovraSupport::GetRTCData(back));
        EXPECT_EQ(back.tm_sec, record.seconds);
        EXPECT_EQ(back.tm_min, record.minutes);
        EXPECT_EQ(back.tm_hour, record.hours);
        EXPECT_EQ(back.tm_mday, record.dayOfMonth);
        EXPECT_EQ(back.tm_mon, record.month);
        EXPECT_EQ(back.tm_year, record.yearsSince1900);
        EXPECT_EQ(back.tm_wday, -7);
    }
}

TEST_F(PrinterOperations, AClockThePrinterDoesNotAnswerLeavesTheTimeAsItWas)
{
    Engine().FailControlCode(IOCTL_PRN_SET_RTC);
    Engine().FailControlCode(IOCTL_PRN_GET_RTC);
    // With both codes failing, the set answers false and the read leaves every byte of t as it
    // was.
    EXPECT_FALSE(TovraSupport::SetRTCData(ClockAt(2030, 1, 15, 10, 20, 30)));
    tm t = ClockAt(1999, 12, 31, 23, 59, 58);
    const tm before = t;
    EXPECT_FALSE(TovraSupport::GetRTCData(t));
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
}

// ---- sensors and the paper path ----

TEST_F(PrinterOperations, SensorValuesAreAskedSecondFirstThird)
{
    // Distinct values on channels 248 to 250 show which channel fills which output.
    Engine().UpdateState([](devices::EngineState& s) {
        s.channels[248] = 11;
        s.channels[249] = 22;
        s.channels[250] = 33;
    });
    UINT first = 0, second = 0, third = 0;
    const auto sent = Sent([&] { TovraSupport::GetSensorValues(first, second, third); });
    // Three channel reads go out, 249 first, then 248 and 250; first comes from 248, second from
    // 249 and third from 250.
    ASSERT_EQ(Codes(sent), std::vector<DWORD>(3, IOCTL_PRN_READ_CHANNEL));
    EXPECT_EQ(InputOf<DWORD>(sent[0]), 249u);
    EXPECT_EQ(InputOf<DWORD>(sent[1]), 248u);
    EXPECT_EQ(InputOf<DWORD>(sent[2]), 250u);
    EXPECT_EQ(first, 11u);
    EXPECT_EQ(second, 22u);
    EXPECT_EQ(third, 33u);
    // The string for the second sensor is its number; an ETovraSensors value of 3 gives an empty
    // string, and GetEpotVal reads any channel, answering 0xFFFFFFFF for one the engine lacks.
    EXPECT_EQ(TovraSupport::GetSensorValueString(TovraSupport::SENSOR_VALUE_SECOND), L"22");
    EXPECT_EQ(TovraSupport::GetSensorValueString(TovraSupport::ETovraSensors(3)), L"");
    EXPECT_EQ(TovraSupport::GetEpotVal(250), 33u);
    EXPECT_EQ(TovraSupport::GetEpotVal(4000), 0xFFFFFFFFu) << "a channel the engine does not have";

    // With the reads failing, first and third become 0xFFFFFFFF and the second sensor's string is
    // empty.
    Engine().FailControlCode(IOCTL_PRN_READ_CHANNEL);
    TovraSupport::GetSensorValues(first, second, third);
    EXPECT_EQ(first, 0xFFFFFFFFu);
    EXPECT_EQ(third, 0xFFFFFFFFu);
    EXPECT_EQ(TovraSupport::GetSensorValueString(TovraSupport::SENSOR_VALUE_SECOND), L"");
}

TEST_F(PrinterOperations, ThePaperPathIsWrittenWholeWithItsLastSixValuesAsRead)
{
    Engine().UpdateState([](devices::EngineState& s) {
        // Twelve values: the setter reads the whole block, replaces the first six and writes the
        // block back, so 107..112 come back as they were read.
        s.paperPath = {1, 2, 3, 4, 5, 6, 107, 108, 109, 110, 111, 112};
    });
    bool answer = false;
    const auto sent = Sent([&] { answer = TovraSupport::SetAllPEBDimensions(21, 22, 23, 24, 25, 26); });
    ASSERT_EQ(Codes(sent), (std::vector<DWORD>{IOCTL_PRN_GET_PEB_BLOCK, IOCTL_PRN_SET_PEB_BLOCK}));
    EXPECT_TRUE(answer);
    const auto block = InputOf<PaperPathBlock>(sent[1]);
    EXPECT_EQ(block.cutLineToLeadingEdge, 21u);
    EXPECT_EQ(block.printLineToCenter, 26u);
    EXPECT_EQ(block.engineValues[0], 107u);
    EXPECT_EQ(block.engineValues[5], 112u);
    EXPECT_EQ(Engine().State().paperPath,
              (std::array<DWORD, 12>{21, 22, 23, 24, 25, 26, 107, 108, 109, 110, 111, 112}));

    DWORD d[6] = {};
    ASSERT_TRUE(TovraSupport::GetPEBDimensions(d[0], d[1], d[2], d[3], d[4], d[5]));
    EXPECT_EQ(std::vector<DWORD>(d, d + 6), (std::vector<DWORD>{21, 22, 23, 24, 25, 26}));

    // A failed write answers false; once the read fails as well, only the read goes out, and
    // GetPEBDimensions answers false and leaves d as the last good read left it.
    Engine().FailControlCode(IOCTL_PRN_SET_PEB_BLOCK);
    EXPECT_FALSE(TovraSupport::SetAllPEBDimensions(1, 1, 1, 1, 1, 1));
    Engine().FailControlCode(IOCTL_PRN_GET_PEB_BLOCK);
    const auto afterFailedRead = Sent([&] { answer = TovraSupport::SetAllPEBDimensions(1, 1, 1, 1, 1, 1); });
    EXPECT_FALSE(answer);
    EXPECT_EQ(Codes(afterFailedRead), std::vector<DWORD>{IOCTL_PRN_GET_PEB_BLOCK}) << "nothing is written";
    EXPECT_FALSE(TovraSupport::GetPEBDimensions(d[0], d[1], d[2], d[3], d[4], d[5]));
    EXPECT_EQ(d[0], 21u) << "untouched";
}

// ---- options, cutting ----

TEST_F(PrinterOperations, CutAndTearFollowTheMediaFlags)
{
    struct Case {
        DWORD flags;
        bool canCut;
        bool canTear;
    };
    // CANNOT_CUT clears only canCut and CANNOT_TEAR clears only canTear; with no flags both are
    // allowed.
    for (const Case& c : {Case{0, true, true}, Case{REMOVABLE_MEDIA_CANNOT_CUT, false, true},
                          Case{REMOVABLE_MEDIA_CANNOT_TEAR, true, false},
                          Case{REMOVABLE_MEDIA_CANNOT_CUT | REMOVABLE_MEDIA_CANNOT_TEAR, false, false}}) {
        SCOPED_TRACE(c.flags);
        Engine().UpdateState([&](devices::EngineState& s) { s.removableOptions[0] = c.flags; });
        bool canCut = false, canTear = false;
        EXPECT_TRUE(TovraSupport::GetCutTearMediaOptions(canCut, canTear));
        EXPECT_EQ(canCut, c.canCut);
        EXPECT_EQ(canTear, c.canTear);
    }
    // On a failed query the answer is false, and both outputs, false beforehand, are set true.
    Engine().FailControlCode(IOCTL_PRN_GET_REMOVABLE_OPTIONS);
    bool canCut = false, canTear = false;
    EXPECT_FALSE(TovraSupport::GetCutTearMediaOptions(canCut, canTear));
    EXPECT_TRUE(canCut && canTear);
}

TEST_F(PrinterOperations, EjectAndCutCutsOnlyWhenThePrinterSaysItMay)
{
    struct Case {
        const char* what;
        std::optional<DWORD> answer; // none: the query fails
        bool cuts;
    };
    for (const Case& c : {Case{"may cut", 0u, true}, Case{"no cutter", 1u, false}, Case{"not ready", 2u, false},
                          Case{"no answer", std::nullopt, false}}) {
        SCOPED_TRACE(c.what);
        // Cleared each round so that one case's failure does not answer for the next; the reply is
        // then set or failed for this case alone.
        Engine().ClearFailures();
        if (c.answer)
            Answer(IOCTL_PRN_QUERY_FEED_AND_CUT, *c.answer);
        else
            Engine().FailControlCode(IOCTL_PRN_QUERY_FEED_AND_CUT);
        const auto sent = Sent([] { TovraSupport::EjectAndCut(); });
        // The query is always sent; the feed and cut follows only on an answer of 0.
        std::vector<DWORD> expected{IOCTL_PRN_QUERY_FEED_AND_CUT};
        if (c.cuts) expected.push_back(IOCTL_PRN_FEED_AND_CUT);
        EXPECT_EQ(Codes(sent), expected);
    }
}

TEST_F(PrinterOperations, OptionsAndCellsAreZeroAndFalseWhenThePrinterDoesNotAnswer)
{
    UINT options = 0;
    EXPECT_TRUE(TovraSupport::GetInstalledOptsTovra(options));
    // The simulated engine reports a cutter, and its default supply and ribbon names come back as
    // text.
    EXPECT_EQ(options, INSTALLED_OPTION_CUTTER);
    EXPECT_TRUE(TovraSupport::getHasCutterInstalled());
    CString supply, ribbon;
    ASSERT_TRUE(TovraSupport::GetSupplyName(supply, ribbon));
    EXPECT_EQ(supply, L"LABEL 4.00 x 6.00");
    EXPECT_EQ(ribbon, L"RIBBON 4.33 BLACK");

    // A part name that fills its 25 characters has no zero after it.
    Engine().UpdateState([](devices::EngineState& s) { s.supply.partName = std::string(25, 'S'); });
    ASSERT_TRUE(TovraSupport::GetSupplyName(supply, ribbon));
    // All 25 characters are read, and nothing past them.
    EXPECT_EQ(supply, CString(std::wstring(25, L'S')));

    Engine().FailControlCode(IOCTL_PRN_GET_INSTALLED_OPTIONS);
    Engine().FailControlCode(IOCTL_PRN_GET_MEMCELL_DATA);
    // Outputs are preset to non-zero values so that the checks below show the failed calls
    // clearing them: options to 0, the memcell's revision to 0 and its part name to empty, and
    // both names to empty.
    options = 0x7F;
    EXPECT_FALSE(TovraSupport::GetInstalledOptsTovra(options));
    EXPECT_EQ(options, 0u);
    EXPECT_FALSE(TovraSupport::getHasCutterInstalled());
    PXAEeprom_Memcell_Data data;
    std::memset(&data, 0x5A, sizeof data);
    EXPECT_FALSE(TovraSupport::GetPrinterInfo(data));
    EXPECT_EQ(data.supplyRevision, 0);
    EXPECT_EQ(data.supplyPartName[0], '\0');
    EXPECT_FALSE(TovraSupport::GetSupplyName(supply, ribbon));
    EXPECT_EQ(supply, L"");
    EXPECT_EQ(ribbon, L"");
}

TEST_F(PrinterOperations, LifetimeCountersAskWithOneZeroByte)
{
    Engine().UpdateState([](devices::EngineState& s) {
        s.cuts = 7;
        s.printedDots = 120000;
    });
    DWORD cuts = 0, dots = 0;
    bool answer = false;
    const auto sent = Sent([&] { answer = TovraSupport::GetLifetimeInfo(cuts, dots); });
    ASSERT_EQ(sent.size(), 1u);
    // The request is a single zero byte.
    EXPECT_EQ(sent[0].input, std::vector<BYTE>{0});
    EXPECT_TRUE(answer);
    EXPECT_EQ(cuts, 7u);
    EXPECT_EQ(dots, 120000u);

    Engine().FailControlCode(IOCTL_PRN_GET_LIFETIME_COUNTERS);
    // Preset so that the failed call can be seen to leave both counters unwritten.
    cuts = dots = 99;
    EXPECT_FALSE(TovraSupport::GetLifetimeInfo(cuts, dots));
    EXPECT_EQ(cuts, 99u);
    EXPECT_EQ(dots, 99u);
}

// ---- versions ----

TEST_F(PrinterOperations, VersionsAsTheEngineTellsThem)
{
    // Each version comes back as its own text from the simulated engine; an EVersionType of 4
    // gives "0".
    EXPECT_EQ(TovraSupport::GetSoftwareVersion(TovraSupport::SOFTWARE_VERSION), L"2.10.0");
    EXPECT_EQ(TovraSupport::GetSoftwareVersion(TovraSupport::NUMERIC_VERSION), L"0.0.1234");
    EXPECT_EQ(TovraSupport::GetSoftwareVersion(TovraSupport::ENGINE_VERSION), L"B2.01");
    EXPECT_EQ(TovraSupport::GetSoftwareVersion(TovraSupport::FIRMWARE_VERSION), L"1.04.07");
    EXPECT_EQ(TovraSupport::GetSoftwareVersion(TovraSupport::EVersionType(4)), L"0");

    bool answer = false;
    const auto sent = Sent([&] { answer = TovraSupport::SetUISoftwareVersion(L"3.1"); });
    ASSERT_EQ(sent.size(), 1u);
    // The version goes out as 16-bit little-endian characters with a terminating zero unit, so
    // three characters make eight bytes.
    EXPECT_EQ(sent[0].input, (std::vector<BYTE>{'3', 0, '.', 0, '1', 0, 0, 0}));
    EXPECT_TRUE(answer);
    EXPECT_EQ(Engine().State().uiSoftwareVersion, "3.1");
}

TEST_F(PrinterOperations, UnusualVersionAnswers)
{
    // The numeric version counts only as four bytes.
    Answer(IOCTL_PRN_GET_NUMERIC_VERSION, NumericVersion{1, 2, 3, 4});
    EXPECT_EQ(TovraSupport::GetSoftwareVersion(TovraSupport::NUMERIC_VERSION), L"0.0.0");
    // Two WORDs give exactly the four bytes that count, read as the one number 0x1234.
    Answer(IOCTL_PRN_GET_NUMERIC_VERSION, std::array<WORD, 2>{0x34, 0x12});
    EXPECT_EQ(TovraSupport::GetSoftwareVersion(TovraSupport::NUMERIC_VERSION), L"0.0.4660"); // 0x34 | 0x12 << 8

    // The engine's version passes over a lone zero and ends at two.
    struct InfoCase {
        const char* bytes;
        size_t size;
        const wchar_t* text;
    };
    // Twelve bytes with no zero among them are read whole.
    for (const InfoCase& c : {InfoCase{"A\0B", 3, L"AB"}, InfoCase{"A\0\0B", 4, L"A"},
                              InfoCase{"ABCDEFGHIJKL", 12, L"ABCDEFGHIJKL"}}) {
        PrinterInfoRecord info{};
        std::memcpy(info.engineVersion, c.bytes, c.size);
        Answer(IOCTL_PRN_GET_PRINTER_INFO, info);
        EXPECT_EQ(TovraSupport::GetSoftwareVersion(TovraSupport::ENGINE_VERSION), c.text);
    }

    // 512 bytes of text without a zero: 256 characters are read.
    std::vector<BYTE> unterminated;
    // Each 'v' and 0 pair is one 16-bit character.
    for (int i = 0; i < 256; ++i) unterminated.insert(unterminated.end(), {'v', 0});
    Engine().AnswerControlCode(IOCTL_PRN_GET_SOFTWARE_VERSION, unterminated);
    EXPECT_EQ(TovraSupport::GetSoftwareVersion(TovraSupport::SOFTWARE_VERSION), CString(std::wstring(256, L'v')));
}

TEST_F(PrinterOperations, VersionsThePrinterDoesNotAnswerReadAsZeroTheSoftwareVersionAsEmpty)
{
    // With every version code failing, the software version is empty, the other three read "0",
    // and the setter answers false.
    for (const DWORD code : {IOCTL_PRN_GET_SOFTWARE_VERSION, IOCTL_PRN_GET_NUMERIC_VERSION, IOCTL_PRN_GET_PRINTER_INFO,
                             IOCTL_PRN_SET_UI_SOFTWARE_VERSION})
        Engine().FailControlCode(code);
    EXPECT_EQ(TovraSupport::GetSoftwareVersion(TovraSupport::SOFTWARE_VERSION), L"");
    EXPECT_EQ(TovraSupport::GetSoftwareVersion(TovraSupport::NUMERIC_VERSION), L"0");
    EXPECT_EQ(TovraSupport::GetSoftwareVersion(TovraSupport::ENGINE_VERSION), L"0");
    EXPECT_EQ(TovraSupport::GetSoftwareVersion(TovraSupport::FIRMWARE_VERSION), L"0");
    EXPECT_FALSE(TovraSupport::SetUISoftwareVersion(L"3.1"));
}

} // namespace
