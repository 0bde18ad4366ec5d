#include "CProcessScriptLanguageData.h"

#include "CLogging.h"
#include "ScriptLanguage.h"

#include "mfc/CString.h"
#include "mfc/CWnd.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace {

struct LanguageMarkers {
    int language;
    UINT flag;
    std::string_view start;
    std::string_view end;
};

// In the order the start markers are tested: where one chunk holds the start
// markers of two languages, the earlier row decides.
constexpr LanguageMarkers kMarkers[] = {
    {SCRIPT_LANGUAGE_ZPL, CProcessScriptLanguageData::STATE_ZPL, "^XA", "^XZ"},
    {SCRIPT_LANGUAGE_KVN, CProcessScriptLanguageData::STATE_KVN, "STARTKVN", "ENDKVN"},
    {SCRIPT_LANGUAGE_JPL, CProcessScriptLanguageData::STATE_JPL, "L1;", "L1;"},
    {SCRIPT_LANGUAGE_XKVN, CProcessScriptLanguageData::STATE_XKVN, "KVN-DOCUMENT", "/KVN-DOCUMENT"},
    {SCRIPT_LANGUAGE_DPL, CProcessScriptLanguageData::STATE_DPL, "\x02L", "E"},
};

const LanguageMarkers* MarkersOf(int language)
{
    auto it = std::find_if(std::begin(kMarkers), std::end(kMarkers),
                           [language](const LanguageMarkers& m) { return m.language == language; });
    return it == std::end(kMarkers) ? nullptr : it;
}

// The markers are plain ASCII, and no other character of the job code page
// upper-cases into an ASCII letter, so ASCII case is all a search ignores.
char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameLetter(char a, char b)
{
    return AsciiUpper(a) == AsciiUpper(b);
}

// The text the markers are searched in: the chunk up to its first zero byte,
// as the job's text ends there.
std::string_view MarkerText(const BYTE* data, int length)
{
    if (!data || length <= 0) {
        return {};
    }
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* zero = std::memchr(bytes, 0, static_cast<size_t>(length));
    return {bytes, zero ? static_cast<size_t>(static_cast<const char*>(zero) - bytes) : static_cast<size_t>(length)};
}

bool Holds(std::string_view text, std::string_view marker)
{
    return std::search(text.begin(), text.end(), marker.begin(), marker.end(), SameLetter) != text.end();
}

CString Quoted(std::string_view marker)
{
    return CString(L"\"") + CString(std::string(marker).c_str()) + L"\"";
}

} // namespace

CProcessScriptLanguageData::CProcessScriptLanguageData(CWnd* targetWnd, UINT messageId)
    : m_pTargetWnd(targetWnd), m_nMessageId(messageId)
{
}

CProcessScriptLanguageData::~CProcessScriptLanguageData() = default;

bool CProcessScriptLanguageData::ProcessIncomingData(const BYTE* data, int length)
{
    return Take(data, length) != Outcome::NoJob;
}

bool CProcessScriptLanguageData::ProcessIncomingFile(const BYTE* data, int length, CString* notPosted)
{
    return TakeWhole(data, length, 0, notPosted);
}

bool CProcessScriptLanguageData::ProcessHostJob(const BYTE* data, int length, DWORD hostJob, CString* notPosted)
{
    return TakeWhole(data, length, hostJob, notPosted);
}

bool CProcessScriptLanguageData::TakeWhole(const BYTE* data, int length, DWORD hostJob, CString* notPosted)
{
    // A file is a job of its own: whatever earlier chunks left waiting will
    // not be finished by it.
    if (m_nState != 0) {
        DropUnfinishedJob(L"A new script file came before the end marker " + PendingEndMarker());
    }
    CString why;
    switch (Take(data, length, hostJob)) {
    case Outcome::Posted:
        return true;
    case Outcome::Pending:
        why.Format(L"the %s job has no end marker %s", ScriptLanguageName(PendingLanguage()),
                   PendingEndMarker().GetString());
        DropUnfinishedJob(L"The script file ended without its end marker " + PendingEndMarker());
        break;
    case Outcome::NoJob: {
        why = L"no start marker of a known language";
        CString message;
        message.Format(L"The script file holds no start marker of a known language: %d bytes not printed",
                       std::max(length, 0));
        CLogging(SESSION_ERROR_LOG_NAME).Log(message);
        break;
    }
    case Outcome::Dropped:
        why.Format(L"larger than the %d bytes a job may hold", MAX_JOB_BYTES);
        break;
    case Outcome::NotHandedOver:
        why = L"it could not be handed over for printing";
        break;
    }
    if (notPosted) {
        *notPosted = why;
    }
    return false;
}

