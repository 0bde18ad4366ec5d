// The engine's state lives in a readable file of the device folder: it
// outlasts the engine, a user may edit it, and bad values are logged.
#include "DeviceTest.h"

#include "devices/PrinterConditions.h"
#include "devices/PrinterDriverCodes.h"

#include <sys/stat.h>

#include <utility>

namespace {

// The settings are made on a separate PrintEngine destroyed at the block's end, then read back
// through the test's driver handle and from engine.ini.
TEST_F(DeviceTest, StateOutlastsTheEngine)
{
    const PaperPathBlock block {10, 20, 30, 40, 50, 60, {1, 2, 3, 4, 5, 6}};
    const PrinterTimeRecord time {0, 0, 9, 15, 5, 127, 0, 0, 0}; // 15 June 2027, 09:00
    const std::vector<BYTE> version = {'4', 0, '.', 0, '2', 0, 0, 0};
    {
        devices::PrintEngine first;
        DWORD returned = 0;
        const DWORD speed = 4000;
        const double density = 0.95;
        // Input sizes match the values: 4 for the DWORD speed, 8 for the double, 48 for the block,
        // 36 for the time record, and 8 for the version, which is "4.2" as UTF-16 with a
        // terminator.
        EXPECT_TRUE(first.IoControl(IOCTL_PRN_SET_PRINT_SPEED, &speed, 4, nullptr, 0, &returned));
        EXPECT_TRUE(first.IoControl(IOCTL_PRN_SET_ENERGY_DENSITY, &density, 8, nullptr, 0, &returned));
        EXPECT_TRUE(first.IoControl(IOCTL_PRN_SET_PEB_BLOCK, &block, 48, nullptr, 0, &returned));
        EXPECT_TRUE(first.IoControl(IOCTL_PRN_SET_RTC, &time, 36, nullptr, 0, &returned));
        EXPECT_TRUE(first.IoControl(IOCTL_PRN_SET_UI_SOFTWARE_VERSION, version.data(), 8, nullptr, 0, &returned));
        // One feed and cut, read back below as cuts == 1.
        EXPECT_TRUE(first.IoControl(IOCTL_PRN_FEED_AND_CUT, nullptr, 0, nullptr, 0, &returned));
    }
    // The clock set to 09:00 reads 09:02 after the manual clock moves two minutes, so the engine's
    // clock runs on from what was set.
    Clock().Advance(std::chrono::minutes(2));

    EXPECT_EQ(Read<DWORD>(IOCTL_PRN_GET_PRINT_SPEED), 4000u);
    EXPECT_EQ(Read<double>(IOCTL_PRN_GET_ENERGY_DENSITY), 0.95);
    const auto read = Read<PaperPathBlock>(IOCTL_PRN_GET_PEB_BLOCK);
    EXPECT_EQ(std::memcmp(&read, &block, sizeof block), 0);
    const auto now = Read<PrinterTimeRecord>(IOCTL_PRN_GET_RTC);
    EXPECT_EQ(now.hours, 9);
    EXPECT_EQ(now.minutes, 2);
    EXPECT_EQ(now.dayOfMonth, 15);
    // A one-byte input, {0}, goes with the lifetime counter read.
    EXPECT_EQ(Read<LifetimeCounters>(IOCTL_PRN_GET_LIFETIME_COUNTERS, {0}).cuts, 1u);
    // The UTF-16 version is kept as the narrow string "4.2".
    EXPECT_EQ(Engine().State().uiSoftwareVersion, "4.2");

    const std::string text = ReadFolderFile("engine.ini");
    EXPECT_NE(text.find("print_speed = 4000"), std::string::npos) << text;
    EXPECT_NE(text.find("energy_density = 0.95"), std::string::npos) << text;
}

// A format and parse round trip must give back an equal state, with values at edges: 0xFFFFFFFF,
// 0x100000000 for printedDots (past 32 bits), a negative clockOffset, channels 0 and 255, and a
// version with a space.
TEST_F(DeviceTest, EveryFieldSurvivesTheStateFile)
{
    devices::EngineState state;
    state.printSpeed = 1000;
    state.energyDensity = 1.03;
    state.printheadWidth = 832;
    state.resolution = 203;
    state.clockOffset = -86400;
    state.cutterClockTime = 7;
    state.keyboardType = 2;
    state.installedOptions = 0;
    state.removableOptions = {0x10100, 1, 2};
    state.nextLabel = 1000000;
    state.softwareVersion = "3.0 beta";
    state.firmwareVersion = "9.9";
    state.engineVersion = "C1";
    state.buildNumber = 0xFFFFFF;
    state.uiSoftwareVersion = "7.1";
    state.sensorBits = 0xFF;
    state.channels[0] = 1;
    state.channels[255] = 255;
    state.calibrationFirst = 0;
    state.calibrationSecond = 1;
    state.dieCutReading = 1;
    state.printheadVoltageReading = 1023;
    state.thermistorReading = 3;
    state.ribbon = {130, 0xFFFFFFFF, "R"};
    state.ribbonValue = 0xFFFF;
    state.supply = {2, 0, "S"};
    state.supplyValues = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0xFFFF};
    state.supplyRotation = 255;
    state.supplyBytes = {1, 2, 3};
    state.supplyWord = 4;
    state.supplyByte = 5;
    state.cuts = 0xFFFFFFFF;
    state.printedDots = 0x100000000;
    state.paperPath = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xFFFFFFFF};

    devices::ProblemLines problems;
    EXPECT_EQ(devices::ParseEngineState(devices::FormatEngineState(state), problems), state);
    // The streamed message is evaluated only on failure, so front() is called only when problems
    // is not empty.
    EXPECT_TRUE(problems.empty()) << problems.Kept().front();
}

