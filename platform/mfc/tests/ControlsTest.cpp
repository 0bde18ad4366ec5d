/*
 * Drives real dialogs and controls inside the window fixture. Keys are queued with Post before
 * DoModal so the modal loop consumes them. PromptDialog binds its controls and text through DDX,
 * and a standalone multi-line edit is driven with WM_KEYDOWN. The last test installs an LCD
 * surface and counts dark pixels inside the title static to see its text drawn and then cleared.
 */
#include "TestResources.h"
#include "WindowFixture.h"

#include "mfc/CButton.h"
#include "mfc/CDataExchange.h"
#include "mfc/CDialog.h"
#include "mfc/CEdit.h"
#include "mfc/CStatic.h"
#include "mfc/Screen.h"

#include <variant>
#include <vector>

namespace {

// The template's title static, edit box (holding "abc") and "Next" button.
class PromptDialog : public CDialog {
public:
    PromptDialog() : CDialog(kControlsDialog) {}

    CStatic m_title;
    CEdit m_edit;
    CString m_text = L"abc";
    int m_nextClicks = 0;

protected:
    // DDX_Control attaches the members to ids 4001 and 4010, so GetDlgItem returns these very
    // objects. DDX_Text loads m_text into the edit at start and reads it back only on OK, which is
    // why cancelled cases still see "abc".
    void DoDataExchange(CDataExchange* dx) override
    {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, 4001, m_title);
        DDX_Control(dx, 4010, m_edit);
        DDX_Text(dx, 4010, m_text);
    }
    // Reached through the message map entry for clicks on button 4020.
    afx_msg void OnNext() { ++m_nextClicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PromptDialog, CDialog)
    ON_BN_CLICKED(4020, OnNext)
END_MESSAGE_MAP()

using Key = std::variant<UINT, wchar_t>; // a key, or a typed character

// Queues keys in order before any dialog exists. UINT entries become key presses and wchar_t
// entries become typed characters.
void Post(const std::vector<Key>& keys)
{
    for (const Key& key : keys) {
        if (std::holds_alternative<UINT>(key)) {
            mfc::PostKeyPress(std::get<UINT>(key));
        } else {
            mfc::PostChar(std::get<wchar_t>(key));
        }
    }
}

class Controls : public WindowFixture {};

TEST_F(Controls, TheEditBoxOfADialogTakesTheKeysItWantsAndLeavesTheRest)
{
    struct Case {
        std::vector<Key> keys;
        INT_PTR result;
        const wchar_t* text;
        int nextClicks;
    } cases[] = {
        // The edit box has the focus with its text selected: typing replaces it.
        {{L'x', L'y', VK_RETURN}, IDOK, L"xy", 0},
        {{VK_LEFT, L'x', VK_RIGHT, VK_RIGHT, VK_DELETE, VK_RETURN}, IDOK, L"xab", 0},
        {{L'\b', VK_RETURN}, IDOK, L"", 0},
        {{L'q', VK_ESCAPE}, IDCANCEL, L"abc", 0},
        // Tab moves to the button; Space and Return click it.
        {{VK_TAB, VK_SPACE, VK_RETURN, VK_ESCAPE}, IDCANCEL, L"abc", 2},
    };
    // Each case posts its keys, then builds a fresh dialog whose text starts as "abc". In the
    // second case Left collapses the selection to the start, x gives "xabc", two Rights pass a and
    // b, and Delete removes c, leaving "xab". In the Tab case, Space and Return both click the
    // focused button (2 clicks), and Escape cancels.
    for (const Case& c : cases) {
        Post(c.keys);
        PromptDialog dialog;
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.m_text, c.text);
        EXPECT_EQ(dialog.m_nextClicks, c.nextClicks);
    }
}

// The line length is measured, not assumed, because the wrap point depends on the font and the
// 60-pixel width.
TEST_F(Controls, UpAndDownMoveTheCaretBetweenTheLinesOfAMultiLineEdit)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 132, 64), nullptr, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 60, 40), &parent, 1));
    // Lines of the same characters, wrapped at the blanks.
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(80, L"MS Shell Dlg"));
    edit.SetFont(&font);
    edit.SetWindowText(L"aaaa aaaa aaaa aaaa aaaa aaaa");
    edit.SetFocus();

    // Reads the caret position and checks that there is no selection, so start must equal end.
    auto caret = [&] {
        int start = -1, end = -1;
        edit.GetSel(start, end);
        EXPECT_EQ(start, end);
        return end;
    };
    edit.SetSel(2, 2);
    // Down from column 2 keeps the column, so the caret's offset minus 2 is the number of
    // characters in one wrapped line. Because every line is alike, two Downs land at 2 + 2 *
    // lineLength.
    const int lineLength = [&] {
        edit.SendMessage(WM_KEYDOWN, VK_DOWN);
        return caret() - 2;
    }();
    EXPECT_GT(lineLength, 2) << "down one line, as far across";
    edit.SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(caret(), 2 + 2 * lineLength);
    edit.SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(caret(), 2 + 2 * lineLength) << "the last line stays";
    edit.SendMessage(WM_KEYDOWN, VK_UP);
    edit.SendMessage(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(caret(), 2);
    edit.SendMessage(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(caret(), 2) << "the first line stays";
    parent.DestroyWindow();
}

// The surface is installed before Create so the dialog paints onto it, and it is uninstalled at
// the end.
TEST_F(Controls, ABoundMemberIsTheControlAndAStaticShowsItsText)
{
    mfc::Surface lcd(mfc::kLcdWidth, mfc::kLcdHeight);
    mfc::InstallScreen(&lcd);
    PromptDialog dialog;
    ASSERT_TRUE(dialog.Create(kControlsDialog));
    EXPECT_EQ(dialog.GetDlgItem(4001), &dialog.m_title);
    EXPECT_EQ(dialog.GetDlgItem(4010), &dialog.m_edit);
    EXPECT_EQ(CWnd::GetFocus(), &dialog.m_edit);
    int start = -1;
    int end = -1;
    dialog.m_edit.GetSel(start, end);
    // On creation the edit holds the focus with all of "abc" selected, from 0 to 3.
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);

    // Counts non-zero pixels inside the title's window rectangle, using its screen coordinates
    // directly as LCD pixel coordinates.
    auto blackInTitle = [&] {
        CRect title;
        dialog.m_title.GetWindowRect(&title);
        int black = 0;
        for (int y = title.top; y < title.bottom; ++y) {
            for (int x = title.left; x < title.right; ++x) {
                black += lcd.GetPixel(x, y) ? 1 : 0;
            }
        }
        return black;
    };
    // Lets pending painting run before counting, both for the first draw and after the text is
    // cleared.
    mfc::RunUntilIdle();
    EXPECT_GT(blackInTitle(), 10) << "the title's text is not on the LCD";
    dialog.m_title.SetWindowText(L"");
    mfc::RunUntilIdle();
    EXPECT_EQ(blackInTitle(), 0);
    dialog.DestroyWindow();
    // Destroying the dialog also detaches the bound member, so its handle reads null.
    EXPECT_EQ(dialog.m_title.m_hWnd, nullptr);
    mfc::InstallScreen(nullptr);
}

} // namespace
