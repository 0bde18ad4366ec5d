// CLogging: the append-only error log of one component, a file in
// "\SD\Store\Logging" that gets one time-stamped line per message.
#pragma once

#include "mfc/CObject.h"
#include "mfc/CString.h"

// The label session's log; each parser's log is named by ScriptLanguageLogName.
inline constexpr const wchar_t* SESSION_ERROR_LOG_NAME = L"SESSIONMANAGER_ERROR_LOG.TXT";

class CLogging : public CObject {
public:
    // Creates the logging folder and the file when they are missing; an
    // existing file keeps its lines.
    explicit CLogging(CString fileName);
    ~CLogging() override = default;

    // Appends "[MM/DD/YYYY, hh:mm:ss] " + message + "\r\n" at the end of the
    // file, in local time. Does nothing when the file could not be made; a
    // line that cannot be written is dropped.
    void Log(CString message);

    const CString& GetPath() const { return m_strPath; }

private:
    CString m_strPath;
    bool m_bFileMade = false;
};
