#include "mfc/SharedScreen.h"

#include "mfc/Screen.h"
#include "wince/DeviceFolder.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mfc {

std::filesystem::path SharedScreen::DefaultFile()
{
    return wince::DeviceFolder() / ".lcd";
}

std::unique_ptr<SharedScreen> SharedScreen::Open(const std::filesystem::path& file)
{
    const std::size_t size = Surface::PackedSize(kLcdWidth, kLcdHeight);
    // Never through a link, which would draw into a file outside the folder.
    const int fd = wince::OpenOwnFile(file, O_RDWR | O_CREAT);
    if (fd < 0) return nullptr;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    // A file of another size is no LCD of ours: it starts again white.
    if (ok && static_cast<std::size_t>(info.st_size) != size)
        ok = ::ftruncate(fd, 0) == 0 && ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    void* mapping = ok ? ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (mapping == MAP_FAILED) return nullptr;
    return std::unique_ptr<SharedScreen>(new SharedScreen(mapping, size));
}

SharedScreen::SharedScreen(void* mapping, std::size_t size)
    : m_mapping(mapping), m_size(size),
      m_lcd(Surface::Wrap(static_cast<std::uint8_t*>(mapping), kLcdWidth, kLcdHeight,
                          static_cast<int>(size / kLcdHeight)))
{
}

SharedScreen::~SharedScreen()
{
    if (&Screen() == &m_lcd) InstallScreen(nullptr);
    ::munmap(m_mapping, m_size);
}

} // namespace mfc
