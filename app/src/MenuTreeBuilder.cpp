/*
 * Builds the printer panel's menu as a tree of CMenuNode rows under a given root. Each list is
 * either a static RowSpec table handed to AddRows, or a loop that creates nodes and hooks them in
 * with Place; both put row i at RowRect(i) and then give the parent a default index, usually taken
 * from the stored setting. A RowSpec holds a caption string id, an icon and flags, plus an
 * optional factory, an optional value-text function and an optional member function that fills the
 * new row's own sublist, so AddRows recurses depth first. The builder reads the menu's printer
 * properties, message id and main window, and stores some of the nodes it creates in the menu's
 * m_p*Node pointers. When the printer reports the partial UI, several lists are cut short.
 */
#include "MenuTreeBuilder.h"

#include "CMenuNodeCommunications.h"
#include "CMenuNodeContrast.h"
#include "CMenuNodeCutSetting.h"
#include "CMenuNodeDate.h"
#include "CMenuNodeDefaults.h"
#include "CMenuNodeDiagnostics.h"
#include "CMenuNodeDiagnostics2.h"
#include "CMenuNodeDiagnostics3.h"
#include "CMenuNodeDiagnosticsInfo.h"
#include "CMenuNodeEjectAndCut.h"
#include "CMenuNodeEnergy.h"
#include "CMenuNodeErrors.h"
#include "CMenuNodeFonts.h"
#include "CMenuNodeGraphics.h"
#include "CMenuNodeLanguage.h"
#include "CMenuNodeMirror.h"
#include "CMenuNodeOffset.h"
#include "CMenuNodePEB.h"
#include "CMenuNodePassword.h"
#include "CMenuNodePasswordOnOff.h"
#include "CMenuNodePrintDemoConfigLabel.h"
#include "CMenuNodePrintSpeed.h"
#include "CMenuNodePrintTest.h"
#include "CMenuNodeRootPassword.h"
#include "CMenuNodeSensorCalibration.h"
#include "CMenuNodeSensors.h"
#include "CMenuNodeSleepInterval.h"
#include "CMenuNodeToolsImport.h"
#include "CMenuNodeUSBFlashDrive.h"
#include "CMenuNodeUSBUpgrade.h"
#include "CMenuNodeUnits.h"
#include "CTovraMainWnd.h"
#include "CTovraMenu.h"
#include "KZSettings.h"
#include "LifetimeCounters.h"
#include "TovraPrinterProperties.h"
#include "TovraSupport.h"

#include "bedrock/CEPrinter.h"
#include "easel/YInterface.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace {

using Row = MenuTreeBuilder::Row;
using RowSpec = MenuTreeBuilder::RowSpec;
// One-letter aliases for the row flags, used to keep the tables compact; they combine with |, for
// example S | P for a protected submenu.
constexpr unsigned S = MenuTreeBuilder::SUB_MENU;
constexpr unsigned L = MenuTreeBuilder::LEAF;
constexpr unsigned R = MenuTreeBuilder::REVOLVING;
constexpr unsigned P = MenuTreeBuilder::PROTECTED;

// Texts of the builder that are not rows of a table.
constexpr UINT IDS_ALL = 1032;
constexpr UINT IDS_USB = 1034;
constexpr UINT IDS_ON = 1014;
constexpr UINT IDS_OFF = 1015;
constexpr UINT IDS_MINUTES = 1203;
constexpr UINT IDS_JANUARY = 1250;
constexpr UINT IDS_DATE = 1150;
constexpr UINT IDS_TIME = 1151;
constexpr UINT IDS_FORMAT = 1152;
constexpr UINT IDS_MONTH = 1175;
constexpr UINT IDS_DAY = 1176;
constexpr UINT IDS_YEAR = 1177;
constexpr UINT IDS_HOUR = 1200;
constexpr UINT IDS_MINUTE = 1201;
constexpr UINT IDS_PRINTED = 2040;
constexpr UINT IDS_CUTS = 2041;
constexpr UINT IDS_LAST_ERRORS = 2042;

// The years the date list offers.
constexpr int kFirstYear = 2010;
constexpr int kLastYear = 2099;

CString Text(UINT id)
{
    return TovraSupport::getLoadStringResource(id);
}

// n (not negative) in at least the given number of digits, zeros in front
// ("%02d"): the date and time lists number some 220 rows, which a formatter
// makes slowly.
CString Number(int n, int digits = 1)
{
    // Twelve wide characters hold the decimal digits of any non-negative int, and the text is
    // built backward from the end. Example: Number(7, 2) writes '7', loops once more because only
    // one digit is out, adds '0' and gives "07".
    wchar_t text[12];
    wchar_t* first = std::end(text);
    do {
        *--first = static_cast<wchar_t>(L'0' + n % 10);
        n /= 10;
    } while (n > 0 || std::end(text) - first < digits);
    return CString(first, static_cast<int>(std::end(text) - first));
}

