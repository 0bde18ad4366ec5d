// A spool file's job that the engine fails, at its first label, its second,
// ... its last: the LCD says the printer failed (not Ready), both logs name
// the labels printed and where the rest waits, the server's end counts the
// job as printed in part, and the next start goes on from the label after
// the last one printed: every label once, in order.
#include "CTovraMainWnd.h"
#include "JobRoadsEndToEnd.h"
#include "MainWindowFixture.h"
#include "PrintedLabels.h"

#include "devices/Devices.h"
#include "devices/PrintEngine.h"
#include "devices/RasterStream.h"
#include "keystore/CRegistryManager.h"
#include "wince/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using app_test::job_roads::NumberedJob;
using app_test::job_roads::Numbers;

class FailedJobWindow : public CTovraMainWnd {
public:
    using CTovraMainWnd::m_pPrintServer;
};

constexpr int kLabels = 5;

std::string Labels(int count)
{
    return std::to_string(count) + (count == 1 ? " label" : " labels");
}

class HostJobEngineFailure : public app_test::MainWindowFixture<FailedJobWindow> {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        CRegistryManager registry;
        registry.SetMainKey(L"Software\\RHK\\SysSetup");
        registry.SetRegistryInt(L"OnLineSetup", L"ConnectionType", 2); // the spool file
        TakeHostJobs();
    }
    void TearDown() override
    {
        devices::Printer().ClearFailures();
        MainWindowFixture::TearDown();
    }
    std::vector<std::string> Printed() const { return app_test::ScanPrintedLabels(Folder() / "Output"); }
    std::string Log(const char* name) { return Files().Contents(std::string("SD/Store/Logging/") + name); }
    bool Waits() const
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(Folder() / "SD/Store")) {
            if (entry.path().filename().string().starts_with("ktrdata.prn.job-")) return true;
        }
        return false;
    }
    // Runs the loop in real time until done holds (the spool folder's events
    // come from the system).
    bool Until(const std::function<bool()>& done)
    {
        for (int turn = 0; turn < 10000 && !done(); ++turn) {
            RunUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};

TEST_F(HostJobEngineFailure, TheLcdSaysSoAndTheNextStartPrintsTheRestOnce)
{
    const std::string job = NumberedJob({{1, kLabels, false}});
    for (int failing = 1; failing <= kLabels; ++failing) {
        SCOPED_TRACE("the engine fails label " + std::to_string(failing));
        fs::remove_all(Folder() / "Output");
        fs::remove_all(Folder() / "SD/Store/Logging");
        for (const fs::directory_entry& entry : fs::directory_iterator(Folder() / "SD/Store")) {
            if (entry.path().filename().string().starts_with("ktrdata.prn")) fs::remove(entry.path());
        }
        Files().MakeFile("SD/Store/ktrdata.prn", job);
        const int printed = failing - 1;
        const std::string failed = "the printer failed the host job of " + std::to_string(job.size()) +
                                   " bytes after " + Labels(printed) +
                                   " (the engine did not finish the label (engine error 29)); it waits in "
                                   "ktrdata.prn.job-000001 for the next start, which ";

        // The job takes a step before each label: the engine fails the one.
        for (int label = 1; label < failing; ++label) ThenWait(std::chrono::milliseconds(1));
        Then([] { devices::Printer().FailControlCode(devices::IOCTL_RASTER_LABEL_END, 29); });
        Then([&] {
            EXPECT_TRUE(Shows(L"Print Failed")) << Screen();
            EXPECT_TRUE(Shows(L"Engine error 29") &&
                        Shows(L"after " + std::to_wstring(printed) + (printed == 1 ? L" label." : L" labels.")))
                << Screen();
        });
        ThenPress(VK_RETURN);
        Open();
        ASSERT_TRUE(Until([&] { return StepsDone() && Log("PRINT_SERVER_LOG.TXT").find(failed) != std::string::npos; }))
            << Log("PRINT_SERVER_LOG.TXT");
        EXPECT_TRUE(std::any_of(LogLines().begin(), LogLines().end(), [&](const CString& line) {
            return wince::ToUtf8(line.GetString()).starts_with("Host job: " + failed);
        })) << "the panel's log";
        EXPECT_EQ(Printed(), Numbers(1, printed));
        devices::Printer().ClearFailures();
        Close();
        EXPECT_NE(Log("PRINT_SERVER_LOG.TXT")
                      .find(printed == 0 ? std::string("ended with 1 spool file job not printed")
                                         : "ended with 1 spool file job printed in part; it waits in "
                                           "ktrdata.prn.job-000001 (" +
                                               Labels(printed) + " printed; it goes on from label " +
                                               std::to_string(failing) + ")"),
                  std::string::npos)
            << Log("PRINT_SERVER_LOG.TXT");

        Open(); // the next start
        ASSERT_TRUE(Until([&] { return !Waits(); })) << Log("PRINT_SERVER_LOG.TXT");
        Close();
        EXPECT_EQ(Printed(), Numbers(1, kLabels)) << "each label once, in order";
    }
}

} // namespace
