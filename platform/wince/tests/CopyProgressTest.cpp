// CopyFileEx: the progress routine's calls chunk by chunk, and a copy that
// the routine or the cancel flag stops.
#include "testkit/TestDeviceFolder.h"
#include "wince/DeviceFolder.h"
#include "wince/Errors.h"
#include "wince/Files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace copy_progress {
namespace {

// One progress call as the routine saw it: the total size, the bytes done so far, and the callback
// reason.
struct Call {
    LONGLONG total;
    LONGLONG done;
    DWORD reason;
};

// The Recorder is handed to CopyFileEx as the routine's data pointer and comes back to Record on
// each call.
struct Recorder {
    std::vector<Call> calls;
    std::vector<DWORD> answers; // by call; PROGRESS_CONTINUE past the end
    BOOL* cancelAt2 = nullptr;  // set on the second call
};

// Progress routine that ignores the stream sizes, stream number and handles. It logs each call and
// returns answers[n-1] for the n-th call. For example, with answers {CONTINUE, CANCEL} the second
// call returns PROGRESS_CANCEL.
DWORD Record(LARGE_INTEGER total, LARGE_INTEGER done, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD reason, HANDLE,
             HANDLE, LPVOID data)
{
    auto& recorder = *static_cast<Recorder*>(data);
    recorder.calls.push_back({total.QuadPart, done.QuadPart, reason});
    const size_t n = recorder.calls.size();
    // The flag is raised during the second call, whose own answer is still PROGRESS_CONTINUE. The
    // copy therefore has to read the cancel flag itself to stop after two calls.
    if (n == 2 && recorder.cancelAt2) {
        *recorder.cancelAt2 = TRUE;
    }
    return n <= recorder.answers.size() ? recorder.answers[n - 1] : PROGRESS_CONTINUE;
}

class CopyProgress : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 200000 bytes in 65536-byte chunks gives three full chunks plus 3392 bytes, so four chunk
        // calls follow the stream-switch call.
        device.MakeFile("Hard Disk/big.bin", std::string(200000, 'x'));
        device.MakeFile("SD/old.bin", "old");
    }
    testkit::TestDeviceFolder device{"wince"};
};

TEST_F(CopyProgress, TellsTheRoutineTheStartAndEveryChunk)
{
    Recorder recorder;
    ASSERT_TRUE(CopyFileEx(L"\\Hard Disk\\big.bin", L"\\SD\\big.bin", Record, &recorder, nullptr, 0));
    // The first call comes before any byte is copied (done 0). Each later call comes after a
    // chunk, with the last reaching the full 200000.
    const std::vector<std::pair<LONGLONG, DWORD>> expected = {{0, CALLBACK_STREAM_SWITCH},
                                                              {65536, CALLBACK_CHUNK_FINISHED},
                                                              {131072, CALLBACK_CHUNK_FINISHED},
                                                              {196608, CALLBACK_CHUNK_FINISHED},
                                                              {200000, CALLBACK_CHUNK_FINISHED}};
    ASSERT_EQ(recorder.calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorder.calls[i].total, 200000);
        EXPECT_EQ(recorder.calls[i].done, expected[i].first) << i;
        EXPECT_EQ(recorder.calls[i].reason, expected[i].second) << i;
    }
    EXPECT_EQ(device.Contents("SD/big.bin"), std::string(200000, 'x'));
}

TEST_F(CopyProgress, StopsWhenTheRoutineOrTheFlagSaysSoAndKeepsTheOldTarget)
{
    BOOL cancel = FALSE;
    struct {
        std::vector<DWORD> answers;
        bool flag;
        size_t calls;
        bool copied;
    } const cases[] = {
        {{PROGRESS_CONTINUE, PROGRESS_CANCEL}, false, 2, false},
        {{PROGRESS_STOP}, false, 1, false},
        {{}, true, 2, false},
        {{PROGRESS_QUIET}, false, 1, true},
    };
    // Cases: cancel on call 2, stop on call 1, the flag set during call 2, and quiet on call 1.
    // Quiet ends the calls but lets the copy finish.
    for (const auto& c : cases) {
        cancel = FALSE;
        Recorder recorder{{}, c.answers, c.flag ? &cancel : nullptr};
        // Clearing the error first proves that ERROR_REQUEST_ABORTED comes from this copy.
        SetLastError(0);
        EXPECT_EQ(CopyFileEx(L"\\Hard Disk\\big.bin", L"\\SD\\old.bin", Record, &recorder, &cancel, 0) != FALSE,
                  c.copied);
        EXPECT_EQ(recorder.calls.size(), c.calls);
        if (!c.copied) {
            EXPECT_EQ(GetLastError(), ERROR_REQUEST_ABORTED);
            EXPECT_EQ(device.Contents("SD/old.bin"), "old");
        }
    }
    // Only the PROGRESS_QUIET case replaced old.bin, so it now holds the 200000 bytes. That is
    // also why COPY_FILE_FAIL_IF_EXISTS must refuse next.
    EXPECT_EQ(device.Contents("SD/old.bin").size(), 200000u);
    EXPECT_FALSE(CopyFileEx(L"\\Hard Disk\\big.bin", L"\\SD\\old.bin", nullptr, nullptr, nullptr,
                            COPY_FILE_FAIL_IF_EXISTS));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
}

} // namespace
} // namespace copy_progress
