// ScriptingData: one complete script job on its way from the job intake to
// the label session: the job's bytes and its language. The record owns the
// bytes; deleting the record frees them.
#pragma once

#include "wince/WinTypes.h"

#include <vector>

class ScriptingData {
public:
    ScriptingData(std::vector<BYTE> bytes, int language) : m_Buffer(std::move(bytes)), m_nLanguage(language) {}

    // The job's bytes as received, not terminated; null when there are none.
    BYTE* GetBuffer() { return m_Buffer.empty() ? nullptr : m_Buffer.data(); }
    const BYTE* GetBuffer() const { return m_Buffer.empty() ? nullptr : m_Buffer.data(); }
    int GetLength() const { return static_cast<int>(m_Buffer.size()); }
    // One of ScriptLanguage.
    int GetLanguage() const { return m_nLanguage; }

private:
    std::vector<BYTE> m_Buffer;
    int m_nLanguage;
};
