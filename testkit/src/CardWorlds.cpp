/*
 * Makes a real exFAT card for tests: an image file in the temp folder, formatted with mkfs.exfat,
 * attached to a loop device and mounted through the FUSE driver, each step a program run as root.
 * The constructor goes image, format, Attach, Mount. The destructor undoes these steps in reverse
 * and deletes the image, and TakeOutAndPutBack undoes them and does them again. A failing step
 * leaves its reason in m_why, and the steps after it are not run.
 */
#include "testkit/CardWorlds.h"

#include "testkit/ProgramRun.h"

#include <unistd.h>

#include <fstream>

namespace testkit {

namespace fs = std::filesystem;

namespace {

// Runs the command; false with what it said in why.
bool Ran(const std::vector<std::string>& command, std::string& why, std::string* out = nullptr)
{
    const ProgramRun run = RunProgram(command);
    if (run.status == 0) {
        if (out) *out = run.out;
        return true;
    }
    // The reason names the program, its exit status and what it wrote, errors first.
    why = command.front() + " failed (" + std::to_string(run.status) + "): " + run.err + run.out;
    return false;
}

} // namespace

bool CopyInPlace(const fs::path& folder, std::string& why)
{
    const fs::path copy = folder.string() + ".copy";
    std::error_code error;
    // If a copy from an earlier call were still there, cp would put the new copy inside it, so the
    // old one is removed first.
    fs::remove_all(copy, error);
    if (!Ran({"/bin/cp", "-a", folder.string(), copy.string()}, why)) return false;
    fs::remove_all(folder, error);
    // Each call given error clears it on success, so only the rename's failure is reported.
    fs::rename(copy, folder, error);
    if (error) why = "cannot put the copy in place: " + error.message();
    return !error;
}

ExfatCard::ExfatCard(const fs::path& mountPoint, std::uintmax_t bytes) : m_mountPoint(mountPoint)
{
    if (::geteuid() != 0) {
        m_why = "mounting a card needs root";
        return;
    }
    std::string name = (fs::temp_directory_path() / "exfat-card-XXXXXX").string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        m_why = "cannot make the card's image";
        return;
    }
    ::close(fd);
    m_image = name;
    std::error_code error;
    fs::resize_file(m_image, bytes, error);
    fs::create_directories(m_mountPoint, error);
    if (!Ran({"/usr/sbin/mkfs.exfat", m_image.string()}, m_why)) return;
    // Mount is tried only once the loop device is attached.
    Attach() && Mount();
}

ExfatCard::~ExfatCard()
{
    Unmount();
    Detach();
    std::error_code error;
    if (!m_image.empty()) fs::remove(m_image, error);
}

bool ExfatCard::Attach()
{
    std::string loop;
    if (!Ran({"/usr/sbin/losetup", "--find", "--show", m_image.string()}, m_why, &loop)) return false;
    while (!loop.empty() && loop.back() == '\n') loop.pop_back();
    m_loop = loop;
    return true;
}

bool ExfatCard::Mount()
{
    m_mounted = Ran({"/usr/sbin/mount.exfat-fuse", m_loop, m_mountPoint.string()}, m_why);
    return m_mounted;
}

void ExfatCard::Unmount()
{
    if (m_mounted) {
        std::string why;
        // A failed umount keeps m_mounted set, and while it is set Detach leaves the loop device
        // attached.
        m_mounted = !Ran({"/bin/umount", m_mountPoint.string()}, why);
        if (m_mounted) m_why = why;
    }
}

void ExfatCard::Detach()
{
    if (!m_loop.empty() && !m_mounted) {
        std::string why;
        Ran({"/usr/sbin/losetup", "--detach", m_loop}, why);
        m_loop.clear();
    }
}

bool ExfatCard::TakeOutAndPutBack()
{
    Unmount();
    if (m_mounted) return false;
    Detach();
    return Attach() && Mount();
}

} // namespace testkit
