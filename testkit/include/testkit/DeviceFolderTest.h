// The fixture of tests that work in a device folder: a fresh one for each
// test, and a manual clock standing at Saturday 03/07/2026 09:05:04 unless
// the derived fixture names another time (logs and file times come out the
// same on every run). Derive from it and call
// its SetUp and TearDown when overriding them.
#pragma once

#include "testkit/TestDeviceFolder.h"
#include "wince/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace testkit {

class DeviceFolderTest : public ::testing::Test {
protected:
    static constexpr SYSTEMTIME kTestTime{2026, 3, 6, 7, 9, 5, 4, 0};

    explicit DeviceFolderTest(SYSTEMTIME start = kTestTime) : m_start(start) {}

    void SetUp() override;
    void TearDown() override;

    const fs::path& Folder() const { return m_folder->Root(); }
    TestDeviceFolder& Files() { return *m_folder; }
    wince::ManualClock& Clock() { return *m_clock; }
    // The folder with its defaults (SD/Store, the drives, the registry, ...),
    // as a program's first run makes it.
    void MakeDefaultFolders() const;

private:
    SYSTEMTIME m_start;
    std::optional<TestDeviceFolder> m_folder;
    std::shared_ptr<wince::ManualClock> m_clock;
};

} // namespace testkit
