// A test fixture that parses XKVN documents on a device folder of its own, on
// the one KVNData of the family that the KVN fixture keeps across jobs, and
// shows each command as "id|param|param|..." and the XKVN log without its
// time stamps.
#pragma once

#include "KvnParserFixture.h"
#include "XKVNParser.h"

#include <string>
#include <vector>

// The commands a parser made of the job, shown; the commands are deleted.
inline Commands ParseAndShow(CLanguageParserBase& parser, std::string job)
{
    LabelCommandList out;
    EXPECT_TRUE(parser.ParseData(reinterpret_cast<unsigned char*>(job.data()), static_cast<int>(job.size()), &out));
    Commands shown;
    for (LabelCommand* command : out) {
        shown.push_back(Shown(*command));
        delete command;
    }
    return shown;
}

inline std::vector<int> IdsOf(const Commands& commands)
{
    std::vector<int> ids;
    for (const std::string& command : commands) {
        ids.push_back(std::stoi(command));
    }
    return ids;
}

class XkvnParserFixture : public KvnParserFixture {
protected:
    // The commands of one document, parsed by a new parser as the session
    // parses each job.
    Commands ParseXkvn(const std::string& document, int dpi = kDpi)
    {
        XKVNParser parser(&m_data);
        parser.SetParserDPI(dpi);
        const Commands shown = ParseAndShow(parser, document);
        m_xkvnState = parser.GetState();
        return shown;
    }

    // A whole document around the body.
    static std::string Document(const std::string& body) { return "<KVN-DOCUMENT>" + body + "</KVN-DOCUMENT>"; }

    // A document of one label holding the objects.
    static std::string OneLabel(const std::string& objects, const std::string& label = "<LABEL>")
    {
        return Document("<LABELS>" + label + objects + "</LABEL></LABELS>");
    }

    // The commands of one label's objects, without the label's own.
    Commands ObjectsOf(const std::string& objects)
    {
        Commands all = ParseXkvn(OneLabel(objects));
        // 1, 16, 30, 29, 14 before the objects, 5 after them.
        return all.size() < 6 ? all : Commands(all.begin() + 5, all.end() - 1);
    }

    // The lines of the XKVN log, each without its time stamp.
    static Lines XkvnLogLines()
    {
        Lines lines;
        std::istringstream log(ReadLog(L"XKVN_ERROR_LOG.TXT"));
        for (std::string line; std::getline(log, line);) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(line.substr(line.find("] ") + 2));
        }
        return lines;
    }

    // Forgets the XKVN log lines of the jobs so far.
    void ClearXkvnLog() { DeleteFile(L"\\SD\\Store\\Logging\\XKVN_ERROR_LOG.TXT"); }

    // The messages of the script-error commands among the commands.
    static Lines Reports(const Commands& commands)
    {
        Lines reports;
        for (const std::string& command : commands) {
            if (command.rfind("37|", 0) == 0) {
                reports.push_back(command.substr(3));
            }
        }
        return reports;
    }

    UINT m_xkvnState = 0;
};
