// Day and month names in date texts built in English, translated into the
// current language from the library's string resources 6181 (days), 6182
// (months) and 6183 (month abbreviations).
#include "KZMainWnd.h"

#include "KZSettings.h"

namespace {

// The three lists each hold comma-separated names, split by SeparateStringsIntoArray.
// LoadDateStrings loads them into tables whose positions line up with the English tables below.
constexpr UINT kDayNames = 6181;
constexpr UINT kMonthNames = 6182;
constexpr UINT kMonthAbbreviations = 6183;

// The English names are lower case because ReplaceOneString lowers only the text it searches.
// Lower-case names therefore match the text in any case.
constexpr const wchar_t* kDays[] = {L"sunday",   L"monday", L"tuesday", L"wednesday",
                                    L"thursday", L"friday", L"saturday"};
constexpr const wchar_t* kMonths[] = {L"january", L"february", L"march",     L"april",   L"may",      L"june",
                                      L"july",    L"august",   L"september", L"october", L"november", L"december"};
constexpr const wchar_t* kMonthAbbreviationsEn[] = {L"jan", L"feb", L"mar", L"apr", L"may", L"jun",
                                                    L"jul", L"aug", L"sep", L"oct", L"nov", L"dec"};

// The English tables are filled only while empty. Reloading for a new language never adds the same
// names a second time.
template <size_t N>
void FillOnce(CArray<CString, CString>& table, const wchar_t* const (&names)[N])
{
    if (table.IsEmpty()) {
        for (const wchar_t* name : names) {
            table.Add(name);
        }
    }
}

// The table is first sized to hold empty slots, and the list then overwrites them from slot 0.
// Missing entries stay empty, and ReplaceFirstOf skips empty entries.
void LoadTranslated(CArray<CString, CString>& table, INT_PTR size, UINT listId)
{
    table.RemoveAll();
    table.SetSize(size);
    CString list;
    list.LoadString(listId);
    KZMainWnd::SeparateStringsIntoArray(list, table);
}

// Replaces the first English name of the table found in text; an entry
// without a translation stays English.
bool ReplaceFirstOf(CString& text, const CArray<CString, CString>& english, const CArray<CString, CString>& translated)
{
    // Only indices present in both tables are tried, in table order. The first match ends the
    // search, so at most one name is replaced per call.
    for (INT_PTR i = 0; i < english.GetSize() && i < translated.GetSize(); ++i) {
        if (!translated[i].IsEmpty() && KZMainWnd::ReplaceOneString(text, english[i], translated[i])) {
            return true;
        }
    }
    return false;
}

} // namespace

CArray<CString, CString> KZMainWnd::m_asUnTranslatedDays;
CArray<CString, CString> KZMainWnd::m_asUnTranslatedMonths;
CArray<CString, CString> KZMainWnd::m_asUnTranslatedMonthAbbreviations;
CArray<CString, CString> KZMainWnd::m_asTranslatedDays;
CArray<CString, CString> KZMainWnd::m_asTranslatedMonths;
CArray<CString, CString> KZMainWnd::m_asTranslatedMonthAbbreviations;
CString KZMainWnd::m_sLastLanguagePrefix;

// The tables are reloaded only when the language prefix differs from the one they were last loaded
// for.
void KZMainWnd::CBTranslateDateString(CString& text)
{
    if (OrbelSettings()->LanguagePrefix() != m_sLastLanguagePrefix) {
        LoadDateStrings();
    }
    // At most one day name and one month name are replaced. Abbreviations are tried only when no
    // full month name matched: each full name begins with its abbreviation, so "january" would
    // otherwise also be found as "jan".
    ReplaceFirstOf(text, m_asUnTranslatedDays, m_asTranslatedDays);
    if (!ReplaceFirstOf(text, m_asUnTranslatedMonths, m_asTranslatedMonths)) {
        ReplaceFirstOf(text, m_asUnTranslatedMonthAbbreviations, m_asTranslatedMonthAbbreviations);
    }
}

void KZMainWnd::LoadDateStrings()
{
    m_sLastLanguagePrefix = OrbelSettings()->LanguagePrefix();
    FillOnce(m_asUnTranslatedDays, kDays);
    FillOnce(m_asUnTranslatedMonths, kMonths);
    FillOnce(m_asUnTranslatedMonthAbbreviations, kMonthAbbreviationsEn);
    LoadTranslated(m_asTranslatedDays, 7, kDayNames);
    LoadTranslated(m_asTranslatedMonths, 12, kMonthNames);
    LoadTranslated(m_asTranslatedMonthAbbreviations, 12, kMonthAbbreviations);
}

// The loop also runs when start equals the length, so the item after the last comma is read. For
// "a, b," this gives "a" and "b", and the empty tail is dropped. An empty item takes no slot, so
// "a,,c" fills slots 0 and 1. Writing starts at slot 0 with SetAtGrow, so slots past the last item
// keep what they held.
void KZMainWnd::SeparateStringsIntoArray(const CString& list, CArray<CString, CString>& out)
{
    INT_PTR next = 0;
    int start = 0;
    while (start <= list.GetLength()) {
        int comma = list.Find(L',', start);
        if (comma < 0) {
            comma = list.GetLength();
        }
        CString token = list.Mid(start, comma - start);
        token.Trim();
        if (!token.IsEmpty()) {
            out.SetAtGrow(next++, token);
        }
        start = comma + 1;
    }
}

// Only the copy of text is lowered, so find must already be lower case. MakeLower keeps the
// length, so the position found also holds in text, and the rest of text keeps its case. For
// example, "Monday 3" with find "monday" becomes the replacement followed by " 3".
bool KZMainWnd::ReplaceOneString(CString& text, const CString& find, const CString& replacement)
{
    if (find.IsEmpty()) {
        return false;
    }
    CString lower = text;
    lower.MakeLower();
    const int at = lower.Find(find);
    if (at < 0) {
        return false;
    }
    text = text.Left(at) + replacement + text.Mid(at + find.GetLength());
    return true;
}
