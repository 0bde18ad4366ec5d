// The diagnostics program's menu lists, each a table of rows with their
// actions: the main list, Sensors, Copy Error Logs and Keyboard Setup.
#pragma once

#include "CListMenuItems.h"

#include <span>

namespace diagnostics {

std::span<const ListItem> MainList();
std::span<const ListItem> SensorsList();
std::span<const ListItem> CopyErrorLogsList();
std::span<const ListItem> KeyboardSetupList();

// The row selected when Keyboard Setup opens.
constexpr int KEYBOARD_SETUP_FIRST_ROW = 5;

} // namespace diagnostics
