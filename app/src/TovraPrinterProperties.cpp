// TovraPrinterProperties: construction, the start-up load, Restore Defaults
// and the registry rules every setter follows.
#include "TovraPrinterProperties.h"

#include "CMenuNode.h"
#include "bedrock/CEPrinter.h"

namespace {

constexpr const wchar_t* kPreferencesKey = L"Software\\TovraII\\Preferences";
// The printer type whose panel shows the older user-interface version.
constexpr int kPartialUiPrinterType = 63;

} // namespace

TovraPrinterProperties::TovraPrinterProperties()
{
    // Texts only: a model touches neither registry nor printer until it loads.
    BuildUnitRecords();
    m_pCurrentUnits = m_pInchUnits.get();
    for (int i = 0; i < OFFSET_ENTRY_COUNT; ++i) {
        // Whole hundredths of an inch and quarters of a millimetre, so the
        // middle entry is an exact zero.
        const int step = i - DEFAULT_OFFSET_INDEX;
        m_OffsetTable[i] = {static_cast<float>(step) / 100.0f, static_cast<float>(step) / 4.0f};
    }
}

TovraPrinterProperties::~TovraPrinterProperties()
{
    DeleteMenuLanguages();
    DeleteFontList();
    DeleteCharSetList();
}

void TovraPrinterProperties::LoadAllSettings(YInterface* drawingCore)
{
    m_pDrawingCore = drawingCore;
    BuildCharSetList();

    CString version;
    if (CEPrinter::GetPrinterType() == kPartialUiPrinterType) {
        version.Format(L"%d.%d.%d", 1, 0, 4);
    } else {
        version.Format(L"%d.%d.%d", 2, 2, 2);
    }
    TovraSupport::SetUISoftwareVersion(version);

    LoadMenuLanguages();
    LoadUnits();
    LoadConnectionType();
    LoadContrast();
    LoadSleepInterval();
    LoadDateTime();
    LoadEnergyDensity();
    LoadPrintSpeed();
    LoadCutSetting();
    LoadMirror();
    ApplyPrintOptions();
    ReadSupplyCells();
    LoadPasswords();
    LoadOffsets();
}

void TovraPrinterProperties::RestoreDefaults()
{
    SaveContrast(TovraSupport::CONTRAST_DEFAULT_VALUE, TovraSupport::CONTRAST_DEFAULT_INDEX);
    LoadContrast();
    if (m_pContrastNode) {
        m_pContrastNode->setCurrentMenuItemText(GetContrastText());
    }
    WriteIntAndSave(L"General", L"Units", 0);
    m_pCurrentUnits = m_pInchUnits.get();
    // A page that was never built has nothing to show.
    if (m_pUnitsNode) {
        m_pUnitsNode->updatetext();
        m_pUnitsNode->updateselected();
    }
    for (CMenuNode* page : {m_pLanguageNode, m_pSleepIntervalNode, m_pCommunicationsNode}) {
        if (page) {
            page->updatetext();
        }
    }
}

CRegistryManager& TovraPrinterProperties::Preferences()
{
    m_Registry.SetMainKey(kPreferencesKey);
    return m_Registry;
}

int TovraPrinterProperties::ReadInt(const wchar_t* section, const wchar_t* value, int absent)
{
    return Preferences().GetRegistryInt(section, value, absent);
}

bool TovraPrinterProperties::WriteIntOnChange(const wchar_t* section, const wchar_t* value, int number)
{
    if (ReadInt(section, value) == number) {
        return false;
    }
    WriteIntAndSave(section, value, number);
    return true;
}

void TovraPrinterProperties::WriteIntAndSave(const wchar_t* section, const wchar_t* value, int number)
{
    Preferences().SetRegistryInt(section, value, number);
    m_Registry.SaveRegistry();
}
