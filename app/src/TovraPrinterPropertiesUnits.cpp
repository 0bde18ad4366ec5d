// TovraPrinterProperties: the panel's measurement units and the label
// offsets, chosen from a table of 21 steps and handed to the label session in
// inches.
#include "TovraPrinterProperties.h"

#include "CSessionManager.h"

namespace {

constexpr UINT IDS_INCH_ABBREVIATION = 1380;
constexpr UINT IDS_INCH_NAME = 1381;
constexpr UINT IDS_MILLIMETRE_ABBREVIATION = 1382;
constexpr UINT IDS_MILLIMETRE_NAME = 1383;
constexpr UINT IDS_INCH_SPEED = 1450;
constexpr UINT IDS_MILLIMETRE_SPEED = 1451;

constexpr int kInches = 0;
constexpr int kMillimetres = 1;

bool InTable(int index)
{
    return index >= 0 && index < TovraPrinterProperties::OFFSET_ENTRY_COUNT;
}

} // namespace

// ---- units ----

void TovraPrinterProperties::BuildUnitRecords()
{
    auto record = [](UINT name, UINT abbreviation, UINT speed) {
        return std::make_unique<UnitsInfo>(UnitsInfo{TovraSupport::getLoadStringResource(name),
                                                     TovraSupport::getLoadStringResource(abbreviation),
                                                     TovraSupport::getLoadStringResource(speed)});
    };
    m_pInchUnits = record(IDS_INCH_NAME, IDS_INCH_ABBREVIATION, IDS_INCH_SPEED);
    m_pMillimetreUnits = record(IDS_MILLIMETRE_NAME, IDS_MILLIMETRE_ABBREVIATION, IDS_MILLIMETRE_SPEED);
}

// Run again after a language switch: the new texts replace the old records.
void TovraPrinterProperties::LoadUnits()
{
    BuildUnitRecords();
    const int units = ReadInt(L"General", L"Units");
    if (units == -1) {
        Preferences().SetRegistryInt(L"General", L"Units", kInches);
    }
    m_pCurrentUnits = units == -1 || units == kInches ? m_pInchUnits.get() : m_pMillimetreUnits.get();
}

void TovraPrinterProperties::ToggleUnits()
{
    m_pCurrentUnits = IsMillimetreMode() ? m_pInchUnits.get() : m_pMillimetreUnits.get();
    WriteIntOnChange(L"General", L"Units", IsMillimetreMode() ? kMillimetres : kInches);
}

CString TovraPrinterProperties::GetUnitsName() const
{
    return m_pCurrentUnits->m_Name;
}

CString TovraPrinterProperties::GetInchUnitsName() const
{
    return m_pInchUnits->m_Name;
}

CString TovraPrinterProperties::GetMillimetreUnitsName() const
{
    return m_pMillimetreUnits->m_Name;
}

// ---- offsets ----

// A stored index outside the table is the registry's fault, not a place to
// read from: it loads as no offset.
void TovraPrinterProperties::LoadOffsets()
{
    auto load = [this](const wchar_t* value) {
        const int index = ReadInt(L"General", value);
        if (index == -1) {
            Preferences().SetRegistryInt(L"General", value, DEFAULT_OFFSET_INDEX);
        }
        return InTable(index) ? index : DEFAULT_OFFSET_INDEX;
    };
    m_nHorzOffset = load(L"HorzOffset");
    m_nVertOffset = load(L"VertOffset");
}

bool TovraPrinterProperties::SaveOffset(bool vertical, int index)
{
    if (!InTable(index)) {
        return false;
    }
    (vertical ? m_nVertOffset : m_nHorzOffset) = index;
    const wchar_t* value = vertical ? L"VertOffset" : L"HorzOffset";
    if (ReadInt(L"General", value) != index) {
        m_Registry.SetRegistryInt(L"General", value, index);
    }
    // The session places labels in inches, whatever the panel shows.
    if (m_pSession) {
        m_pSession->setXOffset(GetHorzOffsetInches());
        m_pSession->setYOffset(GetVertOffsetInches());
    }
    m_Registry.SaveRegistry();
    return true;
}

CString TovraPrinterProperties::FormatOffsetEntry(int index) const
{
    CString text;
    if (InTable(index)) {
        const OffsetEntry& entry = m_OffsetTable[index];
        text.Format(L"%2.2f", IsMillimetreMode() ? entry.millimetres : entry.inches);
    }
    return text;
}

CString TovraPrinterProperties::FormatOffset(bool vertical) const
{
    return FormatOffsetEntry(vertical ? m_nVertOffset : m_nHorzOffset);
}

float TovraPrinterProperties::GetHorzOffsetInches() const
{
    return OffsetAt(m_nHorzOffset).inches;
}

float TovraPrinterProperties::GetVertOffsetInches() const
{
    return OffsetAt(m_nVertOffset).inches;
}

// The pages may set an index themselves; one outside the table is no offset.
const TovraPrinterProperties::OffsetEntry& TovraPrinterProperties::OffsetAt(int index) const
{
    return m_OffsetTable[InTable(index) ? index : DEFAULT_OFFSET_INDEX];
}
