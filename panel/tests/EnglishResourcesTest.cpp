// EN_TovraControls: its strings, its dialog templates as the dialogs place
// them on the LCD, and its bitmaps against a picture of them.
#include "PanelTest.h"
#include "TovraControlsResources.h"
#include "TovraSupport.h"

#include "mfc/CBitmap.h"
#include "mfc/CDialog.h"
#include "mfc/Resources.h"
#include "mfc/SurfacePng.h"
#include "testkit/TestDeviceFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class EnglishResources : public panel_test::PanelTest {};

TEST_F(EnglishResources, TextsKeepTheirLineBreaksFormatsAndEnds)
{
    struct Case {
        UINT id;
        const wchar_t* text;
    };
    const Case cases[] = {
        {1502, L"Label %d of %d"},
        {1511, L"Resume job or\r\nquit printing?"},
        {1514, L"= Quit"},
        {1520, L"Media can not be cut, cutter is disabled."}, // shown for code 1028
        {1522, L"Printer Info"},
        {9199, L"Printer not ready.\r\n\r\n\r\nClose and latch ribbon cover, or move cutter to operational position."},
        {9206,
         L"Media is not loaded correctly.\r\n\r\n1. Insert media.\r\n\r\n\r\n2. Feed media from top of roll until it "
         L"sits just past the black rubber roller.\r\n\r\n\r\n3. Verify guides are positioned to media edge.\r\n\r\n"},
        {9270, L"Not Available"},
        {9345, L"See User's Manual for details."},
        {9700, L"Media can not be used with tear bar. Disengage tear bar."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TovraSupport::getLoadStringResource(c.id), c.text) << "string " << c.id;
    }
    for (UINT id = 1500; id <= 1523; ++id) {
        TovraSupport::getLoadStringResource(id); // a missing one fails the test
    }
}

using EnglishDialogs = EnglishResources;

// Each dialog moves itself to where it stands on the LCD; its client area
// must hold what it draws there, and those shown over the key-hint bar must
// leave the bar (rows 49 to 63) alone.
TEST_F(EnglishDialogs, EachTemplateHoldsWhatItsDialogDraws)
{
    struct Case {
        UINT id;
        CPoint position;
        CRect drawn;    // in client coordinates
        int lowestRow;  // on the LCD
    };
    const Case cases[] = {
        {IDD_LEVEL_DIALOG, {-1, -1}, {0, 0, 116, 46}, 48},
        {IDD_MESSAGE_DIALOG, {-1, -1}, {0, 0, 132, 64}, 64},
        {IDD_MISMATCH_MESSAGE, {-1, -1}, {0, 0, 132, 48}, 48},
        {IDD_POPUP_MESSAGE, {4, 4}, {0, 0, 110, 48}, 63},
        {IDD_PASSWORD, {-1, -1}, {0, 0, 132, 38}, 48},
        {IDD_TEXT_PROMPT, {-1, -1}, {0, 0, 131, 47}, 48},
        {IDD_USB_TEST, {-1, -1}, {0, 0, 129, 47}, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CDialog dialog;
        ASSERT_TRUE(dialog.Create(c.id));
        dialog.SetWindowPos(nullptr, c.position.x, c.position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        CRect client;
        dialog.GetClientRect(&client);
        EXPECT_GE(client.Width(), c.drawn.right);
        EXPECT_GE(client.Height(), c.drawn.bottom);
        CRect onScreen;
        dialog.GetWindowRect(&onScreen);
        EXPECT_LE(onScreen.bottom - 1, c.lowestRow);
        CPoint origin(0, 0);
        dialog.ClientToScreen(&origin);
        EXPECT_GE(origin.x, 0) << "the client area starts off the LCD";
        EXPECT_GE(origin.y, 0) << "the client area starts off the LCD";
        // Every control inside the client area, tall enough for a line of
        // the panel's 16-pixel font.
        for (CWnd* control = dialog.GetWindow(GW_CHILD); control; control = control->GetWindow(GW_HWNDNEXT)) {
            CRect rect;
            control->GetWindowRect(&rect);
            dialog.ScreenToClient(&rect);
            EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= client.right && rect.bottom <= client.bottom)
                << "control " << control->GetDlgCtrlID() << " reaches out of the dialog";
            EXPECT_GE(rect.Height(), 15) << "control " << control->GetDlgCtrlID();
        }
        dialog.DestroyWindow();
    }
}

struct BitmapCase {
    UINT id;
    int width;
};

constexpr BitmapCase kBitmapCases[] = {
    {IDB_READY, 16},        {IDB_CONTRAST, 16},      {IDB_ENERGY, 16},  {IDB_INFO, 16}, {IDB_GRAPHICS_LIST, 16},
    {IDB_DELETE_FONTS, 16}, {IDB_RIBBON_GAUGE, 24}, {IDB_MEDIA_GAUGE, 24}, {IDB_PRINTER, 16}, {IDB_WAITING, 16},
    {IDB_OK, 16},           {IDB_MIRROR_PRINT, 16}, {IDB_KEY_LEFT, 16},
};

// The thirteen bitmaps side by side, two pixels apart, against the picture
// in tests/data; a changed bitmap shows in the picture written beside it.
TEST_F(EnglishResources, TheThirteenBitmapsMatchTheirPicture)
{
    constexpr int kGap = 2;
    int width = 0;
    for (const BitmapCase& c : kBitmapCases) {
        width += c.width + kGap;
    }
    mfc::Surface strip(width - kGap, 16);
    int x = 0;
    for (const BitmapCase& c : kBitmapCases) {
        const std::optional<mfc::Surface> bitmap = mfc::FindBitmapResource(c.id);
        ASSERT_TRUE(bitmap) << "bitmap " << c.id;
        EXPECT_EQ(bitmap->Width(), c.width) << "bitmap " << c.id;
        EXPECT_EQ(bitmap->Height(), 16) << "bitmap " << c.id;
        for (int y = 0; y < bitmap->Height(); ++y) {
            for (int bx = 0; bx < bitmap->Width(); ++bx) {
                strip.SetPixel(x + bx, y, bitmap->GetPixel(bx, y));
            }
        }
        x += c.width + kGap;
    }
    const std::filesystem::path drawn = std::filesystem::path(::testing::TempDir()) / "english_bitmaps.png";
    ASSERT_TRUE(mfc::SavePng(strip, drawn));
    const std::optional<mfc::Surface> picture = mfc::LoadPng(testkit::TestDataFolder() / "english_bitmaps.png");
    ASSERT_TRUE(picture) << "no picture; the bitmaps are in " << drawn;
    EXPECT_TRUE(strip == *picture) << "the bitmaps differ from their picture; they are in " << drawn;
}

} // namespace
