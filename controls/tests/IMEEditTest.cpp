// KZIMEEdit: keyboard messages applied at its caret, and the caret it
// measures, blinks and stops.
#include "ControlsTestResources.h"
#include "KZEdit.h"
#include "KZSettings.h"

#include "gadgetry/CEDialog.h"
#include "mfc/CDC.h"
#include "mfc/WindowDC.h"
#include "testkit/UiTest.h"
#include "wince/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace ime_edit {
namespace {

using namespace std::chrono_literals;

// Makes the caret's blink timer id and its rectangle, in client coordinates, public for the tests.
class Probe : public KZIMEEdit {
public:
    using KZIMEEdit::m_nCursorTimer;
    using KZIMEEdit::m_rcCursor;
};

class IMEEdit : public testkit::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(m_host.Create(kControlsHostDialog));
        m_host.MoveWindow(0, 0, 132, 64);
    }
    void TearDown() override
    {
        m_host.DestroyWindow();
        UiTest::TearDown();
    }

    void Make(Probe& edit, const wchar_t* text)
    {
        // The edit sits at 10,10 to 110,30 inside the 132 by 64 host. Running until idle paints it
        // before the tests read the LCD.
        ASSERT_TRUE(edit.Create(text, WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &m_host, 1));
        RunUntilIdle();
    }

    // Whether the caret shows at the left of its place.
    bool CaretShown(const Probe& edit)
    {
        CRect place = edit.m_rcCursor;
        // The LCD is read in screen coordinates, so the caret's client rectangle is converted
        // first. One pixel in its left column at half height stands for the whole caret.
        edit.ClientToScreen(&place);
        return Lcd().GetPixel(place.left, place.top + place.Height() / 2);
    }

    CEDialog m_host{kControlsHostDialog};
};

TEST_F(IMEEdit, KeysChangeTheTextAtTheCaret)
{
    struct Case {
        const wchar_t* text;
        int caret;
        UINT message;
        WPARAM key;
        bool usedUp;
        const wchar_t* after;
        int caretAfter;
    };
    // Each case sets the text and caret, then sends one message. usedUp is whether
    // InterceptIMEMessage returned nonzero. Tab and the up arrow pass through. Left and right are
    // consumed but leave the caret where it was. Backspace at 0 and Delete at the end change
    // nothing. A caret past the end acts as the end, so "x" gives "abcx" at 4. A caret of -3
    // inserts at the start, giving "xabc" at 1, while backspace there leaves both the text and the
    // -3.
    const Case cases[] = {
        {L"abc", 1, WM_CHAR, L'x', true, L"axbc", 2},
        {L"axbc", 2, WM_CHAR, L'\b', true, L"abc", 1},
        {L"abc", 1, WM_KEYDOWN, VK_DELETE, true, L"ac", 1},
        {L"abc", 0, WM_CHAR, L'\b', true, L"abc", 0},
        {L"abc", 3, WM_KEYDOWN, VK_DELETE, true, L"abc", 3},
        {L"abc", 1, WM_CHAR, L'\t', false, L"abc", 1},
        {L"abc", 1, WM_KEYDOWN, VK_LEFT, true, L"abc", 1},
        {L"abc", 1, WM_KEYDOWN, VK_RIGHT, true, L"abc", 1},
        {L"abc", 1, WM_KEYDOWN, VK_UP, false, L"abc", 1},
        // Outside the text: its end and its start.
        {L"abc", 10, WM_CHAR, L'x', true, L"abcx", 4},
        {L"abc", 10, WM_CHAR, L'\b', true, L"ab", 2},
        {L"abc", -3, WM_CHAR, L'x', true, L"xabc", 1},
        {L"abc", -3, WM_CHAR, L'\b', true, L"abc", -3},
    };
    Probe edit;
    Make(edit, L"");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << wince::ToUtf8(c.text) << " at " << c.caret << ", key " << c.key);
        edit.Text(c.text);
        edit.CursorPos(c.caret);
        // The message is zeroed, so every field the case does not set, such as lParam, is 0.
        MSG msg{};
        msg.hwnd = edit.m_hWnd;
        msg.message = c.message;
        msg.wParam = c.key;
        EXPECT_EQ(edit.InterceptIMEMessage(&msg) != FALSE, c.usedUp);
        EXPECT_EQ(edit.Text(), c.after);
        EXPECT_EQ(edit.CursorPos(), c.caretAfter);
    }
}

TEST_F(IMEEdit, TheCaretBlinksAtTheTextsEndUntilHidden)
{
    Probe edit;
    Make(edit, L"");
    // An empty text: two pixels at the left edge, as high as "|".
    CClientDC dc(&edit);
    // The expected caret is 2 pixels wide at the left edge. It is as tall as "|" measured with
    // DT_CALCRECT in the edit's font.
    dc.SelectObject(&OrbelSettings()->m_fontIMEEdit);
    CRect bar(0, 0, 100, 20);
    dc.DrawText(L"|", &bar, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(edit.m_rcCursor, CRect(0, bar.top, 2, bar.bottom));

    // The caret starts hidden and changes state every 500 ms.
    EXPECT_FALSE(CaretShown(edit));
    Advance(500ms);
    EXPECT_TRUE(CaretShown(edit));
    Advance(500ms);
    EXPECT_FALSE(CaretShown(edit));
    Advance(500ms);
    EXPECT_TRUE(CaretShown(edit));

    edit.CursorVisible(false);
    // Hiding the caret kills its timer and clears the id to 0. The 1500 ms afterwards covers three
    // changes that would have happened if the timer still ran.
    EXPECT_EQ(edit.m_nCursorTimer, 0u);
    Advance(1500ms);
    EXPECT_FALSE(CaretShown(edit)) << "a caret after hiding it";
    edit.CursorVisible(true);
    EXPECT_NE(edit.m_nCursorTimer, 0u);

    edit.DestroyWindow();
    // Destroying the window also stops the timer. The final Advance lets any leftover timer fire
    // against the destroyed edit.
    EXPECT_EQ(edit.m_nCursorTimer, 0u);
    Advance(1500ms);
}

// The caret stands beside its text, as high as the text's line: the text
// it follows lies within the caret's rows.
TEST_F(IMEEdit, TheCaretSpansTheRowsOfItsText)
{
    Probe edit;
    Make(edit, L"|");
    edit.CursorPos(1);
    RunUntilIdle();
    CRect caret = edit.m_rcCursor;
    edit.ClientToScreen(&caret);
    CRect place;
    edit.GetWindowRect(&place);
    int top = place.bottom;
    int bottom = place.top - 1;
    // Only columns left of the caret are scanned, so only the text's pixels count. top starts
    // below bottom, so if no pixel is lit, top > bottom and the assertion reports it.
    for (int y = place.top; y < place.bottom; ++y) {
        for (int x = place.left; x < caret.left; ++x) {
            if (Lcd().GetPixel(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_LE(top, bottom) << "no text drawn";
    EXPECT_GE(top, caret.top);
    EXPECT_LT(bottom, caret.bottom);
}

} // namespace
} // namespace ime_edit
