/*
 * Menu page for six distances kept by the engine, read and written as a whole set through
 * TovraSupport. Every node shares static sets. The pending edits are loaded from the engine on
 * construction and on the edit-values list. The defaults and tolerances come from the cutter or
 * tear bar defaults file and are reread on each execute. A further set is scanned from the
 * manufacturing results file. Distance rows edit one pending value and save-all writes the pending
 * set. The restore rows write the defaults, the engine's own values, or a results set that lies
 * within each default's tolerance.
 */
#include "CMenuNodePEB.h"

#include "CTovraAddTextPromptPageDlg.h"
#include "CTovraErrMessageDlg.h"
#include "CTovraPopupMsgDlg.h"
#include "MenuPageSupport.h"
#include "TovraSupport.h"

#include "bedrock/CIniFile.h"
#include "wince/Files.h"
#include "wince/RegularFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr UINT IDS_FIRST_VALUE_CAPTION = 2009;
constexpr UINT IDS_VALUES_SAVED = 2089;
constexpr UINT IDS_CONFIRMATION = 2093;
constexpr UINT IDS_SAVE_ALL_QUESTION = 2094;
constexpr UINT IDS_SAVE_CANCELED = 2095;
constexpr UINT IDS_NO_FILE_FOUND = 2115;
constexpr UINT IDS_RESTORED = 2116;
constexpr UINT IDS_INVALID_VALUES = 2211;
constexpr UINT IDS_SAVE_FAILED = 2212;

// Per-distance bounds in the order of kDistanceKeys, copied into each node by InitliazePEBLimits.
constexpr CMenuNodePEB::PEBValues kMinimum = {5180, 850, 1710, 10, 50, 620};
constexpr CMenuNodePEB::PEBValues kMaximum = {5570, 1450, 2210, 80, 500, 1020};

// Keys of the defaults file's section "General", in the distances' order.
constexpr const wchar_t* kDistanceKeys[CMenuNodePEB::PEB_VALUE_COUNT] = {L"CL2LE", L"LE2PL", L"PL2DC",
                                                                          L"DC2TO", L"ROCKER", L"PL2C"};

bool ReadEngine(CMenuNodePEB::PEBValues& v)
{
    // All six are read at once, in kDistanceKeys order; the result is TovraSupport's success flag.
    return TovraSupport::GetPEBDimensions(v[0], v[1], v[2], v[3], v[4], v[5]);
}

bool WriteEngine(const CMenuNodePEB::PEBValues& v)
{
    return TovraSupport::SetAllPEBDimensions(v[0], v[1], v[2], v[3], v[4], v[5]);
}

// A decimal number as a distance: its fraction dropped; none for a text
// that does not begin with a number, or one below 0 or past 32 bits.
std::optional<DWORD> DistanceOf(const CString& text)
{
    double value = 0;
    // A leading number is enough: "5370abc" gives 5370 and "12.9" gives 12, while "abc", "-1" and
    // 4294967296 give none. The negated tests also turn NaN away.
    if (std::swscanf(text.GetString(), L"%lf", &value) != 1 || !(value >= 0.0) || !(value < 4294967296.0)) {
        return std::nullopt;
    }
    return static_cast<DWORD>(value);
}

// The key's value read as a whole number: leading blanks, a sign, digits.
DWORD IniNumber(const CIniFile& ini, const CString& key)
{
    // wcstol stops at the first character that is not a digit and gives 0 when no number starts
    // the text, so "12abc" reads as 12 and "x" as 0.
    return static_cast<DWORD>(std::wcstol(ini.GetStringValue(key).GetString(), nullptr, 10));
}

// A dialog of the page whose keys pass the page first.
template <class Dialog>
class PageDialog : public Dialog {
public:
    template <class... Args>
    explicit PageDialog(CMenuNodePEB* page, Args&&... args) : Dialog(page, std::forward<Args>(args)...), m_page(page)
    {
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // When the page claims the message, the dialog never sees it.
        return m_page->PreTranslateMessage(msg) || Dialog::PreTranslateMessage(msg);
    }

private:
    CMenuNodePEB* m_page;
};

} // namespace