// Texts for first through last inclusive, at least two digits each. Numbers(0, 23) gives "00" to
// "23", and years keep all four digits.
std::vector<CString> Numbers(int first, int last)
{
    std::vector<CString> texts;
    texts.reserve(static_cast<size_t>(last - first + 1));
    for (int n = first; n <= last; ++n) {
        texts.push_back(Number(n, 2));
    }
    return texts;
}

// Font used when the caller passes none: height 14, bold, Arial, every other field zero. The copy
// stops one short of LF_FACESIZE, so the zeroed last character stays the terminator.
LOGFONTW DefaultMenuFont()
{
    LOGFONTW font{};
    font.lfHeight = 14;
    font.lfWeight = FW_BOLD;
    std::wcsncpy(font.lfFaceName, L"Arial", LF_FACESIZE - 1);
    return font;
}

} // namespace

// menu.m_pPrinterProperties is dereferenced here, so it must be set before building. A null font
// selects DefaultMenuFont. The partial-UI test is read once, so every list in one build sees the
// same answer.
MenuTreeBuilder::MenuTreeBuilder(CTovraMenu& menu, const RECT& firstRow, int rowHeight, const LOGFONTW* font)
    : m_menu(menu), m_settings(*menu.m_pPrinterProperties), m_firstRow(firstRow), m_nRowHeight(rowHeight),
      m_font(font ? *font : DefaultMenuFont()), m_nMenuingMsg(menu.m_nMessageID),
      m_bPartialUi(CEPrinter::PrinterHasPartialTovraUI())
{
}

// Row n sits n row heights below the first row and keeps its left and right edges. Example: with
// the first row at top 20 and height 24, position 2 spans 68..92.
RECT MenuTreeBuilder::RowRect(int position) const
{
    RECT rect = m_firstRow;
    rect.top = m_firstRow.top + m_nRowHeight * position;
    rect.bottom = rect.top + m_nRowHeight;
    return rect;
}

// Links row to parent at position and turns each flag bit into its setter, so flags that are not
// given are set false explicitly. It then appends the row with AddMenuNode and returns it, which
// lets calls nest, as in AddDateTimeList.
CMenuNode* MenuTreeBuilder::Place(CMenuNode* parent, int position, CMenuNode* row, unsigned flags)
{
    row->setMenuNodeParent(parent);
    row->setIndex(position);
    row->setIsSubMenuFlag((flags & SUB_MENU) != 0);
    row->setIsLeaf((flags & LEAF) != 0);
    row->setRevolving((flags & REVOLVING) != 0);
    row->EnablePasswordProtection((flags & PROTECTED) != 0);
    parent->AddMenuNode(row);
    return row;
}

// A basic CMenuNode in the rectangle of position: built with the value text when value is
// non-null, otherwise through the constructor that takes 0u in that place.
CMenuNode* MenuTreeBuilder::PlainRow(int position, const CString& caption, const CString* value, UINT icon)
{
    if (value) {
        return new CMenuNode(&m_menu, RowRect(position), icon, caption, *value, m_font);
    }
    return new CMenuNode(&m_menu, RowRect(position), icon, caption, 0u, m_font);
}

// For each spec in order, make builds the node when it is given, and a spec with both make and
// value uses only make. Otherwise value supplies a value text for a plain row; failing that, the
// plain row has only its caption. The node is placed with its flags before its list function fills
// it. Positions count only the rows passed in, so a trimmed span still numbers its rows from 0.
void MenuTreeBuilder::AddRows(CMenuNode* parent, std::span<const RowSpec> rows)
{
    int position = 0;
    for (const RowSpec& spec : rows) {
        // The caption string is loaded once, and factories and plain rows share it.
        const Row row{RowRect(position), static_cast<int>(spec.icon), Text(spec.caption)};
        CMenuNode* node = nullptr;
        if (spec.make) {
            node = spec.make(*this, row);
        } else if (spec.value) {
            const CString value = spec.value(*this);
            node = PlainRow(position, row.caption, &value, spec.icon);
        } else {
            node = PlainRow(position, row.caption, nullptr, spec.icon);
        }
        Place(parent, position, node, spec.flags);
        if (spec.list) {
            (this->*spec.list)(node);
        }
        ++position;
    }
}

