// The switch to another language while the program runs: the drawing core,
// the system setup, both language libraries, the user-interface font and the
// unit texts; a language without libraries leaves English.
#include "CTovraApp.h"
#include "CTovraMainWnd.h"
#include "KZSettings.h"
#include "TovraControlsLanguage.h"
#include "PanelTest.h"

#include "easel/YInterface.h"
#include "keystore/CRegistryManager.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Exposes the protected m_lfLanguageFont through a using-declaration, so the test can read the
// font face the window picked for the language.
class TestTovraMainWnd : public CTovraMainWnd {
public:
    using CTovraMainWnd::m_lfLanguageFont;
};

class LanguageSwitch : public panel_test::PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        Files().MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
        // The window goes in an optional so TearDown can destroy it before the application object,
        // and it becomes the app's main window before Create runs.
        m_main.emplace();
        m_app.m_pMainWnd = &*m_main;
        ASSERT_TRUE(m_main->Create(CTovraMainWnd::IDD));
        RunUntilIdle();
    }
    void TearDown() override
    {
        // The handle is checked first because Create may have failed inside the ASSERT in SetUp.
        if (m_main->GetSafeHwnd()) m_main->DestroyWindow();
        m_main.reset();
        m_app.m_pMainWnd = nullptr;
        // English is put back in the settings, both libraries and the app's resources, so later
        // tests do not start in a leftover language.
        OrbelSettings()->SetLanguage(L"English", L"EN_");
        TovraControlsLoadLanguageDLL(L"EN_");
        m_app.LoadLanguageResources(L"none_");
        PanelTest::TearDown();
    }

    void SwitchTo(const wchar_t* language, const wchar_t* prefix)
    {
        // The settings get the language and prefix before ChangeLanguage reads them; RunUntilIdle
        // then lets posted work from the switch finish.
        OrbelSettings()->SetLanguage(language, prefix);
        m_main->ChangeLanguage(language);
        RunUntilIdle();
    }
    static CString SystemLanguage()
    {
        CRegistryManager registry;
        registry.SetMainKey(L"Software\\RHK\\SysSetup");
        return registry.GetRegistryString(L"LocalSetup", L"SystemLanguage", L"absent");
    }

    CTovraApp m_app;
    std::optional<TestTovraMainWnd> m_main;
};

TEST_F(LanguageSwitch, EveryLanguageTextChangesAndAMissingLanguageLeavesEnglish)
{
    struct Step {
        const wchar_t* language;
        const wchar_t* prefix;
        const wchar_t* ready; // string 1500 of TovraControls
        const wchar_t* inches;
        const wchar_t* face;
    };
    // The order matters: Klingon (XX_) has no libraries, so it must leave English texts and Arial
    // even right after German.
    const Step steps[] = {
        {L"German", L"DE_", L"Bereit", L"Zoll", L"Eine Schrift mit einem sehr lan"},
        {L"Klingon", L"XX_", L"Ready", L"Inches", L"Arial"},
    };
    for (const Step& step : steps) {
        SwitchTo(step.language, step.prefix);
        EXPECT_EQ(m_main->GetESControl()->GetYInterface()->GetLanguage(), step.language);
        EXPECT_EQ(SystemLanguage(), step.language);
        EXPECT_EQ(TovraSupport::getLoadStringResource(1500), step.ready);
        EXPECT_EQ(m_main->PrinterProperties().GetInchUnitsName(), step.inches);
        EXPECT_EQ(m_main->PrinterProperties().GetUnitsName(), step.inches);
        // The long German face fills the 32-character lfFaceName, so it is cut to 31 characters
        // plus the terminator.
        EXPECT_STREQ(m_main->m_lfLanguageFont.lfFaceName, step.face) << "31 characters and the end";
    }
    // Ending on the language without libraries must leave no language resource handle held, with
    // resources coming from the program itself.
    EXPECT_EQ(m_app.m_hLanguageResources, nullptr);
    EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
}

} // namespace
