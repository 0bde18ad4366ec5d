// The front end of tests: the LCD in memory, keys queued as the keypad gives
// them, the loop run until nothing is left to do, and the LCD read back or
// saved as a PNG file.
#pragma once

#include "mfc/MessageLoop.h"
#include "mfc/Surface.h"

#include <filesystem>
#include <string>

namespace console {

class HeadlessFrontEnd {
public:
    // Installs a white LCD of its own; the destructor takes it out again.
    HeadlessFrontEnd();
    ~HeadlessFrontEnd();
    HeadlessFrontEnd(const HeadlessFrontEnd&) = delete;
    HeadlessFrontEnd& operator=(const HeadlessFrontEnd&) = delete;

    // A keypad key (VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RETURN, or VK_MENU,
    // which comes as a system key), pressed and let go.
    void PressKey(UINT key);
    mfc::LoopEnd RunUntilIdle();

    mfc::Surface& Lcd() { return m_lcd; }
    bool SaveLcd(const std::filesystem::path& file) const;
    // The LCD as rows of '#' (black) and '.' (white), for messages of tests.
    std::string LcdText() const;

private:
    mfc::Surface m_lcd;
};

} // namespace console