// The root list takes one of three forms. With the partial UI it keeps cut media, status, printer
// settings and tools, dropping output settings and the USB drive. With a cutter it has all six
// rows. Without a cutter it has everything from status on, leaving cut media out.
void MenuTreeBuilder::AddTopList(CMenuNode* root)
{
    // Static, so the table is built only on the first call.
    static const RowSpec kTop[] = {
        {1000, 135, 0,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeEjectAndCut(&b.m_menu, r.rect, r.icon, r.caption, b.m_nMenuingMsg, b.m_font);
         }},
        {1001, 142, S, nullptr, nullptr, &MenuTreeBuilder::AddStatusInfoList},
        {1002, 144, S | P, nullptr, nullptr, &MenuTreeBuilder::AddOutputList},
        {1003, 150, S | P, nullptr, nullptr, &MenuTreeBuilder::AddPrinterSettingsList},
        {1004, 156, S, nullptr, nullptr, &MenuTreeBuilder::AddToolsList},
        {1005, 160, S,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             // The menu keeps its own pointer to this row, besides the tree that holds it.
             return b.m_menu.m_pUSBFlashDriveNode =
                        new CMenuNodeUSBFlashDrive(CMenuNodeUSBFlashDrive::USB_ROOT, &b.m_menu, r.rect, r.icon,
                                                   r.caption, b.m_nMenuingMsg, b.m_font);
         }},
    };
    // Indexes into kTop; they must follow the table's order.
    enum { CutMedia, StatusInfo, OutputSettings, PrinterSettings, Tools, UsbFlashDrive };
    std::vector<RowSpec> rows;
    if (m_bPartialUi) {
        rows = {kTop[CutMedia], kTop[StatusInfo], kTop[PrinterSettings], kTop[Tools]};
    } else if (TovraSupport::getHasCutterInstalled()) {
        rows.assign(std::begin(kTop), std::end(kTop));
    } else {
        rows.assign(std::begin(kTop) + StatusInfo, std::end(kTop));
    }
    AddRows(root, rows);
}

void MenuTreeBuilder::AddStatusInfoList(CMenuNode* parent)
{
    static const RowSpec kRows[] = {
        {1025, 142, S, nullptr, nullptr, &MenuTreeBuilder::AddVersionsList},
        {1027, 145, 0,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodePrintDemoConfigLabel(CMenuNodePrintDemoConfigLabel::PRINT_CONFIG_LABEL, &b.m_menu,
                                                      r.rect, r.icon, r.caption, b.m_nMenuingMsg, b.m_font);
         }},
        {1028, 153, S,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeFonts(CMenuNodeFonts::FONT_LIST_SHOW, &b.m_menu, r.rect, r.icon, r.caption,
                                       b.m_nMenuingMsg, b.m_font);
         }},
        {1029, 148, 0,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeFonts(CMenuNodeFonts::FONT_LIST_PRINT, &b.m_menu, r.rect, r.icon, r.caption,
                                       b.m_nMenuingMsg, b.m_font);
         }},
        {1030, 173, S,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeGraphics(CMenuNodeGraphics::GRAPHICS_LIST_SHOW, &b.m_menu, r.rect, r.icon,
                                          r.caption, b.m_nMenuingMsg, b.m_font);
         }},
        {1031, 180, 0,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeGraphics(CMenuNodeGraphics::GRAPHICS_LIST_PRINT, &b.m_menu, r.rect, r.icon,
                                          r.caption, b.m_nMenuingMsg, b.m_font);
         }},
    };
    // With the partial UI only the first two rows are kept: the versions submenu and the
    // configuration-label print.
    AddRows(parent, std::span(kRows).first(m_bPartialUi ? 2 : std::size(kRows)));
    parent->setDefIndex(0);
}

// Two leaves whose value texts are the software and firmware versions, with no icons.
void MenuTreeBuilder::AddVersionsList(CMenuNode* parent)
{
    static const RowSpec kRows[] = {
        {1385, 0, L, nullptr,
         [](MenuTreeBuilder&) { return TovraSupport::GetSoftwareVersion(TovraSupport::SOFTWARE_VERSION); }},
        {1384, 0, L, nullptr,
         [](MenuTreeBuilder&) { return TovraSupport::GetSoftwareVersion(TovraSupport::FIRMWARE_VERSION); }},
    };
    AddRows(parent, kRows);
    parent->setDefIndex(0);
}

// The cut and mirror rows show the stored setting as their value and open their own lists; the
// speed row is a revolving submenu.
void MenuTreeBuilder::AddOutputList(CMenuNode* parent)
{
    static const RowSpec kRows[] = {
        {1050, 147, 0,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return b.m_menu.m_pEnergyNode = new CMenuNodeEnergy(&b.m_menu, r.rect, r.icon, r.caption,
                                                                 b.m_settings.GetEnergyText(), b.m_nMenuingMsg,
                                                                 b.m_font);
         }},
        {1051, 149, S | R,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             auto* row = new CMenuNodePrintSpeed(CMenuNodePrintSpeed::PRINT_SPEED_ITEM, &b.m_menu, r.rect, r.icon,
                                                 r.caption, b.m_settings.FormatPrintSpeed(), b.m_font);
             // The speed the value text just read, in whole inches per second.
             row->setDefIndex(std::abs(b.m_settings.m_nPrintSpeed / 1000 - 1));
             return b.m_menu.m_pPrintSpeedNode = row;
         }},
        {1053, 135, S, nullptr, [](MenuTreeBuilder& b) { return b.m_settings.GetCutSettingText(); },
         &MenuTreeBuilder::AddCutList},
        {1054, 4015, S, nullptr, [](MenuTreeBuilder& b) { return b.m_settings.GetMirrorText(); },
         &MenuTreeBuilder::AddMirrorList},
        {1055, 181, S, nullptr, nullptr, &MenuTreeBuilder::AddOffsetList},
    };
    AddRows(parent, kRows);
    parent->setDefIndex(0);
}

