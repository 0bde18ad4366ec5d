// Device contexts made on a display driver by name (the LCD controller's
// driver): they draw on the LCD and pass escapes to the driver.
#pragma once

#include "mfc/CDC.h"

// Null when no driver of that name is installed.
HDC CreateDC(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* initData);
BOOL DeleteDC(HDC dc);
// The driver's answer: above 0 done, 0 not supported, below 0 failed. A
// context that was not made on a driver supports no escape.
int ExtEscape(HDC dc, int escape, int inSize, LPCSTR in, int outSize, LPSTR out);
