// Message maps: a class lists the messages it handles between
// BEGIN_MESSAGE_MAP and END_MESSAGE_MAP (ON_WM_KEYDOWN(), ON_WM_TIMER(),
// ON_MESSAGE(...), ON_REGISTERED_MESSAGE(...), ON_COMMAND(...), ...); a
// message that no map of the class or its bases lists gets the default
// handling. Handlers keep their MFC signatures.
#pragma once

#include "mfc/Geometry.h"
#include "mfc/WinUser.h"

#include <functional>
#include <type_traits>

// Builds static message-map tables: each ON_ macro expands to a MessageMapEntry whose handler
// lambda unpacks WPARAM and LPARAM into the arguments of the named member function and casts the
// target back to the class that declared the map. BEGIN_MESSAGE_MAP opens a static entries array
// and defines GetMessageMap and GetThisMessageMap; END_MESSAGE_MAP adds the End terminator and
// links the map to the base class's GetThisMessageMap. The ON_ macros work only between one BEGIN
// and END pair, since they use the ThisClass alias declared there.
class CCmdTarget;
class CWnd;
class CDC;
struct CREATESTRUCT;

#ifndef afx_msg
#define afx_msg
#endif

namespace mfc {

// One line of a message map. A window message is matched by its id, or by the
// variable that holds a registered message's id; a command by its control id
// range and notification code.
struct MessageMapEntry {
    // End marks the array's last entry; Message compares message, Registered compares the id
    // behind registeredId, Command uses code with the firstId to lastId range.
    enum class Kind { End, Message, Registered, Command };
    Kind kind = Kind::End;
    UINT message = 0;
    // Points at the variable rather than copying its value, so the entry sees whatever id that
    // variable holds when it is compared.
    const UINT* registeredId = nullptr;
    UINT code = 0;
    UINT firstId = 0;
    UINT lastId = 0;
    // Takes the target as the base CCmdTarget; every builder below wraps a typed member call in
    // it, and void handlers answer 0.
    std::function<LRESULT(CCmdTarget*, UINT, WPARAM, LPARAM)> handler;
};

struct MessageMap {
    // A function rather than a map pointer, because each map is a function-local static that
    // exists only once its function has been called.
    const MessageMap* (*base)();
    const MessageMapEntry* entries; // ends with an entry of kind End
};

// Helpers for the lines; each casts the target back to the class that named
// the handler.
CWnd* WndFromWParam(WPARAM wParam);
CDC* DcFromWParam(WPARAM wParam);

// Fills only kind, message and handler; the cast to C* is right only when the entry is dispatched
// to an object of C or of a class derived from it.
template <class C, class F>
MessageMapEntry MessageLine(UINT message, F call)
{
    return {MessageMapEntry::Kind::Message, message, nullptr, 0, 0, 0,
            [call](CCmdTarget* target, UINT, WPARAM wParam, LPARAM lParam) -> LRESULT {
                return call(static_cast<C*>(target), wParam, lParam);
            }};
}

// Pointer results are reinterpreted into the LRESULT bits; integers and bool convert by value, so
// true becomes 1.
template <class R>
LRESULT ToResult(R value)
{
    if constexpr (std::is_pointer_v<R>) {
        return reinterpret_cast<LRESULT>(value);
    } else {
        return static_cast<LRESULT>(value);
    }
}

template <class C>
MessageMapEntry OnVoid(UINT message, void (C::*fn)())
{
    return MessageLine<C>(message, [fn](C* self, WPARAM, LPARAM) -> LRESULT {
        (self->*fn)();
        return 0;
    });
}

// wParam is the key or character, the low word of lParam the repeat count and the high word the
// flags: lParam 0x001E0001 gives count 1 and flags 0x1E.
template <class C, class A1, class A2, class A3>
MessageMapEntry OnKey(UINT message, void (C::*fn)(A1, A2, A3))
{
    return MessageLine<C>(message, [fn](C* self, WPARAM wParam, LPARAM lParam) -> LRESULT {
        (self->*fn)(static_cast<A1>(wParam), static_cast<A2>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                    static_cast<A3>(HIWORD(static_cast<DWORD_PTR>(lParam))));
        return 0;
    });
}

template <class C, class A>
MessageMapEntry OnTimerLine(void (C::*fn)(A))
{
    return MessageLine<C>(WM_TIMER, [fn](C* self, WPARAM wParam, LPARAM) -> LRESULT {
        (self->*fn)(static_cast<A>(wParam));
        return 0;
    });
}

template <class C, class R>
MessageMapEntry OnEraseBkgndLine(R (C::*fn)(CDC*))
{
    return MessageLine<C>(WM_ERASEBKGND, [fn](C* self, WPARAM wParam, LPARAM) -> LRESULT {
        return ToResult((self->*fn)(DcFromWParam(wParam)));
    });
}

template <class C, class R, class A>
MessageMapEntry OnCreateLine(R (C::*fn)(A))
{
    return MessageLine<C>(WM_CREATE, [fn](C* self, WPARAM, LPARAM lParam) -> LRESULT {
        return ToResult((self->*fn)(reinterpret_cast<A>(lParam)));
    });
}

// Width and height pass through SHORT, so a low word of 0xFFFF reaches the handler as -1, not
// 65535.
template <class C, class A1, class A2, class A3>
MessageMapEntry OnSizeLine(void (C::*fn)(A1, A2, A3))
{
    return MessageLine<C>(WM_SIZE, [fn](C* self, WPARAM wParam, LPARAM lParam) -> LRESULT {
        const auto bits = static_cast<DWORD_PTR>(lParam);
        (self->*fn)(static_cast<A1>(wParam), static_cast<A2>(static_cast<SHORT>(LOWORD(bits))),
                    static_cast<A3>(static_cast<SHORT>(HIWORD(bits))));
        return 0;
    });
}

// Signed like OnSizeLine: a window placed 3 pixels left of its parent's origin arrives with x -3.
template <class C, class A1, class A2>
MessageMapEntry OnMoveLine(void (C::*fn)(A1, A2))
{
    return MessageLine<C>(WM_MOVE, [fn](C* self, WPARAM, LPARAM lParam) -> LRESULT {
        const auto bits = static_cast<DWORD_PTR>(lParam);
        (self->*fn)(static_cast<A1>(static_cast<SHORT>(LOWORD(bits))), static_cast<A2>(static_cast<SHORT>(HIWORD(bits))));
        return 0;
    });
}

// Plain casts of wParam and lParam, so the handler's parameter types decide the conversion; a
// non-void result goes through ToResult.
template <class C, class R, class A1, class A2>
MessageMapEntry OnTwoArgs(UINT message, R (C::*fn)(A1, A2))
{
    return MessageLine<C>(message, [fn](C* self, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if constexpr (std::is_void_v<R>) {
            (self->*fn)(static_cast<A1>(wParam), static_cast<A2>(lParam));
            return 0;
        } else {
            return ToResult((self->*fn)(static_cast<A1>(wParam), static_cast<A2>(lParam)));
        }
    });
}

// wParam carries the other window's handle, which WndFromWParam turns into the CWnd* the handler
// receives.
template <class C, class A>
MessageMapEntry OnFocusLine(UINT message, void (C::*fn)(A))
{
    return MessageLine<C>(message, [fn](C* self, WPARAM wParam, LPARAM) -> LRESULT {
        (self->*fn)(WndFromWParam(wParam));
        return 0;
    });
}

template <class C, class A>
MessageMapEntry OnEnableLine(void (C::*fn)(A))
{
    return MessageLine<C>(WM_ENABLE, [fn](C* self, WPARAM wParam, LPARAM) -> LRESULT {
        (self->*fn)(static_cast<A>(wParam));
        return 0;
    });
}

template <class C, class R>
MessageMapEntry OnGetDlgCodeLine(R (C::*fn)())
{
    return MessageLine<C>(WM_GETDLGCODE, [fn](C* self, WPARAM, LPARAM) -> LRESULT { return ToResult((self->*fn)()); });
}

// wParam (the button and key flags) goes to the first argument; the coordinates are signed like
// OnMoveLine's.
template <class C, class A>
MessageMapEntry OnMouse(UINT message, void (C::*fn)(A, CPoint))
{
    return MessageLine<C>(message, [fn](C* self, WPARAM wParam, LPARAM lParam) -> LRESULT {
        const auto bits = static_cast<DWORD_PTR>(lParam);
        (self->*fn)(static_cast<A>(wParam),
                    CPoint(static_cast<SHORT>(LOWORD(bits)), static_cast<SHORT>(HIWORD(bits))));
        return 0;
    });
}

// ON_MESSAGE and ON_REGISTERED_MESSAGE: the handler takes (WPARAM, LPARAM).
template <class C, class R, class A1, class A2>
MessageMapEntry OnRegistered(const UINT* id, R (C::*fn)(A1, A2))
{
    // Built as an ordinary line with message 0, then marked Registered, so matching uses the id
    // behind the pointer and not the message field.
    MessageMapEntry entry = OnTwoArgs(0, fn);
    entry.kind = MessageMapEntry::Kind::Registered;
    entry.registeredId = id;
    return entry;
}

// The handler ignores wParam and lParam; ON_COMMAND gives the one-id range id to id with code 0.
template <class C>
MessageMapEntry OnCommandLine(UINT code, UINT firstId, UINT lastId, void (C::*fn)())
{
    return {MessageMapEntry::Kind::Command, WM_COMMAND, nullptr, code, firstId, lastId,
            [fn](CCmdTarget* target, UINT, WPARAM, LPARAM) -> LRESULT {
                (static_cast<C*>(target)->*fn)();
                return 0;
            }};
}

// Passes LOWORD(wParam), the control id that fell in the range, so one member can tell the ids
// apart.
template <class C, class A>
MessageMapEntry OnCommandRangeLine(UINT code, UINT firstId, UINT lastId, void (C::*fn)(A))
{
    return {MessageMapEntry::Kind::Command, WM_COMMAND, nullptr, code, firstId, lastId,
            [fn](CCmdTarget* target, UINT, WPARAM wParam, LPARAM) -> LRESULT {
                (static_cast<C*>(target)->*fn)(static_cast<A>(LOWORD(wParam)));
                return 0;
            }};
}

} // namespace mfc

