/*
 * Tests the main window's translation of day and month names through test language libraries. It
 * also tests its comma-list splitting and its single-string replacement.
 */
#include "MainWndFixture.h"

#include "KZSettings.h"

#include "wince/Utf8.h"

#include <gtest/gtest.h>

namespace {

class DateStrings : public MainWndFixture {
protected:
    void TearDown() override
    {
        // Restores English so that a later test does not inherit the language set here.
        OrbelSettings()->SetLanguage(L"English", L"EN_");
        MainWndFixture::TearDown();
    }
    void UseLanguage(const wchar_t* language, const wchar_t* prefix)
    {
        OrbelSettings()->SetLanguage(language, prefix);
        // The library name is the prefix followed by KZControls.dll, e.g. TestFR_KZControls.dll.
        UseLanguageLibrary((CString(prefix) + L"KZControls.dll").GetString());
    }
    static CString Translated(const wchar_t* english)
    {
        CString text = english;
        KZMainWnd::CBTranslateDateString(text);
        return text;
    }
};

TEST_F(DateStrings, OneDayAndOneMonthNameAreTranslated)
{
    UseLanguage(L"French", L"TestFR_");
    struct Case {
        const wchar_t* english;
        const wchar_t* translated;
    };
    // Matching ignores case, and only the first day name is replaced. A month abbreviation is
    // translated only when no full month name is present, and day abbreviations and numeric dates
    // pass unchanged.
    const Case cases[] = {
        {L"Monday, January 05, 2026", L"lundi, janvier 05, 2026"},
        {L"January 5 (Jan)", L"janvier 5 (Jan)"},               // the full name only
        {L"Sat 7 Mar 2026", L"Sat 7 mars 2026"},                // an abbreviation when no full name
        {L"MONDAY tuesday jUnE", L"lundi tuesday juin"},        // any case; one day name
        {L"12/31/2026 23:59", L"12/31/2026 23:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translated(c.english), c.translated) << wince::ToUtf8(c.english);
    }

    // Another language is loaded as its prefix comes.
    UseLanguage(L"Dutch", L"TestNL_");
    EXPECT_EQ(Translated(L"Wednesday, March 4"), L"woensdag, maart 4");
}

TEST_F(DateStrings, ListsSplitAtCommasWithoutEmptyItems)
{
    CArray<CString, CString> items;
    // Five slots are preset. The split fills the first three, and the array keeps its size of 5
    // with the rest empty.
    items.SetSize(5);
    KZMainWnd::SeparateStringsIntoArray(L" zondag,, maandag , ,dinsdag,", items);
    ASSERT_EQ(items.GetSize(), 5);
    EXPECT_EQ(items[0], L"zondag");
    EXPECT_EQ(items[1], L"maandag");
    EXPECT_EQ(items[2], L"dinsdag");
    EXPECT_EQ(items[3], L"");

    CString text = L"no month";
    // An empty search string replaces nothing and reports false.
    EXPECT_FALSE(KZMainWnd::ReplaceOneString(text, L"", L"x"));
    EXPECT_EQ(text, L"no month");
}

} // namespace
