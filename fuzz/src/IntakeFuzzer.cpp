// Fuzz target of the job intake: the bytes as a whole script file, then the
// same bytes as a stream of chunks (the last byte sets the chunk size), each
// on an intake of its own. Every job posted must be of a known language and
// no larger than the bytes given, and a file posts a job exactly when the
// intake says it did.
#include "CProcessScriptLanguageData.h"
#include "FuzzDeviceFolder.h"
#include "FuzzMainWindow.h"
#include "ScriptLanguage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

int TakeJobs(size_t inputSize)
{
    return fuzz::TakeScriptMessages([inputSize](std::unique_ptr<ScriptingData> job) {
        Require(job != nullptr);
        Require(IsScriptLanguage(job->GetLanguage()));
        Require(job->GetLength() > 0 && static_cast<size_t>(job->GetLength()) <= inputSize);
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::UseTemporaryDeviceFolder();
    fuzz::MainWindow();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Copies of exactly the input's size, so a read past the end is caught.
    const std::vector<BYTE> bytes(data, data + size);
    const BYTE* start = bytes.empty() ? nullptr : bytes.data();
    const int length = static_cast<int>(bytes.size());
    {
        CProcessScriptLanguageData intake(&fuzz::MainWindow(), fuzz::ScriptMessageId());
        const bool posted = intake.ProcessIncomingFile(start, length);
        Require(TakeJobs(size) == (posted ? 1 : 0));
    }
    {
        CProcessScriptLanguageData intake(&fuzz::MainWindow(), fuzz::ScriptMessageId());
        const size_t chunk = 1 + (size > 0 ? data[size - 1] % 64 : 0);
        for (size_t offset = 0; offset < size; offset += chunk) {
            const size_t count = std::min(chunk, size - offset);
            std::vector<BYTE> piece(bytes.begin() + offset, bytes.begin() + offset + count);
            intake.ProcessIncomingData(piece.data(), static_cast<int>(piece.size()));
        }
        TakeJobs(size);
    }
    fuzz::ClearLogsNowAndThen();
    return 0;
}
