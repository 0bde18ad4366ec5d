// Helpers of the parsers' tests: a job parsed into its label commands, each
// shown as "id|param|param|...", and the lines of a parser's log without
// their time stamps.
#pragma once

#include "CLanguageParserBase.h"

#include "wince/CodePage.h"
#include "wince/Files.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using Commands = std::vector<std::string>;
using Lines = std::vector<std::string>;

inline std::string Shown(const LabelCommand& command)
{
    std::string text = std::to_string(command.id);
    for (const CString& param : command.params) {
        text += "|" + wince::Narrow(param.str());
    }
    return text;
}

// The commands the parser gives for the job at the resolution, as the
// session parses a job.
inline Commands ParseJob(CLanguageParserBase& parser, const std::string& job, int dpi)
{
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

// The lines of a log of the logging folder, each without its time stamp.
inline Lines ParserLogLines(const std::wstring& logName)
{
    std::string text;
    wince::ReadWholeFile(L"\\SD\\Store\\Logging\\" + logName, text);
    Lines lines;
    std::istringstream log(text);
    for (std::string line; std::getline(log, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line.substr(line.find("] ") + 2));
    }
    return lines;
}
