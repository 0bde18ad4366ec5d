// CLogging: the append-only error log of one component, a file in
// "\SD\Store\Logging" that gets one time-stamped line per message. A job
// writes a bounded number of lines, however many faults it holds, and the
// log keeps to a megabyte beside its one older copy (NAME.1).
#pragma once

#include "mfc/CObject.h"
#include "mfc/CString.h"

#include <map>
#include <string>

// The label session's log; each parser's log is named by ScriptLanguageLogName.
inline constexpr const wchar_t* SESSION_ERROR_LOG_NAME = L"SESSIONMANAGER_ERROR_LOG.TXT";

class CLogging : public CObject {
public:
    // Creates the logging folder and the file when they are missing; an
    // existing file keeps its lines.
    explicit CLogging(CString fileName);
    // Ends the job that is still open.
    ~CLogging() override;

    // Appends "[MM/DD/YYYY, hh:mm:ss] " + message + "\r\n" at the end of the
    // file, in local time. Does nothing when the file could not be made; a
    // line that cannot be written is dropped. Messages are of one kind when
    // their first KIND_LENGTH characters agree; a job writes the first
    // MAX_LINES_OF_A_KIND of a kind, of at most MAX_KINDS kinds, and counts
    // the others. A message longer than MAX_LINE_LENGTH is cut.
    void Log(CString message);
    // Ends a job: for each kind of which lines were left out, one line says
    // how many; the counts start again.
    void EndJob();

    const CString& GetPath() const { return m_strPath; }

    static constexpr int KIND_LENGTH = 20;
    static constexpr int MAX_LINES_OF_A_KIND = 50;
    static constexpr size_t MAX_KINDS = 64;
    // A longer message is cut to its first characters and its length.
    static constexpr size_t MAX_LINE_LENGTH = 1000;

private:
    // How much of a kind's first line the count of lines left out quotes.
    static constexpr int QUOTED_LENGTH = 80;

    struct Kind {
        CString first;          // the start of the first line of the kind
        long long written = 0;
        long long leftOut = 0;
    };

    void Write(const CString& message);

    CString m_strPath;
    bool m_bFileMade = false;
    std::map<std::wstring, Kind> m_kinds;
    // Lines of kinds beyond MAX_KINDS, all left out.
    long long m_nOtherKindsLeftOut = 0;
};
