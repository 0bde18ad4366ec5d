// ScriptingData: one complete script job on its way from the job intake to
// the label session: the job's bytes, its language and, for a host job, the
// print server's number of it. The record owns the bytes; deleting the
// record frees them.
#pragma once

#include "wince/WinTypes.h"

#include <vector>

class ScriptingData {
public:
    ScriptingData(std::vector<BYTE> bytes, int language, DWORD hostJob = 0)
        : m_Buffer(std::move(bytes)), m_nLanguage(language), m_nHostJob(hostJob)
    {
    }

    // The job's bytes as received, not terminated; null when there are none.
    BYTE* GetBuffer() { return m_Buffer.empty() ? nullptr : m_Buffer.data(); }
    const BYTE* GetBuffer() const { return m_Buffer.empty() ? nullptr : m_Buffer.data(); }
    int GetLength() const { return static_cast<int>(m_Buffer.size()); }
    // One of ScriptLanguage.
    int GetLanguage() const { return m_nLanguage; }
    // The print server's number of the host job this one came from; 0 for a
    // job of the panel's own. The bytes may differ from the host's (the
    // intake leaves a byte-order mark out), the number does not.
    DWORD GetHostJob() const { return m_nHostJob; }

private:
    std::vector<BYTE> m_Buffer;
    int m_nLanguage;
    DWORD m_nHostJob;
};
