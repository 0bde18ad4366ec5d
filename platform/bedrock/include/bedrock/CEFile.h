// CEFile: file-name helpers of the platform.
#pragma once

#include "mfc/CString.h"

class CEFile {
public:
    // The path as the file system names it: doubled "\" made single.
    static CString RealPathName(const CString& path);
};
