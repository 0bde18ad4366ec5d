// CParserFactory: hands the label session a new parser for a job's language,
// on the label data of the language's family. The factory makes each family's
// data object on first use and keeps it, so label settings carry over from
// one job to the next (DPL, KVN and XKVN share one family).
#pragma once

#include "CLanguageParserBase.h"
#include "ScriptData.h"

#include <array>
#include <memory>

class CParserFactory {
public:
    enum Family { ZPL_FAMILY, KVN_FAMILY, JPL_FAMILY, FAMILY_COUNT };

    using DataMaker = std::unique_ptr<ScriptData> (*)();
    using ParserMaker = std::unique_ptr<CLanguageParserBase> (*)(ScriptData* data);

    CParserFactory();
    CParserFactory(const CParserFactory&) = delete;
    CParserFactory& operator=(const CParserFactory&) = delete;
    ~CParserFactory();

    // A new parser for the language, owned by the caller; null for a code
    // outside 1 to 5, and, with a line in the language's log, for a language
    // whose parser is not built in.
    std::unique_ptr<CLanguageParserBase> GetParser(int language);

protected:
    struct Language {
        Family family = ZPL_FAMILY;
        DataMaker makeData = nullptr;
        ParserMaker makeParser = nullptr;
    };
    // Replaces the makers of a language (1 to 5).
    void SetLanguage(int language, const Language& entry);

private:
    std::array<Language, 6> m_Languages{};
    std::array<std::unique_ptr<ScriptData>, FAMILY_COUNT> m_Data;
};
