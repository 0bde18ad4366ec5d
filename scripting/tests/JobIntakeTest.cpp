// The job intake: gathering bytes into jobs, telling their language by the
// markers, and keeping one script file's job apart from the next.
#include "CProcessScriptLanguageData.h"
#include "DeviceFolderFixture.h"
#include "ScriptLanguage.h"

#include "mfc/CWnd.h"
#include "mfc/MessageLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One job taken off the window's queue: its language number, the bytes its record held, and the
// host job number, which is 0 when a case gives none. The defaulted equality lets whole vectors be
// compared at once, and PrintTo shows only the first 40 bytes so that a megabyte job does not
// flood a failure message.
struct PostedJob {
    int language;
    std::string bytes;
    DWORD hostJob = 0;
    friend bool operator==(const PostedJob&, const PostedJob&) = default;
    friend void PrintTo(const PostedJob& job, std::ostream* os)
    {
        *os << "{language " << job.language << ", " << job.bytes.size() << " bytes \""
            << job.bytes.substr(0, 40) << "\", host job " << job.hostJob << "}";
    }
};

// Registering by name gives the intake and the test the same message value. TakePosted only takes
// messages with this value.
const UINT g_scriptMsg = RegisterWindowMessage(L"TovraMainWndScriptMsg");

// An intake posting to a window of its own; the jobs posted to the window
// are taken off its queue, and owned, after every call.
class IntakeFixture : public DeviceFolderFixture {
protected:
    // The window system is reset before the target window is made, so no window or message from an
    // earlier test is left. ASSERT_TRUE ends the test if the window cannot be created.
    void SetUp() override
    {
        DeviceFolderFixture::SetUp();
        mfc::ResetWindowSystem();
        ASSERT_TRUE(m_target.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 132, 64), nullptr, 0));
    }
    void TearDown() override
    {
        // The intake goes first, while the window system still stands, so a job it still holds is
        // freed before the windows are reset.
        m_intake.reset();
        mfc::ResetWindowSystem();
        DeviceFolderFixture::TearDown();
    }

    // Feeds bytes the way a stream does, then drains the queue, so m_posted already shows this
    // call's jobs when the next call is made.
    bool Chunk(const std::string& bytes)
    {
        const bool result = m_intake->ProcessIncomingData(Bytes(bytes), Length(bytes));
        TakePosted();
        return result;
    }
    bool File(const std::string& bytes)
    {
        // The same bytes, handed over as one whole script file instead of as a piece of a stream.
        const bool result = m_intake->ProcessIncomingFile(Bytes(bytes), Length(bytes));
        TakePosted();
        return result;
    }

    void TakePosted()
    {
        MSG msg;
        // Only this window's script messages are removed. Each must carry SCRIPT_MSG_JOB_READY,
        // and its lParam is a ScriptingData record that the test then owns.
        while (PeekMessage(&msg, m_target.m_hWnd, g_scriptMsg, g_scriptMsg, PM_REMOVE)) {
            EXPECT_EQ(msg.wParam, SCRIPT_MSG_JOB_READY);
            // The unique_ptr deletes the record once it is copied. A null buffer is kept as empty
            // bytes rather than read.
            std::unique_ptr<ScriptingData> job(reinterpret_cast<ScriptingData*>(msg.lParam));
            const char* bytes = reinterpret_cast<const char*>(job->GetBuffer());
            m_posted.push_back({job->GetLanguage(), bytes ? std::string(bytes, job->GetLength()) : std::string(),
                                job->GetHostJob()});
        }
    }

    static const BYTE* Bytes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }
    // The intake takes an int length, so the size_t of the string is narrowed here.
    static int Length(const std::string& s) { return static_cast<int>(s.size()); }

    CWnd m_target;
    // Built when the fixture is constructed, before SetUp creates the window, with the address of
    // m_target and the registered message.
    std::unique_ptr<CProcessScriptLanguageData> m_intake =
        std::make_unique<CProcessScriptLanguageData>(&m_target, g_scriptMsg);
    std::vector<PostedJob> m_posted;
};

