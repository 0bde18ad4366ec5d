/*
 * Reads a label command's parameters by position and converts decimal text to an int clamped to
 * the int range. An index outside the list reads as an empty text, which converts to 0.
 */
#include "LabelCommand.h"

#include <climits>
#include <cwchar>

CString LabelCommand::GetParam(INT_PTR index) const
{
    return index >= 0 && index < params.GetSize() ? params[index] : CString();
}

int LabelCommand::GetParamInt(INT_PTR index) const
{
    return DecimalTextToInt(GetParam(index));
}

// For example, "9999999999" gives INT_MAX, "-9999999999" gives INT_MIN, and text with no leading
// digits gives 0.
int DecimalTextToInt(const CString& text)
{
    // wcstoll holds an overflowing value at its limit instead of wrapping.
    const long long value = std::wcstoll(text.GetString(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}
