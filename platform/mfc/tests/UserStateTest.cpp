// What programs ask the window system of the cursor and the screen, and the
// device changes it hands to the windows.
#include "WindowFixture.h"

#include "mfc/CWnd.h"
#include "mfc/Dbt.h"
#include "wince/Devices.h"

#include <vector>

namespace {

// Adds nothing to WindowFixture: each test here gets a manual clock and an empty window system.
class UserState : public WindowFixture {};

TEST_F(UserState, TheWaitCursorLastsAsLongAsItsObject)
{
    EXPECT_FALSE(mfc::WaitCursorShown());
    {
        CWaitCursor wait;
        EXPECT_TRUE(mfc::WaitCursorShown());
        // Setting the arrow while the wait object lives does not end the wait cursor; Restore
        // shows it again.
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        wait.Restore();
        EXPECT_TRUE(mfc::WaitCursorShown());
    }
    EXPECT_FALSE(mfc::WaitCursorShown());
    // Once the wait object is gone, the cursor is the arrow set inside its scope.
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
    // A cursor id this system has no cursor for loads as nullptr.
    EXPECT_EQ(LoadCursor(nullptr, reinterpret_cast<LPCWSTR>(std::uintptr_t{32650})), nullptr);

    // The show count starts at 0: hiding takes it to -1, showing brings it back to 0.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    RECT clip{};
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_EQ(clip.right, 132);
    EXPECT_EQ(clip.bottom, 64);
}

TEST(SystemMetrics, TheScreenIsTheLcd)
{
    // Screen sizes come from the LCD, the mouse reports as absent, and an index unknown here,
    // 9999, gives 0.
    const struct {
        int index;
        int value;
    } cases[] = {{SM_CXSCREEN, 132}, {SM_CYSCREEN, 64},   {SM_CXFULLSCREEN, 132},
                 {SM_CYFULLSCREEN, 64}, {SM_MOUSEPRESENT, 0}, {SM_CMOUSEBUTTONS, 0}, {9999, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetSystemMetrics(c.index), c.value) << c.index;
    }
}

// A top-level window that notes each port that arrives or leaves.
class PortWindow : public CWnd {
public:
    std::vector<std::pair<UINT, std::wstring>> m_changes;

protected:
    afx_msg BOOL OnDeviceChange(UINT event, DWORD_PTR data)
    {
        const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
        // Only port notices are kept; a null data pointer is skipped, and every change is answered
        // TRUE.
        if (header && header->dbch_devicetype == DBT_DEVTYP_PORT) {
            m_changes.emplace_back(event, reinterpret_cast<const DEV_BROADCAST_PORT*>(data)->dbcp_name);
        }
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PortWindow, CWnd)
    ON_WM_DEVICECHANGE()
END_MESSAGE_MAP()

TEST_F(UserState, ADeviceAnnouncedReachesTheTopLevelWindowsAsDeviceChange)
{
    PortWindow window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // The window was made without WS_VISIBLE and still gets both: an arrival for true, a completed
    // removal for false.
    wince::AnnounceDeviceChange(L"LPT1:", true);
    wince::AnnounceDeviceChange(L"COM2:", false);
    using Change = std::pair<UINT, std::wstring>;
    EXPECT_EQ(window.m_changes,
              (std::vector<Change>{{DBT_DEVICEARRIVAL, L"LPT1:"}, {DBT_DEVICEREMOVECOMPLETE, L"COM2:"}}));
}

} // namespace
