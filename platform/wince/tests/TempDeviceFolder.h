// A fresh device folder for one test, set as the process's device folder and
// removed again afterwards; tests never touch ./device.
#pragma once

#include "wince/DeviceFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Each test that constructs one gets its own mkdtemp folder under the system temp directory. The
// constructor makes it the device folder through wince::SetDeviceFolder, so the paths the code
// under test resolves land inside it.
class TempDeviceFolder {
public:
    TempDeviceFolder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "tovra-wince-XXXXXX").string();
        if (!::mkdtemp(name.data())) {
            ADD_FAILURE() << "cannot create a temporary device folder";
        }
        m_root = name;
        wince::SetDeviceFolder(m_root);
    }
    ~TempDeviceFolder()
    {
        std::error_code ignored;
        // The error_code overload keeps remove_all from throwing out of a destructor; a folder
        // that cannot be removed is left behind.
        std::filesystem::remove_all(m_root, ignored);
    }
    TempDeviceFolder(const TempDeviceFolder&) = delete;
    TempDeviceFolder& operator=(const TempDeviceFolder&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return m_root / relative; }

    void MakeFolder(const std::filesystem::path& relative) const
    {
        std::filesystem::create_directories(m_root / relative);
    }
    void MakeFile(const std::filesystem::path& relative, const std::string& contents = {}) const
    {
        // Parent folders are created first, so a nested relative path needs no MakeFolder call of
        // its own.
        MakeFolder(relative.parent_path());
        // Binary mode writes the contents byte for byte, with no newline translation.
        std::ofstream(m_root / relative, std::ios::binary) << contents;
    }
    std::string Contents(const std::filesystem::path& relative) const
    {
        std::ifstream in(m_root / relative, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

private:
    std::filesystem::path m_root;
};
