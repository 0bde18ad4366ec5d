// The test program's own resources: the icons its rows show.
#pragma once

#include "wince/WinTypes.h"

#include <string_view>
#include <vector>

namespace menu_test {

constexpr UINT kPrinterIcon = 142;

// The rows of the printer icon, '#' for black.
const std::vector<std::string_view>& PrinterIconArt();

} // namespace menu_test