// Three cut-setting rows that differ only in caption; the list opens on row m_nCutSetting, used
// directly as the index.
void MenuTreeBuilder::AddCutList(CMenuNode* parent)
{
    static const RowSpec kRows[] = {
        {1426, 0, L,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeCutSetting(&b.m_menu, r.rect, r.icon, r.caption, b.m_nMenuingMsg, b.m_font);
         }},
        {1428, 0, L,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeCutSetting(&b.m_menu, r.rect, r.icon, r.caption, b.m_nMenuingMsg, b.m_font);
         }},
        {1430, 0, L,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeCutSetting(&b.m_menu, r.rect, r.icon, r.caption, b.m_nMenuingMsg, b.m_font);
         }},
    };
    AddRows(parent, kRows);
    parent->setDefIndex(m_settings.m_nCutSetting);
}

// Rows follow the table's order, and the list opens on row m_nMirror.
void MenuTreeBuilder::AddMirrorList(CMenuNode* parent)
{
    static const RowSpec kRows[] = {
        {1401, 0, L,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeMirror(&b.m_menu, r.rect, r.icon, r.caption, b.m_font);
         }},
        {1400, 0, L,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeMirror(&b.m_menu, r.rect, r.icon, r.caption, b.m_font);
         }},
    };
    AddRows(parent, kRows);
    parent->setDefIndex(m_settings.m_nMirror);
}

// Horizontal and vertical offset rows, each showing its formatted offset, and each also stored in
// the menu.
void MenuTreeBuilder::AddOffsetList(CMenuNode* parent)
{
    static const RowSpec kRows[] = {
        {1056, 0, S,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return b.m_menu.m_pHorzOffsetNode =
                        new CMenuNodeOffset(CMenuNodeOffset::OFFSET_HORIZONTAL_ITEM, &b.m_menu, r.rect, r.icon,
                                            r.caption, b.m_settings.FormatOffset(false), b.m_font);
         }},
        {1057, 0, S,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return b.m_menu.m_pVertOffsetNode =
                        new CMenuNodeOffset(CMenuNodeOffset::OFFSET_VERTICAL_ITEM, &b.m_menu, r.rect, r.icon,
                                            r.caption, b.m_settings.FormatOffset(true), b.m_font);
         }},
    };
    AddRows(parent, kRows);
    parent->setDefIndex(0);
}

// With the partial UI only the language row is kept.
void MenuTreeBuilder::AddPrinterSettingsList(CMenuNode* parent)
{
    static const RowSpec kRows[] = {
        {1078, 143, S, nullptr, [](MenuTreeBuilder&) { return OrbelSettings()->LanguagePrefix().Left(2); },
         &MenuTreeBuilder::AddLanguageList},
        {1075, 157, S, nullptr, [](MenuTreeBuilder& b) { return b.m_settings.GetUnitsName(); },
         &MenuTreeBuilder::AddUnitsList},
        {1076, 134, 0,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeContrast(&b.m_menu, r.rect, r.icon, r.caption, b.m_settings.GetContrastText(),
                                          b.m_nMenuingMsg, b.m_font);
         }},
        {1079, 154, S, nullptr, [](MenuTreeBuilder& b) { return b.m_settings.FormatSleepMinutes(); },
         &MenuTreeBuilder::AddStandbyList},
        {1080, 130, S, nullptr, nullptr, &MenuTreeBuilder::AddDateTimeList},
        {1024, 160, S, nullptr,
         [](MenuTreeBuilder& b) {
             // Shows the All text only for ALL_CONNECTIONS; any other connection type shows USB.
             return Text(b.m_settings.m_ConnectionType == TovraPrinterProperties::PrinterConnectionSettings::ALL_CONNECTIONS
                             ? IDS_ALL
                             : IDS_USB);
         },
         &MenuTreeBuilder::AddConnectionList},
        {1083, 151, S,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeDefaults(&b.m_menu, r.rect, r.icon, r.caption, CString(), b.m_nMenuingMsg,
                                          b.m_font);
         }},
    };
    AddRows(parent, std::span(kRows).first(m_bPartialUi ? 1 : std::size(kRows)));
    parent->setDefIndex(0);
}

// Position of the current language among the untranslated names, in the ini's order. It is 0 when
// the language is not found, so an unknown language opens the list on its first row.
// AddLanguageList uses it as an index into the translated names.
int MenuTreeBuilder::CurrentLanguageIndex() const
{
    CTovraMainWnd* main = m_menu.m_pMainWnd;
    const CString current = main->GetESControl()->GetYInterface()->GetLanguage();
    const CArray<CString> languages = main->LanguageIni().GetUnTranslatedLanguages();
    for (int i = 0; i < languages.GetSize(); ++i) {
        if (languages[i] == current) {
            return i;
        }
    }
    return 0;
}

