// Fuzz target of one language's parser, built once per language with
// FUZZ_LANGUAGE set to its code: the bytes as a job of that language, parsed
// into label commands. Each input is parsed twice on the same label data, as
// two jobs in a row are, so what one job leaves behind meets the next.
#include "CParserFactory.h"
#include "FuzzDeviceFolder.h"
#include "ScriptLanguage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#ifndef FUZZ_LANGUAGE
#error "FUZZ_LANGUAGE names the language whose parser is fuzzed"
#endif

namespace {

void ParseOnce(CParserFactory& factory, const uint8_t* data, size_t size)
{
    std::unique_ptr<CLanguageParserBase> parser = factory.GetParser(FUZZ_LANGUAGE);
    if (!parser) {
        std::abort(); // the target is built only for a language whose parser is in the build
    }
    // A buffer of exactly the job's size, as the intake hands it over: a
    // read past its end is caught.
    std::vector<unsigned char> job(data, data + size);
    LabelCommandList commands;
    parser->ParseData(job.empty() ? nullptr : job.data(), static_cast<int>(job.size()), &commands);
    for (LabelCommand* command : commands) {
        if (!command) {
            std::abort(); // the session takes every entry as a command
        }
        delete command;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::UseTemporaryDeviceFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CParserFactory factory;
    ParseOnce(factory, data, size);
    ParseOnce(factory, data, size);
    fuzz::ClearLogsNowAndThen();
    return 0;
}