TEST_F(DeviceTest, EditsOfTheStateFileAreNoticed)
{
    // The selected sensor word starts at 0x30, which the file holds as "bits = 0x30".
    EXPECT_EQ(Read<DWORD>(IOCTL_PRN_GET_SENSOR_BITS, Bytes(SENSOR_WORD_SELECTOR)), 0x30u);
    std::string text = ReadFolderFile("engine.ini");
    // 11 is the length of "bits = 0x30" and 29 the length of the part_name line, so each replace
    // swaps exactly that text.
    text.replace(text.find("bits = 0x30"), 11, "bits = 0x1");
    text.replace(text.find("part_name = LABEL 4.00 x 6.00"), 29, "part_name = LABEL 2.00 x 1.00");
    // The recorder listens before the write, and exactly one message, SupplyChanged, is expected
    // from it.
    MessageRecorder messages;
    WriteUserFile("engine.ini", text);

    EXPECT_EQ(Read<DWORD>(IOCTL_PRN_GET_SENSOR_BITS, Bytes(SENSOR_WORD_SELECTOR)), SENSOR_TAPE_OUT);
    const auto cells = Read<PXAEeprom_Memcell_Data>(IOCTL_PRN_GET_MEMCELL_DATA);
    // The part name is read as 25 chars; c_str stops at the first NUL, so padding after the name
    // does not count.
    EXPECT_STREQ(std::string(cells.supplyPartName, 25).c_str(), "LABEL 2.00 x 1.00");
    EXPECT_EQ(messages.codes, std::vector<UINT> {devices::SupplyChanged});
}

// The panel sends every setting at each start, mostly as the file has it: a
// request that changes nothing writes nothing; a change is written, and so
// is the state over a file removed meanwhile.
TEST_F(DeviceTest, OnlyAStateTheFileDoesNotHoldIsWritten)
{
    // Inode plus modification time in nanoseconds: a rename onto the name gives a new inode and an
    // in-place write a new time, so an equal pair means nothing was written.
    const auto stamp = [&] {
        struct stat st {};
        EXPECT_EQ(::lstat((folder / "engine.ini").c_str(), &st), 0);
        return std::pair(st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec);
    };
    const auto setDensity = [&](double density) {
        DWORD returned = 0;
        EXPECT_TRUE(Engine().IoControl(IOCTL_PRN_SET_ENERGY_DENSITY, &density, 8, nullptr, 0, &returned));
    };
    setDensity(0.95);
    const auto written = stamp();
    EXPECT_NE(ReadFolderFile("engine.ini").find("energy_density = 0.95"), std::string::npos);

    setDensity(0.95);
    // The same density again leaves both inode and time unchanged.
    EXPECT_EQ(stamp(), written) << "the same state again";

    setDensity(1.05);
    EXPECT_NE(stamp(), written);
    EXPECT_NE(ReadFolderFile("engine.ini").find("energy_density = 1.05"), std::string::npos);

    // With the file removed, the same 1.05 changes no state, yet the file is still written again.
    std::filesystem::remove(folder / "engine.ini");
    setDensity(1.05);
    EXPECT_NE(ReadFolderFile("engine.ini").find("energy_density = 1.05"), std::string::npos) << "written again";
}

