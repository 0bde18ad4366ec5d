/*
 * Gives each test a device folder named after its test suite, with every '/' turned to '_'. It
 * also installs a ManualClock starting at m_start through wince::SetClock, and TearDown removes
 * the clock before the folder.
 */
#include "testkit/DeviceFolderTest.h"

#include "wince/DeviceFolder.h"

#include <algorithm>

namespace testkit {

void DeviceFolderTest::SetUp()
{
    std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    std::replace(suite.begin(), suite.end(), '/', '_');
    m_folder.emplace(suite);
    m_clock = std::make_shared<wince::ManualClock>(m_start);
    wince::SetClock(m_clock);
}

void DeviceFolderTest::TearDown()
{
    wince::SetClock(nullptr);
    m_clock.reset();
    m_folder.reset();
}

void DeviceFolderTest::MakeDefaultFolders() const
{
    wince::EnsureDeviceFolder();
}

} // namespace testkit
