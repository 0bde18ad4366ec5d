// Every control code of the printer driver answers its record, refuses bad
// input, and can be made to fail so that the caller sees the failure.
#include "DeviceTest.h"

#include "devices/PrinterConditions.h"
#include "devices/PrinterDriverCodes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using Check = std::function<void(const std::vector<BYTE>&)>;

struct Case {
    const char* name;
    DWORD code;
    std::vector<BYTE> in;
    DWORD outSize;
    DWORD answered;
    Check check;
};

template <class T>
T As(const std::vector<BYTE>& bytes, size_t offset = 0)
{
    T value {};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

std::string Text8(const std::vector<BYTE>& bytes, size_t offset, size_t size)
{
    std::string text(reinterpret_cast<const char*>(bytes.data() + offset), size);
    return text.substr(0, text.find('\0'));
}

Check Dword(DWORD expected)
{
    return [expected](const std::vector<BYTE>& out) { EXPECT_EQ(As<DWORD>(out), expected); };
}

Check Nothing()
{
    return [](const std::vector<BYTE>&) {};
}

PrinterTimeRecord Time(int year, int month, int day, int hours, int minutes, int seconds)
{
    return {seconds, minutes, hours, day, month - 1, year - 1900, 0, 0, 0};
}

// The engine's answers from its default state, and the requests that take input.
std::vector<Case> Cases()
{
    PaperPathBlock block {1, 2, 3, 4, 5, 6, {7, 8, 9, 10, 11, 12}};
    const std::vector<BYTE> version = {'3', 0, '.', 0, '1', 0, 0, 0};
    return {
        {"printer info", IOCTL_PRN_GET_PRINTER_INFO, {}, 227, 227,
         [](const std::vector<BYTE>& out) {
             EXPECT_EQ(Text8(out, 167, 12), "1.04.07");
             EXPECT_EQ(Text8(out, 179, 12), "B2.01");
         }},
        {"cancel", IOCTL_PRN_CANCEL_PRINTING, {}, 0, 0, Nothing()},
        {"print speed", IOCTL_PRN_GET_PRINT_SPEED, {}, 4, 4, Dword(3000)},
        {"printhead width", IOCTL_PRN_GET_PRINTHEAD_WIDTH, {}, 4, 4, Dword(1248)},
        {"set print speed", IOCTL_PRN_SET_PRINT_SPEED, Bytes(DWORD {2000}), 0, 0, Nothing()},
        {"query before cut", IOCTL_PRN_QUERY_FEED_AND_CUT, {}, 4, 4, Dword(0)},
        {"cutter clock", IOCTL_PRN_GET_CUTTER_CLOCK_TIME, {}, 4, 4, Dword(1000)},
        {"set cutter clock", IOCTL_PRN_SET_CUTTER_CLOCK_TIME, Bytes(DWORD {1500}), 0, 0, Nothing()},
        {"numeric version", IOCTL_PRN_GET_NUMERIC_VERSION, {}, 512, 4,
         [](const std::vector<BYTE>& out) {
             // Read as the panel reads it: w3 "." w2 "." (w0 | w1 << 8), w2 and w3 zero.
             EXPECT_EQ(As<WORD>(out, 0) | (As<WORD>(out, 2) << 8), 1234);
         }},
        {"memory cells", IOCTL_PRN_GET_MEMCELL_DATA, {}, 272, 272,
         [](const std::vector<BYTE>& out) {
             EXPECT_EQ(out[2], 131);
             EXPECT_EQ(As<WORD>(out, 3) | (As<WORD>(out, 5) << 16), 1000001u);
             EXPECT_EQ(Text8(out, 27, 25), "RIBBON 4.33 BLACK");
             EXPECT_EQ(out[130], 3);
             EXPECT_EQ(As<WORD>(out, 131) | (As<WORD>(out, 133) << 16), 2000001u);
             EXPECT_EQ(As<WORD>(out, 146), 1200);
             EXPECT_EQ(As<WORD>(out, 148), 1800);
             EXPECT_EQ(Text8(out, 185, 25), "LABEL 4.00 x 6.00");
             EXPECT_EQ(As<DWORD>(out, 260), 512u);
             EXPECT_EQ(static_cast<DWORD>(As<DWORD>(out, 264) * 68.25) / 1023, 24u);
             EXPECT_EQ(As<DWORD>(out, 268), 600u);
         }},
        {"test print parameter", IOCTL_PRN_SET_TEST_PRINT_PARAMETER, Bytes(DWORD {100}), 0, 0, Nothing()},
        {"first calibration", IOCTL_PRN_CALIBRATE_SENSORS, Bytes(CALIBRATION_STEP_FIRST), 4, 4, Dword(0x87)},
        {"second calibration", IOCTL_PRN_CALIBRATE_SENSORS, Bytes(CALIBRATION_STEP_SECOND), 4, 4, Dword(0xA7)},
        {"channel", IOCTL_PRN_READ_CHANNEL, Bytes(CHANNEL_SENSOR_SECOND), 1, 1,
         [](const std::vector<BYTE>& out) { EXPECT_EQ(out[0], 130); }},
        {"clock", IOCTL_PRN_GET_RTC, {}, 36, 36,
         [](const std::vector<BYTE>& out) {
             // The manual clock starts on Thursday, 1 January 2026, 12:00.
             const auto time = As<PrinterTimeRecord>(out);
             EXPECT_EQ(time.hours, 12);
             EXPECT_EQ(time.dayOfMonth, 1);
             EXPECT_EQ(time.month, 0);
             EXPECT_EQ(time.yearsSince1900, 126);
             EXPECT_EQ(time.dayOfWeek, 4);
             EXPECT_EQ(time.dayOfYear, 0);
         }},
        {"set clock", IOCTL_PRN_SET_RTC, Bytes(Time(2027, 3, 1, 8, 30, 0)), 0, 0, Nothing()},
        {"energy density", IOCTL_PRN_GET_ENERGY_DENSITY, {}, 8, 8,
         [](const std::vector<BYTE>& out) { EXPECT_EQ(As<double>(out), 1.0); }},
        {"set energy density", IOCTL_PRN_SET_ENERGY_DENSITY, Bytes(1.07), 0, 0, Nothing()},
        {"paper path", IOCTL_PRN_GET_PEB_BLOCK, {}, 48, 48,
         [](const std::vector<BYTE>& out) {
             EXPECT_EQ(As<PaperPathBlock>(out).cutLineToLeadingEdge, 3500u);
             EXPECT_EQ(As<PaperPathBlock>(out).printLineToCenter, 900u);
         }},
        {"feed and cut", IOCTL_PRN_FEED_AND_CUT, {}, 0, 0, Nothing()},
        {"set paper path", IOCTL_PRN_SET_PEB_BLOCK, Bytes(block), 0, 0, Nothing()},
        {"lifetime counters", IOCTL_PRN_GET_LIFETIME_COUNTERS, {0}, 256, 256,
         [](const std::vector<BYTE>& out) {
             EXPECT_EQ(As<DWORD>(out, 0), 1u); // the cut above
             EXPECT_EQ(As<DWORD>(out, 4), 0u);
             EXPECT_EQ(std::count(out.begin() + 8, out.end(), 0), 248);
         }},
        {"software version", IOCTL_PRN_GET_SOFTWARE_VERSION, {}, 512, 14,
         [](const std::vector<BYTE>& out) {
             EXPECT_EQ(out, (std::vector<BYTE> {'2', 0, '.', 0, '1', 0, '0', 0, '.', 0, '0', 0, 0, 0}));
         }},
        {"set panel version", IOCTL_PRN_SET_UI_SOFTWARE_VERSION, version, 0, 0, Nothing()},
        {"test print preparation", IOCTL_PRN_TEST_PRINT_PREPARE, {}, 0, 0, Nothing()},
        {"test print preparation 2", IOCTL_PRN_TEST_PRINT_PREPARE2, {}, 0, 0, Nothing()},
        {"test print clean-up", IOCTL_PRN_TEST_PRINT_CLEANUP, {}, 0, 0, Nothing()},
        {"test print clean-up 2", IOCTL_PRN_TEST_PRINT_CLEANUP2, {}, 0, 0, Nothing()},
        {"installed options", IOCTL_PRN_GET_INSTALLED_OPTIONS, {}, 4, 4, Dword(INSTALLED_OPTION_CUTTER)},
        {"removable options", IOCTL_PRN_GET_REMOVABLE_OPTIONS, {}, 12, 12,
         [](const std::vector<BYTE>& out) { EXPECT_EQ(out, std::vector<BYTE>(12, 0)); }},
        {"sensor bits", IOCTL_PRN_GET_SENSOR_BITS, Bytes(SENSOR_WORD_SELECTOR), 4, 4,
         Dword(SENSOR_DOOR_SWITCH | SENSOR_CUTTER_HOME)},
        {"keyboard type", IOCTL_KBD_GET_KEYBOARD_TYPE, {}, 4, 4, Dword(4)},
    };
}

TEST_F(DeviceTest, EveryControlCodeAnswersItsRecord)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> out(c.outSize);
        ASSERT_TRUE(Control(c.code, c.in, out)) << GetLastError();
        EXPECT_EQ(out.size(), c.answered);
        c.check(out);
    }
    // The requests with input took effect.
    const devices::EngineState state = Engine().State();
    EXPECT_EQ(state.printSpeed, 2000u);
    EXPECT_EQ(state.cutterClockTime, 1500u);
    EXPECT_EQ(state.energyDensity, 1.07);
    EXPECT_EQ(state.paperPath[0], 1u);
    EXPECT_EQ(state.paperPath[11], 12u);
    EXPECT_EQ(state.uiSoftwareVersion, "3.1");
    EXPECT_EQ(state.cuts, 1u);
    EXPECT_EQ(Engine().TestPrintParameter(), 100u);
    EXPECT_EQ(Read<PrinterTimeRecord>(IOCTL_PRN_GET_RTC).yearsSince1900, 127);
}

