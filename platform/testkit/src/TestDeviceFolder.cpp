/*
 * Gives each test its own temporary device folder, set as wince's device folder and removed wholly
 * on destruction. The helpers read and write files by paths relative to it.
 */
#include "testkit/TestDeviceFolder.h"

#include "wince/DeviceFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testkit {

TestDeviceFolder::TestDeviceFolder(const std::string& prefix)
{
    std::string name = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the six X's inside name's own buffer. On failure the test is marked failed,
    // but the folder keeps the unfilled template path.
    if (!::mkdtemp(name.data())) {
        ADD_FAILURE() << "cannot create a temporary device folder " << name;
    }
    m_root = name;
    wince::SetDeviceFolder(m_root);
}

TestDeviceFolder::~TestDeviceFolder()
{
    std::error_code ignored;
    // Errors are ignored so the destructor never throws.
    fs::remove_all(m_root, ignored);
}

void TestDeviceFolder::MakeFolder(const fs::path& relative) const
{
    fs::create_directories(m_root / relative);
}

void TestDeviceFolder::MakeFile(const fs::path& relative, const std::string& contents) const
{
    MakeFolder(relative.parent_path());
    std::ofstream(m_root / relative, std::ios::binary) << contents;
}

void TestDeviceFolder::ReplaceFile(const fs::path& relative, const std::string& contents) const
{
    // Written whole to "NAME.new", then renamed over NAME, so a reader sees the old bytes or the
    // new, never half.
    const fs::path temporary = relative.string() + ".new";
    MakeFile(temporary, contents);
    fs::rename(m_root / temporary, m_root / relative);
}

std::string TestDeviceFolder::Contents(const fs::path& relative) const
{
    std::ifstream in(m_root / relative, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace testkit
