// A stand-in parser for tests and the print_job driver: a job written as a
// list of label commands, one a line, "id|param|param|...". Blank lines and
// lines starting with "#" are skipped; a trailing carriage return is dropped.
#pragma once

#include "CLanguageParserBase.h"
#include "CParserFactory.h"

#include <string_view>

class CommandListParser : public CLanguageParserBase {
public:
    explicit CommandListParser(ScriptData* data) : CLanguageParserBase(data) {}
    bool ParseData(unsigned char* buffer, int length, LabelCommandList* out) override;
};

// The commands of a command-list text, owned by the caller.
void ParseCommandList(std::string_view text, LabelCommandList& out);

// A parser factory whose every language reads its jobs as command lists.
class CommandListParserFactory : public CParserFactory {
public:
    CommandListParserFactory();
};
