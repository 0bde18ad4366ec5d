// A test fixture with a device folder of its own holding an empty SD card,
// and a clock that stands still, for tests that write logs.
#pragma once

#include "testkit/DeviceFolderTest.h"
#include "wince/Files.h"

#include <string>

class DeviceFolderFixture : public testkit::DeviceFolderTest {
protected:
    void SetUp() override
    {
        DeviceFolderTest::SetUp();
        m_folder = Folder();
        ASSERT_TRUE(CreateDirectory(L"\\SD", nullptr));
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
};
