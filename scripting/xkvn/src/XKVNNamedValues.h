// Tables that turn an XKVN word into the value the commands carry (arrow
// types, cut options, alignments, symbologies), and their lookup.
#pragma once

#include "mfc/CString.h"

#include <iterator>

struct XKVNNamedValue {
    const wchar_t* name;
    const wchar_t* value;
};

// The value of the row whose name is exactly name; null when none is.
template <size_t N>
const wchar_t* FindNamedValue(const XKVNNamedValue (&table)[N], const CString& name)
{
    for (const XKVNNamedValue& row : table) {
        if (name == row.name) {
            return row.value;
        }
    }
    return nullptr;
}
