// Keys with Ctrl, Alt and Shift, repeats of a held key, and the key states
// that handlers ask for.
#include "WindowFixture.h"

#include "mfc/CWnd.h"
#include "wince/Time.h"

#include <vector>

namespace {

using namespace std::chrono_literals;

// One record per keyboard message: its message and key code, whether Ctrl, Alt and Shift were down
// while it was handled, and whether it came as a repeat.
struct Seen {
    UINT message;
    WPARAM key;
    bool control, alt, shift, repeat;
};

class KeyLog : public CWnd {
public:
    std::vector<Seen> seen;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Modifier states are sampled with GetKeyState during dispatch, where bit 0x8000 means
        // down; bit 30 of lParam is set when the key was already down, so it marks a repeat.
        if (message >= WM_KEYFIRST && message <= WM_KEYLAST)
            seen.push_back({message, wParam, (GetKeyState(VK_CONTROL) & 0x8000) != 0,
                            (GetKeyState(VK_MENU) & 0x8000) != 0, (GetKeyState(VK_SHIFT) & 0x8000) != 0,
                            (lParam & 0x40000000) != 0});
        // The message is still passed on to CWnd, so recording it does not change how it is
        // handled.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class KeyState : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_TRUE(m_window.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 132, 64), nullptr, 0));
        m_window.SetFocus();
    }
    KeyLog m_window;
};

TEST_F(KeyState, ModifiersAreDownWhileTheirKeyIsHandled)
{
    mfc::PostKeyPress(VK_F12, mfc::kControl | mfc::kAlt);
    mfc::PostKeyPress(VK_F4, mfc::kAlt);
    mfc::PostKeyPress(VK_F11);
    mfc::RunUntilIdle();
    const auto& seen = m_window.seen;
    // Each of the three presses is expected to give a down and then an up message, so entries 0, 2
    // and 4 are the downs.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].message, WM_KEYDOWN) << "Ctrl+Alt gives no system key";
    EXPECT_TRUE(seen[0].control && seen[0].alt && !seen[0].shift);
    EXPECT_EQ(seen[2].message, WM_SYSKEYDOWN) << "Alt alone does";
    EXPECT_TRUE(!seen[2].control && seen[2].alt);
    EXPECT_EQ(seen[4].message, WM_KEYDOWN);
    EXPECT_TRUE(!seen[4].control && !seen[4].alt && !seen[4].shift);
    EXPECT_EQ(GetKeyState(VK_F11) & 0x8000, 0);
    // F11 is up again after its press, but the low bit, which a press flips, is now set.
    EXPECT_EQ(GetKeyState(VK_F11) & 1, 1) << "one press toggles";
}

TEST_F(KeyState, AHeldKeyRepeatsAndIsDownUntilItsTime)
{
    mfc::PostKeyDown(VK_DOWN, mfc::kNoModifiers, false);
    mfc::PostKeyDown(VK_DOWN, mfc::kNoModifiers, true);
    // The key stays down for 100 ms, so the 25 ms polling loop below should see it down 100 / 25 =
    // 4 times.
    mfc::HoldKey(VK_DOWN, 100ms);
    mfc::RunUntilIdle();
    EXPECT_NE(GetKeyState(VK_DOWN) & 0x8000, 0);
    EXPECT_TRUE(!m_window.seen[0].repeat && m_window.seen[1].repeat);
    int moves = 0;
    while (GetAsyncKeyState(VK_DOWN) & 0x8000) {
        ++moves;
        Sleep(25);
    }
    EXPECT_EQ(moves, 4) << "a handler's loop ends when the key is let go";
    // Releasing the key clears its down bit for handlers that ask later.
    mfc::PostKeyUp(VK_DOWN, mfc::kNoModifiers);
    mfc::RunUntilIdle();
    EXPECT_EQ(GetKeyState(VK_DOWN) & 0x8000, 0);
}

} // namespace
