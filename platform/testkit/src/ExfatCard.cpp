/*
 * Builds an exFAT card for tests as root: a sparse image is sized, formatted, attached to a free
 * loop device and FUSE-mounted. Each step goes through Run, which records the first failing
 * command in m_why and stops the chain. The destructor undoes only the steps that took effect.
 */
#include "testkit/ExfatCard.h"

#include "testkit/ProgramRun.h"

#include <unistd.h>

namespace testkit {

namespace fs = std::filesystem;

ExfatCard::ExfatCard(const fs::path& mountPoint, unsigned megabytes) : m_mountPoint(mountPoint)
{
    if (::geteuid() != 0) {
        m_why = "mounting a card needs root";
        return;
    }
    std::error_code error;
    fs::create_directories(m_mountPoint, error);
    // The image sits beside the mount point, so /tmp/card gets /tmp/card.img; a leftover from an
    // earlier run is removed first.
    m_image = m_mountPoint.parent_path() / (m_mountPoint.filename().string() + ".img");
    fs::remove(m_image, error);
    std::string device;
    // Short-circuit order: a failing step skips the rest, leaving m_mounted false and m_why naming
    // that step.
    if (!Run({"/usr/bin/truncate", "-s", std::to_string(megabytes) + "M", m_image.string()}) ||
        !Run({"/usr/sbin/mkfs.exfat", m_image.string()}) ||
        !Run({"/usr/sbin/losetup", "--find", "--show", m_image.string()}, &device)) {
        return;
    }
    // losetup --show prints the device with a newline, so "/dev/loop3\n" becomes "/dev/loop3".
    m_loopDevice = device.substr(0, device.find('\n'));
    m_mounted = Run({"/usr/sbin/mount.exfat-fuse", m_loopDevice, m_mountPoint.string()});
}

ExfatCard::~ExfatCard()
{
    // Lazily: a file of the card a test still holds open (a font face the
    // program keeps) would hold a plain unmount back, and the card with it.
    if (m_mounted) {
        Run({"/usr/bin/umount", "--lazy", m_mountPoint.string()});
    }
    // Set only once losetup succeeded, so the device is detached even when the mount failed.
    if (!m_loopDevice.empty()) {
        Run({"/usr/sbin/losetup", "--detach", m_loopDevice});
    }
    std::error_code error;
    fs::remove(m_image, error);
}

bool ExfatCard::Run(const std::vector<std::string>& command, std::string* out)
{
    const ProgramRun run = RunProgram(command);
    if (run.status != 0) {
        // A status of -1 means the command did not end normally.
        m_why = command.front() + " failed (" + std::to_string(run.status) + "): " + run.err;
        return false;
    }
    if (out) {
        *out = run.out;
    }
    return true;
}

} // namespace testkit