// Pending edits, shared by every node and reread from the engine whenever any node is constructed.
CMenuNodePEB::PEBValues CMenuNodePEB::dNewPEBCalibration{};
// Defaults and tolerances from the defaults file; they keep their last loaded values when a later
// load fails.
CMenuNodePEB::PEBValues CMenuNodePEB::lPEBValues{};
CMenuNodePEB::PEBValues CMenuNodePEB::lPEBTolerance{};
// The last set scanned from the results file, kept even when it fails validation.
CMenuNodePEB::PEBValues CMenuNodePEB::lPEBMFGValues{};
// Set once a defaults file has loaded; nothing clears it.
bool CMenuNodePEB::s_bDefaultsLoaded = false;

IMPLEMENT_DYNAMIC(CMenuNodePEB, CMenuNode)

CMenuNodePEB::CMenuNodePEB(PEB_NODE_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                           CString value, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_Font(font)
{
    // Each new node reloads the shared pending set, dropping any edits not yet saved.
    Init();
}

CMenuNodePEB::~CMenuNodePEB() = default;

void CMenuNodePEB::Init()
{
    InitliazePEBLimits();
    LoadPEBCalibration();
}

void CMenuNodePEB::InitliazePEBLimits()
{
    m_nMinimum = kMinimum;
    m_nMaximum = kMaximum;
}

bool CMenuNodePEB::execute()
{
    if (m_nType == PEB_EDIT_VALUES) {
        // Distance rows skip this reload, so edits made through them stay pending until they are
        // saved or cancelled.
        LoadPEBCalibration(); // the list below shows the engine's values
    }
    const menu_pages::ModalDialogHints hints;
    // Read before every action, so restore and validation use the file as it is now.
    LoadDefaultPEBFile();
    switch (m_nType) {
    case PEB_CUT_TO_LEADING:
    case PEB_LEADING_TO_PRINT:
    case PEB_PRINT_TO_DIECUT:
    case PEB_DIECUT_TO_TAPEOUT:
    case PEB_ROCKER_STEPS:
    case PEB_PRINT_TO_CENTER:
        // The six distance types must stay consecutive from PEB_CUT_TO_LEADING, which gives
        // indexes 0 to 5.
        EditValue(m_nType - PEB_CUT_TO_LEADING);
        break;
    case PEB_SAVE_ALL:
        SaveAll();
        break;
    case PEB_RESTORE_DEFAULTS:
        RestoreDefaults();
        break;
    case PEB_RESTORE_DRIVER:
        ShowPopup(LoadDriverPEBDimensions() ? IDS_RESTORED : IDS_NO_FILE_FOUND);
        break;
    case PEB_RESTORE_MFG:
        RestoreFromResultsFile();
        break;
    default:
        break;
    }
    return true;
}

BOOL CMenuNodePEB::PreTranslateMessage(MSG* msg)
{
    // True only for a Left key press, which PageDialog then keeps from its dialog; every other
    // message goes on.
    return msg->message == WM_KEYDOWN && msg->wParam == VK_LEFT;
}

// The entry changes only on OK with a distance; a text that is none is
// refused and the edits stay. Cancelling takes back every pending edit.
void CMenuNodePEB::EditValue(int index)
{
    CString text;
    text.Format(L"%u", static_cast<unsigned>(dNewPEBCalibration[index]));
    PageDialog<CTovraAddTextPromptPageDlg> prompt(
        this, TovraSupport::getLoadStringResource(IDS_FIRST_VALUE_CAPTION + static_cast<UINT>(index)), text);
    if (prompt.DoModal() != IDOK) {
        // Cancelling reloads the whole set from the engine, not only this entry.
        LoadPEBCalibration();
        return;
    }
    if (const std::optional<DWORD> value = DistanceOf(prompt.getMessageText())) {
        dNewPEBCalibration[index] = *value;
    } else {
        ShowPopup(IDS_INVALID_VALUES);
    }
}

void CMenuNodePEB::SaveAll()
{
    PageDialog<CTovraErrMessageDlg> question(this, CTovraErrMessageDlg::MSG_DLG_ICON_C,
                                             TovraSupport::getLoadStringResource(IDS_CONFIRMATION),
                                             TovraSupport::getLoadStringResource(IDS_SAVE_ALL_QUESTION));
    if (question.DoModal() == IDOK) {
        ShowConfirmation(SaveAllDialog() ? IDS_VALUES_SAVED : IDS_SAVE_FAILED);
        return;
    }
    // Declining drops all pending edits before saying so.
    LoadPEBCalibration();
    ShowConfirmation(IDS_SAVE_CANCELED);
}

void CMenuNodePEB::RestoreDefaults()
{
    // Nothing is written until a defaults file has loaded.
    if (!s_bDefaultsLoaded) {
        ShowPopup(IDS_NO_FILE_FOUND);
        return;
    }
    if (!SaveDefaultPEBDimmenstions()) {
        ShowPopup(IDS_SAVE_FAILED);
        return;
    }
    ShowPopup(IDS_RESTORED);
    // The pending set is refreshed so the edit rows show the restored values.
    LoadPEBCalibration();
}

void CMenuNodePEB::RestoreFromResultsFile()
{
    if (TovraSupport::doesFileExist(RESULTS_FILE) != 1) {
        ShowPopup(IDS_NO_FILE_FOUND);
        return;
    }
    ShowPopup(LoadMfgPEBValues() ? IDS_RESTORED : IDS_INVALID_VALUES);
}

void CMenuNodePEB::ShowPopup(UINT stringId)
{
    CTovraPopupMsgDlg popup(this, TovraSupport::getLoadStringResource(stringId));
    popup.DoModal();
}

void CMenuNodePEB::ShowConfirmation(UINT stringId)
{
    PageDialog<CTovraErrMessageDlg> message(this, CTovraErrMessageDlg::MSG_DLG_ICON_C,
                                            TovraSupport::getLoadStringResource(IDS_CONFIRMATION),
                                            TovraSupport::getLoadStringResource(stringId));
    message.DoModal();
}

void CMenuNodePEB::LoadDefaultPEBFile()
{
    // Which file is read depends on whether a cutter is installed.
    const CString path = TovraSupport::getHasCutterInstalled() ? CUTTER_DEFAULTS_FILE : TEAR_BAR_DEFAULTS_FILE;
    CIniFile ini(true);
    if (TovraSupport::doesFileExist(path) != 1 || !ini.LoadIniFile(path)) {
        return;
    }
    ini.CurrentSection(L"General");
    for (int k = 0; k < PEB_VALUE_COUNT; ++k) {
        // Each key joins a prefix to the distance key, as in "defaultCL2LE" and "toleranceCL2LE".
        lPEBValues[k] = IniNumber(ini, CString(L"default") + kDistanceKeys[k]);
        lPEBTolerance[k] = IniNumber(ini, CString(L"tolerance") + kDistanceKeys[k]);
    }
    s_bDefaultsLoaded = true;
}

void CMenuNodePEB::LoadPEBCalibration()
{
    ReadEngine(dNewPEBCalibration);
}

bool CMenuNodePEB::SaveAllDialog()
{
    const bool written = WriteEngine(dNewPEBCalibration);
    // The values are read back even after a failed write, so the pending set matches the engine.
    ReadEngine(dNewPEBCalibration);
    return written;
}

bool CMenuNodePEB::SaveDefaultPEBDimmenstions()
{
    return WriteEngine(lPEBValues);
}

bool CMenuNodePEB::LoadDriverPEBDimensions()
{
    PEBValues values{};
    // True only when the engine's set is read and then written back in full.
    return ReadEngine(values) && WriteEngine(values);
}

bool CMenuNodePEB::LoadMfgPEBValues()
{
    if (TovraSupport::doesFileExist(RESULTS_FILE) != 1) {
        PageDialog<CTovraErrMessageDlg> missing(this, CTovraErrMessageDlg::MSG_DLG_ICON_A, CString(L"Mfg"),
                                                CString(L"No Mfg File found"));
        missing.DoModal();
        return false;
    }
    std::string file;
    PEBValues values{};
    // Only a whole set of six may reach the engine.
    if (wince::ReadGivenFile(RESULTS_FILE, file, wince::kDeviceFileLimit) != wince::FileRead::Read ||
        ScanResultsFile(file, values) != PEB_VALUE_COUNT) {
        return false;
    }
    lPEBMFGValues = values;
    // The set is written only when every value lies within its default plus or minus its
    // tolerance.
    return ValidatePEBValues() && WriteEngine(lPEBMFGValues);
}

// A value is the two characters two and three places after its "=", and up
// to two digits after them: "CL2LE = 5370" gives 5370.
int CMenuNodePEB::ScanResultsFile(std::string_view file, PEBValues& values)
{
    // Only the stretch from the first "<PE" to the next "<", or to the end of the file, is
    // searched.
    const size_t start = file.find("<PE");
    if (start == std::string_view::npos) {
        return 0;
    }
    const size_t end = std::min(file.find('<', start + 1), file.size());
    int count = 0;
    for (size_t at = file.find('=', start); at < end && count < PEB_VALUE_COUNT; at = file.find('=', at + 1)) {
        std::string text;
        for (size_t i = at + 2; i <= at + 3 && i < file.size(); ++i) {
            text += file[i];
        }
        // The two further characters are taken only if they are digits: "X = 850\n" gives "850",
        // and "X = 5\n" gives "5\n", which DistanceOf reads as 5.
        for (size_t i = at + 4; i <= at + 5 && i < file.size() && IsCharNum(file[i]); ++i) {
            text += file[i];
        }
        const std::optional<DWORD> value = DistanceOf(CString(text.c_str()));
        if (!value) {
            break; // the values must stand in order: none may be missing
        }
        values[count++] = *value;
    }
    // The count runs from 0 to six; LoadMfgPEBValues refuses anything short of six.
    return count;
}

// Computed signed and wide, so that a tolerance above its default widens
// the range rather than wrapping it.
bool CMenuNodePEB::ValidatePEBValues()
{
    for (int k = 0; k < PEB_VALUE_COUNT; ++k) {
        const std::int64_t base = lPEBValues[k];
        const std::int64_t tolerance = lPEBTolerance[k];
        const std::int64_t value = lPEBMFGValues[k];
        // Bounds are inclusive: a default of 5370 with a tolerance of 40 accepts 5330 through
        // 5410.
        if (value < base - tolerance || value > base + tolerance) {
            return false;
        }
    }
    return true;
}

bool CMenuNodePEB::ValidatePEBEntry(PEB_NODE_TYPE type, unsigned value)
{
    // Types outside the six distances are refused.
    if (type < PEB_CUT_TO_LEADING || type > PEB_PRINT_TO_CENTER) {
        return false;
    }
    const int k = type - PEB_CUT_TO_LEADING;
    const std::int64_t base = lPEBValues[k];
    const std::int64_t tolerance = lPEBTolerance[k];
    // Bounds here are exclusive: with the same 5370 and 40, only 5331 through 5409 pass.
    return base - tolerance < value && value < base + tolerance;
}

double CMenuNodePEB::StringToFloat(CString text)
{
    double value = 0;
    // A text with no leading number leaves 0.
    std::swscanf(text.GetString(), L"%lf", &value);
    return value;
}

double CMenuNodePEB::StringToDouble(CString text)
{
    return StringToFloat(text);
}

bool CMenuNodePEB::IsCharNum(char c)
{
    // ASCII digits only.
    return c >= '0' && c <= '9';
}
