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
