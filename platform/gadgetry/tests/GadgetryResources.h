// Ids of the Gadgetry tests' resources.
#pragma once

#include "wince/WinTypes.h"

constexpr UINT kReadyString = 1500;
constexpr UINT kHostDialog = 100;
constexpr UINT kPanelDialog = 101;
constexpr int kPlaceholderId = 50;
