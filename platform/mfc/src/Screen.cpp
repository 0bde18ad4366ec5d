#include "mfc/Screen.h"

namespace mfc {

namespace {

Surface& MemoryLcd()
{
    static Surface lcd(kLcdWidth, kLcdHeight);
    return lcd;
}

Surface* g_installed = nullptr;

} // namespace

Surface& Screen()
{
    return g_installed ? *g_installed : MemoryLcd();
}

void InstallScreen(Surface* screen)
{
    g_installed = screen;
    if (!screen) MemoryLcd().Fill(Ink::White);
}

} // namespace mfc
