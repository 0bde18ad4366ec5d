// The main window's keys, timers and screens: the status screen and the menu
// take turns on the LCD; the keypad drives the menu while it shows, the Menu
// key opens and closes it, and the standby timer closes an idle menu and
// turns the backlight off.
#include "CTovraMainWnd.h"

#include "CTovraMenu.h"
#include "CTovraMenuScrollingWnd.h"
#include "CMenuNodeSensors.h"
#include "TovraIdleWnd.h"
#include "TovraSupport.h"

#include <algorithm>

bool g_bStandbyEnabled = true;

namespace {

// Sent up when the supply display is to be refreshed.
constexpr UINT KEY_SUPPLY_DISPLAY = 250;
// The longest period a window timer is given.
constexpr long long kMaxTimerPeriodMs = 0x7FFFFFFF;

} // namespace

// ---- screens ----

void CTovraMainWnd::ShowIdleScreen()
{
    g_bPrinterMessagesEnabled = true;
    if (m_bOutsideActivity || m_pMsgDlg || m_pTextPromptDlg) {
        // The screen stays as it is, lit.
        RestartStandbyTimer();
    } else if (m_nMode != MODE_STATUS_SCREEN) {
        m_nMode = MODE_STATUS_SCREEN;
        StopStandbyTimer();
        TovraSupport::TurnOffBackLight();
        m_pTovraMenu->ShowWindow(SW_HIDE);
        m_pScrollingWnd->ShowWindow(SW_HIDE);
        if (!m_bFirstTime) {
            UpdateSupplyDisplay();
        }
        m_pIdleWnd->ShowWindow(SW_SHOW);
        m_pIdleWnd->BringWindowToTop();
        m_pIdleWnd->UpdateWindow();
        m_pIdleWnd->Invalidate(FALSE);
    }
    TakeFocus();
}

void CTovraMainWnd::ShowMenu()
{
    m_nMode = MODE_MENU;
    m_pIdleWnd->ShowWindow(SW_HIDE);
    m_pTovraMenu->ShowWindow(SW_SHOW);
    m_pTovraMenu->BringWindowToTop();
    m_pScrollingWnd->BringWindowToTop();
    m_pScrollingWnd->ShowWindow(SW_SHOW);
    m_pTovraMenu->UpdateWindow();
    m_pTovraMenu->Invalidate(FALSE);
    TakeFocus();
    StartStandbyTimer();
}

void CTovraMainWnd::CloseMenuAndGoIdle()
{
    g_bPrinterMessagesEnabled = true;
    CMenuNodeSensors::EnableSensorMonitor(false);
    ResetMenuToRoot();
    ShowIdleScreen();
}

// ---- the standby timer ----

UINT CTovraMainWnd::StandbyPeriodMs() const
{
    // Computed wide: the registry may hold any number. Less than a second is
    // no interval; the default one serves.
    long long seconds = m_PrinterProperties.m_nSleepInterval;
    if (seconds <= 0) {
        seconds = TovraPrinterProperties::DEFAULT_SLEEP_INTERVAL;
    }
    return static_cast<UINT>(std::min(seconds * 1000, kMaxTimerPeriodMs));
}

void CTovraMainWnd::StartStandbyTimer()
{
    if (!g_bStandbyEnabled || m_nStandbyTimer != 0) {
        return;
    }
    m_nStandbyTimer = SetTimer(STANDBY_TIMER_ID, StandbyPeriodMs(), nullptr);
    TovraSupport::TurnOnBackLight();
}

void CTovraMainWnd::StopStandbyTimer()
{
    if (m_nStandbyTimer != 0) {
        KillTimer(m_nStandbyTimer);
        m_nStandbyTimer = 0;
    }
}

void CTovraMainWnd::RestartStandbyTimer()
{
    StopStandbyTimer();
    StartStandbyTimer();
}

// ---- handlers ----

void CTovraMainWnd::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (m_pTovraMenu && m_pTovraMenu->IsWindowVisible() && PassKeyToMenu(key)) {
        RestartStandbyTimer();
    }
    KZMainWnd::OnKeyDown(key, repeat, flags);
}

void CTovraMainWnd::OnKeyUp(UINT key, UINT, UINT)
{
    if (key == KEY_SUPPLY_DISPLAY) {
        UpdateSupplyDisplay();
    }
}

void CTovraMainWnd::OnSysKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_MENU) {
        MenuKey();
    }
    KZMainWnd::OnSysKeyDown(key, repeat, flags);
}

void CTovraMainWnd::MenuKey()
{
    if (m_nMode == MODE_MENU) {
        CloseMenuAndGoIdle();
        return;
    }
    switch (m_pIdleWnd->GetState()) {
    case TovraIdleWnd::READY_STATE:
    case TovraIdleWnd::INITIALIZING_STATE:
    case TovraIdleWnd::READY_STATE_USBONLY:
        g_bStandbyEnabled = true;
        ShowMenu();
        break;
    case TovraIdleWnd::PRINTING_UPDATE_STATE:
        m_pIdleWnd->CancelPrintJob(); // the job ends at its next question
        break;
    case TovraIdleWnd::PRINTING_USB_UPDATE_STATE:
        m_pIdleWnd->SetState(TovraIdleWnd::READY_STATE);
        if (m_nMode == MODE_STATUS_SCREEN) {
            ShowIdleScreen();
        }
        g_bStandbyEnabled = true;
        ShowMenu();
        break;
    default:
        break;
    }
}

void CTovraMainWnd::OnTimer(UINT_PTR id)
{
    if (id == 0) {
        return;
    }
    if (id == m_nStandbyTimer) {
        // Stops the timer, or keeps it going while a dialog holds the screen.
        CloseMenuAndGoIdle();
    } else if (id == m_nPCLinkTimer) {
        KillTimer(m_nPCLinkTimer);
        m_nPCLinkTimer = 0;
        TakeServerState(TovraIdleWnd::READY_STATE_USBONLY);
    }
}

BOOL CTovraMainWnd::OnDeviceChange(UINT, DWORD_PTR)
{
    return TRUE; // the pages look for USB drives themselves
}

void CTovraMainWnd::OnFontChange()
{
    KZMainWnd::OnFontChange();
}

// ---- the menu controller ----

bool CTovraMainWnd::PassKeyToMenu(UINT key)
{
    switch (key) {
    case VK_UP:
        m_pTovraMenu->KeyUpPressed();
        return true;
    case VK_RETURN:
        m_pTovraMenu->KeyReturnPressed();
        return true;
    case VK_LEFT:
        m_pTovraMenu->KeyLeftPressed();
        return true;
    case VK_DOWN:
        m_pTovraMenu->KeyDownPressed();
        return true;
    default:
        return false;
    }
}

void CTovraMainWnd::ResetMenuToRoot()
{
    if (m_pTovraMenu) {
        m_pTovraMenu->ResetToRoot();
    }
}
