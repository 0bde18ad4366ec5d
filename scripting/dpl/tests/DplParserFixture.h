// A test fixture that parses DPL jobs on the KVN family's label data, kept
// across jobs as the parser factory keeps it (so a KVN job can follow on the
// same data), and shows each command as "id|param|param|...".
#pragma once

#include "DPLParser.h"
#include "KvnParserFixture.h"

#include <string>

// The system commands begin with STX; Stx("c0400") is the line STX c0400.
inline std::string Stx(const std::string& rest)
{
    return "\x02" + rest;
}

// A job and the commands it gives.
struct DplCase {
    std::string line;
    Commands commands;
    Lines log;
};

class DplParserFixture : public KvnParserFixture {
protected:
    static constexpr const wchar_t* kDplLog = L"DPL_ERROR_LOG.TXT";

    // The commands of one DPL job, parsed by a new parser as the session
    // parses each job.
    Commands ParseDpl(const std::string& job, int dpi = kDpi) { return ParseWith<DPLParser>(job, dpi); }
    Commands ParseDpl(std::initializer_list<std::string> lines, int dpi = kDpi) { return ParseDpl(Script(lines), dpi); }

    // Each case's line as a job of its own: its commands and its log lines.
    void ExpectEachCase(const std::vector<DplCase>& cases, int dpi = kDpi)
    {
        for (const DplCase& c : cases) {
            SCOPED_TRACE(c.line);
            ClearLog(kDplLog);
            EXPECT_EQ(ParseDpl({c.line}, dpi), c.commands);
            EXPECT_EQ(LogLines(kDplLog), c.log);
        }
    }
};