TEST_F(DeviceTest, EveryControlCodeCanBeMadeToFail)
{
    std::vector<Case> cases = Cases();
    cases.push_back({"label start", devices::IOCTL_RASTER_LABEL_START, Bytes(devices::RasterLabelHeader {}), 0, 0,
                     Nothing()});
    cases.push_back({"label end", devices::IOCTL_RASTER_LABEL_END, {}, 4, 0, Nothing()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine().FailControlCode(c.code, ERROR_WRITE_FAULT);
        std::vector<BYTE> out(c.outSize, 0xAA);
        const std::vector<BYTE> prepared = out;
        DWORD returned = 7;
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(DeviceIoControl(printer, c.code, c.in.empty() ? nullptr : const_cast<BYTE*>(c.in.data()),
                                     static_cast<DWORD>(c.in.size()), out.empty() ? nullptr : out.data(),
                                     c.outSize, &returned, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_WRITE_FAULT);
        EXPECT_EQ(returned, 0u);
        EXPECT_EQ(out, prepared) << "the caller's buffer must stay as it was";
        Engine().ClearFailure(c.code);
    }
    EXPECT_EQ(Engine().State(), devices::EngineState()) << "failed requests changed the state";
}

TEST_F(DeviceTest, AnAnswerGivenByATestReplacesTheEnginesOwn)
{
    Engine().AnswerControlCode(IOCTL_PRN_GET_NUMERIC_VERSION, {1, 0, 2, 0, 3, 0, 4, 0});
    std::vector<BYTE> out(512);
    ASSERT_TRUE(Control(IOCTL_PRN_GET_NUMERIC_VERSION, {}, out));
    EXPECT_EQ(out, (std::vector<BYTE>{1, 0, 2, 0, 3, 0, 4, 0}));
    std::vector<BYTE> small(4);
    EXPECT_FALSE(Control(IOCTL_PRN_GET_NUMERIC_VERSION, {}, small));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    Engine().ClearFailures();
    EXPECT_EQ(Read<DWORD>(IOCTL_PRN_GET_NUMERIC_VERSION), 0x000400D2u) << "1234 as w0 | w1 << 8";
}

TEST_F(DeviceTest, RequestsAreRecordedWithTheirInputWhileRecording)
{
    Control(IOCTL_PRN_CANCEL_PRINTING);
    Engine().RecordRequests(true);
    Engine().FailControlCode(IOCTL_PRN_SET_PRINT_SPEED);
    Control(IOCTL_PRN_SET_PRINT_SPEED, Bytes(DWORD{2000}));
    Read<DWORD>(IOCTL_PRN_GET_PRINT_SPEED);
    Engine().RecordRequests(false);
    Control(IOCTL_PRN_CANCEL_PRINTING);

    const auto recorded = Engine().RecordedRequests();
    ASSERT_EQ(recorded.size(), 2u) << "only while recording; a refused request counts";
    EXPECT_EQ(recorded[0].code, IOCTL_PRN_SET_PRINT_SPEED);
    EXPECT_EQ(recorded[0].input, Bytes(DWORD{2000}));
    EXPECT_EQ(recorded[1].code, IOCTL_PRN_GET_PRINT_SPEED);
    EXPECT_TRUE(recorded[1].input.empty());
    Engine().RecordRequests(true);
    EXPECT_TRUE(Engine().RecordedRequests().empty());
    Engine().RecordRequests(false);
}

TEST_F(DeviceTest, FailuresFromTheUserFileReachTheCaller)
{
    WriteUserFile("conditions.txt", "fail 0x186034 31  # speed\nfail 0x18608C\n");
    std::vector<BYTE> out(4);
    EXPECT_FALSE(Control(IOCTL_PRN_GET_PRINT_SPEED, {}, out));
    EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
    out.resize(272);
    EXPECT_FALSE(Control(IOCTL_PRN_GET_MEMCELL_DATA, {}, out));

    WriteUserFile("conditions.txt", "fail 0x18608C 5\n");
    EXPECT_EQ(Read<DWORD>(IOCTL_PRN_GET_PRINT_SPEED), 3000u);
    EXPECT_FALSE(Control(IOCTL_PRN_GET_MEMCELL_DATA, {}, out));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(DeviceTest, BadRequestsAreRefusedAndChangeNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Bad {
        const char* name;
        DWORD code;
        std::vector<BYTE> in;
        DWORD outSize;
        DWORD error;
    };
    const std::vector<Bad> cases = {
        {"speed below the range", IOCTL_PRN_SET_PRINT_SPEED, Bytes(DWORD {999}), 0, ERROR_INVALID_PARAMETER},
        {"speed above the range", IOCTL_PRN_SET_PRINT_SPEED, Bytes(DWORD {4001}), 0, ERROR_INVALID_PARAMETER},
        {"speed without input", IOCTL_PRN_SET_PRINT_SPEED, {}, 0, ERROR_INVALID_PARAMETER},
        {"energy above the range", IOCTL_PRN_SET_ENERGY_DENSITY, Bytes(1.2), 0, ERROR_INVALID_PARAMETER},
        {"energy below the range", IOCTL_PRN_SET_ENERGY_DENSITY, Bytes(0.8), 0, ERROR_INVALID_PARAMETER},
        {"energy not a number", IOCTL_PRN_SET_ENERGY_DENSITY, Bytes(nan), 0, ERROR_INVALID_PARAMETER},
        {"month 12", IOCTL_PRN_SET_RTC, Bytes(Time(2027, 13, 1, 0, 0, 0)), 0, ERROR_INVALID_PARAMETER},
        {"31 April", IOCTL_PRN_SET_RTC, Bytes(Time(2027, 4, 31, 0, 0, 0)), 0, ERROR_INVALID_PARAMETER},
        {"29 February 2027", IOCTL_PRN_SET_RTC, Bytes(Time(2027, 2, 29, 0, 0, 0)), 0, ERROR_INVALID_PARAMETER},
        {"hour 24", IOCTL_PRN_SET_RTC, Bytes(Time(2027, 1, 1, 24, 0, 0)), 0, ERROR_INVALID_PARAMETER},
        {"short clock record", IOCTL_PRN_SET_RTC, std::vector<BYTE>(35), 0, ERROR_INVALID_PARAMETER},
        {"short paper path", IOCTL_PRN_SET_PEB_BLOCK, std::vector<BYTE>(47), 0, ERROR_INVALID_PARAMETER},
        {"sensor selector 2", IOCTL_PRN_GET_SENSOR_BITS, Bytes(DWORD {2}), 4, ERROR_INVALID_PARAMETER},
        {"channel 256", IOCTL_PRN_READ_CHANNEL, Bytes(DWORD {256}), 1, ERROR_INVALID_PARAMETER},
        {"calibration step 8", IOCTL_PRN_CALIBRATE_SENSORS, Bytes(DWORD {8}), 4, ERROR_INVALID_PARAMETER},
        {"counters selector 1", IOCTL_PRN_GET_LIFETIME_COUNTERS, {1}, 256, ERROR_INVALID_PARAMETER},
        {"counters in 7 bytes", IOCTL_PRN_GET_LIFETIME_COUNTERS, {0}, 7, ERROR_INSUFFICIENT_BUFFER},
        {"memory cells in 271 bytes", IOCTL_PRN_GET_MEMCELL_DATA, {}, 271, ERROR_INSUFFICIENT_BUFFER},
        {"speed in 3 bytes", IOCTL_PRN_GET_PRINT_SPEED, {}, 3, ERROR_INSUFFICIENT_BUFFER},
        {"software version in 13 bytes", IOCTL_PRN_GET_SOFTWARE_VERSION, {}, 13, ERROR_INSUFFICIENT_BUFFER},
        {"panel version without its zero", IOCTL_PRN_SET_UI_SOFTWARE_VERSION, {'3', 0, '1', 0}, 0,
         ERROR_INVALID_PARAMETER},
        {"panel version of odd length", IOCTL_PRN_SET_UI_SOFTWARE_VERSION, {'3', 0, 0}, 0, ERROR_INVALID_PARAMETER},
        {"end of a pattern never prepared", IOCTL_PRN_END_TEST_PATTERN, {}, 0, ERROR_INVALID_FUNCTION},
        {"an unknown code", 0x186000, {}, 4, ERROR_NOT_SUPPORTED},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> out(c.outSize, 0xAA);
        EXPECT_FALSE(Control(c.code, c.in, out));
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(out, std::vector<BYTE>(c.outSize, 0xAA));
    }
    EXPECT_EQ(Engine().State(), devices::EngineState());
}

TEST_F(DeviceTest, ClockKeepsRunningFromTheTimeSet)
{
    ASSERT_TRUE(Control(IOCTL_PRN_SET_RTC, Bytes(Time(2028, 2, 29, 23, 59, 30))));
    Clock().Advance(std::chrono::seconds(45));
    const auto time = Read<PrinterTimeRecord>(IOCTL_PRN_GET_RTC);
    EXPECT_EQ(time.yearsSince1900, 128);
    EXPECT_EQ(time.month, 2);
    EXPECT_EQ(time.dayOfMonth, 1);
    EXPECT_EQ(time.hours, 0);
    EXPECT_EQ(time.seconds, 15);
    EXPECT_EQ(time.dayOfWeek, 3); // Wednesday, 1 March 2028
    EXPECT_EQ(time.dayOfYear, 60);
    EXPECT_EQ(time.daylightSaving, 0);
}

TEST_F(DeviceTest, EnergyDensityTakesTheEndsOfItsRange)
{
    for (const double density : {0.85, 1.15, 0.9}) {
        ASSERT_TRUE(Control(IOCTL_PRN_SET_ENERGY_DENSITY, Bytes(density)));
        EXPECT_EQ(Read<double>(IOCTL_PRN_GET_ENERGY_DENSITY), density);
    }
}

TEST_F(DeviceTest, FeedAndCutCountsCutsOnlyWithACutterAndCuttableMedia)
{
    MessageRecorder messages;
    ASSERT_TRUE(Control(IOCTL_PRN_FEED_AND_CUT));
    EXPECT_EQ(messages.codes, (std::vector<UINT> {devices::CuttingStarted, devices::CuttingDone}));

    Engine().UpdateState([](devices::EngineState& s) { s.removableOptions[0] = REMOVABLE_MEDIA_CANNOT_CUT; });
    EXPECT_EQ(Read<DWORD>(IOCTL_PRN_QUERY_FEED_AND_CUT), devices::kCutNoCutter);
    ASSERT_TRUE(Control(IOCTL_PRN_FEED_AND_CUT));

    Engine().UpdateState([](devices::EngineState& s) {
        s.removableOptions[0] = 0;
        s.installedOptions = 0;
    });
    EXPECT_EQ(Read<DWORD>(IOCTL_PRN_QUERY_FEED_AND_CUT), devices::kCutNoCutter);
    ASSERT_TRUE(Control(IOCTL_PRN_FEED_AND_CUT));

    EXPECT_EQ(Read<LifetimeCounters>(IOCTL_PRN_GET_LIFETIME_COUNTERS, {0}).cuts, 1u);
    EXPECT_EQ(messages.codes.size(), 2u);
}

TEST_F(DeviceTest, NoCutWhileAConditionStopsPrinting)
{
    Engine().RaiseCondition(devices::SwitchDoorOpenBeforePrinting);
    MessageRecorder messages;
    EXPECT_EQ(Read<DWORD>(IOCTL_PRN_QUERY_FEED_AND_CUT), devices::kCutNotReady);
    EXPECT_FALSE(Control(IOCTL_PRN_FEED_AND_CUT));
    EXPECT_EQ(GetLastError(), devices::ERROR_NOT_READY_TO_PRINT);
    EXPECT_EQ(messages.codes, std::vector<UINT> {devices::SwitchDoorOpenBeforePrinting});
    EXPECT_EQ(Engine().State().cuts, 0u);
}

TEST_F(DeviceTest, KeyboardTypeAlsoComesFromTheKeyboardDriver)
{
    HANDLE keyboard = CreateFile(L"KBD1:", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(keyboard, INVALID_HANDLE_VALUE);
    DWORD type = 0;
    DWORD returned = 0;
    EXPECT_TRUE(DeviceIoControl(keyboard, IOCTL_KBD_GET_KEYBOARD_TYPE, nullptr, 0, &type, 4, &returned, nullptr));
    EXPECT_EQ(type, 4u);
    EXPECT_FALSE(DeviceIoControl(keyboard, IOCTL_PRN_GET_PRINT_SPEED, nullptr, 0, &type, 4, &returned, nullptr));
    CloseHandle(keyboard);
}

} // namespace
