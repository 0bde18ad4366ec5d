/*
 * Tests that the main window's sleep timeout is written to the power manager's AC timeouts in the
 * registry, and that the power manager is signalled to reload them. Also tests that printing
 * zeroes the timeout and suspends the print server until printing ends. The fixture holds the
 * reload event for each test and reads the three timeouts back.
 */
#include "MainWndFixture.h"

#include "keystore/CRegistryManager.h"
#include "wince/Files.h"
#include "wince/Processes.h"

#include <gtest/gtest.h>

namespace {

class SleepTimeouts : public MainWndFixture {
protected:
    void SetUp() override
    {
        MainWndFixture::SetUp();
        // Auto-reset and unsignalled. Being named, it opens the same event the main window
        // signals, so each zero-wait check in PowerManagerTold uses up one signal.
        m_reload = CreateEvent(nullptr, FALSE, FALSE, L"PowerManager/ReloadActivityTimeouts");
    }
    void TearDown() override
    {
        CloseHandle(m_reload);
        MainWndFixture::TearDown();
    }

    struct Timeouts {
        int userIdle, systemIdle, suspend;
        bool operator==(const Timeouts&) const = default;
    };
    // Reads ACUserIdle, ACSystemIdle and ACSuspend from the Timeouts values of the Power key; -1
    // marks a value that cannot be read as a number.
    static Timeouts Stored()
    {
        CRegistryManager power;
        power.SetMainKey(L"System\\CurrentControlSet\\Control\\Power");
        return {power.GetRegistryInt(L"Timeouts", L"ACUserIdle", -1),
                power.GetRegistryInt(L"Timeouts", L"ACSystemIdle", -1),
                power.GetRegistryInt(L"Timeouts", L"ACSuspend", -1)};
    }
    // The power manager was told to reload its timeouts since last asked.
    bool PowerManagerTold() { return WaitForSingleObject(m_reload, 0) == WAIT_OBJECT_0; }
    // Only the two platform flags of the current printer model change; they take effect on the
    // next SetSleepTimeout.
    void SetFileSystem(bool velnorFileSystem, bool velnorSleepSettings)
    {
        bedrock::PrinterModel model = bedrock::Model();
        model.velnorFileSystem = velnorFileSystem;
        model.velnorSleepSettings = velnorSleepSettings;
        bedrock::SetPrinterModel(model);
    }

    HANDLE m_reload = nullptr;
};

TEST_F(SleepTimeouts, IdleTimeoutsFollowTheSleepTimeoutAndThePlatform)
{
    struct Case {
        int seconds;
        bool velnorFileSystem, velnorSleepSettings;
        Timeouts stored;
    };
    // ACSuspend is always the seconds given. The idle timeouts are 0 for 0 seconds, 10 for 3600
    // seconds on either platform, and 3 for 7 seconds with the velnor file system but without its
    // sleep settings.
    const Case cases[] = {
        {0, false, false, {0, 0, 0}},
        {3600, false, false, {10, 10, 3600}},
        {3600, true, true, {10, 10, 3600}},
        {7, true, false, {3, 3, 7}},
    };
    for (const Case& c : cases) {
        SetFileSystem(c.velnorFileSystem, c.velnorSleepSettings);
        Main().SetSleepTimeout(c.seconds);
        EXPECT_EQ(Stored(), c.stored) << c.seconds;
        EXPECT_EQ(Main().GetSleepTimeout(), c.seconds);
        // Checked in every pass, so each SetSleepTimeout must signal again.
        EXPECT_TRUE(PowerManagerTold()) << c.seconds;
    }
}

TEST_F(SleepTimeouts, PrintingSuspendsTheServerAndSleepUntilItEnds)
{
    TestMainWnd& main = Main();
    main.SetSleepTimeout(900);
    main.StartPrintServer();
    main.IsPrinting(true);
    // A second start must not suspend the server twice: the log keeps one SuspendServer.
    main.IsPrinting(true);
    EXPECT_EQ(main.m_log, CallLog{"SuspendServer"});
    EXPECT_EQ(main.GetSleepTimeout(), 0) << "the printer may sleep while it prints";
    EXPECT_EQ(main.m_nSavedSleepTimeout, 900);
    main.IsPrinting(false);
    EXPECT_EQ(main.m_log, (CallLog{"SuspendServer", "ResumeServer"}));
    EXPECT_EQ(main.GetSleepTimeout(), 900);
    EXPECT_FALSE(main.IsPrinting());

    // With no timeout stored when printing began, none is put back.
    TestMainWnd& fresh = RemakeMain();
    CRegistryManager power;
    power.SetMainKey(L"System\\CurrentControlSet\\Control\\Power");
    // An unreadable ACSuspend is saved as -1, so ending printing leaves the timeout at 0.
    power.SetRegistryString(L"Timeouts", L"ACSuspend", L"none"); // not a number: no timeout
    fresh.IsPrinting(true);
    EXPECT_EQ(fresh.m_nSavedSleepTimeout, -1);
    fresh.IsPrinting(false);
    EXPECT_EQ(fresh.m_nSavedSleepTimeout, -1);
    EXPECT_EQ(fresh.GetSleepTimeout(), 0);
}

} // namespace
