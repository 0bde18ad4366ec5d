/*
 * Sorts ignoring case, then by case on ties (Alpha before alpha), stably.
 */
#include "gadgetry/CSortStringArray.h"

#include <algorithm>

void CSortStringArray::Sort()
{
    std::stable_sort(begin(), end(), [](const CString& a, const CString& b) {
        const int folded = a.CompareNoCase(b);
        return folded != 0 ? folded < 0 : a.Compare(b) < 0;
    });
}
