/*
 * Parses a command list, one command a line as an id then bar-separated parameters, into
 * LabelCommands for the session. The factory registers the same data and parser makers for every
 * language from ZPL through XKVN, so a job with any of those tags is read this way; the data's
 * reset hooks do nothing.
 */
#include "CommandListParser.h"

#include "ScriptLanguage.h"

#include <memory>
#include <string>

namespace {

class CommandListData : public ScriptData {
public:
    void ResetAllDefaults() override {}
    void ResetShapeDefaults() override {}
    void ResetGraphicsDefaults() override {}
    void ResetLineDefaults() override {}
    void ResetTextDefaults() override {}
};

std::unique_ptr<ScriptData> MakeData()
{
    return std::make_unique<CommandListData>();
}

std::unique_ptr<CLanguageParserBase> MakeParser(ScriptData* data)
{
    return std::make_unique<CommandListParser>(data);
}

// Every bar starts a new field, empty ones included: "21|1||" gives id 21 and parameters "1", ""
// and "". The first field is read as a decimal id.
LabelCommand* ParseLine(std::string_view line)
{
    auto* command = new LabelCommand();
    size_t start = 0;
    bool first = true;
    while (true) {
        const size_t bar = line.find('|', start);
        const std::string field(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (first) {
            command->id = DecimalTextToInt(CString(field.c_str()));
            first = false;
        } else {
            command->params.Add(CString(field.c_str()));
        }
        if (bar == std::string_view::npos) {
            return command;
        }
        start = bar + 1;
    }
}

} // namespace

void ParseCommandList(std::string_view text, LabelCommandList& out)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Blank lines and lines starting with # are skipped; a \r before the \n is already gone.
        if (!line.empty() && line.front() != '#') {
            out.Add(ParseLine(line));
        }
        start = end + 1;
    }
}

bool CommandListParser::ParseData(unsigned char* buffer, int length, LabelCommandList* out)
{
    // No output list fails; a null or empty buffer succeeds with nothing added.
    if (!out) {
        return false;
    }
    if (buffer && length > 0) {
        ParseCommandList(std::string_view(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length)), *out);
    }
    return true;
}

CommandListParserFactory::CommandListParserFactory()
{
    for (int language = SCRIPT_LANGUAGE_ZPL; language <= SCRIPT_LANGUAGE_XKVN; ++language) {
        SetLanguage(language, {ZPL_FAMILY, &MakeData, &MakeParser});
    }
}