// Each caption is a language's name translated into the current language; the rows are leaves with
// no icon.
void MenuTreeBuilder::AddLanguageList(CMenuNode* parent)
{
    CTovraMainWnd* main = m_menu.m_pMainWnd;
    const CString current = main->GetESControl()->GetYInterface()->GetLanguage();
    const CArray<CString> names = main->LanguageIni().GetTranslatedLanguages(current);
    for (int i = 0; i < names.GetSize(); ++i) {
        Place(parent, i, new CMenuNodeLanguage(&m_menu, RowRect(i), 0, names[i], m_nMenuingMsg, m_font), L);
    }
    parent->setDefIndex(CurrentLanguageIndex());
}

// Row 0 is inches and row 1 millimetres, matching the default picked from IsMillimetreMode.
void MenuTreeBuilder::AddUnitsList(CMenuNode* parent)
{
    const CString names[] = {m_settings.GetInchUnitsName(), m_settings.GetMillimetreUnitsName()};
    for (int i = 0; i < 2; ++i) {
        Place(parent, i, new CMenuNodeUnits(&m_menu, RowRect(i), 0, names[i], m_nMenuingMsg, m_font), L);
    }
    parent->setDefIndex(m_settings.IsMillimetreMode() ? 1 : 0);
}

// SLEEP_INTERVAL_CHOICES revolving leaves. Row i is captioned i + 1, a space and the loaded
// minutes text, so row 0 starts with "1 ".
void MenuTreeBuilder::AddStandbyList(CMenuNode* parent)
{
    const CString minutes = Text(IDS_MINUTES);
    for (int i = 0; i < TovraPrinterProperties::SLEEP_INTERVAL_CHOICES; ++i) {
        const CString caption = Number(i + 1) + L" " + minutes;
        Place(parent, i, new CMenuNodeSleepInterval(&m_menu, RowRect(i), 0, caption, 0, m_font), R | L);
    }
    parent->setDefIndex(m_settings.GetSleepIntervalIndex());
}

// Three submenus, date, time and time format, each filled as soon as Place returns it. The format
// row takes its value text from GetTimeFormatText.
void MenuTreeBuilder::AddDateTimeList(CMenuNode* parent)
{
    using Date = TovraPrinterProperties;
    AddDateList(Place(parent, 0,
                      new CMenuNodeDate(&m_menu, RowRect(0), 0, Text(IDS_DATE), Date::DATE_ENTRY, m_nMenuingMsg, m_font),
                      S));
    AddTimeList(Place(parent, 1,
                      new CMenuNodeDate(&m_menu, RowRect(1), 0, Text(IDS_TIME), Date::TIME_ENTRY, m_nMenuingMsg, m_font),
                      S));
    AddTimeFormatList(Place(parent, 2,
                            new CMenuNodeDate(&m_menu, RowRect(2), 0, Text(IDS_FORMAT), Date::TIME_FORMAT,
                                              m_settings.GetTimeFormatText(), m_font),
                            S));
}

// Adds one date or time field as a submenu whose value text shows the stored field, then one
// revolving leaf per entry in values, all of the same type.
void MenuTreeBuilder::AddDatePart(CMenuNode* parent, int position, UINT caption, int item,
                                  const std::vector<CString>& values)
{
    const auto type = static_cast<TovraPrinterProperties::EMenuNodeDateType>(item);
    // The value text takes the local time into the stored time first.
    CMenuNode* part = Place(parent, position,
                            new CMenuNodeDate(&m_menu, RowRect(position), 0, Text(caption), type,
                                              m_settings.FormatDateTimeItem(type, false), m_font),
                            S);
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        Place(part, i, new CMenuNodeDate(&m_menu, RowRect(i), 0, values[static_cast<size_t>(i)], type, 0u, m_font),
              R | L);
    }
    // The list opens on the stored value; a year outside the list on its
    // nearer end.
    const tm& stored = m_settings.m_DateTime;
    // Turns the stored tm field into a row index. Months 0 to 11 stay as they are, days 1 to 31
    // become 0 to 30, a year becomes its offset from kFirstYear, hours stay as they are, and every
    // other type is read as minutes. Example: tm_year 125 gives 2025 - 2010 = 15, the row "2025".
    int value = 0;
    switch (type) {
    case TovraPrinterProperties::DATE_MONTH:
        value = stored.tm_mon;
        break;
    case TovraPrinterProperties::DATE_DAY:
        value = stored.tm_mday - 1;
        break;
    case TovraPrinterProperties::DATE_YEAR:
        value = stored.tm_year + 1900 - kFirstYear;
        break;
    case TovraPrinterProperties::TIME_HOUR:
        value = stored.tm_hour;
        break;
    default:
        value = stored.tm_min;
        break;
    }
    // The clamp keeps the index inside the list: a stored year 2008 gives -2 and opens on row 0,
    // "2010". An empty values would give the range 0..-1.
    part->setDefIndex(std::clamp(value, 0, static_cast<int>(values.size()) - 1));
}

