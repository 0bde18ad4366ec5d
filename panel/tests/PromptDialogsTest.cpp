// The password, text-prompt and USB test dialogs, driven by keys, typed
// characters and ports plugged in and pulled out.
#include "CTovraAddTextPromptPageDlg.h"
#include "PanelDialogTest.h"
#include "TovraControlsResources.h"
#include "TovraPassWordDlg.h"
#include "TovraUSBTestDlg.h"

#include "devices/Devices.h"
#include "mfc/Dbt.h"
#include "wince/Utf8.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cwchar>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace std::chrono_literals;

using Step = std::variant<UINT, std::wstring>; // a key, or characters typed

class PromptDialogs : public PanelDialogTest {
protected:
    // Turns the steps into harness steps in their order, keys as presses and strings as typed
    // characters; queued before DoModal, they act on the open dialog.
    void Queue(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            if (const UINT* key = std::get_if<UINT>(&step))
                ThenPress(*key);
            else
                ThenType(std::get<std::wstring>(step));
        }
    }
};

// ---- password ----

TEST_F(PromptDialogs, APasswordIsALetterAPressAtMostEight)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
        UINT end;
        INT_PTR result;
        const wchar_t* password;
        const wchar_t* stars;
    };
    // Nine arrows: the ninth, an Up, is past the limit of eight and leaves no letter.
    const std::vector<UINT> nine = {VK_UP, VK_UP, VK_DOWN, VK_DOWN, VK_LEFT, VK_RIGHT, VK_LEFT, VK_RIGHT, VK_UP};
    // Each arrow adds its initial letter and one star; Return gives IDOK and Menu IDCANCEL; F11
    // and typed characters add nothing. The letters stay in the password even after Menu.
    const Case cases[] = {
        {"nine presses", {nine.begin(), nine.end()}, VK_RETURN, IDOK, L"UUDDLRLR", L"********"},
        {"in the order pressed", {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}, VK_RETURN, IDOK, L"LURD", L"****"},
        {"Return at once", {}, VK_RETURN, IDOK, L"", L""},
        {"the Menu key", {VK_RIGHT, VK_UP}, VK_MENU, IDCANCEL, L"RU", L"**"},
        {"other keys and characters", {VK_F11, std::wstring(L"x"), VK_DOWN}, VK_RETURN, IDOK, L"D", L"*"},
    };
    for (const Case& c : cases) {
        // Names the case in any failure during this pass of the loop.
        SCOPED_TRACE(c.what);
        TovraPassWordDlg dialog(nullptr);
        dialog.SetTitle(L"Password");
        Queue(c.steps);
        Then([&] {
            EXPECT_TRUE(Shows(L"Password")) << Screen();
            CString stars;
            // The stars are read from the control, not from the LCD.
            dialog.GetDlgItemText(IDC_PASSWORD_STARS, stars);
            EXPECT_EQ(stars, c.stars);
        });
        // The end key is queued after the check, so the check sees the dialog still open.
        ThenPress(c.end);
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.GetPassword(), c.password);
    }
}

TEST_F(PromptDialogs, PasswordOnTheLcd)
{
    TovraPassWordDlg dialog(nullptr);
    dialog.SetTitle(L"Enter Password");
    Queue({VK_UP, VK_DOWN, VK_LEFT});
    Then([&] {
        EXPECT_TRUE(Shows(L"Enter Password")) << Screen();
        EXPECT_TRUE(Shows(L"***")) << Screen();
        EXPECT_TRUE(LcdMatches("password_dialog.png"));
    });
    ThenPress(VK_MENU);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// ---- text prompt ----

TEST_F(PromptDialogs, ThePromptTakesTheEditedTextOnReturnOnly)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
        INT_PTR result;
        const wchar_t* text;
    };
    // Each case starts from "Lot 12", selected, so typing replaces it. Left first puts the caret
    // at the start, giving "No Lot 12"; Right goes to the end, "a" appends, and two Lefts put the
    // caret between 1 and 2 for "-". After Up and Down the caret is at the end. Menu keeps the
    // starting text whatever was typed.
    const Case cases[] = {
        {"typing replaces the text", {std::wstring(L"Lot 7"), VK_RETURN}, IDOK, L"Lot 7"},
        {"Return at once", {VK_RETURN}, IDOK, L"Lot 12"},
        {"the Menu key", {std::wstring(L"zz"), VK_MENU}, IDCANCEL, L"Lot 12"},
        {"Left in the edit box moves the caret", {VK_LEFT, std::wstring(L"No "), VK_RETURN}, IDOK, L"No Lot 12"},
        {"Right to the end, then more", {VK_RIGHT, std::wstring(L"a"), VK_LEFT, VK_LEFT, std::wstring(L"-"), VK_RETURN},
         IDOK, L"Lot 1-2a"},
        {"Up and Down move in the edit box", {VK_UP, VK_DOWN, std::wstring(L"x"), VK_RETURN}, IDOK, L"Lot 12x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTovraAddTextPromptPageDlg dialog(nullptr, L"Batch", L"Lot 12");
        Queue(c.steps);
        EXPECT_EQ(dialog.DoModal(), c.result);
        // Even after IDCANCEL, getMessageText answers with the starting text.
        EXPECT_EQ(dialog.getMessageText(), c.text);
    }
}

