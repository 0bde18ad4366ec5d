// The language page with a test pack of two languages: a row switches the
// whole panel, menu and status screen, from inside its own operation, which
// the switch deletes; the current language changes nothing; Restore Defaults
// goes back to English.
#include "MenuTestFixture.h"
#include "PageTestSupport.h"

#include "KZSettings.h"
#include "TovraControlsLanguage.h"

#include "easel/YInterface.h"
#include "keystore/CRegistryManager.h"
#include "mfc/CBitmap.h"
#include "mfc/Screen.h"

#include <string>

namespace menu_test {
namespace {

class LanguagePage : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        Files().MakeFile("Windows/languages.ini", "[Languages]\nEnglish=EN_\nGerman=DE_\n"
                                                   "[English]\nEnglish=English\nGerman=German\n"
                                                   "[German]\nEnglish=Englisch\nGerman=Deutsch\n");
    }
    void TearDown() override
    {
        Close();
        OrbelSettings()->SetLanguage(L"English", L"EN_");
        TovraControlsLoadLanguageDLL(L"EN_");
        m_app.LoadLanguageResources(L"none_");
        MenuTest::TearDown();
    }

    static CString LocalSetup(const wchar_t* value)
    {
        CRegistryManager registry;
        registry.SetMainKey(L"Software\\RHK\\SysSetup");
        return registry.GetRegistryString(L"LocalSetup", value, L"absent");
    }
    std::string RegistryStamp() const { return page_test::RegistryStamp(Folder()); }
    // The language row named row, chosen from the top list.
    void Choose(const wchar_t* printerSettings, const wchar_t* language, const wchar_t* row)
    {
        Menu().ResetToRoot();
        Enter({printerSettings, language});
        Select(row);
        Key(VK_RETURN);
    }
    // The top left corner of a picture as rows of '#' for black.
    static std::string Art(const mfc::Surface& pixels, CSize size, bool inverted = false)
    {
        std::string art;
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) {
                art += pixels.GetPixel(x, y) != inverted ? '#' : '.';
            }
            art += '\n';
        }
        return art;
    }
    void ShowStatusScreen()
    {
        Menu().ShowWindow(SW_HIDE);
        m_main->IdleWnd()->ShowWindow(SW_SHOW);
        m_main->IdleWnd()->Invalidate();
        RunUntilIdle();
    }
};

TEST_F(LanguagePage, ARowSwitchesMenuAndStatusScreenAndStoresTheUntranslatedName)
{
    struct Step {
        const wchar_t* printerSettings; // the captions in the language left
        const wchar_t* language;
        const wchar_t* row;
        const wchar_t* stored; // untranslated
        const wchar_t* prefix;
        const wchar_t* firstRow; // of the new top list
        const wchar_t* ready;
        const wchar_t* newPrinterSettings; // the captions in the new language
        const wchar_t* newLanguage;
    };
    const Step steps[] = {
        {L"Printer Settings", L"Language", L"German", L"German", L"DE_", L"Medium schneiden", L"Bereit",
         L"Druckereinstellungen", L"Sprache"},
        // A German panel names English "Englisch"; the settings keep "English".
        {L"Druckereinstellungen", L"Sprache", L"Englisch", L"English", L"EN_", L"Cut Media", L"Ready",
         L"Printer Settings", L"Language"},
    };
    constexpr UINT kLanguageIcon = 143;
    CBitmap english;
    ASSERT_TRUE(english.LoadBitmap(kLanguageIcon));
    const std::string englishGlobe = Art(*english.GetSurface(), english.GetSize());
    Open();
    for (const Step& step : steps) {
        SCOPED_TRACE(wince::ToUtf8(step.row));
        ShowMenu();
        const unsigned generation = Menu().TreeGeneration();
        Journal().Clear();
        Choose(step.printerSettings, step.language, step.row);

        EXPECT_EQ(OrbelSettings()->LanguagePrefix(), step.prefix);
        EXPECT_EQ(LocalSetup(L"LanguagePrefix"), step.prefix);
        EXPECT_EQ(LocalSetup(L"UntranslatedLanguage"), step.stored);
        EXPECT_EQ(m_main->GetESControl()->GetYInterface()->GetLanguage(), step.stored);
        EXPECT_EQ(Menu().TreeGeneration(), generation + 1);
        // (The German test library carries no dialogs: the notice shows
        // only when leaving English.)
        if (step.prefix == CString(L"DE_")) {
            EXPECT_TRUE(Drew(L"Please wait…")) << "shown while the switch runs";
        }
        EXPECT_FALSE(Shows(L"Please wait…")) << Screen();

        // The new tree at its top list, in the new language.
        EXPECT_EQ(Menu().CurrentList(), Menu().GetMenuList());
        EXPECT_EQ(Current(), step.firstRow);
        const CString twoLetters = CString(step.prefix).Left(2);
        EXPECT_EQ(Rows(Rows(&Menu())[3])[0]->GetValueText(), twoLetters) << "Language shows the prefix";

        // The rows' icons come from the new language's library too: the
        // Language row (selected, so inverted) shows its globe.
        CBitmap globe;
        ASSERT_TRUE(globe.LoadBitmap(kLanguageIcon));
        EXPECT_EQ(Art(*globe.GetSurface(), globe.GetSize()) == englishGlobe, step.prefix == CString(L"EN_"));
        Enter({step.newPrinterSettings});
        ASSERT_EQ(Current(), step.newLanguage);
        EXPECT_EQ(Art(mfc::Screen(), globe.GetSize()), Art(*globe.GetSurface(), globe.GetSize(), true));

        ShowStatusScreen();
        EXPECT_TRUE(Shows(step.ready)) << Screen();
    }
}

TEST_F(LanguagePage, TheCurrentLanguageWritesNothingAndRebuildsNothing)
{
    Open();
    ShowMenu();
    const unsigned generation = Menu().TreeGeneration();
    const std::string stamp = RegistryStamp();
    Journal().Clear();
    Choose(L"Printer Settings", L"Language", L"English");
    EXPECT_EQ(RegistryStamp(), stamp);
    EXPECT_EQ(Menu().TreeGeneration(), generation);
    EXPECT_FALSE(Drew(L"Please wait…"));
    EXPECT_EQ(Current(), L"Language") << "back in the list that holds it";
}

TEST_F(LanguagePage, RestoreDefaultsFromGermanEndsInEnglishOnTheStatusScreen)
{
    Open();
    ShowMenu();
    Choose(L"Printer Settings", L"Language", L"German");
    ASSERT_EQ(OrbelSettings()->LanguagePrefix(), L"DE_");

    m_main->PrinterProperties().RestoreDefaults();
    RunUntilIdle();
    EXPECT_EQ(OrbelSettings()->LanguagePrefix(), L"EN_");
    EXPECT_EQ(LocalSetup(L"UntranslatedLanguage"), L"English");
    EXPECT_EQ(m_main->Mode(), CTovraMainWnd::MODE_STATUS_SCREEN);
    EXPECT_TRUE(g_bPrinterMessagesEnabled);
    EXPECT_TRUE(Shows(L"Ready")) << Screen();
    EXPECT_FALSE(Shows(L"Bereit")) << Screen();
    EXPECT_EQ(Current(), L"Cut Media");

    // English already: nothing changes.
    const unsigned generation = Menu().TreeGeneration();
    m_main->PrinterProperties().RestoreDefaults();
    RunUntilIdle();
    EXPECT_EQ(Menu().TreeGeneration(), generation);
}

} // namespace
} // namespace menu_test