void MenuTreeBuilder::AddDateList(CMenuNode* parent)
{
    using Date = TovraPrinterProperties;
    std::vector<CString> months;
    for (int m = 0; m < 12; ++m) {
        // Month names are every second string id from IDS_JANUARY: 1250, 1252, up to 1272.
        months.push_back(Text(IDS_JANUARY + 2 * m));
    }
    AddDatePart(parent, 0, IDS_MONTH, Date::DATE_MONTH, months);
    AddDatePart(parent, 1, IDS_DAY, Date::DATE_DAY, Numbers(1, 31));
    // Years 2010 through 2099, 90 rows.
    AddDatePart(parent, 2, IDS_YEAR, Date::DATE_YEAR, Numbers(kFirstYear, kLastYear));
}

void MenuTreeBuilder::AddTimeList(CMenuNode* parent)
{
    using Date = TovraPrinterProperties;
    AddDatePart(parent, 0, IDS_HOUR, Date::TIME_HOUR, Numbers(0, 23));
    AddDatePart(parent, 1, IDS_MINUTE, Date::TIME_MINUTE, Numbers(0, 59));
}

void MenuTreeBuilder::AddTimeFormatList(CMenuNode* parent)
{
    static const UINT kCaptions[] = {1225, 1226};
    for (int i = 0; i < 2; ++i) {
        Place(parent, i,
              new CMenuNodeDate(&m_menu, RowRect(i), 0, Text(kCaptions[i]), TovraPrinterProperties::TIME_FORMAT, 0u,
                                m_font),
              L);
    }
    // Opens on row 0 when m_b12HourClock is set, otherwise on row 1.
    parent->setDefIndex(m_settings.m_b12HourClock ? 0 : 1);
}

void MenuTreeBuilder::AddConnectionList(CMenuNode* parent)
{
    using Comm = TovraPrinterProperties::PrinterConnectionSettings;
    static const UINT kCaptions[] = {1032, 1033};
    static const Comm::COMM_Types kTypes[] = {Comm::ALL_CONNECTIONS, Comm::USB_ONLY};
    for (int i = 0; i < 2; ++i) {
        Place(parent, i,
              new CMenuNodeCommunications(&m_menu, RowRect(i), 0, Text(kCaptions[i]), kTypes[i], 0u, m_font), L);
    }
    // The stored connection type is used directly as the row index, which matches kTypes only if
    // ALL_CONNECTIONS is 0 and USB_ONLY is 1.
    parent->setDefIndex(m_settings.m_ConnectionType);
}

// The password row is protected, is built by its factory and gets its children from
// AddPasswordList.
void MenuTreeBuilder::AddToolsList(CMenuNode* parent)
{
    static const RowSpec kRows[] = {
        {1106, 178, S, nullptr, nullptr, &MenuTreeBuilder::AddImportList},
        {1107, 177, S, nullptr, nullptr, &MenuTreeBuilder::AddDeleteList},
        {1006, 179, S | P,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeRootPassword(&b.m_menu, r.rect, static_cast<UINT>(r.icon), r.caption, 0u, b.m_font);
         },
         nullptr, &MenuTreeBuilder::AddPasswordList},
        {1103, 159, 0,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeUSBUpgrade(&b.m_menu, r.rect, r.icon, r.caption, b.m_nMenuingMsg, b.m_font);
         }},
        {1105, 137, S,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeDiagnostics3(CMenuNodeDiagnostics3::DIAGNOSTICS_LIST, &b.m_menu, r.rect, r.icon,
                                              r.caption, 0, b.m_font);
         },
         nullptr, &MenuTreeBuilder::AddDiagnosticsList},
    };
    // Indexes into kRows; they must follow the table's order.
    enum { Import, Delete, Password, Upgrade, Diagnostics };
    if (m_bPartialUi) {
        // The reduced panel: its two rows with the icons of the first two.
        RowSpec upgrade = kRows[Upgrade];
        RowSpec diagnostics = kRows[Diagnostics];
        // Only the copies are changed, so the static table stays whole for the full panel.
        upgrade.icon = kRows[Import].icon;
        diagnostics.icon = kRows[Delete].icon;
        const RowSpec rows[] = {upgrade, diagnostics};
        AddRows(parent, rows);
    } else {
        AddRows(parent, kRows);
    }
    parent->setDefIndex(0);
}

void MenuTreeBuilder::AddImportList(CMenuNode* parent)
{
    static const RowSpec kRows[] = {
        {1100, 141, S,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return b.m_menu.m_pImportGraphicsNode =
                        new CMenuNodeToolsImport(CMenuNodeToolsImport::IMPORT_GRAPHICS_ROOT, &b.m_menu, r.rect, r.icon,
                                                 r.caption, b.m_nMenuingMsg, b.m_font);
         }},
        {1101, 140, S,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return b.m_menu.m_pImportFontsNode =
                        new CMenuNodeToolsImport(CMenuNodeToolsImport::IMPORT_FONTS_ROOT, &b.m_menu, r.rect, r.icon,
                                                 r.caption, b.m_nMenuingMsg, b.m_font);
         }},
    };
    AddRows(parent, kRows);
    parent->setDefIndex(0);
}

