// CTovraMainWnd: the installed supply. The label brought in line with the
// media and ribbon, their memory cells copied into the registry and shown
// under the gauges, the mismatch questions the base asks during a supply
// change, and the maintenance reminders.
#include "CTovraMainWnd.h"

#include "CSessionManager.h"
#include "CTovraErrMsgHandler.h"
#include "KZSettings.h"
#include "TovraIdleWnd.h"
#include "TovraSupport.h"

#include "easel/YInterface.h"
#include "keystore/CRegistryManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The key under which SyncSupplyRegistry keeps one "Ribbon" and one "Supply" section of the
// installed cells' revision, serial and part number.
constexpr const wchar_t* kPreferencesKey = L"Software\\TovraII\\Preferences";
constexpr const wchar_t* kMaintenanceKey = L"Software\\TovraII\\Maintenance";
constexpr const wchar_t* kRemindersSection = L"Reminders";
// Default for a value that is not in the registry; a stored -1 reads the same as no value at all.
constexpr int kAbsent = -1;

// Message codes that CheckReminder posts with MENUING_MSG_SHOW_MESSAGE and that m_DueReminders
// entries are matched by.
constexpr UINT kPrintheadReminder = 1024;
constexpr UINT kCutterReminder = 1025;
constexpr UINT kWiperReminder = 1027;

// A printer default text direction of 90 is taken as portrait when the empty label's orientation
// is brought in line.
constexpr int kPortraitTextDirection = 90;
// The mismatch bits a comparison reports.
constexpr int kMismatchBits = 1 | 2 | 4;

// Writes the cell's identification into one section where it differs.
void SyncSupplySection(CRegistryManager& registry, const wchar_t* section, int revision, const CString& serial,
                       const CString* partNumber)
{
    // Only differing values are written; a missing Rev reads as kAbsent, so any revision other
    // than -1 gets written. A null partNumber leaves that value as it is.
    if (registry.GetRegistryInt(section, L"Rev", kAbsent) != revision) {
        registry.SetRegistryInt(section, L"Rev", revision);
    }
    if (registry.GetRegistryString(section, L"YNumber", CString()) != serial) {
        registry.SetRegistryString(section, L"YNumber", serial);
    }
    if (partNumber && registry.GetRegistryString(section, L"PartNumber", CString()) != *partNumber) {
        registry.SetRegistryString(section, L"PartNumber", *partNumber);
    }
}

// Printer dots of a length in inches, within the range of an int.
int DotsOf(int dpi, float inches)
{
    // E.g. 300 dpi and 2.5 inches give 750 dots; 1.999 inches gives 599.7, truncated to 599. NaN
    // gives 0, and the clamp keeps the conversion to int defined for out-of-range sizes.
    const double dots = static_cast<double>(dpi) * inches;
    return std::isnan(dots) ? 0 : static_cast<int>(std::clamp<double>(dots, INT_MIN, INT_MAX));
}

} // namespace

YInterface* CTovraMainWnd::DrawingCore()
{
    // Null when there is no ES control or it has no drawing interface; every caller here checks
    // for that.
    ESControl* control = GetESControl();
    return control ? control->GetYInterface() : nullptr;
}

