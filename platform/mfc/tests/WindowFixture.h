// Window-system tests run on the manual clock: each starts with no windows,
// no queued messages and its own clock, and the loop never really sleeps.
#pragma once

#include "mfc/MessageLoop.h"
#include "wince/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        wince::SetClock(m_clock);
        mfc::ResetWindowSystem();
    }
    void TearDown() override
    {
        mfc::ResetWindowSystem();
        wince::SetClock(nullptr);
    }
    long long NowMs() const { return m_clock->Monotonic().count(); }

    std::shared_ptr<wince::ManualClock> m_clock = std::make_shared<wince::ManualClock>();
};
