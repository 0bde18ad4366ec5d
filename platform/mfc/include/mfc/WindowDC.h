// Device contexts of windows on the LCD: CPaintDC for WM_PAINT (the invalid
// part, erased first when asked), CClientDC for the client area at any time
// and CWindowDC for the whole window with its frame. Each draws at the
// window's place on the screen, only where the window shows: inside its
// parents, and not over windows above it.
#pragma once

#include "mfc/CDC.h"
#include "mfc/CWnd.h"

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE; // TRUE when the background is still to be erased
    RECT rcPaint;
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    CClientDC(const CClientDC&) = delete;
    CClientDC& operator=(const CClientDC&) = delete;

protected:
    HWND m_hWnd;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    CWindowDC(const CWindowDC&) = delete;
    CWindowDC& operator=(const CWindowDC&) = delete;

protected:
    HWND m_hWnd;
};

// The Win32 forms. A context from GetDC or GetWindowDC lives until ReleaseDC
// or until its window is destroyed.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
