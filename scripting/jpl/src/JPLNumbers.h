// Numbers of JPL values that the commands compute with: decimal texts read
// as numbers and results written back as whole numbers.
#pragma once

#include "mfc/CString.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>

namespace jpl {

inline double NumberOf(const CString& text)
{
    return std::wcstod(text.GetString(), nullptr);
}

// Truncated toward zero and held within int ("nan" gives 0).
inline int WholeNumber(double value)
{
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

inline CString WholeNumberText(double value)
{
    CString text;
    text.Format(L"%d", WholeNumber(value));
    return text;
}

} // namespace jpl
