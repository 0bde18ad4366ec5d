/*
 * Tests the main window and panels on the host dialog. A subclass whose InterceptIMEMessage
 * swallows Up key-downs shows that the window covers the 132x64 LCD, that only Down reaches
 * OnKeyDown, and that FullScreen(true) restores full size after a move. Two panels take the
 * placeholder's screen rect and hide it. A CEPanelContainer shows one panel at a time and steps
 * past the last one only when wrapping is on.
 */
#include "GadgetryResources.h"

#include "gadgetry/CEMainWnd.h"
#include "gadgetry/CEPanel.h"
#include "mfc/MessageLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Swallows Up before the dialog's own handling sees it.
class MainWindow : public CEMainWnd {
public:
    MainWindow() : CEMainWnd(kHostDialog, true) {}
    std::vector<UINT> m_keys;

protected:
    // TRUE swallows the message before the window's handlers see it; every other message passes
    // on.
    BOOL InterceptIMEMessage(MSG* msg) override { return msg->message == WM_KEYDOWN && msg->wParam == VK_UP; }
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags)
    {
        // Records each key that arrives, before the base handling.
        m_keys.push_back(key);
        CEMainWnd::OnKeyDown(key, repeat, flags);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainWindow, CEMainWnd)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

TEST(MainWindow, CoversTheLcdAndLetsItsClassTakeKeysFirst)
{
    mfc::ManualTimeScope time;
    MainWindow main;
    ASSERT_TRUE(main.Create(kHostDialog));
    CRect rect;
    main.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 132, 64));
    main.SetFocus();
    mfc::PostKeyDown(VK_UP);
    mfc::PostKeyDown(VK_DOWN);
    mfc::RunUntilIdle();
    EXPECT_EQ(main.m_keys, (std::vector<UINT>{VK_DOWN}));

    // A program launched beside it moved it; FullScreen (true) covers the LCD again.
    main.MoveWindow(10, 10, 20, 20);
    // FullScreen(false) leaves the moved rect where it is.
    main.FullScreen(false);
    main.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(10, 10, 30, 30));
    EXPECT_FALSE(main.IsFullScreen());
    main.FullScreen(true);
    main.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 132, 64));
}

TEST(Panel, TakesThePlaceOfItsPlaceholderAndTheContainerShowsOneAtATime)
{
    mfc::ManualTimeScope time;
    CEDialog host(kHostDialog);
    ASSERT_TRUE(host.Create(kHostDialog));
    // The STATIC control from the host dialog template.
    CWnd* placeholder = host.GetDlgItem(kPlaceholderId);
    ASSERT_NE(placeholder, nullptr);
    CRect spot;
    placeholder->GetWindowRect(&spot);

    CEPanel first(kPanelDialog, &host, kPlaceholderId);
    CEPanel second(kPanelDialog, &host, kPlaceholderId);
    ASSERT_TRUE(first.Create(kPanelDialog, &host));
    ASSERT_TRUE(second.Create(kPanelDialog, &host));
    CRect placed;
    first.GetWindowRect(&placed);
    EXPECT_EQ(placed, spot);
    EXPECT_FALSE(placeholder->IsWindowVisible());

    CEPanelContainer container;
    container.AddPanel(&first);
    container.AddPanel(&second);
    container.ShowPanel(1);
    EXPECT_EQ(container.GetActivePanelIndex(), 1);
    EXPECT_FALSE(first.IsWindowVisible());
    EXPECT_TRUE(second.IsWindowVisible());
    // Index 2 is past the last of two panels, so without wrapping the active panel stays 1.
    container.ShowPanel(2);
    EXPECT_EQ(container.GetActivePanelIndex(), 1) << "went past the last panel without WrapPanels";
    container.WrapPanels(true);
    container.ShowPanel(2);
    EXPECT_EQ(container.GetActivePanelIndex(), 0);
    EXPECT_EQ(container.NumPanels(), 2);
}

} // namespace
