// A card of the FAT kind, as a printer's SD card is: an exFAT image made with
// mkfs.exfat, on a loop device, mounted with mount.exfat-fuse, for the tests
// of what such a card keeps and does not (no change time of its own, inode
// numbers that a mount gives anew). Where the machine gives no loop device or
// no FUSE, the card is not mounted and Why says what failed: the test skips.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testkit {

class ExfatCard {
public:
    // Makes and mounts a card of that size at mountPoint (made if missing).
    explicit ExfatCard(const std::filesystem::path& mountPoint, unsigned megabytes = 64);
    // Unmounted (at once, whatever still holds a file of it open), its loop
    // device let go and its image removed.
    ~ExfatCard();
    ExfatCard(const ExfatCard&) = delete;
    ExfatCard& operator=(const ExfatCard&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::string& Why() const { return m_why; }
    const std::filesystem::path& Root() const { return m_mountPoint; }

private:
    bool Run(const std::vector<std::string>& command, std::string* out = nullptr);

    std::filesystem::path m_mountPoint;
    std::filesystem::path m_image;
    std::string m_loopDevice;
    bool m_mounted = false;
    std::string m_why;
};

} // namespace testkit
