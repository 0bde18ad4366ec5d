/*
 * Maps a script language code to its name and its error-log file name through one table indexed by
 * code. Codes outside the ZPL to XKVN range read row 0, so both lookups then give an empty text
 * instead of reading past the table.
 */
#include "ScriptLanguage.h"

namespace {

struct LanguageNames {
    const wchar_t* name;
    const wchar_t* logName;
};

// By language code; code 0 is no language.
constexpr LanguageNames kNames[] = {
    {L"", L""},
    {L"ZPL", L"ZPL_ERROR_LOG.TXT"},
    {L"DPL", L"DPL_ERROR_LOG.TXT"},
    {L"JPL", L"JPL_ERROR_LOG.TXT"},
    {L"KVN", L"KVN_ERROR_LOG.TXT"},
    {L"XKVN", L"XKVN_ERROR_LOG.TXT"},
};

const LanguageNames& NamesOf(int language)
{
    return kNames[IsScriptLanguage(language) ? language : 0];
}

} // namespace

bool IsScriptLanguage(int language)
{
    // The table rows follow this range, one row per code from ZPL to XKVN.
    return language >= SCRIPT_LANGUAGE_ZPL && language <= SCRIPT_LANGUAGE_XKVN;
}

const wchar_t* ScriptLanguageName(int language)
{
    return NamesOf(language).name;
}

const wchar_t* ScriptLanguageLogName(int language)
{
    return NamesOf(language).logName;
}
