// CMenuNodePassword: "Change Password": Return asks for the new User password twice.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodePassword : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodePassword)

public:
    // The constructor takes menuingMsg, but the class has no field or getter for it.
    CMenuNodePassword(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, UINT menuingMsg,
                      const LOGFONTW& font);
    ~CMenuNodePassword() override;

    bool execute() override;
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    // Starts as nullptr; it is the only state this class adds to CMenuNode.
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
};
