// The power manager's timeouts as the main window sets them: no sleep while
// the panel prints, the saved timeout back afterwards.
#include "KZMainWnd.h"

#include "bedrock/Bedrocktem.h"
#include "keystore/CRegistryManager.h"
#include "wince/Files.h"
#include "wince/Processes.h"

namespace {

constexpr const wchar_t* kPowerKey = L"System\\CurrentControlSet\\Control\\Power";
constexpr const wchar_t* kTimeouts = L"Timeouts";
constexpr int kIdleSeconds = 10;

// Each call returns a new manager pointed at the power key.
CRegistryManager PowerRegistry()
{
    CRegistryManager registry;
    registry.SetMainKey(kPowerKey);
    return registry;
}

// The power manager reloads its timeouts when this event is set.
void TellPowerManager()
{
    // A handle to the named event is set once and closed right away.
    if (HANDLE event = CreateEvent(nullptr, FALSE, FALSE, L"PowerManager/ReloadActivityTimeouts")) {
        SetEvent(event);
        CloseHandle(event);
    }
}

} // namespace

int KZMainWnd::GetSleepTimeout() const
{
    CRegistryManager registry = PowerRegistry();
    // When the value is absent the result is -1, and RestoreTimeouts then leaves the timeouts
    // alone.
    return registry.GetRegistryInt(kTimeouts, L"ACSuspend", -1);
}

void KZMainWnd::SetSleepTimeout(int seconds)
{
    // The idle timeouts default to half the suspend timeout, for example 600 to 300. A nonzero
    // timeout uses 10 seconds instead, except on a Velnor file system without Velnor sleep
    // settings.
    int idle = seconds / 2;
    if (seconds != 0 && (!Bedrocktem::IsVelnorFileSystem() || Bedrocktem::IsVelnorSleepSettings())) {
        idle = kIdleSeconds;
    }
    CRegistryManager registry = PowerRegistry();
    registry.SetRegistryInt(kTimeouts, L"ACUserIdle", idle);
    registry.SetRegistryInt(kTimeouts, L"ACSystemIdle", idle);
    registry.SetRegistryInt(kTimeouts, L"ACSuspend", seconds);
    TellPowerManager();
}

void KZMainWnd::SuspendTimeouts()
{
    m_nSavedSleepTimeout = GetSleepTimeout();
    SetSleepTimeout(0);
}

void KZMainWnd::RestoreTimeouts()
{
    // A negative saved value means no timeout was read, so nothing is written back.
    if (m_nSavedSleepTimeout >= 0) {
        SetSleepTimeout(m_nSavedSleepTimeout);
    }
}

void KZMainWnd::IsPrinting(bool printing)
{
    // The code acts only on a change of state. A repeated true would otherwise save the 0 set by
    // SuspendTimeouts and restore that later.
    if (printing != m_bPrinting) {
        if (printing) {
            SuspendPrintServer();
            SuspendTimeouts();
        } else {
            ResumePrintServer();
            RestoreTimeouts();
        }
    }
    m_bPrinting = printing;
}
