// Resources of the control library's tests.
#pragma once

#include "wince/WinTypes.h"

// The test's main window: the whole LCD with two labels on it.
constexpr UINT kMainWindowDialog = 102;
constexpr UINT kFirstLabel = 1001;
constexpr UINT kSecondLabel = 1002;
// A dialog that holds the controls under test.
constexpr UINT kControlsHostDialog = 103;
// A child dialog: a panel of the tests.
constexpr UINT kPanelDialog = 104;
// A dialog with places for lists: one 200 logical pixels high, one 20.
constexpr UINT kListHostDialog = 105;
constexpr UINT kTallListPlace = 1100;
constexpr UINT kLowListPlace = 1101;
// The whole LCD, for a grid.
constexpr UINT kGridPlace = 1102;
