// CMenuNodeCommunications: a row of the connection list (all ports, USB only).
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

// One row of the connection list: m_nType is the connection type it stands for, 0 for all
// connections and 1 for USB only, which only decides whether the status screen reads "USB only",
// not the port the print server starts on.
class CMenuNodeCommunications : public CMenuNode {
public:
    CMenuNodeCommunications(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                            TovraPrinterProperties::PrinterConnectionSettings::COMM_Types type, UINT ignored,
                            const LOGFONTW& font);
    // Like the first constructor, but with a value text for the row.
    CMenuNodeCommunications(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                            TovraPrinterProperties::PrinterConnectionSettings::COMM_Types type, CString value,
                            const LOGFONTW& font);
    ~CMenuNodeCommunications() override;

    bool execute() override;
    bool updatetext() override;
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    // Null unless a constructor sets it, so getTovraPrinterProperties may give null.
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    TovraPrinterProperties::PrinterConnectionSettings::COMM_Types m_nType;
};
