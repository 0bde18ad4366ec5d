// Painting on the LCD shared with another program: a paint skipped for the
// LCD lock comes back once the lock is free, and the windows paint again
// over what a program started from this one left on the LCD.
#include "mfc/CWnd.h"
#include "mfc/MessageLoop.h"
#include "mfc/Screen.h"
#include "mfc/SharedScreen.h"
#include "mfc/WindowDC.h"
#include "testkit/TestDeviceFolder.h"
#include "wince/Files.h"
#include "wince/Processes.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Paints itself white with a black corner, as the programs' windows do:
// only while it has the LCD lock, at once or not at all.
class LockedWindow : public CWnd {
public:
    int attempts = 0;
    int paints = 0;

    LockedWindow() : m_lock(CreateMutex(nullptr, FALSE, mfc::kLcdLockName)) {}
    ~LockedWindow() override { CloseHandle(m_lock); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
        CPaintDC dc(this);
        ++attempts;
        const DWORD taken = WaitForSingleObject(m_lock, 0);
        if (taken != WAIT_OBJECT_0 && taken != WAIT_ABANDONED) return 0;
        dc.FillSolidRect(0, 0, 132, 64, RGB(255, 255, 255));
        dc.FillSolidRect(0, 0, 4, 4, RGB(0, 0, 0));
        ++paints;
        ReleaseMutex(m_lock);
        return 0;
    }

private:
    HANDLE m_lock;
};

class LcdPainting : public ::testing::Test {
protected:
    void SetUp() override { mfc::ResetWindowSystem(); }
    void TearDown() override
    {
        mfc::ResetWindowSystem();
        mfc::InstallScreen(nullptr);
    }
    bool Open(LockedWindow& window)
    {
        return window.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 132, 64), nullptr, 0);
    }

    testkit::TestDeviceFolder m_device{"mfc"};
};

TEST_F(LcdPainting, APaintSkippedForTheLockComesBackWhenItIsFree)
{
    mfc::Surface lcd(mfc::kLcdWidth, mfc::kLcdHeight);
    mfc::InstallScreen(&lcd);
    std::promise<void> held;
    std::promise<void> release;
    std::thread otherProgram([&] {
        const HANDLE lock = CreateMutex(nullptr, FALSE, mfc::kLcdLockName);
        WaitForSingleObject(lock, INFINITE);
        held.set_value();
        release.get_future().wait();
        ReleaseMutex(lock);
        CloseHandle(lock);
    });
    held.get_future().wait();

    LockedWindow window;
    ASSERT_TRUE(Open(window));
    EXPECT_EQ(mfc::RunUntil([] { return false; }, 200ms), mfc::LoopEnd::TimeUp);
    EXPECT_EQ(window.attempts, 1) << "the loop asked again and again while the lock was taken";
    EXPECT_EQ(window.paints, 0);
    CRect invalid;
    EXPECT_TRUE(window.GetUpdateRect(&invalid)) << "the skipped paint was forgotten";

    release.set_value();
    EXPECT_EQ(mfc::RunUntil([&] { return window.paints == 1; }, 2000ms), mfc::LoopEnd::Condition);
    EXPECT_TRUE(lcd.GetPixel(0, 0));
    otherProgram.join();
}

TEST_F(LcdPainting, WindowsPaintOverWhatAProgramTheyStartedLeftOnTheLcd)
{
    auto shared = mfc::SharedScreen::Open(mfc::SharedScreen::DefaultFile());
    ASSERT_TRUE(shared);
    mfc::InstallScreen(&shared->Lcd());
    LockedWindow window;
    ASSERT_TRUE(Open(window));
    mfc::RunUntilIdle();
    ASSERT_FALSE(shared->Lcd().GetPixel(100, 40));

    // A program that blackens the whole LCD, as the diagnostics program
    // covers it with its own windows.
    const auto size = std::to_string(mfc::Surface::PackedSize(mfc::kLcdWidth, mfc::kLcdHeight));
    m_device.MakeFile("blacken", "#!/bin/sh\nhead -c " + size +
                                     " /dev/zero | tr '\\000' '\\377' | dd of=\"$TOVRA_DEVICE/.lcd\" "
                                     "conv=notrunc status=none\n");
    std::filesystem::permissions(m_device / "blacken", std::filesystem::perms::owner_all);
    PROCESS_INFORMATION program{};
    ASSERT_TRUE(CreateProcess(L"\\blacken", L"", nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &program));
    EXPECT_EQ(WaitForSingleObject(program.hProcess, INFINITE), WAIT_OBJECT_0);
    CloseHandle(program.hThread);
    CloseHandle(program.hProcess);
    EXPECT_TRUE(shared->Lcd().GetPixel(100, 40)) << "the program drew nothing";

    mfc::RunUntilIdle();
    EXPECT_FALSE(shared->Lcd().GetPixel(100, 40)) << "the window was not painted again";
    EXPECT_TRUE(shared->Lcd().GetPixel(0, 0));
    EXPECT_EQ(window.paints, 2);
}

} // namespace
