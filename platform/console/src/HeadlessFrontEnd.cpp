/*
 * Runs the panel without a terminal: the constructor installs an in-memory LCD as the screen, keys
 * and characters go to the message loop as posted inputs, and what the screen shows is read back
 * as text lines, a PNG or a pixel grid.
 */
#include "console/HeadlessFrontEnd.h"

#include "mfc/Screen.h"
#include "mfc/SurfacePng.h"
#include "wince/Utf8.h"

namespace console {

HeadlessFrontEnd::HeadlessFrontEnd() : m_lcd(mfc::kLcdWidth, mfc::kLcdHeight)
{
    mfc::InstallScreen(&m_lcd);
}

HeadlessFrontEnd::~HeadlessFrontEnd()
{
    // Uninstalls only while its own LCD is still the installed screen, so a screen installed since
    // then stays.
    if (&mfc::Screen() == &m_lcd) mfc::InstallScreen(nullptr);
}

void HeadlessFrontEnd::PressKey(UINT key)
{
    mfc::PostKeyPress(key);
}

void HeadlessFrontEnd::Type(std::wstring_view text)
{
    for (wchar_t ch : text) mfc::PostChar(ch);
}

std::vector<std::string> HeadlessFrontEnd::TextLines() const
{
    std::vector<std::string> lines;
    for (const mfc::JournalText& shown : Texts()) lines.push_back(wince::ToUtf8(shown.text));
    return lines;
}

mfc::LoopEnd HeadlessFrontEnd::RunUntilIdle()
{
    return mfc::RunUntilIdle();
}

bool HeadlessFrontEnd::SaveLcd(const std::filesystem::path& file) const
{
    return mfc::SavePng(m_lcd, file);
}

std::string HeadlessFrontEnd::LcdText() const
{
    std::string text;
    for (int y = 0; y < m_lcd.Height(); ++y) {
        // Gives one character per pixel, '#' for a set one and '.' otherwise, and ends each pixel
        // row with a newline.
        for (int x = 0; x < m_lcd.Width(); ++x) text += m_lcd.GetPixel(x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

} // namespace console
