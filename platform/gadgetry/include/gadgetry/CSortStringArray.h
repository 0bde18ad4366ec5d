// CSortStringArray: an array of strings that sorts itself.
#pragma once

#include "mfc/CArray.h"
#include "mfc/CString.h"

class CSortStringArray : public CArray<CString> {
public:
    // Ascending, without regard to case first, then with it.
    void Sort();
};
