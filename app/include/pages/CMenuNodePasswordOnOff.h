// CMenuNodePasswordOnOff: a row of "Enable Protection" ("Off", "On").
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

// There is no DECLARE_DYNAMIC here, so MFC run-time class checks see it only through its base's
// class information.
class CMenuNodePasswordOnOff : public CMenuNode {
public:
    // The two constructors differ only in taking a menuing message or a value string; both take a
    // PW_Types.
    CMenuNodePasswordOnOff(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                           TovraPrinterProperties::PW_Types type, UINT menuingMsg, const LOGFONTW& font);
    CMenuNodePasswordOnOff(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                           TovraPrinterProperties::PW_Types type, CString value, const LOGFONTW& font);
    ~CMenuNodePasswordOnOff() override;

    bool execute() override;
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    // The PW_Types passed to either constructor goes in this field.
    TovraPrinterProperties::PW_Types m_nType;
};
