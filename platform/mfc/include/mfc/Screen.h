// The LCD of the front panel: one process-wide surface of 132 x 64 pixels that
// every window draws on. A front end installs the surface it shows.
#pragma once

#include "mfc/Surface.h"

namespace mfc {

constexpr int kLcdWidth = 132;
constexpr int kLcdHeight = 64;

// The named mutex that the programs take before they paint on the shared LCD.
inline constexpr const wchar_t* kLcdLockName = L"LockTovraLCD";

// The installed LCD; until a front end installs one, an LCD in memory.
Surface& Screen();

// Makes screen the LCD (it must outlive its use); null goes back to the LCD
// in memory, which is then white again.
void InstallScreen(Surface* screen);

} // namespace mfc
