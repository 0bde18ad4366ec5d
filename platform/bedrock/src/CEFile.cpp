/*
 * Collapses every run of backslashes in a path into one.
 */
#include "bedrock/CEFile.h"

CString CEFile::RealPathName(const CString& path)
{
    CString real = path;
    while (real.Replace(L"\\\\", L"\\") > 0) {
    }
    return real;
}