TEST_F(DeviceTest, BadValuesOfTheStateFileKeepTheirDefaultsAndAreLogged)
{
    // Line by line: 1 [engine]; 2 speed not a number; 3 density 2; 4 a valid width; 5 unknown key;
    // 6 no '='; 7 [supply]; 8 a 30-character name; 9 three values; 10 [channels]; 11 channel 300.
    WriteUserFile("engine.ini", "[engine]\n"
                                "print_speed = fast\n"
                                "energy_density = 2\n"
                                "printhead_width = 832\n"
                                "colour = red\n"
                                "just words\n"
                                "[supply]\n"
                                "part_name = 123456789012345678901234567890\n"
                                "values = 1 2 3\n"
                                "[channels]\n"
                                "300 = 1\n");
    // Speed and density keep their defaults, 3000 and 1.0, while the valid width 832 is taken.
    EXPECT_EQ(Read<DWORD>(IOCTL_PRN_GET_PRINT_SPEED), 3000u);
    EXPECT_EQ(Read<double>(IOCTL_PRN_GET_ENERGY_DENSITY), 1.0);
    EXPECT_EQ(Read<DWORD>(IOCTL_PRN_GET_PRINTHEAD_WIDTH), 832u);
    const auto cells = Read<PXAEeprom_Memcell_Data>(IOCTL_PRN_GET_MEMCELL_DATA);
    EXPECT_EQ(std::string(cells.supplyPartName, 25), "1234567890123456789012345");
    // Three values are not taken, so the print width value stays at 1200.
    EXPECT_EQ(cells.supplyValues[MEMCELL_PRINT_WIDTH_INDEX], 1200);

    const std::string log = ReadFolderFile("devices.log");
    for (const char* line : {"line 2", "line 3", "line 5", "line 6", "line 8", "line 9", "line 11"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
    }
    EXPECT_EQ(log.find("line 4"), std::string::npos) << log;
}

} // namespace

// The clock's offset is taken within the span the engine's clock keeps; one
// beyond it keeps its default, is logged, and the clock still reads.
TEST_F(DeviceTest, AClockOffsetBeyondTheClocksSpanIsRefused)
{
    // The two 64-bit limits and kMaxClockOffset + 1 are refused and leave the offset at 0;
    // -kMaxClockOffset and -86400 are taken.
    const struct {
        std::string text;
        std::int64_t taken;
    } cases[] = {
        {"9223372036854775807", 0},
        {"-9223372036854775808", 0},
        {std::to_string(devices::kMaxClockOffset + 1), 0},
        {std::to_string(-devices::kMaxClockOffset), -devices::kMaxClockOffset},
        {"-86400", -86400},
    };
    for (const auto& c : cases) {
        WriteUserFile("engine.ini", "[engine]\nclock_offset = " + c.text + "\n");
        // Reading the clock makes the engine take the edited file and checks that the clock still
        // answers.
        Read<PrinterTimeRecord>(IOCTL_PRN_GET_RTC);
        EXPECT_EQ(Engine().State().clockOffset, c.taken) << c.text;
        const std::string log = ReadFolderFile("devices.log");
        // A case counts as refused when its text differs from the value taken: "-86400" equals
        // to_string(-86400), so no log line is expected for it.
        const bool refused = c.text != std::to_string(c.taken);
        EXPECT_EQ(log.find("clock_offset = " + c.text + ": expected") != std::string::npos, refused)
            << c.text << '\n'
            << log;
    }
}