void CTovraMainWnd::SyncLabelWithPrinter(bool force)
{
    YInterface* core = DrawingCore();
    // The flag keeps a nested call from re-entering. UpdateSupplyDisplay also returns while it is
    // set, so the flag is cleared before that call at the end.
    if (m_bInSupplyChange || !core) {
        return;
    }
    // Any open or selected object is let go before the label's colour or orientation may change
    // under it.
    core->CloseSelected(0);
    core->DeselectAll();
    m_bInSupplyChange = true;

    const COLORREF labelColor = core->GetPrinterLabelColor();
    COLORREF printerColor = 0;
    COLORREF ribbonColor = 0;
    core->GetRibbonAndPrinterColors(printerColor, ribbonColor);
    int length = 0;
    int width = 0;
    core->GetPrinterPrintableArea(length, width);
    UpdatePrinterData(true, true);

    // A nonzero status means the printer reports a changed supply. Without force,
    // AcceptSupplyChange decides whether the change is taken.
    bool changed = core->UpdatePrinterStatus(1) != 0;
    if (changed || force) {
        if (!force) {
            changed = AcceptSupplyChange();
        }
        const int compared = core->ComparePrinterDataToLabel(width, length, labelColor, 0, 0, nullptr);
        // Orientation follows the printer only on a label with no data, so an existing design is
        // never turned.
        if ((changed || force) && !LabelHasData()) {
            const int portrait = core->GetPrinterDefaultTextDirection() == kPortraitTextDirection ? 1 : 0;
            if ((core->IsLabelPrinterPortrait(0, nullptr) != 0) != (portrait != 0)) {
                core->SetPrinterOrient(portrait);
                core->SetLabelOrientation(portrait, 0, nullptr);
            }
        }
        // Colours and the registry follow the printer when an accepted change also differs from
        // the label, or always when forced.
        if ((changed && compared != 0) || force) {
            core->SetCurrentLabelColor(labelColor);
            core->SetLabelRibbonColorForAllObjects(0, nullptr, ribbonColor, 1);
            SyncSupplyRegistry();
        }
    }

    m_bInSupplyChange = false;
    UpdateSupplyDisplay();
    CheckCutTearMedia();
    ReadBackPrintSettings();
}

void CTovraMainWnd::SyncSupplyRegistry()
{
    // Cells that cannot be read leave the registry as it is.
    if (!m_PrinterProperties.ReadSupplyCells()) {
        return;
    }
    const CPrinterSupplyInfo& info = m_PrinterProperties.m_SupplyInfo;
    CRegistryManager registry;
    registry.SetMainKey(kPreferencesKey);
    SyncSupplySection(registry, L"Ribbon", info.m_nRibbonRevision, info.m_RibbonYNumber,
                      info.RibbonHasPartNumber() ? &info.m_RibbonPartNumber : nullptr);
    SyncSupplySection(registry, L"Supply", info.m_nSupplyRevision, info.m_SupplyYNumber,
                      info.SupplyHasPartNumber() ? &info.m_SupplyPartNumber : nullptr);
}

void CTovraMainWnd::UpdateSupplyDisplay()
{
    YInterface* core = DrawingCore();
    if (m_bInSupplyChange || !core) {
        return;
    }
    UpdatePrinterData(true, true);
    const int ribbonRemaining = core->GetPrinterRibbonRemaining();
    const int supplyRemaining = core->GetPrinterSupplyRemaining();
    const int ribbonStarting = core->GetPrinterRibbonStarting();
    const int supplyStarting = core->GetPrinterSupplyStarting();
    // The result is ignored here, so the names and rotation come from whatever m_SupplyInfo holds
    // after the attempt.
    m_PrinterProperties.ReadSupplyCells();
    const CPrinterSupplyInfo& info = m_PrinterProperties.m_SupplyInfo;
    const CString supplyName = info.GetSupplyName();
    const CString ribbonName = info.GetRibbonName();
    if (m_pIdleWnd) {
        m_pIdleWnd->UpdateGauges(supplyStarting, supplyRemaining, ribbonStarting, ribbonRemaining, supplyName,
                                 ribbonName);
    }
    // Each display refresh also checks the maintenance counters and passes the installed part
    // names and rotation to the session.
    CheckMaintenanceReminders();
    if (m_pSessionManager) {
        m_pSessionManager->SetInstalledPartNames(supplyName, ribbonName);
        m_pSessionManager->SetInstalledRotation(static_cast<UINT>(info.m_nInstalledRotation));
    }
}