TEST_F(PromptDialogs, LeftEndsThePromptWhereTheDialogHasTheFocus)
{
    CTovraAddTextPromptPageDlg dialog(nullptr, L"Batch", L"Lot 12");
    // With focus on the dialog rather than the edit box, Left cancels instead of moving a caret.
    Then([&] { dialog.SetFocus(); });
    ThenPress(VK_LEFT);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.getMessageText(), L"Lot 12");
}

TEST_F(PromptDialogs, ThePromptWaitsWithoutATimeOut)
{
    CTovraAddTextPromptPageDlg dialog(nullptr, L"Batch", L"Lot 12");
    // Ten minutes of test time, after which the dialog must still be open and unchanged.
    ThenWait(10min);
    Then([&] {
        EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd)) << "open after ten minutes";
        EXPECT_TRUE(Shows(L"Batch")) << Screen();
        EXPECT_TRUE(LcdMatches("prompt_dialog.png"));
    });
    ThenType(L"7");
    ThenPress(VK_RETURN);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.getMessageText(), L"7");
}

TEST_F(PromptDialogs, ATextLongerThanTheBoxShowsSelectedFromItsStart)
{
    for (const wchar_t* text : {L"Use USB keyboard or barcode scanner to enter text.",
                                L"Lot 12 of the second run, packed on the night shift of the 4th"}) {
        // The wide text is converted so that it can label the trace.
        SCOPED_TRACE(wince::ToUtf8(text));
        CTovraAddTextPromptPageDlg dialog(nullptr, L"Batch", text);
        Then([&] {
            std::wstring shown;
            for (const mfc::JournalText& line : Texts()) {
                // Only text drawn into the prompt's edit box counts; the title and other windows
                // are skipped.
                if (line.window != dialog.GetDlgItem(IDC_PROMPT_TEXT)->m_hWnd) continue;
                shown += line.text;
                EXPECT_TRUE(line.inverted) << "selected";
            }
            // More than ten characters shown, fewer than the whole, all from its start and all
            // inverted: the box shows the text's beginning, selected, not its end.
            EXPECT_GT(shown.size(), 10u) << Screen();
            EXPECT_LT(shown.size(), std::wcslen(text)) << "longer than the box";
            EXPECT_TRUE(std::wstring_view(text).starts_with(shown)) << Screen();
        });
        ThenPress(VK_RETURN);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // Return gives back the full text, not the part on screen.
        EXPECT_EQ(dialog.getMessageText(), text);
    }
}

// ---- USB test ----

TEST_F(PromptDialogs, TheUsbTestNamesEachPortAttachedOrRemoved)
{
    TovraUSBTestDlg dialog(nullptr);
    dialog.SetTitle(L"USB Test");
    auto status = [&] {
        CString text;
        dialog.GetDlgItemText(IDC_USB_STATUS, text);
        return text;
    };
    Then([&] {
        EXPECT_TRUE(Shows(L"USB Test")) << Screen();
        // Before any device arrives, the status asks for one and ends in a CR LF pair.
        EXPECT_EQ(status(), L"Connect USB device\r\n");
        EXPECT_TRUE(LcdMatches("usb_test_dialog.png"));
    });
    // Plugging in the port reaches the dialog as a device change, and the status names the port
    // with its new state.
    Then([&] { devices::Port().SetAttached(true); });
    Then([&] {
        EXPECT_EQ(status(), L"LPT1: attached");
        EXPECT_TRUE(Shows(L"LPT1: attached")) << Screen();
    });
    Then([&] {
        // A volume arriving and other events change nothing.
        DEV_BROADCAST_HDR volume;
        volume.dbch_devicetype = DBT_DEVTYP_VOLUME;
        // SendMessage returns true for each of these, an arrival with a null header included,
        // while the status keeps its last text.
        EXPECT_TRUE(dialog.SendMessage(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&volume)));
        DEV_BROADCAST_PORT port;
        wcscpy(port.dbcp_name, L"COM2:");
        EXPECT_TRUE(dialog.SendMessage(WM_DEVICECHANGE, 0x0007, reinterpret_cast<LPARAM>(&port)));
        EXPECT_TRUE(dialog.SendMessage(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0));
        EXPECT_EQ(status(), L"LPT1: attached");
    });
    Then([&] { devices::Port().SetAttached(false); });
    // Pulling the port out names the same port as removed.
    Then([&] { EXPECT_EQ(status(), L"LPT1: removed"); });
    Then([&] {
        // A port's name is shown as it came, never read as a format.
        DEV_BROADCAST_PORT port;
        wcscpy(port.dbcp_name, L"%s%d%n:");
        dialog.SendMessage(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&port));
        EXPECT_EQ(status(), L"%s%d%n: attached");
    });
    ThenPress(VK_RETURN);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Once the dialog has ended, GetStatus returns an empty string.
    EXPECT_EQ(dialog.GetStatus(), L"");
}

TEST_F(PromptDialogs, TheUsbTestEndsWithTwoOnLeftOrMenu)
{
    // Up does not end the test dialog; Left and Menu each end it with IDCANCEL.
    for (const UINT key : {VK_LEFT, VK_MENU}) {
        TovraUSBTestDlg dialog(nullptr);
        ThenPress(VK_UP);
        ThenPress(key);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << key;
    }
}

} // namespace
