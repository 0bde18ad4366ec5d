// DPLRecord: an object record read field by field from the front. The fields
// are cut by their place in the record, not by cutting the record shorter
// each time, so a record of any length is read in one pass. The record reads
// the line it is given, which must outlive it, and copies none of it.
#pragma once

#include "mfc/CString.h"

#include <algorithm>
#include <utility>

class DPLRecord {
public:
    explicit DPLRecord(const CString& text, int at = 0) : m_text(text), m_at(at) {}
    DPLRecord(CString&&, int = 0) = delete;

    // The next width characters (fewer where the record ends), passed over
    // by Take.
    CString Peek(int width) const { return m_text.Mid(m_at, width); }
    CString Take(int width)
    {
        const CString field = Peek(width);
        m_at += field.GetLength();
        return field;
    }
    void Skip(int count) { m_at = std::min(m_at + count, m_text.GetLength()); }

    int Remaining() const { return m_text.GetLength() - m_at; }
    // The character that comes next, or 0 at the end.
    wchar_t Next() const { return m_at < m_text.GetLength() ? m_text[m_at] : L'\0'; }
    // What the record holds from here to its end.
    CString Rest() const { return m_text.Mid(m_at); }

private:
    const CString& m_text;
    int m_at;
};
