// The one check of a language prefix before it names a library.
#include "LanguagePrefix.h"
#include "PanelLog.h"

#include <gtest/gtest.h>

namespace {

// Each case pairs a prefix with what CheckedLanguagePrefix returns: a prefix that passes comes
// back as it is, and any other comes back as "EN_", e.g. "..\\DE_" gives "EN_".
TEST(LanguagePrefix, OnlyLettersDigitsAndUnderscoresNameALibrary)
{
    int logged = 0;
    SetPanelLogSink([&logged](const CString&) { ++logged; });
    struct Case {
        const wchar_t* prefix;
        const wchar_t* checked;
    };
    const Case cases[] = {
        {L"EN_", L"EN_"},      {L"DE_", L"DE_"},     {L"zh_TW_", L"zh_TW_"}, {L"X2_", L"X2_"},
        {L"", L"EN_"},         {L"..\\DE_", L"EN_"}, {L"../DE_", L"EN_"},    {L"DE_.", L"EN_"},
        {L"D E_", L"EN_"},     {L"DÉ_", L"EN_"},     {L"C:DE_", L"EN_"},     {L"DE_\n", L"EN_"},
    };
    int refused = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(CheckedLanguagePrefix(c.prefix), c.checked) << "\"" << c.prefix << "\"";
        // A prefix counts as refused only when the result differs from it, so "EN_" itself passes
        // and adds nothing to the count of log lines expected.
        refused += CString(c.prefix) == c.checked ? 0 : 1;
    }
    EXPECT_EQ(logged, refused) << "each refused prefix is logged";
    // Clearing the sink keeps later code from calling a lambda that captured this test's local
    // counter.
    SetPanelLogSink(nullptr);
}

} // namespace
