// The five printer command languages a script job can be written in: their
// codes (as carried by ScriptingData and asked of CParserFactory), names and
// error-log file names.
#pragma once

enum ScriptLanguage {
    SCRIPT_LANGUAGE_NONE = 0,
    SCRIPT_LANGUAGE_ZPL = 1,
    SCRIPT_LANGUAGE_DPL = 2,
    SCRIPT_LANGUAGE_JPL = 3,
    SCRIPT_LANGUAGE_KVN = 4,
    SCRIPT_LANGUAGE_XKVN = 5,
};

bool IsScriptLanguage(int language);

// "ZPL", "DPL", ...; an empty text for a code outside 1 to 5.
const wchar_t* ScriptLanguageName(int language);

// The file name of the language's parser log in the logging folder
// ("ZPL_ERROR_LOG.TXT", ...); an empty text for a code outside 1 to 5.
const wchar_t* ScriptLanguageLogName(int language);
