/*
 * Checks a language prefix before it is used. One or more ASCII letters, digits or underscores
 * pass unchanged. Anything else is logged and replaced by the English prefix.
 */
#include "LanguagePrefix.h"

#include "PanelLog.h"

namespace {

bool IsPrefixCharacter(wchar_t ch)
{
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9') || ch == L'_';
}

} // namespace

CString CheckedLanguagePrefix(const CString& prefix)
{
    // An empty prefix would name the code libraries themselves.
    bool valid = !prefix.IsEmpty();
    for (int i = 0; valid && i < prefix.GetLength(); ++i) {
        valid = IsPrefixCharacter(prefix[i]);
    }
    if (valid) {
        return prefix;
    }
    PanelLog(L"language prefix \"" + prefix + L"\" names no language library; English is used");
    // The fallback is returned for an empty prefix too, after the log line names it.
    return L"EN_";
}
