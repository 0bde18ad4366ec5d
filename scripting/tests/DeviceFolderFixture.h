// A test fixture with a device folder of its own holding an empty SD card,
// and a clock that stands still, for tests that write logs.
#pragma once

#include "wince/DeviceFolder.h"
#include "wince/Files.h"
#include "wince/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

class DeviceFolderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "scripting-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        wince::SetDeviceFolder(m_folder);
        ASSERT_TRUE(CreateDirectory(L"\\SD", nullptr));
        m_clock = std::make_shared<wince::ManualClock>(SYSTEMTIME{2026, 3, 0, 7, 9, 5, 4, 0});
        wince::SetClock(m_clock);
    }

    void TearDown() override
    {
        wince::SetClock(nullptr);
        std::filesystem::remove_all(m_folder);
    }

    // The whole text of a file in the logging folder; empty when it is missing.
    static std::string ReadLog(const std::wstring& name)
    {
        std::string text;
        wince::ReadWholeFile(L"\\SD\\Store\\Logging\\" + name, text);
        return text;
    }

    static bool LogExists(const std::wstring& name)
    {
        return GetFileAttributes((L"\\SD\\Store\\Logging\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    std::filesystem::path m_folder;
    std::shared_ptr<wince::ManualClock> m_clock;
};
