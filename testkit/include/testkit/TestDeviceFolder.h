// A device folder of its own for a test: a new temporary folder, made the
// process's device folder while it lives and removed afterwards, so tests
// never touch ./device and never see each other's files. A wait that runs
// out meanwhile keeps its logs and settings (testkit/Waiting.h).
#pragma once

#include "testkit/Waiting.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testkit {

namespace fs = std::filesystem;

class TestDeviceFolder {
public:
    // The folder's name starts with prefix (a library's name, for finding it
    // when a test leaves it behind on a crash).
    explicit TestDeviceFolder(const std::string& prefix = "tovra");
    ~TestDeviceFolder();
    TestDeviceFolder(const TestDeviceFolder&) = delete;
    TestDeviceFolder& operator=(const TestDeviceFolder&) = delete;

    const fs::path& Root() const { return m_root; }
    fs::path operator/(const fs::path& relative) const { return m_root / relative; }

    // Folders and files relative to the root; a file's folders are made.
    void MakeFolder(const fs::path& relative) const;
    void MakeFile(const fs::path& relative, const std::string& contents = {}) const;
    // Writes through a new file and a rename, as another program's save
    // would: a watcher sees a new file even within one clock tick.
    void ReplaceFile(const fs::path& relative, const std::string& contents) const;
    // The whole file; empty when it is missing.
    std::string Contents(const fs::path& relative) const;

private:
    // Its logs, settings and the LCD's file, with a list of the rest.
    void Save(const fs::path& into) const;

    fs::path m_root;
    Witness m_witness{[this](const fs::path& into) { Save(into); }};
};

// The folder that a test program's data lie in (its source folder's
// tests/data), wherever the program runs from: the build gives each test
// program the folder it was built from.
inline fs::path TestDataFolder()
{
#ifdef TOVRA_TEST_DATA_DIR
    return TOVRA_TEST_DATA_DIR;
#else
    const char* folder = std::getenv("TOVRA_TEST_DATA");
    return folder ? folder : "";
#endif
}

} // namespace testkit
