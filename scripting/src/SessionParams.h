// Reading a label command's parameters by position: a position past the end
// of the list reads as an empty text, numbers as LabelCommand reads them.
#pragma once

#include "LabelCommand.h"

#include "mfc/CArray.h"
#include "mfc/CString.h"

class SessionParams {
public:
    explicit SessionParams(const CArray<CString, CString>& params) : m_params(params) {}

    INT_PTR Count() const { return m_params.GetSize(); }
    // The parameter itself, not a copy: a field may hold megabytes.
    const CString& Text(INT_PTR index) const
    {
        static const CString none;
        return index >= 0 && index < m_params.GetSize() ? m_params[index] : none;
    }
    CString Upper(INT_PTR index) const
    {
        CString upper = Text(index);
        return upper.MakeUpper();
    }
    int Int(INT_PTR index) const { return DecimalTextToInt(Text(index)); }
    // A flag is set only by the exact text "T".
    bool Flag(INT_PTR index) const { return Text(index) == L"T"; }

private:
    const CArray<CString, CString>& m_params;
};
