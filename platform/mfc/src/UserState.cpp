// The state of the cursor and the screen metrics that programs ask the
// window system for.
#include "mfc/WinUser.h"

#include "UserState.h"
#include "mfc/Screen.h"

namespace {

// The two system cursors are their ids.
HCURSOR CursorOf(LPCWSTR id)
{
    // A cursor handle is just the id pointer cast, so loading and comparing need no table.
    return reinterpret_cast<HCURSOR>(const_cast<wchar_t*>(id));
}

struct CursorState {
    HCURSOR current = CursorOf(IDC_ARROW);
    // Changed only by ShowCursor; nothing here hides the cursor according to it.
    int displayCount = 0;
};

CursorState& Cursor()
{
    static CursorState cursor;
    return cursor;
}

} // namespace

namespace mfc {

bool WaitCursorShown()
{
    return Cursor().current == CursorOf(IDC_WAIT);
}

namespace detail {

void ResetUserState()
{
    Cursor() = CursorState();
}

} // namespace detail
} // namespace mfc

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return mfc::kLcdWidth;
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN: return mfc::kLcdHeight;
    default: return 0;
    }
}

HCURSOR LoadCursor(HANDLE instance, LPCWSTR name)
{
    // Only the system arrow and wait ids load, compared by pointer value; any module instance or
    // other name gives null.
    if (instance || (name != IDC_ARROW && name != IDC_WAIT)) return nullptr;
    return CursorOf(name);
}

HCURSOR SetCursor(HCURSOR cursor)
{
    const HCURSOR previous = Cursor().current;
    Cursor().current = cursor;
    return previous;
}

HCURSOR GetCursor()
{
    return Cursor().current;
}

int ShowCursor(BOOL show)
{
    // Returns the new count: from 0, showing gives 1 and hiding gives -1.
    return show ? ++Cursor().displayCount : --Cursor().displayCount;
}

BOOL GetClipCursor(RECT* rect)
{
    // The clip rectangle is always the whole LCD.
    if (!rect) return FALSE;
    *rect = RECT{0, 0, mfc::kLcdWidth, mfc::kLcdHeight};
    return TRUE;
}

// Remembers the cursor in use before the wait cursor, and the destructor puts it back.
CWaitCursor::CWaitCursor() : m_previous(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}

CWaitCursor::~CWaitCursor()
{
    SetCursor(m_previous);
}

void CWaitCursor::Restore()
{
    // Sets the wait cursor again but keeps m_previous, so the destructor still restores the
    // original.
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
}
