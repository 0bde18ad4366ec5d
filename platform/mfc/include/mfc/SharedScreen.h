// The LCD shared by the programs of one device folder: a file there mapped
// into memory, so that what one program paints the other's front end shows.
// Painting takes the named mutex "LockTovraLCD", as the windows do.
#pragma once

#include "mfc/Surface.h"

#include <filesystem>
#include <memory>

namespace mfc {

class SharedScreen {
public:
    // Maps the LCD file, creating it white when it is missing or not the
    // size of an LCD; null when it cannot be opened or mapped.
    static std::unique_ptr<SharedScreen> Open(const std::filesystem::path& file);
    // The LCD file of the device folder in use.
    static std::filesystem::path DefaultFile();

    ~SharedScreen();
    SharedScreen(const SharedScreen&) = delete;
    SharedScreen& operator=(const SharedScreen&) = delete;

    Surface& Lcd() { return m_lcd; }

private:
    SharedScreen(void* mapping, std::size_t size);

    void* m_mapping;
    std::size_t m_size;
    Surface m_lcd;
};

} // namespace mfc