const std::string kZpl = "^XA^FO10,20^A0N,30,20^FDHello^FS^XZ";
// 32 bytes in all (10 + 14 + 8), the count the KVN log line gives in FreesWhatItCannotHandOver.
const std::string kKvn = "STARTKVN\r\nLABELWIDTH=4\r\nENDKVN\r\n";

// A ZPL text of exactly size bytes, its end marker last.
std::string ZplOfSize(size_t size)
{
    // The prefix is 12 bytes and "^XZ" is 3, so the x padding fills the rest. For 8192 that is
    // 8177 x's. A size under 15 would underflow the size_t subtraction.
    std::string job = "^XA^FO1,1^FD";
    job.append(size - job.size() - 3, 'x');
    return job + "^XZ";
}

// One call to the intake: which entry point is used, the bytes passed, and the result it must
// return.
struct Call {
    enum Kind { CHUNK, FILE } kind;
    std::string bytes;
    bool result;
};

// The calls made in order, every job that must be on the queue after the last one, and a log file
// that must hold logText.
struct IntakeCase {
    const char* name;
    std::vector<Call> calls;
    std::vector<PostedJob> posted;
    // A log that must hold this text ("" for none).
    const wchar_t* log = L"";
    const char* logText = "";
};

void PrintTo(const IntakeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Short names, so the table reads {CHUNK, ...}.
constexpr Call::Kind CHUNK = Call::CHUNK;
constexpr Call::Kind FILE = Call::FILE;

// A job is posted only once its end marker arrives, and bytes with no start marker while idle
// return false. A marker after a zero byte goes unseen: in the zero-byte case the first chunk
// leaves its ZPL job open, and the second "^XZ" ends it. "^XA^FDlost^FS" is the 13 bytes its log
// line reports, and "STARTKVN\n" is the 9.
const IntakeCase kCases[] = {
    {"zpl_file_in_one_call", {{CHUNK, kZpl, true}, {CHUNK, "no job", false}}, {{1, kZpl}}},
    {"lower_case_markers", {{CHUNK, "^xa^fdlow^fs^xz", true}}, {{1, "^xa^fdlow^fs^xz"}}},
    {"no_marker_is_dropped", {{CHUNK, "hello world", false}, {CHUNK, "^XZ", false}}, {}},
    {"empty_chunk_while_idle", {{CHUNK, "", false}}, {}},
    {"zpl_over_two_chunks", {{CHUNK, "^XA^FDab", true}, {CHUNK, "c^FS^XZ", true}}, {{1, "^XA^FDabc^FS^XZ"}}},
    {"pending_zpl_swallows_a_kvn_chunk",
     {{CHUNK, "^XA", true}, {CHUNK, kKvn, true}, {CHUNK, "^XZ", true}},
     {{1, "^XA" + kKvn + "^XZ"}}},
    {"pending_kvn_keeps_its_language_over_a_zpl_start",
     {{CHUNK, "STARTKVN\n", true}, {CHUNK, "^XA\nENDKVN", true}},
     {{4, "STARTKVN\n^XA\nENDKVN"}}},
    {"earlier_start_marker_decides", {{CHUNK, "STARTKVN ^XA ENDKVN ^XZ", true}}, {{1, "STARTKVN ^XA ENDKVN ^XZ"}}},
    {"jpl_posts_at_once", {{CHUNK, "L1;4,2\nT0,0,Hi\n", true}}, {{3, "L1;4,2\nT0,0,Hi\n"}}},
    {"xkvn", {{CHUNK, "<KVN-DOCUMENT>", true}, {CHUNK, "</KVN-DOCUMENT>", true}},
     {{5, "<KVN-DOCUMENT></KVN-DOCUMENT>"}}},
    {"dpl_ends_on_any_e", {{CHUNK, "\x02L\nD11\n", true}, {CHUNK, "1911A\nQ0001\ne\n", true}},
     {{2, "\x02L\nD11\n1911A\nQ0001\ne\n"}}},
    {"dpl_start_and_end_in_one_chunk", {{CHUNK, "\x02L\nE\n", true}}, {{2, "\x02L\nE\n"}}},
    {"chunk_of_8193_bytes_is_gathered_whole", {{CHUNK, ZplOfSize(8193), true}}, {{1, ZplOfSize(8193)}}},
    {"chunk_of_8192_bytes", {{CHUNK, ZplOfSize(8192), true}}, {{1, ZplOfSize(8192)}}},
    {"end_marker_after_a_zero_byte_is_not_seen",
     {{CHUNK, std::string("^XA\0^XZ", 7), true}, {CHUNK, "^XZ", true}},
     {{1, std::string("^XA\0^XZ^XZ", 10)}}},
    {"start_marker_after_a_zero_byte_is_not_seen", {{CHUNK, std::string("\0^XA^XZ", 7), false}}, {}},
    {"one_post_per_call", {{CHUNK, kZpl + kZpl, true}}, {{1, kZpl + kZpl}}},
    {"file_is_one_job", {{FILE, kZpl, true}}, {{1, kZpl}}},
    {"byte_order_mark_before_a_job_is_left_out",
     {{FILE, "\xEF\xBB\xBF" "J\nS l1;0,0,68,71,100\n", true}, {CHUNK, "\xEF\xBB\xBF" + kZpl, true}},
     {{3, "J\nS l1;0,0,68,71,100\n"}, {1, kZpl}}},
    {"byte_order_mark_inside_a_job_stays",
     {{CHUNK, "^XA", true}, {CHUNK, "\xEF\xBB\xBF^XZ", true}},
     {{1, "^XA\xEF\xBB\xBF^XZ"}}},
    {"file_without_end_marker_does_not_swallow_the_next",
     {{FILE, "^XA^FDlost^FS", false}, {FILE, kKvn, true}},
     {{4, kKvn}},
     L"ZPL_ERROR_LOG.TXT",
     "[03/07/2026, 09:05:04] The script file ended without its end marker \"^XZ\": the ZPL job of 13 bytes was "
     "not printed\r\n"},
    {"file_after_unfinished_chunks_stands_alone",
     {{CHUNK, "STARTKVN\n", true}, {FILE, kZpl, true}, {CHUNK, "ENDKVN", false}},
     {{1, kZpl}},
     L"KVN_ERROR_LOG.TXT",
     "A new script file came before the end marker \"ENDKVN\": the KVN job of 9 bytes was not printed\r\n"},
    {"file_without_markers_is_logged",
     {{FILE, "just text", false}},
     {},
     L"SESSIONMANAGER_ERROR_LOG.TXT",
     "The script file holds no start marker of a known language: 9 bytes not printed\r\n"},
    {"dpl_file_without_end_marker_is_logged",
     {{FILE, "\x02L\nD11\n", false}},
     {},
     L"DPL_ERROR_LOG.TXT",
     "without its end marker \"E\": the DPL job of 7 bytes"},
};

class JobIntake : public IntakeFixture, public ::testing::WithParamInterface<IntakeCase> {};

TEST_P(JobIntake, PostsTheJobsOfItsCalls)
{
    const IntakeCase& c = GetParam();
    // Each result is checked with its call's index, so a failure names the call that went wrong.
    for (size_t i = 0; i < c.calls.size(); ++i) {
        const Call& call = c.calls[i];
        EXPECT_EQ(call.kind == CHUNK ? Chunk(call.bytes) : File(call.bytes), call.result) << "call " << i;
    }
    EXPECT_EQ(m_posted, c.posted);
    // An empty log name means no log is checked.
    if (*c.log) {
        EXPECT_NE(ReadLog(c.log).find(c.logText), std::string::npos) << ReadLog(c.log);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JobIntake, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using JobIntakeHandOver = IntakeFixture;

TEST_F(JobIntakeHandOver, PostsAOneMegabyteZplFileWhole)
{
    std::string file;
    // Labels are added until the file reaches 1048576 bytes. Each label has its own ^XA and ^XZ,
    // yet a file posts as a single job holding every byte.
    for (int label = 0; file.size() < (1u << 20); ++label) {
        file += "^XA^FO50,50^A0N,30,30^FDLabel " + std::to_string(label) + "^FS\r\n^XZ\r\n";
    }
    EXPECT_TRUE(File(file));
    ASSERT_EQ(m_posted.size(), 1u);
    EXPECT_EQ(m_posted[0].language, SCRIPT_LANGUAGE_ZPL);
    EXPECT_EQ(m_posted[0].bytes, file);
}

TEST_F(JobIntakeHandOver, TakesAJobUpToItsLimitAndDropsALargerOne)
{
    const auto zplOf = [](size_t size) {
        // The job is resized to size - 3 with x's, then "^XZ" brings it to exactly size bytes.
        std::string job = "^XA^FD";
        job.resize(size - 3, 'x');
        return job + "^XZ";
    };
    const size_t limit = CProcessScriptLanguageData::MAX_JOB_BYTES;
    // The log text ties the limit to 16777216 bytes, so one byte over it is the 16777217 the log
    // reports.
    EXPECT_TRUE(File(zplOf(limit)));
    ASSERT_EQ(m_posted.size(), 1u);
    EXPECT_EQ(m_posted[0].bytes.size(), limit);

    m_posted.clear();
    EXPECT_FALSE(File(zplOf(limit + 1)));
    EXPECT_TRUE(m_posted.empty());
    EXPECT_NE(ReadLog(L"ZPL_ERROR_LOG.TXT")
                  .find("The job is larger than the 16777216 bytes a job may hold: the ZPL job of 16777217 bytes was "
                        "not printed"),
              std::string::npos);

    // A stream that grows past the limit loses that job only: its rest holds
    // no start marker, and the next job is taken.
    const std::string quarter(limit / 4, 'x');
    // The stream grows to 3 + 5 * limit / 4 bytes, past the limit. The results of the loop's calls
    // are left unchecked, and the closing "^XZ" returns false because its job was dropped.
    EXPECT_TRUE(Chunk("^XA" + quarter));
    for (int i = 0; i < 4; ++i) {
        Chunk(quarter);
    }
    EXPECT_FALSE(Chunk("^XZ"));
    EXPECT_TRUE(Chunk(kZpl));
    EXPECT_EQ(m_posted, (std::vector<PostedJob>{{SCRIPT_LANGUAGE_ZPL, kZpl}}));
}

// A host job's record carries the print server's number of it, whatever the
// intake left out of its bytes; a file's carries none.
TEST_F(JobIntakeHandOver, AHostJobCarriesTheServersNumber)
{
    // A byte order mark before kZpl. Both the host job and the file post kZpl without it, numbered
    // 41 and 0.
    const std::string marked = "\xEF\xBB\xBF" + kZpl;
    EXPECT_TRUE(m_intake->ProcessHostJob(Bytes(marked), Length(marked), 41));
    EXPECT_TRUE(File(marked));
    EXPECT_EQ(m_posted, (std::vector<PostedJob>{{SCRIPT_LANGUAGE_ZPL, kZpl, 41}, {SCRIPT_LANGUAGE_ZPL, kZpl, 0}}));
}

// The sanitizer's leak check holds the intake to account for each record and
// buffer it does not hand over.
TEST_F(JobIntakeHandOver, FreesWhatItCannotHandOver)
{
    // Leaves a 100000-byte ZPL job open, so resetting the intake must free a pending job.
    EXPECT_TRUE(Chunk("^XA" + std::string(100000, 'x')));
    m_intake.reset(); // with a job pending

    // Nothing posted is no success: the print server would wait for the job.
    CProcessScriptLanguageData noWindow(nullptr, g_scriptMsg);
    // With no window to post to, the call returns false.
    EXPECT_FALSE(noWindow.ProcessIncomingFile(Bytes(kZpl), Length(kZpl)));

    m_intake = std::make_unique<CProcessScriptLanguageData>(&m_target, g_scriptMsg);
    // With the window destroyed, the KVN job cannot be posted. The call must return false, nothing
    // must be queued, and the KVN log must give the job's 32 bytes.
    m_target.DestroyWindow();
    EXPECT_FALSE(m_intake->ProcessHostJob(Bytes(kKvn), Length(kKvn), 3));
    TakePosted();
    EXPECT_TRUE(m_posted.empty());
    EXPECT_NE(ReadLog(L"KVN_ERROR_LOG.TXT").find("The KVN job of 32 bytes could not be handed over for printing"),
              std::string::npos);
}

} // namespace