void CTovraMainWnd::CheckMaintenanceReminders()
{
    DWORD cuts = 0;
    DWORD printedDots = 0;
    // Nothing is checked while printer messages are off or the lifetime counters cannot be read.
    if (!g_bPrinterMessagesEnabled || !TovraSupport::GetLifetimeInfo(cuts, printedDots)) {
        return;
    }
    const KZSettings* settings = OrbelSettings();
    CRegistryManager registry;
    registry.SetMainKey(kMaintenanceKey);
    if (m_PrinterProperties.m_bCutterInstalled) {
        CheckReminder(registry, L"Cutter", cuts, static_cast<DWORD>(settings->m_nCutterReminderInterval),
                      kCutterReminder);
    }
    // Without a resolution the printed length is unknown.
    const YInterface* core = DrawingCore();
    const int dpi = core ? core->GetPrinterDPI() : 0;
    if (dpi > 0) {
        // Integer division: 6,000,000 printed dots at 300 dpi is 20,000 inches. Both the printhead
        // and the wiper count in inches.
        const DWORD inches = printedDots / static_cast<DWORD>(dpi);
        CheckReminder(registry, L"Printhead", inches, static_cast<DWORD>(settings->m_nPrintheadReminderInterval),
                      kPrintheadReminder);
        CheckReminder(registry, L"Wiper", inches, static_cast<DWORD>(settings->m_nWiperReminderInterval),
                      kWiperReminder);
    }
    // A reminder that was deferred because a dialog was open gets its chance here.
    PostWaitingReminder();
}

void CTovraMainWnd::CheckReminder(CRegistryManager& registry, const wchar_t* value, DWORD count, DWORD interval,
                                  UINT messageCode)
{
    // An interval of 0 turns that reminder off.
    if (interval == 0) {
        return; // this reminder is off
    }
    const int stored = registry.GetRegistryInt(kRemindersSection, value, kAbsent);
    DWORD due = static_cast<DWORD>(stored);
    // The first check stores one interval as the first due point. With interval 5000, a count of
    // 5200 then posts the reminder.
    if (stored == kAbsent) {
        due = interval;
        registry.SetRegistryInt(kRemindersSection, value, static_cast<int>(due));
        registry.SaveRegistry();
    }
    // A due point below one interval was never set by a reminder: it stays.
    // One already posted is not posted again before it has been shown.
    const auto posted = std::find_if(m_DueReminders.begin(), m_DueReminders.end(),
                                     [&](const DueReminder& r) { return r.messageCode == messageCode; });
    if (count >= due && due >= interval && posted == m_DueReminders.end()) {
        // The next due point counts on from the current count: 5200 + 5000 = 10200. It is stored
        // only once the reminder has actually been shown.
        m_DueReminders.push_back({messageCode, value, count + interval, false});
        PostMessage(m_nMenuingMsgId, MENUING_MSG_SHOW_MESSAGE, messageCode);
    }
}

bool CTovraMainWnd::ShowDueReminder(COrbelPrinter::AppMessage_t code)
{
    const auto of = [&](const DueReminder& r) { return r.messageCode == static_cast<UINT>(code); };
    auto reminder = std::find_if(m_DueReminders.begin(), m_DueReminders.end(), of);
    // False tells the caller that this code is not a pending maintenance reminder.
    if (reminder == m_DueReminders.end()) {
        return false;
    }
    if (m_pMsgDlg) {
        // A dialog is already open, so the reminder waits. PostWaitingReminder posts it again once
        // no dialog is showing.
        reminder->waiting = true;
        return true;
    }
    // A copy is taken because the dialog's loop may push into m_DueReminders, which would
    // invalidate the iterator.
    const DueReminder shown = *reminder;
    // The dialog's loop may add reminders: the entry is looked up again.
    if (ShowMessageOfCode(code)) {
        CRegistryManager registry;
        registry.SetMainKey(kMaintenanceKey);
        // If the message was not shown, the due point stays as it was, and a later check posts the
        // reminder again.
        registry.SetRegistryInt(kRemindersSection, shown.value, static_cast<int>(shown.nextDue));
        registry.SaveRegistry();
    }
    // The entry is removed whether or not it was shown, which allows CheckReminder to post it
    // anew.
    m_DueReminders.erase(std::find_if(m_DueReminders.begin(), m_DueReminders.end(), of));
    return true;
}

