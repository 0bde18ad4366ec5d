/*
 * Checks that a device context made by CreateDC for a driver name registered with
 * wince::RegisterDevice passes ExtEscape calls to that driver's Escape, and that a missing driver
 * or a context without one gives no escape. Each test registers a DoublingDriver under
 * "test_display.dll" in SetUp and registers nullptr under the same name in TearDown.
 */
#include "mfc/DriverDC.h"

#include "wince/Devices.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Answers escape 7 by doubling its DWORD; refuses every other escape.
class DoublingDriver : public wince::DeviceDriver {
public:
    bool IoControl(DWORD, const void*, DWORD, void*, DWORD, DWORD*) override { return false; }
    int Escape(int code, const void* in, int inSize, void* out, int outSize) override
    {
        // Any other code, or an input or output buffer shorter than one DWORD, answers -1, which
        // the test checks only as below zero.
        if (code != 7 || inSize < 4 || outSize < 4) {
            return -1;
        }
        DWORD v = 0;
        std::memcpy(&v, in, 4);
        v *= 2;
        std::memcpy(out, &v, 4);
        return 1;
    }
};

class DriverDC : public ::testing::Test {
protected:
    void SetUp() override { wince::RegisterDevice(L"test_display.dll", std::make_shared<DoublingDriver>()); }
    void TearDown() override { wince::RegisterDevice(L"test_display.dll", nullptr); }
};

TEST_F(DriverDC, EscapesReachTheNamedDriver)
{
    HDC dc = CreateDC(L"test_display.dll", nullptr, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    DWORD in = 21, out = 0;
    // 21 is doubled to 42, and the driver's return of 1 comes back unchanged through ExtEscape.
    EXPECT_EQ(ExtEscape(dc, 7, 4, reinterpret_cast<LPCSTR>(&in), 4, reinterpret_cast<LPSTR>(&out)), 1);
    EXPECT_EQ(out, 42u);
    EXPECT_LT(ExtEscape(dc, 8, 4, reinterpret_cast<LPCSTR>(&in), 4, reinterpret_cast<LPSTR>(&out)), 0);
    EXPECT_TRUE(DeleteDC(dc));
    // Deleting the same handle a second time fails.
    EXPECT_FALSE(DeleteDC(dc));
}

TEST_F(DriverDC, MissingDriverOrPlainContextGivesNoEscape)
{
    EXPECT_EQ(CreateDC(L"missing.dll", nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateDC(nullptr, nullptr, nullptr, nullptr), nullptr);
    CDC plain;
    DWORD in = 1, out = 0;
    // A context with no driver answers 0, not the -1 a refusing driver gives.
    EXPECT_EQ(ExtEscape(plain.GetSafeHdc(), 7, 4, reinterpret_cast<LPCSTR>(&in), 4, reinterpret_cast<LPSTR>(&out)), 0);
}

} // namespace
