// TovraII's application object: the language library of its own strings and
// the start before the main window.
#include "CTovraApp.h"
#include "KZSettings.h"
#include "PanelTest.h"

#include "mfc/Resources.h"
#include "wince/Utf8.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each test ends by loading the "none_" prefix, which loads no library, so the next test starts
// from the program's own English strings.
class AppStart : public panel_test::PanelTest {
protected:
    void TearDown() override
    {
        app.LoadLanguageResources(L"none_");
        PanelTest::TearDown();
    }

    // A missing string reads as empty, so an absent id fails the comparison instead of ending the
    // test.
    static CString Text(UINT id) { return mfc::FindStringResource(id).value_or(CString()); }

    CTovraApp app;
};

TEST_F(AppStart, LanguageLibrariesReplaceOneAnotherAndFallBackToEnglish)
{
    struct Step {
        const wchar_t* prefix;
        const wchar_t* cutMedia; // string 1000
        bool loaded;
    };
    // Each step loads a prefix and checks string 1000, whether a library handle is held, and which
    // module supplies resources; a failed load leaves no handle and falls back to the instance's
    // English strings, even right after a successful load.
    const Step steps[] = {
        {L"none_", L"Cut Media", false},
        {L"FR_", L"Couper le support", true},
        {L"DE_", L"Medium schneiden", true},
        {L"missing_", L"Cut Media", false},
        {L"FR_", L"Couper le support", true},
        {L"../FR_", L"Cut Media", false}, // a prefix that names no library of the program's folder
    };
    for (const Step& step : steps) {
        app.LoadLanguageResources(step.prefix);
        EXPECT_EQ(Text(1000), step.cutMedia) << wince::ToUtf8(step.prefix);
        EXPECT_EQ(app.m_hLanguageResources != nullptr, step.loaded) << wince::ToUtf8(step.prefix);
        EXPECT_EQ(AfxGetResourceHandle(), step.loaded ? app.m_hLanguageResources : AfxGetInstanceHandle());
    }
    // After the last, failed step, string 1001 is English: the French library loaded two steps
    // earlier no longer answers.
    EXPECT_EQ(Text(1001), L"Status Info"); // French is gone with its library
}

TEST_F(AppStart, TheLibraryLoadedBeforeIsFreedBeforeTheNextLoads)
{
    app.LoadLanguageResources(L"FR_");
    ASSERT_EQ(Text(1001), L"Infos d'état");
    app.LoadLanguageResources(L"DE_");
    ASSERT_NE(app.m_hLanguageResources, nullptr);
    using SeenFn = const wchar_t* (*)();
    // The German library reports the string 1001 it saw while loading; English there shows the
    // French library was already released before German loaded.
    auto seen = reinterpret_cast<SeenFn>(GetProcAddress(app.m_hLanguageResources, L"TextSeenAtLoad"));
    ASSERT_NE(seen, nullptr);
    EXPECT_STREQ(seen(), L"Status Info");
}

TEST_F(AppStart, InitInstanceTakesTheSavedLanguageAndEndsWithTheMainWindow)
{
    OrbelSettings()->SetLanguage(L"French", L"FR_");
    Then([&] {
        EXPECT_NE(AfxGetMainWnd(), nullptr); // the main window runs
        PostQuitMessage(0);
    });
    // InitInstance returns false once the main window's loop ends; the step queued by Then quits
    // that loop, and the saved French language shows in string 1000 afterwards.
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_STREQ(app.m_pszRegistryKey, L"Local AppWizard-Generated Applications");
    EXPECT_EQ(Text(1000), L"Couper le support");
    EXPECT_NE(TovraMainWndScriptMsgId, 0u);
    EXPECT_EQ(TovraMainWndMenuingMsgId, RegisterWindowMessage(L"TovraMainWndMenuingMsg"));
    OrbelSettings()->SetLanguage(L"English", L"EN_");
}

TEST_F(AppStart, CompareStringsSortsNamesWithoutRegardToCase)
{
    CString names[] = {L"b.zpl", L"a.zpl", L"C.zpl", L"A.zpl", L"a1.zpl"};
    // Expected: case is ignored, with "A.zpl" before "a.zpl" and "a1.zpl" after both, so names
    // equal but for case still come in a fixed order.
    std::qsort(names, std::size(names), sizeof(CString), CompareStrings);
    const std::vector<CString> sorted(std::begin(names), std::end(names));
    EXPECT_EQ(sorted, (std::vector<CString>{L"A.zpl", L"a.zpl", L"a1.zpl", L"b.zpl", L"C.zpl"}));
}

} // namespace
