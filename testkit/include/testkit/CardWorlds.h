// What becomes of a card between a cut and the next start, for tests: the
// card copied whole as `cp -a` copies (the same bytes, names and times, every
// file a new inode), or a real exFAT card (an image formatted with
// mkfs.exfat, mounted with mount.exfat-fuse over a loop device) taken out and
// put back, which numbers its files anew and may come back on another device.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace testkit {

// Copies the folder with `cp -a` beside itself and puts the copy in its
// place. False when cp fails (the reason in why).
bool CopyInPlace(const std::filesystem::path& folder, std::string& why);

class ExfatCard {
public:
    // A new card of bytes, mounted at mountPoint (made when missing); when
    // the machine does not allow it (no loop device, no right to mount, a
    // package missing), Why() says so and nothing is mounted.
    explicit ExfatCard(const std::filesystem::path& mountPoint, std::uintmax_t bytes = std::uintmax_t{64} << 20);
    // Unmounted, and its image gone.
    ~ExfatCard();
    ExfatCard(const ExfatCard&) = delete;
    ExfatCard& operator=(const ExfatCard&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::string& Why() const { return m_why; }
    // Taken out (unmounted: what the driver held goes to the image) and put
    // back, on a loop device of its own. False, with Why() set, when not.
    bool TakeOutAndPutBack();

private:
    bool Attach();
    bool Mount();
    void Unmount();
    void Detach();

    std::filesystem::path m_mountPoint;
    std::filesystem::path m_image;
    std::string m_loop;
    bool m_mounted = false;
    std::string m_why;
};

} // namespace testkit
