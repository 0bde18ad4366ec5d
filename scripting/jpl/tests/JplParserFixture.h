// A test fixture that parses JPL jobs on a device folder of its own, on one
// JPLData kept across jobs as the parser factory keeps it, and shows each
// command as "id|param|param|..." and the log without its time stamps.
#pragma once

#include "CJPLParser.h"
#include "DeviceFolderFixture.h"
#include "JPLData.h"
#include "ParserTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>

// The lines joined with line feeds.
inline std::string Job(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

class JplParserFixture : public DeviceFolderFixture {
protected:
    static constexpr int kDpi = 300;

    // The commands of one job, parsed by a new parser on the fixture's label
    // data, as the session parses each job.
    Commands Parse(const std::string& job)
    {
        CJPLParser parser(&m_data);
        return ParseJob(parser, job, kDpi);
    }

    Commands Parse(std::initializer_list<std::string> lines) { return Parse(Job(lines)); }

    static Lines LogLines() { return ParserLogLines(L"JPL_ERROR_LOG.TXT"); }

    // Forgets the log lines of the jobs so far.
    static void ClearLog() { DeleteFile(L"\\SD\\Store\\Logging\\JPL_ERROR_LOG.TXT"); }

    JPLData m_data;
};

// One line of a job (in millimetres unless the case says otherwise), the
// commands it gives and the log lines it leaves.
struct LineCase {
    std::string line;
    Commands commands;
    Lines log = {};
};

inline void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.line;
}

// Tables of lines: each command instantiates it with its own table. A line
// runs as the job "J", the line; the case shows what comes between the new
// label and the job's end.
class JplLines : public JplParserFixture, public ::testing::WithParamInterface<LineCase> {};
