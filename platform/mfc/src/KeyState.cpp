/*
 * Tracks key state in 256-entry tables indexed by the low byte of the virtual key. NoteKeyTaken
 * updates down and toggled as key messages leave the queue, and GetKeyState reads those.
 * GetAsyncKeyState first runs the front end's poller. It then reports a key held while a HoldKey
 * deadline lies ahead, or a modifier while it is recorded down.
 */
#include "KeyState.h"

#include "MessageQueue.h"

#include "mfc/MessageLoop.h"

#include <array>
#include <functional>
#include <optional>

namespace mfc::detail {

namespace {

struct Modifier {
    UINT key;
    unsigned bit;
};
constexpr Modifier kModifiers[] = {{VK_SHIFT, kShift}, {VK_CONTROL, kControl}, {VK_MENU, kAlt}};

struct Keys {
    std::array<bool, 256> down{};
    std::array<bool, 256> toggled{};
    std::array<std::optional<Milliseconds>, 256> heldUntil{};
    std::function<void()> poller;
};

Keys& TheKeys()
{
    static Keys keys;
    return keys;
}

bool IsModifier(UINT key)
{
    for (const Modifier& m : kModifiers)
        if (m.key == key) return true;
    return false;
}

} // namespace

void NoteKeyTaken(const MSG& msg, unsigned modifiers)
{
    Keys& keys = TheKeys();
    const UINT key = static_cast<UINT>(msg.wParam & 0xFF);
    for (const Modifier& m : kModifiers)
        if (m.key != key || msg.message == WM_CHAR) keys.down[m.key] = (modifiers & m.bit) != 0;
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        // Flips only on a press from up, so auto-repeat key-downs leave the toggle alone.
        if (!keys.down[key]) keys.toggled[key] = !keys.toggled[key];
        keys.down[key] = true;
    } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
        keys.down[key] = false;
    }
}

void ResetKeyState()
{
    // The poller is moved out and back so a reset keeps the front end's poller.
    auto poller = std::move(TheKeys().poller);
    TheKeys() = Keys{};
    TheKeys().poller = std::move(poller);
}

void PollKeys()
{
    auto& keys = TheKeys();
    if (keys.poller) {
        // Copied so the poller may replace itself through SetKeyPoller while it runs.
        auto poll = keys.poller;
        poll();
    }
}

} // namespace mfc::detail

namespace mfc {

void HoldKey(UINT key, std::chrono::milliseconds until)
{
    detail::TheKeys().heldUntil[key & 0xFF] = until;
}

void SetKeyPoller(std::function<void()> poller)
{
    detail::TheKeys().poller = std::move(poller);
}

} // namespace mfc

SHORT GetKeyState(int key)
{
    const auto& keys = mfc::detail::TheKeys();
    const auto index = static_cast<size_t>(key & 0xFF);
    // Bit 15 means the key is down and bit 0 means it is toggled.
    return static_cast<SHORT>((keys.down[index] ? 0x8000 : 0) | (keys.toggled[index] ? 1 : 0));
}

SHORT GetAsyncKeyState(int key)
{
    mfc::detail::PollKeys();
    const auto& keys = mfc::detail::TheKeys();
    const auto index = static_cast<size_t>(key & 0xFF);
    const auto& until = keys.heldUntil[index];
    // A modifier counts while the key it came with is handled.
    const bool held = (until && mfc::detail::Now() < *until) ||
                      (mfc::detail::IsModifier(static_cast<UINT>(index)) && keys.down[index]);
    return static_cast<SHORT>(held ? 0x8000 : 0);
}
