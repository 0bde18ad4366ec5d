// CProcessScriptLanguageData: the job intake. It gathers incoming bytes into
// one pending job, tells the job's language by its start and end markers, and
// posts each complete job to the target window as a ScriptingData record.
#pragma once

#include "ScriptingData.h"

#include "mfc/CObject.h"
#include "mfc/CString.h"
#include "wince/WinTypes.h"

#include <memory>
#include <vector>

class CWnd;

// wParam of the job message: a complete job, lParam its ScriptingData record,
// which the receiver then owns.
constexpr WPARAM SCRIPT_MSG_JOB_READY = 0x20;

class CProcessScriptLanguageData : public CObject {
public:
    // The target window is not owned; messageId is the id of the registered
    // message "TovraMainWndScriptMsg".
    CProcessScriptLanguageData(CWnd* targetWnd, UINT messageId);
    ~CProcessScriptLanguageData() override;

    // One chunk of a byte stream (the caller keeps the chunk). A job may span
    // chunks: it stays pending until a chunk holds its end marker. True when a
    // job is active in this call, false when the chunk belongs to no job.
    bool ProcessIncomingData(const BYTE* data, int length);

    // A whole script file: it begins a new job and ends it. A file without
    // its end marker is dropped with a line in its language's log, and so is
    // a job left unfinished by earlier chunks; a file without any start
    // marker gets a line in the session's log. True when a job was posted;
    // otherwise why not, for the user, in notPosted when it is given ("no
    // start marker of a known language").
    bool ProcessIncomingFile(const BYTE* data, int length, CString* notPosted = nullptr);
    // A host job of the print server, whole, taken as a script file is; the
    // job posted carries hostJob, the server's number of it. Why it was not
    // posted goes to notPosted, as for a file.
    bool ProcessHostJob(const BYTE* data, int length, DWORD hostJob, CString* notPosted = nullptr);

    // The largest job taken, in bytes: a job that grows past it, from a file
    // or from chunks, is dropped with a line in its language's log, so an
    // outsized file cannot take the printer's memory (a job's commands take
    // about 35 times its size while it is parsed). Large enough for a job
    // carrying its graphics as hex data.
    static constexpr int MAX_JOB_BYTES = 16 * 1024 * 1024;

    // In-progress flags of the state word, one per language.
    static constexpr UINT STATE_ZPL = 0x01;
    static constexpr UINT STATE_KVN = 0x02;
    static constexpr UINT STATE_JPL = 0x04;
    static constexpr UINT STATE_XKVN = 0x08;
    static constexpr UINT STATE_DPL = 0x10;

protected:
    // False, with nothing added, when the pending job cannot grow.
    bool AddScriptingData(const BYTE* data, int length);
    void ResetScriptData();
    void AddState(UINT bits) { m_nState |= bits; }
    void RemoveState(UINT bits) { m_nState &= ~bits; }
    bool IsState(UINT bits) const { return (m_nState & bits) == bits; }
    // Posts the job to the target window, which then owns it; false when it
    // could not. Without a target window the job is freed; a post that fails
    // frees it with a line in its language's log.
    bool SendScriptingDataMessage(std::unique_ptr<ScriptingData> job);

private:
    enum class Outcome { NoJob, Pending, Posted, Dropped, NotHandedOver };
    Outcome Take(const BYTE* data, int length, DWORD hostJob = 0);
    bool TakeWhole(const BYTE* data, int length, DWORD hostJob, CString* notPosted);
    int PendingLanguage() const;
    CString PendingEndMarker() const;
    // Forgets a pending job that will not be printed, with a line in its
    // language's log that counts its bytes and the refused ones.
    void DropUnfinishedJob(const CString& reason, int refusedBytes = 0);

    CWnd* m_pTargetWnd;
    UINT m_nMessageId;
    UINT m_nState = 0;
    std::vector<BYTE> m_PendingData;
};
