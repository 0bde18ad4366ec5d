// Shared by the registry tests: a temporary device folder on a clock that
// stands at 03/07/2026 09:05:04 (testkit's), file helpers and the helper
// program that stands in for another process.
#pragma once

#include "testkit/DeviceFolderTest.h"

#include <filesystem>
#include <string>
#include <vector>

namespace keystore_test {

namespace fs = std::filesystem;

class DeviceFolderTest : public testkit::DeviceFolderTest {
protected:
    void SetUp() override
    {
        testkit::DeviceFolderTest::SetUp();
        m_folder = Folder();
    }

    fs::path RegistryFile() const { return m_folder / "registry.txt"; }
    fs::path LogFile() const { return m_folder / "SD" / "Store" / "Logging" / "REGISTRY_LOG.TXT"; }
    // The files a bad registry file was set aside as.
    std::vector<fs::path> AsideFiles() const;

    fs::path m_folder;
};

std::string ReadFile(const fs::path& path);
void WriteFile(const fs::path& path, const std::string& bytes);
// Writes through a new file and a rename, as another program's save would.
void ReplaceFile(const fs::path& path, const std::string& bytes);

// Runs the helper program with the device folder and arguments and waits for
// it; its exit status.
int RunChild(const fs::path& folder, const std::vector<std::string>& args);
// Starts the helper program; its process id.
int StartChild(const fs::path& folder, const std::vector<std::string>& args);

} // namespace keystore_test
