/*
 * Builds a parser for a script language on request. A table of built-in languages gives each
 * language number a family and two maker functions, and the constructor copies every row in
 * through SetLanguage. GetParser makes a family's label data the first time that family is asked
 * for and keeps it in m_Data. As a result, every parser of one family (DPL, KVN and XKVN all use
 * the KVN family) is handed the same data object, while each call makes a new parser.
 */
#include "CParserFactory.h"

#include "CJPLParser.h"
#include "CZPLParser.h"
#include "DPLParser.h"
#include "JPLData.h"
#include "KVNData.h"
#include "KVNParser.h"
#include "ScriptLanguage.h"
#include "XKVNParser.h"
#include "ZPLData.h"

namespace {

// Template instances give each data type and parser class a plain function address that a table
// row can hold as its maker.
template <class Data>
std::unique_ptr<ScriptData> MakeData()
{
    return std::make_unique<Data>();
}

template <class Parser>
std::unique_ptr<CLanguageParserBase> MakeParser(ScriptData* data)
{
    return std::make_unique<Parser>(data);
}

struct BuiltInLanguage {
    int language;
    CParserFactory::Family family;
    CParserFactory::DataMaker makeData;
    CParserFactory::ParserMaker makeParser;
};

// The one place that names each language's parser and label data: a
// language's parser is built in once its row names them, with the parser's
// header included above.
const BuiltInLanguage kBuiltIn[] = {
    {SCRIPT_LANGUAGE_ZPL, CParserFactory::ZPL_FAMILY, &MakeData<ZPLData>, &MakeParser<CZPLParser>},
    {SCRIPT_LANGUAGE_DPL, CParserFactory::KVN_FAMILY, &MakeData<KVNData>, &MakeParser<DPLParser>},
    {SCRIPT_LANGUAGE_JPL, CParserFactory::JPL_FAMILY, &MakeData<JPLData>, &MakeParser<CJPLParser>},
    {SCRIPT_LANGUAGE_KVN, CParserFactory::KVN_FAMILY, &MakeData<KVNData>, &MakeParser<KVNParser>},
    {SCRIPT_LANGUAGE_XKVN, CParserFactory::KVN_FAMILY, &MakeData<KVNData>, &MakeParser<XKVNParser>},
};

} // namespace

CParserFactory::CParserFactory()
{
    for (const BuiltInLanguage& row : kBuiltIn) {
        SetLanguage(row.language, {row.family, row.makeData, row.makeParser});
    }
}

CParserFactory::~CParserFactory() = default;

void CParserFactory::SetLanguage(int language, const Language& entry)
{
    // Language numbers that IsScriptLanguage rejects are ignored without any message.
    if (IsScriptLanguage(language)) {
        m_Languages[language] = entry;
    }
}

std::unique_ptr<CLanguageParserBase> CParserFactory::GetParser(int language)
{
    if (!IsScriptLanguage(language)) {
        return nullptr;
    }
    const Language& entry = m_Languages[language];
    // An entry with an empty maker, such as one never set, is logged under its language and gives
    // no parser.
    if (!entry.makeData || !entry.makeParser) {
        CLogging(ScriptLanguageLogName(language))
            .Log(CString(L"No ") + ScriptLanguageName(language) + L" parser in this build: the job is not printed");
        return nullptr;
    }
    // The factory keeps ownership of the data; the parser gets only the raw pointer.
    std::unique_ptr<ScriptData>& data = m_Data[entry.family];
    if (!data) {
        data = entry.makeData();
    }
    return entry.makeParser(data.get());
}
