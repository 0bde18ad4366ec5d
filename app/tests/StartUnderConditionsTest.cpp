// A printer switched off while a condition held (the device folder's
// conditions.txt) starts: both programs show every such condition as one
// that comes after the start, headless and in a terminal; so they do one
// saved as they start, while the devices make their files.
#include "RunningTovraII.h"

#include "devices/PrinterConditions.h"
#include "mfc/Screen.h"
#include "mfc/SharedScreen.h"
#include "mfc/SurfacePng.h"
#include "testkit/ProgramRun.h"
#include "testkit/TestDeviceFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace start_under_conditions {
namespace {

using app_test::RunningTovraII;
using testkit::ProgramRun;
using namespace std::chrono_literals;

constexpr const char* kMediaOutDialog = "Unable to Print-53\nMedia sensor shows\nend of media.\nPrint job\n--\n";

struct Program {
    const char* name;
    const char* path;
};
const Program kPrograms[] = {{"TovraII", TOVRA_II_PROGRAM}, {"Tovra2Diagnostics", TOVRA_DIAGNOSTICS_PROGRAM}};

// Runs the script on a folder of its own, with the condition held from the
// start or none; alongside the other runs.
std::future<ProgramRun> RunOnOwnFolder(const char* program, const std::string& script, UINT heldAtStart = 0)
{
    auto device = std::make_shared<testkit::TestDeviceFolder>("start");
    if (heldAtStart) device->MakeFile("conditions.txt", std::to_string(heldAtStart) + "\n");
    return std::async(std::launch::async, [device, program, script] {
        return testkit::RunKeyScript(program, *device, script);
    });
}

TEST(StartUnderConditions, EveryConditionHeldAtStartIsShownAsOneThatComesLater)
{
    for (const Program& program : kPrograms) {
        struct Runs {
            UINT code;
            std::future<ProgramRun> heldAtStart;
            std::future<ProgramRun> setLater;
        };
        std::vector<Runs> runs;
        // Some at a time: each run is a program start.
        const auto check = [&] {
            for (Runs& run : runs) {
                SCOPED_TRACE(std::string(program.name) + ", condition " + std::to_string(run.code));
                const ProgramRun held = run.heldAtStart.get();
                const ProgramRun later = run.setLater.get();
                EXPECT_EQ(held.status, 0) << held.err;
                EXPECT_EQ(later.status, 0) << later.err;
                EXPECT_EQ(held.out, later.out);
                if (program.path == std::string(TOVRA_II_PROGRAM) && run.code == devices::SensorMediaOut) {
                    EXPECT_EQ(held.out, kMediaOutDialog);
                }
            }
            runs.clear();
        };
        for (const devices::PrinterConditionInfo& condition : devices::PrinterConditionTable()) {
            const std::string code = std::to_string(condition.code);
            runs.push_back({condition.code, RunOnOwnFolder(program.path, "print\n", condition.code),
                            RunOnOwnFolder(program.path, "condition " + code + " on\nprint\n")});
            if (runs.size() == 4) check();
        }
        check();
    }
}

// The rows of the LCD above a dialog's key line or the list's hint bar.
bool SameTopRows(const mfc::Surface& a, const mfc::Surface& b, int rows)
{
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < mfc::kLcdWidth; ++x) {
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
        }
    }
    return true;
}

// What the program shows headless under media out held from the start.
std::optional<mfc::Surface> HeadlessUnderMediaOut(const Program& program)
{
    testkit::TestDeviceFolder device("start");
    device.MakeFile("conditions.txt", "53\n");
    const ProgramRun headless =
        testkit::RunKeyScript(program.path, device, "snap " + (device / "headless.png").string() + "\n");
    EXPECT_EQ(headless.status, 0) << headless.err;
    return mfc::LoadPng(device / "headless.png");
}

TEST(StartUnderConditions, InATerminalBothProgramsStartUnderMediaOutAndQuit)
{
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const auto expected = HeadlessUnderMediaOut(program);
        ASSERT_TRUE(expected);
        testkit::TestDeviceFolder device("start");
        device.MakeFile("conditions.txt", "53\n");

        RunningTovraII running(device, 40, 80, program.path);
        ASSERT_TRUE(running.WaitForScreen("Esc = quit")) << "the first frame";
        const auto lcd = mfc::SharedScreen::Open(device / ".lcd");
        ASSERT_TRUE(lcd);
        EXPECT_TRUE(running.WaitUntil([&] { return SameTopRows(lcd->Lcd(), *expected, 36); }))
            << "the LCD shows what the headless run showed";
        running.Type("\x1b");
        const std::optional<int> status = running.WaitForEnd();
        ASSERT_TRUE(status) << "it ended";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
        EXPECT_TRUE(running.TerminalAsBefore());
    }
}

// A user saves the condition, and plugs the printer cable in, while the
// program starts, as the devices make their files in a new device folder:
// the condition is shown, and both files keep what the user saved.
TEST(StartUnderConditions, DeviceFilesSavedAsTheProgramStartsAreReadAndKept)
{
    const std::pair<const char*, const char*> saved[] = {{"conditions.txt", "53\n"},
                                                          {"ports.ini", "[lpt1]\nattached = on\n"}};
    for (const Program& program : kPrograms) {
        const auto expected = HeadlessUnderMediaOut(program);
        ASSERT_TRUE(expected);
        // The devices bind just after the terminal's first frame.
        for (const auto delay : {0ms, 2ms, 5ms, 10ms, 20ms, 50ms, 100ms}) {
            SCOPED_TRACE(std::string(program.name) + ", saved " + std::to_string(delay.count()) +
                         " ms after the first frame");
            testkit::TestDeviceFolder device("start");
            RunningTovraII running(device, 40, 80, program.path);
            ASSERT_TRUE(running.WaitForScreen("Esc = quit")) << "the first frame";
            std::this_thread::sleep_for(delay);
            for (const auto& [file, text] : saved) device.ReplaceFile(file, text);
            EXPECT_TRUE(running.WaitUntil([&] {
                const auto lcd = mfc::SharedScreen::Open(device / ".lcd");
                return lcd && SameTopRows(lcd->Lcd(), *expected, 36);
            })) << "the media-out dialog";
            running.Type("\x1b");
            ASSERT_TRUE(running.WaitForEnd()) << "it ended";
            for (const auto& [file, text] : saved) EXPECT_EQ(device.Contents(file), text) << file;
        }
    }
}

} // namespace
} // namespace start_under_conditions
