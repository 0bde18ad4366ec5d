// A test fixture that parses ZPL jobs on a device folder of its own and
// shows each command as "id|param|param|..." and the log without its time
// stamps, so that tests compare whole command lists.
#pragma once

#include "CZPLParser.h"
#include "DeviceFolderFixture.h"
#include "ParserTestSupport.h"
#include "ZPLData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ZplParserFixture : public DeviceFolderFixture {
protected:
    // The printer's resolution the session hands the parser.
    static constexpr int kDpi = 203;

    // The commands of one job, parsed by a new parser on the fixture's
    // label data, as the session parses each job.
    Commands Parse(const std::string& job, int dpi = kDpi)
    {
        CZPLParser parser(&m_data);
        return ParseJob(parser, job, dpi);
    }

    // The lines of the ZPL log, each without its time stamp.
    static std::vector<std::string> LogLines() { return ParserLogLines(L"ZPL_ERROR_LOG.TXT"); }

    ZPLData m_data;
};

// A job and the commands it gives.
struct JobCase {
    const char* job;
    Commands commands;
};

inline void PrintTo(const JobCase& c, std::ostream* os)
{
    *os << c.job;
}

// Tables of jobs and their commands: each command family instantiates it
// with its own table.
class ZplJobs : public ZplParserFixture, public ::testing::WithParamInterface<JobCase> {};