void MenuTreeBuilder::AddDeleteList(CMenuNode* parent)
{
    static const RowSpec kRows[] = {
        {1108, 176, S,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeGraphics(CMenuNodeGraphics::GRAPHICS_LIST_DELETE, &b.m_menu, r.rect, r.icon,
                                          r.caption, b.m_nMenuingMsg, b.m_font);
         }},
        {1109, 174, S,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeFonts(CMenuNodeFonts::FONT_LIST_DELETE, &b.m_menu, r.rect, r.icon, r.caption,
                                       b.m_nMenuingMsg, b.m_font);
         }},
    };
    AddRows(parent, kRows);
    parent->setDefIndex(0);
}

// The protection row shows On or Off from the stored state and opens AddProtectionList; the second
// row changes the password.
void MenuTreeBuilder::AddPasswordList(CMenuNode* parent)
{
    static const RowSpec kRows[] = {
        {1007, 0, S, nullptr,
         [](MenuTreeBuilder& b) {
             return Text(b.m_settings.m_PasswordEnabled == TovraPrinterProperties::PASSWORD_ON ? IDS_ON : IDS_OFF);
         },
         &MenuTreeBuilder::AddProtectionList},
        {1008, 0, 0,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodePassword(&b.m_menu, r.rect, r.icon, r.caption, 0, b.m_font);
         }},
    };
    AddRows(parent, kRows);
    parent->setDefIndex(0);
}

void MenuTreeBuilder::AddProtectionList(CMenuNode* parent)
{
    static const UINT kCaptions[] = {IDS_OFF, IDS_ON};
    static const TovraPrinterProperties::PW_Types kTypes[] = {TovraPrinterProperties::PASSWORD_OFF,
                                                              TovraPrinterProperties::PASSWORD_ON};
    for (int i = 0; i < 2; ++i) {
        Place(parent, i,
              new CMenuNodePasswordOnOff(&m_menu, RowRect(i), 0, Text(kCaptions[i]), kTypes[i], 0u, m_font), L);
    }
    // Row 1 is On, matching kCaptions; any other stored state opens on Off.
    parent->setDefIndex(m_settings.m_PasswordEnabled == TovraPrinterProperties::PASSWORD_ON ? 1 : 0);
}

// Positions follow the table. Rows with both a factory and a list function are built by the
// factory, then filled by the list function.
void MenuTreeBuilder::AddDiagnosticsList(CMenuNode* parent)
{
    static const RowSpec kRows[] = {
        {2000, 0, S, nullptr, nullptr, &MenuTreeBuilder::AddSensorsList},
        {2001, 0, S, nullptr, nullptr, &MenuTreeBuilder::AddCopyLogsList},
        {2002, 0, L,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeUSBFlashDrive(CMenuNodeUSBFlashDrive::USB_TEST, &b.m_menu, r.rect, r.icon, r.caption,
                                               0, b.m_font);
         }},
        {2003, 0, S, nullptr, nullptr, &MenuTreeBuilder::AddKeyboardList},
        {2004, 0, S,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeDiagnosticsInfo(&b.m_menu, r.rect, r.icon, r.caption, CString(), b.m_font);
         },
         nullptr, &MenuTreeBuilder::AddLifetimeList},
        {2005, 0, S,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeDiagnostics2(CMenuNodeDiagnostics2::DIAG_ADVANCED, &b.m_menu, r.rect, r.icon,
                                              r.caption, 0, b.m_font);
         },
         nullptr, &MenuTreeBuilder::AddAdvancedList},
    };
    AddRows(parent, kRows);
    parent->setDefIndex(0);
}

void MenuTreeBuilder::AddSensorsList(CMenuNode* parent)
{
    static const RowSpec kRows[] = {
        {2006, 0, S,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeSensors(CMenuNodeSensors::SENSOR_PEB, &b.m_menu, r.rect, r.icon, r.caption, 0,
                                         b.m_font);
         }},
        {2007, 0, S,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeSensors(CMenuNodeSensors::SENSOR_CONDITIONS, &b.m_menu, r.rect, r.icon, r.caption,
                                         0, b.m_font);
         }},
        {2008, 0, 0,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeSensors(CMenuNodeSensors::SENSOR_ANALOG, &b.m_menu, r.rect, r.icon, r.caption, 0,
                                         b.m_font);
         }},
    };
    AddRows(parent, kRows);
    parent->setDefIndex(0);
}

void MenuTreeBuilder::AddCopyLogsList(CMenuNode* parent)
{
    static const RowSpec kRows[] = {
        {2027, 0, 0,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeUSBFlashDrive(CMenuNodeUSBFlashDrive::USB_COPY_PRINTER_LOG, &b.m_menu, r.rect,
                                               r.icon, r.caption, 0, b.m_font);
         }},
        {2028, 0, 0,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeUSBFlashDrive(CMenuNodeUSBFlashDrive::USB_COPY_SCRIPT_LOGS, &b.m_menu, r.rect,
                                               r.icon, r.caption, 0, b.m_font);
         }},
    };
    AddRows(parent, kRows);
    parent->setDefIndex(0);
}

