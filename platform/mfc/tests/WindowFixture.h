// Window-system tests run on the manual clock: each starts with no windows,
// no queued messages and its own clock, and the loop never really sleeps.
#pragma once

#include "mfc/MessageLoop.h"

#include <gtest/gtest.h>

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override { m_time = std::make_unique<mfc::ManualTimeScope>(); }
    void TearDown() override { m_time.reset(); }
    long long NowMs() const { return m_time->NowMs(); }

private:

    std::unique_ptr<mfc::ManualTimeScope> m_time;
};
