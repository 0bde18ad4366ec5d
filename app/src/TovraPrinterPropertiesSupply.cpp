// TovraPrinterProperties: the supply and ribbon memory cells read into
// m_SupplyInfo.
#include "TovraPrinterProperties.h"

#include "wince/CodePage.h"

#include <algorithm>

namespace {

CString RevisionText(int revision)
{
    CString text;
    text.Format(L"0x%x", revision);
    return text;
}

// "Y " and the serial number in unsigned decimal.
CString SerialText(WORD low, WORD high)
{
    const unsigned long serial = (static_cast<unsigned long>(high) << 16) | low;
    CString text;
    text.Format(L"Y %lu", serial);
    return text;
}

// A part number: 8-bit characters up to the first zero or the field's end.
template <size_t N>
CString PartNumber(const char (&field)[N])
{
    const size_t length = std::find(field, field + N, '\0') - field;
    return CString(wince::Widen(std::string_view(field, length)).c_str());
}

} // namespace

void TovraPrinterProperties::ParsePrinterInfo(const PXAEeprom_Memcell_Data& data)
{
    CPrinterSupplyInfo& info = m_SupplyInfo;
    info.m_nRibbonRevision = data.ribbonRevision;
    info.m_RibbonRevisionText = RevisionText(info.m_nRibbonRevision);
    info.m_RibbonYNumber = SerialText(data.ribbonSerialLow, data.ribbonSerialHigh);
    if (info.RibbonHasPartNumber()) {
        info.m_RibbonPartNumber = PartNumber(data.ribbonPartName);
    }

    info.m_nSupplyRevision = data.supplyRevision;
    info.m_SupplyRevisionText = RevisionText(info.m_nSupplyRevision);
    info.m_SupplyYNumber = SerialText(data.supplySerialLow, data.supplySerialHigh);
    if (info.SupplyHasPartNumber()) {
        info.m_SupplyPartNumber = PartNumber(data.supplyPartName);
    }

    info.m_nPrintWidth = data.supplyValues[MEMCELL_PRINT_WIDTH_INDEX];
    info.m_nPrintHeight = data.supplyValues[MEMCELL_PRINT_HEIGHT_INDEX];
    info.m_nInstalledRotation = data.supplyRotation;
}

bool TovraPrinterProperties::ReadSupplyCells()
{
    PXAEeprom_Memcell_Data data;
    if (!TovraSupport::GetPrinterInfo(data)) {
        return false; // the last cells read stay
    }
    ParsePrinterInfo(data);
    return true;
}
