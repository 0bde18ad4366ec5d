/*
 * Gives a test its own temporary folder, made unique by mkdtemp, and hands it to the device layer
 * as the device folder; the folder and everything in it are removed when the object goes. Files
 * are written and read by paths relative to that root. Save copies the small log, text and
 * settings files into another folder, along with a listing of every entry.
 */
#include "testkit/TestDeviceFolder.h"

#include "wince/DeviceFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testkit {

TestDeviceFolder::TestDeviceFolder(const std::string& prefix)
{
    std::string name = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the XXXXXX in place. On failure the test fails, but the object is still
    // made with the unfilled name.
    if (!::mkdtemp(name.data())) {
        ADD_FAILURE() << "cannot create a temporary device folder " << name;
    }
    m_root = name;
    wince::SetDeviceFolder(m_root);
}

TestDeviceFolder::~TestDeviceFolder()
{
    std::error_code ignored;
    // Errors are swallowed, so removal can never throw from the destructor.
    fs::remove_all(m_root, ignored);
}

void TestDeviceFolder::MakeFolder(const fs::path& relative) const
{
    fs::create_directories(m_root / relative);
}

void TestDeviceFolder::MakeFile(const fs::path& relative, const std::string& contents) const
{
    // Parent folders are made first, so a nested path needs no MakeFolder call.
    MakeFolder(relative.parent_path());
    std::ofstream(m_root / relative, std::ios::binary) << contents;
}

void TestDeviceFolder::ReplaceFile(const fs::path& relative, const std::string& contents) const
{
    // The bytes go into a ".new" file beside the target, and rename then puts them in place in one
    // step.
    const fs::path temporary = relative.string() + ".new";
    MakeFile(temporary, contents);
    fs::rename(m_root / temporary, m_root / relative);
}

void TestDeviceFolder::Save(const fs::path& into) const
{
    // What tells a program's state is small; labels and fonts are listed.
    constexpr std::uintmax_t kLargestKept = 1 << 20;
    // The listing stops at 2000 lines and ends by telling how many more entries there were.
    constexpr int kMostListed = 2000;
    const fs::path saved = into / ("device-" + m_root.filename().string());
    std::ofstream listing(into / ("device-" + m_root.filename().string() + ".list"));
    std::error_code error;
    int listed = 0;
    // Iteration stops at the iterator's first error, while errors on a single entry go to ignored.
    for (auto it = fs::recursive_directory_iterator(m_root, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code ignored; // an entry gone meanwhile is passed over
        const fs::path relative = it->path().lexically_relative(m_root);
        const bool file = it->is_regular_file(ignored) && !it->is_symlink(ignored);
        const std::uintmax_t size = file ? it->file_size(ignored) : 0;
        if (++listed <= kMostListed) listing << relative.string() << (file ? " " + std::to_string(size) : "") << '\n';
        const std::string extension = relative.extension().string();
        const bool telling = extension == ".log" || extension == ".txt" || extension == ".TXT" || extension == ".ini" ||
                             extension == ".1" || relative == ".lcd";
        // Copies only regular files of the listed kinds, up to 1 MiB each, that are outside the
        // top-level Output folder.
        if (file && telling && size <= kLargestKept && *relative.begin() != "Output") {
            fs::create_directories((saved / relative).parent_path(), ignored);
            fs::copy_file(it->path(), saved / relative, fs::copy_options::overwrite_existing, ignored);
        }
    }
    if (listed > kMostListed) listing << "... " << listed - kMostListed << " more\n";
}

std::string TestDeviceFolder::Contents(const fs::path& relative) const
{
    std::ifstream in(m_root / relative, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace testkit