// Six caption-only leaves.
void MenuTreeBuilder::AddKeyboardList(CMenuNode* parent)
{
    // Choosing a keyboard only records it as the list's default.
    static const RowSpec kRows[] = {
        {2033, 0, L}, {2034, 0, L}, {2035, 0, L}, {2036, 0, L}, {2037, 0, L}, {2038, 0, L},
    };
    AddRows(parent, kRows);
    // A fresh build always opens on the second row.
    parent->setDefIndex(1);
}

// Shows the placeholders "-- ft" and "-- cuts" when the counters cannot be read; otherwise it
// formats the printed length from the dot count and the printer's DPI. The printed and cut rows
// are also stored in the menu, and the last-errors row is placed with no flags.
void MenuTreeBuilder::AddLifetimeList(CMenuNode* parent)
{
    DWORD cuts = 0;
    DWORD printedDots = 0;
    CString printed = L"-- ft";
    CString cutCount = L"-- cuts";
    if (menu_pages::ReadLifetimeCounters(cuts, printedDots)) {
        printed = menu_pages::PrintedFeetText(printedDots,
                                              m_menu.m_pMainWnd->GetESControl()->GetYInterface()->GetPrinterDPI());
        cutCount = menu_pages::CutCountText(cuts);
    }
    m_menu.m_pPrintedNode = Place(parent, 0, PlainRow(0, Text(IDS_PRINTED), &printed), L);
    m_menu.m_pCutsNode = Place(parent, 1, PlainRow(1, Text(IDS_CUTS), &cutCount), L);
    Place(parent, 2, new CMenuNodeErrors(&m_menu, RowRect(2), 0, Text(IDS_LAST_ERRORS), CString(), m_font), 0);
    parent->setDefIndex(0);
}

// Calibration submenu, the PEB submenu, a test-pattern print and the diagnostics-program row, in
// that order.
void MenuTreeBuilder::AddAdvancedList(CMenuNode* parent)
{
    static const RowSpec kRows[] = {
        {2044, 0, S,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeSensorCalibration(CMenuNodeSensorCalibration::CALIBRATE_SENSORS, &b.m_menu, r.rect,
                                                   r.icon, r.caption, b.m_nMenuingMsg, b.m_font);
         }},
        {2045, 0, S, nullptr, nullptr, &MenuTreeBuilder::AddPebList},
        {2046, 0, 0,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodePrintTest(CMenuNodePrintTest::PRINT_TEST_PATTERN, &b.m_menu, r.rect, r.icon,
                                           r.caption, b.m_nMenuingMsg, b.m_font);
         }},
        {2096, 0, 0,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodeDiagnostics(CMenuNodeDiagnostics::DIAGNOSTICS_PROGRAM, &b.m_menu, r.rect, r.icon,
                                             r.caption, b.m_nMenuingMsg, b.m_font);
         }},
    };
    AddRows(parent, kRows);
    parent->setDefIndex(0);
}

// The edit row is built by its factory and filled with the seven value rows; the restore row is a
// plain submenu.
void MenuTreeBuilder::AddPebList(CMenuNode* parent)
{
    static const RowSpec kRows[] = {
        {2060, 0, S,
         [](MenuTreeBuilder& b, const Row& r) -> CMenuNode* {
             return new CMenuNodePEB(CMenuNodePEB::PEB_EDIT_VALUES, &b.m_menu, r.rect, r.icon, r.caption, CString(),
                                     b.m_font);
         },
         nullptr, &MenuTreeBuilder::AddPebValuesList},
        {2061, 0, S, nullptr, nullptr, &MenuTreeBuilder::AddPebRestoreList},
    };
    AddRows(parent, kRows);
    parent->setDefIndex(0);
}

void MenuTreeBuilder::AddPebValuesList(CMenuNode* parent)
{
    static const UINT kCaptions[] = {2009, 2010, 2011, 2012, 2013, 2014, 2092};
    for (int i = 0; i < static_cast<int>(std::size(kCaptions)); ++i) {
        // Row i takes the PEB type i steps after PEB_CUT_TO_LEADING, so the seven captions line up
        // only while those types are consecutive.
        const auto type = static_cast<CMenuNodePEB::PEB_NODE_TYPE>(CMenuNodePEB::PEB_CUT_TO_LEADING + i);
        Place(parent, i, new CMenuNodePEB(type, &m_menu, RowRect(i), 0, Text(kCaptions[i]), CString(), m_font), 0);
    }
    parent->setDefIndex(0);
}

void MenuTreeBuilder::AddPebRestoreList(CMenuNode* parent)
{
    static const UINT kCaptions[] = {2062, 2063, 2064};
    static const CMenuNodePEB::PEB_NODE_TYPE kTypes[] = {CMenuNodePEB::PEB_RESTORE_MFG, CMenuNodePEB::PEB_RESTORE_DRIVER,
                                                         CMenuNodePEB::PEB_RESTORE_DEFAULTS};
    // Three restore rows, each caption paired by index with its type in kTypes.
    for (int i = 0; i < 3; ++i) {
        Place(parent, i, new CMenuNodePEB(kTypes[i], &m_menu, RowRect(i), 0, Text(kCaptions[i]), CString(), m_font),
              0);
    }
    parent->setDefIndex(0);
}
