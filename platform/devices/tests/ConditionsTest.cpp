// Conditions raised by a test or by the user's file reach the printer message
// hooks; clearing them tells the program too.
#include "DeviceTest.h"

#include "devices/PrinterConditions.h"
#include "devices/PrinterDriverCodes.h"

#include <poll.h>

#include <algorithm>
#include <filesystem>

namespace {

using devices::PrinterMessage;

TEST_F(DeviceTest, RaisingAndClearingConditionsReachTheHooks)
{
    MessageRecorder messages;
    EXPECT_TRUE(Engine().RaiseCondition(devices::SensorMediaOut));
    EXPECT_TRUE(Engine().RaiseCondition(devices::SwitchDoorOpenBeforePrinting));
    EXPECT_TRUE(Engine().RaiseCondition(devices::SensorMediaOut)) << "held already: no second message";
    EXPECT_EQ(Engine().Conditions(),
              (std::vector<UINT> {devices::SensorMediaOut, devices::SwitchDoorOpenBeforePrinting}));

    Engine().ClearCondition(devices::SwitchDoorOpenBeforePrinting);
    Engine().ClearCondition(devices::SensorRibbonOut); // not held: nothing
    Engine().ClearCondition(devices::SensorMediaOut);
    EXPECT_EQ(messages.codes, (std::vector<UINT> {devices::SensorMediaOut, devices::SwitchDoorOpenBeforePrinting,
                                                  devices::PEBCoverClosed, devices::NoErrorsDetected}));
    EXPECT_TRUE(Engine().Conditions().empty());
}

TEST_F(DeviceTest, OnlyConditionsCanBeRaised)
{
    MessageRecorder messages;
    for (const UINT code : {0u, 5u, 9611u, 77u}) {
        EXPECT_FALSE(Engine().RaiseCondition(code)) << code;
    }
    EXPECT_TRUE(messages.codes.empty());
    Engine().Announce(devices::SupplyChanged);
    EXPECT_EQ(messages.codes, std::vector<UINT> {devices::SupplyChanged});
    EXPECT_TRUE(Engine().Conditions().empty());
}

TEST_F(DeviceTest, TheUserFileRaisesAndClearsConditions)
{
    MessageRecorder messages;
    WriteUserFile("conditions.txt", "53   # media out\n58\n");
    Engine().CheckUserFiles();
    EXPECT_EQ(messages.codes, (std::vector<UINT> {53, 58}));

    WriteUserFile("conditions.txt", "58\n");
    Control(IOCTL_PRN_GET_PRINT_SPEED); // any request notices the change
    EXPECT_EQ(messages.codes, (std::vector<UINT> {53, 58}));
    EXPECT_EQ(Engine().Conditions(), std::vector<UINT> {58});

    std::filesystem::remove(folder / "conditions.txt");
    Engine().CheckUserFiles();
    EXPECT_EQ(messages.codes, (std::vector<UINT> {53, 58, devices::NoErrorsDetected}));
}

TEST_F(DeviceTest, TheEventDescriptorOfTheDriverWakesTheLoopForAnEditedFile)
{
    const int descriptor = wince::DeviceEventDescriptor(printer);
    ASSERT_GE(descriptor, 0);
    wince::CheckDeviceEvents(printer); // what binding the engine wrote
    MessageRecorder messages;

    WriteUserFile("conditions.txt", "16\n");
    pollfd wait {descriptor, POLLIN, 0};
    ASSERT_EQ(poll(&wait, 1, 2000), 1);
    wince::CheckDeviceEvents(printer);
    EXPECT_EQ(messages.codes, std::vector<UINT> {devices::SwitchDoorOpenWhilePrinting});
    EXPECT_EQ(poll(&wait, 1, 0), 0) << "the events were taken";
}

TEST_F(DeviceTest, LinesOfTheUserFileThatNameNoConditionAreLogged)
{
    MessageRecorder messages;
    WriteUserFile("conditions.txt", "# comment\n\n7\nmedia out\n99999999999\n1024\nfail\nfail 0x186034 0\n20 # cold\n");
    Engine().CheckUserFiles();
    EXPECT_EQ(messages.codes, (std::vector<UINT> {1024, 20}));

    const std::string log = ReadFolderFile("devices.log");
    for (const char* line : {"line 3", "line 4", "line 5", "line 7", "line 8"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
    }
    EXPECT_EQ(log.find("line 6"), std::string::npos) << log;
}

TEST_F(DeviceTest, AFileOfManyBadLinesLogsAFewAndCountsTheRest)
{
    std::string text = "53\n";
    for (int i = 0; i < 5000; ++i) text += "not a code\n";
    WriteUserFile("conditions.txt", text);
    Engine().CheckUserFiles();
    EXPECT_EQ(Engine().Conditions(), std::vector<UINT>{53}) << "the good line still counts";

    const std::string log = ReadFolderFile("devices.log");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 11) << log;
    EXPECT_NE(log.find("line 11: not a code"), std::string::npos) << log;
    EXPECT_EQ(log.find("line 12:"), std::string::npos) << log;
    EXPECT_NE(log.find("print engine: and 4990 more lines that cannot be used"), std::string::npos) << log;
}

// Past a megabyte a device file is set aside unread: its defaults apply and
// one line says so.
TEST_F(DeviceTest, AnOutsizeConditionFileIsSetAsideWithOneLine)
{
    MessageRecorder messages;
    const std::string outsize = "53\n" + std::string(std::size_t{1} << 20, '#');
    WriteUserFile("conditions.txt", outsize);
    Engine().CheckUserFiles();
    EXPECT_TRUE(messages.codes.empty()) << "nothing of it is taken";
    EXPECT_EQ(ReadFolderFile("conditions.txt.too-large"), outsize);
    EXPECT_FALSE(std::filesystem::exists(folder / "conditions.txt"));
    const std::string log = ReadFolderFile("devices.log");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("print engine: conditions.txt holds more than 1 MB; set aside as conditions.txt.too-large, "
                       "the defaults apply"),
              std::string::npos)
        << log;
}

TEST_F(DeviceTest, ANewDeviceFolderGetsAConditionFileThatListsTheCodes)
{
    Engine().CheckUserFiles();
    const std::string text = ReadFolderFile("conditions.txt");
    EXPECT_NE(text.find("53 * SensorMediaOut"), std::string::npos) << text;
    EXPECT_NE(text.find("1024   PrintheadCleaningNotification"), std::string::npos) << text;
    MessageRecorder messages;
    Engine().CheckUserFiles();
    EXPECT_TRUE(messages.codes.empty()) << "the new file holds no condition";
}

TEST_F(DeviceTest, AListenerMayCallTheEngine)
{
    std::vector<std::vector<UINT>> seen;
    {
        PrinterListener listener([&](DWORD) { seen.push_back(Engine().Conditions()); });
        Engine().RaiseCondition(devices::SensorRibbonOut);
    }
    Engine().RaiseCondition(devices::SensorMediaOut);
    EXPECT_EQ(seen, std::vector<std::vector<UINT>> {{devices::SensorRibbonOut}});
}

} // namespace
