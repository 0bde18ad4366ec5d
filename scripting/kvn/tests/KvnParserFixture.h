// A test fixture that parses KVN jobs on a device folder of its own, on one
// KVNData kept across jobs as the parser factory keeps it, and shows each
// command as "id|param|param|..." and the log without its time stamps.
#pragma once

#include "DeviceFolderFixture.h"
#include "KVNData.h"
#include "KVNParser.h"
#include "ParserTestSupport.h"

#include "wince/CodePage.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

// The lines joined with CR LF, each ending in it.
inline std::string Script(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

class KvnParserFixture : public DeviceFolderFixture {
protected:
    static constexpr int kDpi = 300;

    // The commands of one job, parsed by a new parser on the fixture's label
    // data, as the session parses each job.
    Commands Parse(const std::string& job, int dpi = kDpi) { return ParseWith<KVNParser>(job, dpi); }

    // The same with a parser of another language of the family.
    template <class Parser>
    Commands ParseWith(const std::string& job, int dpi)
    {
        Parser parser(&m_data);
        parser.SetParserDPI(dpi);
        LabelCommandList out;
        std::string bytes = job;
        EXPECT_TRUE(parser.ParseData(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), &out));
        m_state = parser.GetState();
        Commands shown;
        for (LabelCommand* command : out) {
            shown.push_back(Shown(*command));
            delete command;
        }
        return shown;
    }

    Commands Parse(std::initializer_list<std::string> lines) { return Parse(Script(lines)); }

    // The lines of the KVN log (or of another parser's log of the family),
    // each without its time stamp.
    static Lines LogLines(const std::wstring& name = L"KVN_ERROR_LOG.TXT")
    {
        Lines lines;
        std::istringstream log(ReadLog(name));
        for (std::string line; std::getline(log, line);) {
            const size_t stamp = line.find("] ");
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(line.substr(stamp + 2));
        }
        return lines;
    }

    // Forgets the log lines of the jobs so far.
    static void ClearLog(const std::wstring& name = L"KVN_ERROR_LOG.TXT")
    {
        DeleteFile((L"\\SD\\Store\\Logging\\" + name).c_str());
    }

    std::string Attribute(CString KVNData::*attribute) const { return wince::Narrow((m_data.*attribute).str()); }

    KVNData m_data;
    UINT m_state = 0;
};
