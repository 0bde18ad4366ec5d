// CPrinterSupplyInfo: what the ribbon's and the label supply's memory cells
// say, as texts and numbers for the status screen, the label session, the
// information pages and the registry. TovraPrinterProperties fills it from
// the driver's cell record.
#pragma once

#include "mfc/CString.h"

class CPrinterSupplyInfo {
public:
    CString GetRibbonRevisionText() const { return m_RibbonRevisionText; }
    CString GetSupplyRevisionText() const { return m_SupplyRevisionText; }
    CString GetRibbonYNumber() const { return m_RibbonYNumber; }
    CString GetSupplyYNumber() const { return m_SupplyYNumber; }
    CString GetRibbonPartNumber() const { return m_RibbonPartNumber; }
    CString GetSupplyPartNumber() const { return m_SupplyPartNumber; }

    // A ribbon cell of a later revision than this, and a supply cell of a
    // later revision than SUPPLY_PLAIN_REVISION, carry a part number.
    static constexpr int RIBBON_PLAIN_REVISION = 130;
    static constexpr int SUPPLY_PLAIN_REVISION = 2;
    bool RibbonHasPartNumber() const { return m_nRibbonRevision > RIBBON_PLAIN_REVISION; }
    bool SupplyHasPartNumber() const { return m_nSupplyRevision > SUPPLY_PLAIN_REVISION; }
    // What names a part to the user: its part number where the cell has
    // one, else its serial text.
    CString GetRibbonName() const { return RibbonHasPartNumber() ? m_RibbonPartNumber : m_RibbonYNumber; }
    CString GetSupplyName() const { return SupplyHasPartNumber() ? m_SupplyPartNumber : m_SupplyYNumber; }

    int m_nRibbonRevision = 0;
    CString m_RibbonRevisionText;
    CString m_RibbonYNumber;
    // Kept from an earlier cell while the revision has none.
    CString m_RibbonPartNumber;
    int m_nSupplyRevision = 0;
    CString m_SupplyRevisionText;
    CString m_SupplyYNumber;
    CString m_SupplyPartNumber;
    int m_nPrintWidth = 0;
    int m_nPrintHeight = 0;
    int m_nInstalledRotation = 0;
};
