/*
 * Gives out the installed screen surface, or a built-in memory LCD when none is installed.
 * Uninstalling whitens that LCD, and every install or uninstall notifies the one registered
 * watcher.
 */
#include "mfc/Screen.h"

#include "mfc/ScreenWatcher.h"

namespace mfc {

namespace {

Surface& MemoryLcd()
{
    static Surface lcd(kLcdWidth, kLcdHeight);
    return lcd;
}

Surface* g_installed = nullptr;
ScreenWatcher* g_watcher = nullptr;

} // namespace

Surface& Screen()
{
    return g_installed ? *g_installed : MemoryLcd();
}

void InstallScreen(Surface* screen)
{
    g_installed = screen;
    if (!screen) MemoryLcd().Fill(Ink::White);
    if (g_watcher) g_watcher->ScreenChanged();
}

void WatchScreen(ScreenWatcher* watcher)
{
    g_watcher = watcher;
}

ScreenWatcher* CurrentScreenWatcher()
{
    return g_watcher;
}

} // namespace mfc
