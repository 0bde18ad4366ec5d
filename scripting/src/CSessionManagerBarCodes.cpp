// Bar codes: the symbology that a bar-code command names picks the member
// that makes the bar code.
#include "CSessionManager.h"

bool CSessionManager::CreateBarCode(LabelParams& params, int kind)
{
    if (params.IsEmpty()) {
        Log(L"Bar code not drawn: the command names no symbology");
        return false;
    }
    const CString name = params[0];
    params.RemoveAt(0);
    // No symbology has a member yet.
    Log(L"Invalid Barcode Type: " + name);
    return false;
}