// Leaves access at protected after it, and override only compiles when a base declares a virtual
// GetMessageMap.
#define DECLARE_MESSAGE_MAP()                              \
protected:                                                 \
    static const mfc::MessageMap* GetThisMessageMap();     \
    const mfc::MessageMap* GetMessageMap() const override;

// Opens the entries array, which stays open until END_MESSAGE_MAP; the array and the map are built
// once, on the first call.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                              \
    const mfc::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const mfc::MessageMap* theClass::GetThisMessageMap()                                    \
    {                                                                                       \
        using ThisClass [[maybe_unused]] = theClass;                                        \
        using TheBaseClass = baseClass;                                                     \
        static const mfc::MessageMapEntry entries[] = {

// The default entry has kind End and terminates the array; TheBaseClass must have a
// GetThisMessageMap of its own for the chain to compile.
#define END_MESSAGE_MAP()                                                            \
        mfc::MessageMapEntry{}};                                                     \
        static const mfc::MessageMap map{&TheBaseClass::GetThisMessageMap, entries}; \
        return &map;                                                                 \
    }

// lParam is reinterpreted as the handler's parameter type, and its return goes through ToResult.
#define ON_WM_CREATE() mfc::OnCreateLine(&ThisClass::OnCreate),
#define ON_WM_DESTROY() mfc::OnVoid(WM_DESTROY, &ThisClass::OnDestroy),
#define ON_WM_NCDESTROY() mfc::OnVoid(WM_NCDESTROY, &ThisClass::OnNcDestroy),
#define ON_WM_CLOSE() mfc::OnVoid(WM_CLOSE, &ThisClass::OnClose),
#define ON_WM_PAINT() mfc::OnVoid(WM_PAINT, &ThisClass::OnPaint),
// wParam is the device context handle, turned into a CDC* by DcFromWParam.
#define ON_WM_ERASEBKGND() mfc::OnEraseBkgndLine(&ThisClass::OnEraseBkgnd),
#define ON_WM_TIMER() mfc::OnTimerLine(&ThisClass::OnTimer),
#define ON_WM_SIZE() mfc::OnSizeLine(&ThisClass::OnSize),
#define ON_WM_MOVE() mfc::OnMoveLine(&ThisClass::OnMove),
#define ON_WM_SHOWWINDOW() mfc::OnTwoArgs(WM_SHOWWINDOW, &ThisClass::OnShowWindow),
#define ON_WM_ENABLE() mfc::OnEnableLine(&ThisClass::OnEnable),
#define ON_WM_SETFOCUS() mfc::OnFocusLine(WM_SETFOCUS, &ThisClass::OnSetFocus),
#define ON_WM_KILLFOCUS() mfc::OnFocusLine(WM_KILLFOCUS, &ThisClass::OnKillFocus),
#define ON_WM_KEYDOWN() mfc::OnKey(WM_KEYDOWN, &ThisClass::OnKeyDown),
#define ON_WM_KEYUP() mfc::OnKey(WM_KEYUP, &ThisClass::OnKeyUp),
#define ON_WM_CHAR() mfc::OnKey(WM_CHAR, &ThisClass::OnChar),
#define ON_WM_SYSKEYDOWN() mfc::OnKey(WM_SYSKEYDOWN, &ThisClass::OnSysKeyDown),
#define ON_WM_SYSKEYUP() mfc::OnKey(WM_SYSKEYUP, &ThisClass::OnSysKeyUp),
#define ON_WM_GETDLGCODE() mfc::OnGetDlgCodeLine(&ThisClass::OnGetDlgCode),
#define ON_WM_DEVICECHANGE() mfc::OnTwoArgs(WM_DEVICECHANGE, &ThisClass::OnDeviceChange),
#define ON_WM_FONTCHANGE() mfc::OnVoid(WM_FONTCHANGE, &ThisClass::OnFontChange),
#define ON_WM_MOUSEMOVE() mfc::OnMouse(WM_MOUSEMOVE, &ThisClass::OnMouseMove),
#define ON_WM_LBUTTONDOWN() mfc::OnMouse(WM_LBUTTONDOWN, &ThisClass::OnLButtonDown),
#define ON_WM_LBUTTONUP() mfc::OnMouse(WM_LBUTTONUP, &ThisClass::OnLButtonUp),
#define ON_WM_LBUTTONDBLCLK() mfc::OnMouse(WM_LBUTTONDBLCLK, &ThisClass::OnLButtonDblClk),
#define ON_WM_RBUTTONDOWN() mfc::OnMouse(WM_RBUTTONDOWN, &ThisClass::OnRButtonDown),
#define ON_WM_RBUTTONUP() mfc::OnMouse(WM_RBUTTONUP, &ThisClass::OnRButtonUp),
#define ON_WM_RBUTTONDBLCLK() mfc::OnMouse(WM_RBUTTONDBLCLK, &ThisClass::OnRButtonDblClk),
// The handler's two parameters receive wParam and lParam as they are, through plain casts.
#define ON_MESSAGE(message, memberFxn) mfc::OnTwoArgs(message, &ThisClass::memberFxn),
#define ON_REGISTERED_MESSAGE(idVariable, memberFxn) mfc::OnRegistered(&(idVariable), &ThisClass::memberFxn),
#define ON_COMMAND(id, memberFxn) mfc::OnCommandLine(0, id, id, &ThisClass::memberFxn),
#define ON_COMMAND_RANGE(firstId, lastId, memberFxn) mfc::OnCommandRangeLine(0, firstId, lastId, &ThisClass::memberFxn),
#define ON_CONTROL(code, id, memberFxn) mfc::OnCommandLine(code, id, id, &ThisClass::memberFxn),
// ON_BN_CLICKED and the two after it are ON_CONTROL with a fixed notification code for one control
// id.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
