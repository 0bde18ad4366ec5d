/*
 * Tests KZSupport's static helpers against a printer model set with bedrock::SetPrinterModel. One
 * group copies the model's KTR block into the registry, where a program run later can read it, and
 * rewrites the registry file only when the block changes. Others read sensor values by printer
 * type and convert supply margins. A RecordingControl set as the main window's control logs each
 * call to the drawing core, which shows when an update reaches the view. One test runs in a
 * process of its own, because the printer object opens its driver once per process.
 */
#include "MainWndFixture.h"
#include "OtherProgram.h"
#include "RecordingCore.h"

#include "KZSupport.h"

#include "easel/Label.h"
#include "keystore/CRegistryManager.h"
#include "wince/Devices.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace {

using SupportStatics = MainWndFixture;

TEST_F(SupportStatics, TheKtrBlockOutlivesTheProgramAndTheViewFollowsOnlyWhenAsked)
{
    bedrock::PrinterModel model = bedrock::Model();
    // Filling with 0, 1, 2 and so on makes each byte's position visible in the report.
    std::iota(model.ktr.begin(), model.ktr.end(), BYTE{0});
    bedrock::SetPrinterModel(model);
    CallLog log;
    RecordingControl control(log);
    Main().m_pControl = &control;

    KZSupport::UpdatePrinterDataFromFirmwareToRegistry(false, true);
    // A false first argument leaves the drawing core untouched.
    EXPECT_TRUE(log.empty()) << "the drawing core was called: " << log.front();
    // A later run of the system reads the block.
    controls_test::InstallReportingProgram(Files(), "Windows/Reader.exe");
    ASSERT_EQ(controls_test::RunProgram(L"\\Windows\\Reader.exe"), 0);
    // The report line is "KTR=255" followed by each byte as two hex digits, 00 through FE.
    std::string expected = "KTR=255";
    for (int i = 0; i < 255; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", i);
        expected += hex;
    }
    EXPECT_NE(controls_test::Report(Files()).find(expected + "\n"), std::string::npos) << controls_test::Report(Files());

    control.Core().SetLabelOrientation(1, 0, nullptr);
    // Once the first argument is true, the core's orientation 1 is passed on, followed by a status
    // update of 0.
    KZSupport::UpdatePrinterDataFromFirmwareToRegistry(true, false);
    EXPECT_EQ(log, (CallLog{"SetPrinterOrient 1", "UpdatePrinterStatus 0"}));
}

// Each start and supply update passes the block on: the registry file is
// replaced only when the block differs from the one it holds.
TEST_F(SupportStatics, TheKtrBlockIsWrittenOnlyWhenItChanged)
{
    // Gives the file's inode, or 0 when the file is missing. The test uses it to tell a replaced
    // file from the same one.
    const auto inode = [this] {
        struct stat info {};
        return ::stat((Files().Root() / "registry.txt").c_str(), &info) == 0 ? info.st_ino : 0;
    };
    bedrock::PrinterModel model = bedrock::Model();
    model.ktr.fill(7);
    bedrock::SetPrinterModel(model);
    KZSupport::UpdatePrinterDataFromFirmwareToRegistry(false, true);
    const ino_t written = inode();
    ASSERT_NE(written, 0u);
    KZSupport::UpdatePrinterDataFromFirmwareToRegistry(false, true);
    EXPECT_EQ(inode(), written) << "the same block rewrote the file";

    // Only the last byte changes, so a new file shows that the whole block is compared.
    model.ktr[254] = 8;
    bedrock::SetPrinterModel(model);
    KZSupport::UpdatePrinterDataFromFirmwareToRegistry(false, true);
    EXPECT_NE(inode(), written) << "a changed block was not saved";
    CRegistryManager registry;
    registry.SetMainKey(L"Software\\RHK");
    EXPECT_EQ(registry.GetRegistryBytes(L"KTR", L"data"), std::vector<BYTE>(model.ktr.begin(), model.ktr.end()));
}

TEST_F(SupportStatics, SensorValuesComeFromTheModelsChannels)
{
    // The engine's channels 248, 249 and 250 hold 128, 130 and 126.
    struct Case {
        int type;
        UINT first, second, third;
    };
    // Type 58 swaps the first two channels and gives 0 for the third. The other two types give
    // 128, 130 and 126 in order.
    const Case cases[] = {{58, 130, 128, 0}, {63, 128, 130, 126}, {60, 128, 130, 126}};
    for (const Case& c : cases) {
        SetPrinterType(c.type);
        UINT first = 0, second = 0, third = 0;
        KZSupport::GetSensorValues(first, second, third);
        EXPECT_EQ(first, c.first) << c.type;
        EXPECT_EQ(second, c.second) << c.type;
        EXPECT_EQ(third, c.third) << c.type;
    }
}

// Ends the process with 0 when the sensors of a printer without its
// driver read 1, 1, 1.
void ExitWithSensorCheck()
{
    wince::RegisterDevice(L"PRN1:", nullptr);
    UINT first = 0, second = 0, third = 0;
    KZSupport::GetSensorValues(first, second, third);
    // _Exit ends the process at once with the result as its exit code.
    std::_Exit(first == 1 && second == 1 && third == 1 ? 0 : 1);
}

TEST(SupportStaticsWithoutDriver, SensorValuesAreOneEach)
{
    // The printer object opens its driver once a process: this runs in a
    // process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithSensorCheck(), testing::ExitedWithCode(0), "");
}

TEST_F(SupportStatics, MarginsInInchesOrMillimetresAndNoneWithoutAResolution)
{
    bedrock::PrinterModel model = bedrock::Model();
    // The margins are in dots. At 203 dpi they become 1, 2, 0 and 20/203 inches. They are
    // multiplied by 25.4 only when both the metric argument and the core's metric scale are set.
    // Without a core there is no resolution, and every margin is 0.
    model.margins = {203, 406, 0, 20};
    bedrock::SetPrinterModel(model);
    CallLog log;
    RecordingControl control(log);
    easel::PrinterProfile profile = control.Core().GetPrinterProfile();
    profile.dpi = 203;
    ASSERT_TRUE(control.Core().SetPrinterProfile(profile));

    struct Case {
        bool core;
        bool metric;
        bool metricScale;
        float margins[4];
    };
    const Case cases[] = {
        {true, false, false, {1.0f, 2.0f, 0.0f, 20.0f / 203}},
        {true, true, true, {25.4f, 50.8f, 0.0f, 20.0f / 203 * 25.4f}},
        {true, true, false, {1.0f, 2.0f, 0.0f, 20.0f / 203}},
        {true, false, true, {1.0f, 2.0f, 0.0f, 20.0f / 203}},
        {false, false, false, {0.0f, 0.0f, 0.0f, 0.0f}}, // no drawing core: no resolution
    };
    for (const Case& c : cases) {
        Main().m_pControl = c.core ? &control : nullptr;
        control.Core().SetMetricScale(c.metricScale);
        // Each margin starts at -1, so one the call leaves untouched fails.
        float margins[4] = {-1, -1, -1, -1};
        KZSupport::GetLabelSupplyMargins(margins, c.metric);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(margins[i], c.margins[i], 1e-5) << c.core << c.metric << c.metricScale << " margin " << i;
        }
    }
}

} // namespace