CProcessScriptLanguageData::Outcome CProcessScriptLanguageData::Take(const BYTE* data, int length, DWORD hostJob)
{
    if (!data || length < 0) {
        length = 0;
    }
    // An editor that saves a script as UTF-8 may put a byte-order mark
    // before it; the mark is no part of the job (a JPL job whose first line
    // is "J" would lose its label to it).
    if (PendingLanguage() == SCRIPT_LANGUAGE_NONE && length >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
        data += 3;
        length -= 3;
    }
    const std::string_view text = MarkerText(data, length);

    // A job under way keeps its language; start markers count only between jobs.
    int language = PendingLanguage();
    if (language == SCRIPT_LANGUAGE_NONE) {
        auto starts = std::find_if(std::begin(kMarkers), std::end(kMarkers),
                                   [&text](const LanguageMarkers& m) { return Holds(text, m.start); });
        if (starts == std::end(kMarkers)) {
            ResetScriptData();
            return Outcome::NoJob;
        }
        language = starts->language;
        AddState(starts->flag);
    }

    if (!AddScriptingData(data, length)) {
        CString reason;
        reason.Format(L"The job is larger than the %d bytes a job may hold", MAX_JOB_BYTES);
        DropUnfinishedJob(reason, length);
        return Outcome::Dropped;
    }

    const LanguageMarkers* markers = MarkersOf(language);
    if (!Holds(text, markers->end)) {
        return Outcome::Pending;
    }
    RemoveState(markers->flag);
    auto job = std::make_unique<ScriptingData>(std::move(m_PendingData), language, hostJob);
    ResetScriptData();
    return SendScriptingDataMessage(std::move(job)) ? Outcome::Posted : Outcome::NotHandedOver;
}

bool CProcessScriptLanguageData::AddScriptingData(const BYTE* data, int length)
{
    if (length <= 0) {
        return true;
    }
    if (static_cast<size_t>(length) > MAX_JOB_BYTES - m_PendingData.size()) {
        return false;
    }
    try {
        m_PendingData.insert(m_PendingData.end(), data, data + length);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CProcessScriptLanguageData::ResetScriptData()
{
    // Gives the memory back too, so an idle intake holds nothing.
    std::vector<BYTE>().swap(m_PendingData);
}

int CProcessScriptLanguageData::PendingLanguage() const
{
    for (const LanguageMarkers& m : kMarkers) {
        if (IsState(m.flag)) {
            return m.language;
        }
    }
    return SCRIPT_LANGUAGE_NONE;
}

CString CProcessScriptLanguageData::PendingEndMarker() const
{
    const LanguageMarkers* markers = MarkersOf(PendingLanguage());
    return markers ? Quoted(markers->end) : CString();
}

void CProcessScriptLanguageData::DropUnfinishedJob(const CString& reason, int refusedBytes)
{
    const int language = PendingLanguage();
    if (language != SCRIPT_LANGUAGE_NONE) {
        CString message;
        message.Format(L"%s: the %s job of %lld bytes was not printed", reason.GetString(), ScriptLanguageName(language),
                       static_cast<long long>(m_PendingData.size()) + refusedBytes);
        CLogging(ScriptLanguageLogName(language)).Log(message);
    }
    m_nState = 0;
    ResetScriptData();
}

bool CProcessScriptLanguageData::SendScriptingDataMessage(std::unique_ptr<ScriptingData> job)
{
    if (!m_pTargetWnd) {
        return false;
    }
    // A window that is gone has no handle, and a post to no handle would go
    // to no window at all.
    const HWND target = m_pTargetWnd->GetSafeHwnd();
    const LPARAM record = reinterpret_cast<LPARAM>(job.get());
    if (target && ::PostMessage(target, m_nMessageId, SCRIPT_MSG_JOB_READY, record)) {
        job.release(); // the target window owns it now
        return true;
    }
    CString message;
    message.Format(L"The %s job of %d bytes could not be handed over for printing", ScriptLanguageName(job->GetLanguage()),
                   job->GetLength());
    CLogging(ScriptLanguageLogName(job->GetLanguage())).Log(message);
    return false;
}
