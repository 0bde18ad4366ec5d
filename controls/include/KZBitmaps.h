// The pictures of the bitmap library kzbitmaps.dll that the controls name,
// by resource id. The main window loads the library; its pictures then
// resolve through the resource chain.
#pragma once

#include "wince/WinTypes.h"

namespace kzbitmaps {

constexpr UINT STATUS_COLOR_NORMAL = 5001;
constexpr UINT STATUS_COLOR_DOWN = 5002;
constexpr UINT OK_DISABLED = 5012;
constexpr UINT CANCEL_NORMAL = 5013;
constexpr UINT CANCEL_DOWN = 5014;
constexpr UINT CANCEL_DISABLED = 5015;
constexpr UINT OK_NORMAL = 5016;
constexpr UINT OK_DOWN = 5017;
constexpr UINT DOWN_NORMAL = 5018;
constexpr UINT DOWN_DOWN = 5019;
constexpr UINT DOWN_DISABLED = 5020;
constexpr UINT SCROLL_THUMB = 5021;
constexpr UINT UP_NORMAL = 5022;
constexpr UINT UP_DOWN = 5023;
constexpr UINT UP_DISABLED = 5024;
constexpr UINT CHECKBOX_NORMAL = 5025;
constexpr UINT CHECKBOX_DOWN = 5026;
constexpr UINT CHECKBOX_DISABLED = 5027;
// The rows of a list box drawn with bitmaps.
constexpr UINT LIST_ROW_DISABLED = 5032;
constexpr UINT LIST_ROW_NORMAL = 5033;
constexpr UINT LIST_ROW_DOWN = 5034;
constexpr UINT HELP_DISABLED = 5035;
constexpr UINT HELP_NORMAL = 5036;
constexpr UINT HELP_DOWN = 5037;
constexpr UINT GAUGE_EMPTY = 5041;
constexpr UINT GAUGE_FULL = 5042;
constexpr UINT BACK_DISABLED = 5055;
constexpr UINT NEXT_NORMAL = 5056;
constexpr UINT NEXT_DOWN = 5057;
constexpr UINT NEXT_DISABLED = 5058;
constexpr UINT BACK_NORMAL = 5059;
constexpr UINT BACK_DOWN = 5060;

} // namespace kzbitmaps