void CTovraMainWnd::PostWaitingReminder()
{
    if (m_pMsgDlg) {
        return;
    }
    const auto waiting = std::find_if(m_DueReminders.begin(), m_DueReminders.end(),
                                      [](const DueReminder& r) { return r.waiting; });
    // Only one waiting reminder is posted per call; the rest wait for later calls.
    if (waiting != m_DueReminders.end()) {
        waiting->waiting = false;
        PostMessage(m_nMenuingMsgId, MENUING_MSG_SHOW_MESSAGE, waiting->messageCode);
    }
}

int CTovraMainWnd::LabelPrinterMismatch(int checkFlags, int labelIndex, POSITION label)
{
    YInterface* core = DrawingCore();
    if (!core) {
        return 0;
    }
    float width = 0;
    float height = 0;
    int color = 0;
    int portrait = 0;
    DWORD flags = 0;
    // The label's size comes back in inches, along with its colour and portrait flag. Index 0 is
    // the current label and 1 is a temporary one.
    ESControl::GetLabelSettings(width, height, color, portrait, flags, labelIndex, &label, 0, 0);
    const int dpi = core->GetPrinterDPI();
    int widthDots = DotsOf(dpi, width);
    int heightDots = DotsOf(dpi, height);
    // Width and height are swapped for a portrait label, so they are compared in the printer's own
    // orientation.
    if (portrait) {
        std::swap(widthDots, heightDots);
    }
    const int bits =
        core->ComparePrinterDataToLabel(widthDots, heightDots, static_cast<COLORREF>(color), 1, labelIndex, label);
    // Only the three mismatch bits that the caller asked about are returned; 0 means the label
    // fits.
    return bits & checkFlags & kMismatchBits;
}

bool CTovraMainWnd::PromptLabelPrinterMismatch(int checkFlags, CWnd*, const wchar_t* labelFile)
{
    YInterface* core = DrawingCore();
    if (!core) {
        // With no drawing interface, printing is allowed without a question.
        return true;
    }
    int labelIndex = 0;
    if (labelFile) {
        // A named file is loaded as temporary label 1 and deleted again before returning, whatever
        // the answer.
        core->SetTempLabel(labelFile);
        labelIndex = 1;
    }
    bool print = true;
    const CTovraErrMsgHandler::CTovraErrMsgCodeElements* element =
        m_pErrMsgHandler ? m_pErrMsgHandler->getErrMsgCodeElement(CTovraErrMsgHandler::MediaSizeMismatch) : nullptr;
    // No question before the printer has reported its first supply.
    if (LabelPrinterMismatch(checkFlags, labelIndex, nullptr) != 0 && element && !m_pMsgDlg && !m_bFirstTime) {
        print = RunMismatchDialog(element->m_nDlgType, m_pErrMsgHandler->getMsgTitleStr(element),
                                  m_pErrMsgHandler->getMessageStr(element)) == IDOK;
    }
    if (labelFile) {
        core->DeleteTempLabel();
    }
    return print;
}

void CTovraMainWnd::ShowMediaTypeMismatch()
{
    // Like any message here, this one is dropped, with m_bDialogDropped set, if a dialog is
    // already open.
    ShowMessageOfCode(CTovraErrMsgHandler::MediaTypeMismatch);
}

bool CTovraMainWnd::ShowMessageOfCode(COrbelPrinter::AppMessage_t code)
{
    const CTovraErrMsgHandler::CTovraErrMsgCodeElements* element =
        m_pErrMsgHandler ? m_pErrMsgHandler->getErrMsgCodeElement(code) : nullptr;
    if (!element) {
        return false;
    }
    // Only one message dialog is shown at a time. A dropped one is recorded in m_bDialogDropped,
    // and false tells reminder callers that nothing was shown.
    if (m_pMsgDlg) {
        m_bDialogDropped = true;
        return false;
    }
    ShowMessageDialog(static_cast<int>(element->m_nMsgCode), element->m_nDlgType,
                      m_pErrMsgHandler->getMsgTitleStr(element), m_pErrMsgHandler->getMessageStr(element));
    return true;
}
