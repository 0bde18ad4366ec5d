// A test fixture that parses ZPL jobs on a device folder of its own and
// shows each command as "id|param|param|..." and the log without its time
// stamps, so that tests compare whole command lists.
#pragma once

#include "CZPLParser.h"
#include "DeviceFolderFixture.h"
#include "ZPLData.h"

#include "wince/CodePage.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using Commands = std::vector<std::string>;

inline std::string Shown(const LabelCommand& command)
{
    std::string text = std::to_string(command.id);
    for (const CString& param : command.params) {
        text += "|" + wince::Narrow(param.str());
    }
    return text;
}

class ZplParserFixture : public DeviceFolderFixture {
protected:
    // The printer's resolution the session hands the parser.
    static constexpr int kDpi = 203;

    // The commands of one job, parsed by a new parser on the fixture's
    // label data, as the session parses each job.
    Commands Parse(const std::string& job, int dpi = kDpi)
    {
        CZPLParser parser(&m_data);
        parser.SetParserDPI(dpi);
        LabelCommandList out;
        std::string bytes = job;
        EXPECT_TRUE(parser.ParseData(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), &out));
        Commands shown;
        for (LabelCommand* command : out) {
            shown.push_back(Shown(*command));
            delete command;
        }
        return shown;
    }

    // The lines of the ZPL log, each without its time stamp.
    static std::vector<std::string> LogLines()
    {
        std::vector<std::string> lines;
        std::istringstream log(ReadLog(L"ZPL_ERROR_LOG.TXT"));
        for (std::string line; std::getline(log, line);) {
            const size_t stamp = line.find("] ");
            const size_t end = line.find_last_not_of('\r');
            lines.push_back(line.substr(stamp + 2, end == std::string::npos ? 0 : end - stamp - 1));
        }
        return lines;
    }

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
