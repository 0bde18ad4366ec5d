// The language libraries of TovraControls and KZControls: which one each
// loader puts on the resource chain, and what a text then reads.
#include "KZControlsLanguage.h"
#include "KZControlsStartup.h"
#include "KZSettings.h"
#include "PanelTest.h"
#include "TovraControlsLanguage.h"
#include "TovraSupport.h"

#include "bedrock/PrinterModel.h"
#include "mfc/ExtensionLibrary.h"
#include "wince/Errors.h"

#include <gtest/gtest.h>

#include <link.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using panel_test::PanelTest;

// LoadedSearch carries the suffix into the callback given to dl_iterate_phdr and gathers the
// matches there. The callback is a lambda without captures, passed as a plain function pointer, so
// it reaches this state only through the void* data argument.
struct LoadedSearch {
    std::string suffix;
    std::vector<std::string> names;
};

// The loaded libraries whose file names end in suffix ("_TovraControls.so":
// the language libraries of TovraControls, not the library itself).
std::vector<std::string> Loaded(const std::string& suffix)
{
    LoadedSearch search{suffix, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* search = static_cast<LoadedSearch*>(data);
            // dlpi_name may hold a whole path, so only the file name is compared, and a library
            // matches wherever it was loaded from. An empty name leaves an empty file name, which
            // never ends in a non-empty suffix.
            const std::string name = std::filesystem::path(info->dlpi_name).filename();
            if (name.ends_with(search->suffix)) {
                search->names.push_back(name);
            }
            // Returning 0 lets dl_iterate_phdr go on to the next loaded object; a nonzero value
            // would end the walk and miss the libraries after it.
            return 0;
        },
        &search);
    return search.names;
}

class LanguageLoaders : public PanelTest {
protected:
    void TearDown() override
    {
        // The printer model goes back to a default one, so that an English-controls flag set by a
        // case does not reach the next test.
        bedrock::SetPrinterModel({});
        PanelTest::TearDown();
    }

    // A fresh model is set each time, so every other field of it is at its default and only this
    // flag differs.
    static void SetAlwaysEnglish(bool english)
    {
        bedrock::PrinterModel model;
        model.englishSharedControls = english;
        bedrock::SetPrinterModel(model);
    }
};

enum class Loader { TovraControls, KZControls };

struct LoaderCase {
    const char* name;
    Loader loader;
    const wchar_t* prefix;
    bool alwaysEnglish;
    // It is set with SetLastError just before the load, so a stale ERROR_MOD_NOT_FOUND must not
    // turn a load that works into a fallback.
    DWORD lastError; // left over from an earlier call
    const char* loaded; // the language library on the chain, "" for none
    UINT id;
    const wchar_t* text;
};

const wchar_t* kEnglishDays = L"Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday";
const wchar_t* kGermanDays = L"Sonntag,Montag,Dienstag,Mittwoch,Donnerstag,Freitag,Samstag";

// For TovraControls, a language that is not installed, a prefix with a folder and an empty prefix
// all give the English library, and the English-controls flag changes nothing. For KZControls,
// that flag, a missing language, EN_ and a prefix with blanks load none, and the English days are
// read.
const LoaderCase kLoaderCases[] = {
    {"English", Loader::TovraControls, L"EN_", false, 0, "libEN_TovraControls.so", 1500, L"Ready"},
    {"German", Loader::TovraControls, L"DE_", false, 0, "libDE_TovraControls.so", 1500, L"Bereit"},
    {"German after a stale error 126", Loader::TovraControls, L"DE_", false, ERROR_MOD_NOT_FOUND,
     "libDE_TovraControls.so", 1500, L"Bereit"},
    {"a language not installed", Loader::TovraControls, L"FR_", false, 0, "libEN_TovraControls.so", 1500,
     L"Ready"},
    {"German with the English-controls flag", Loader::TovraControls, L"DE_", true, 0, "libDE_TovraControls.so",
     1500, L"Bereit"},
    {"a prefix with a folder", Loader::TovraControls, L"..\\DE_", false, 0, "libEN_TovraControls.so", 1500,
     L"Ready"},
    {"an empty prefix", Loader::TovraControls, L"", false, 0, "libEN_TovraControls.so", 1500, L"Ready"},
    {"controls in German", Loader::KZControls, L"DE_", false, 0, "libDE_KZControls.so", 6181, kGermanDays},
    {"controls always English", Loader::KZControls, L"DE_", true, 0, "", 6181, kEnglishDays},
    {"controls in a language not installed", Loader::KZControls, L"FR_", false, ERROR_MOD_NOT_FOUND, "", 6181,
     kEnglishDays},
    {"controls in English, their own", Loader::KZControls, L"EN_", false, 0, "", 6181, kEnglishDays},
    {"controls with a prefix of blanks", Loader::KZControls, L"D E", false, 0, "", 6181, kEnglishDays},
};

TEST_F(LanguageLoaders, EachLoaderPutsOneLibraryOnTheChain)
{
    for (const LoaderCase& c : kLoaderCases) {
        SCOPED_TRACE(c.name);
        // All cases run in one fixture, so each expectation also shows that a load drops what the
        // case before it loaded. After "controls in German", for instance, the next case expects
        // no _KZControls library at all.
        SetAlwaysEnglish(c.alwaysEnglish);
        OrbelSettings()->SetLanguage(L"Some language", c.prefix);
        // The stale error is set last, so no call made while preparing the case can overwrite it
        // before the loader runs.
        SetLastError(c.lastError);
        if (c.loader == Loader::TovraControls) {
            TovraControlsLoadLanguageDLL(OrbelSettings()->LanguagePrefix());
        } else {
            KZControlsLoadLanguageDLL(KZControlsStartupPrefix());
        }
        const std::string suffix = c.loader == Loader::TovraControls ? "_TovraControls.so" : "_KZControls.so";
        // A first character of zero marks "" and gives an empty list, meaning that this loader has
        // no language library on the chain.
        const std::vector<std::string> expected = *c.loaded ? std::vector<std::string>{c.loaded}
                                                            : std::vector<std::string>{};
        // The suffix begins with an underscore, so libTovraControls.so itself is not counted,
        // while libDE_TovraControls.so is.
        EXPECT_EQ(Loaded(suffix), expected);
        EXPECT_EQ(TovraSupport::getLoadStringResource(c.id), c.text);
    }
}

TEST_F(LanguageLoaders, ASecondLoadFreesTheFirstLibrary)
{
    TovraControlsLoadLanguageDLL(L"DE_");
    TovraControlsLoadLanguageDLL(L"EN_");
    // Only the English library is listed, so the German one was unloaded rather than left beside
    // it.
    EXPECT_EQ(Loaded("_TovraControls.so"), std::vector<std::string>{"libEN_TovraControls.so"});
    EXPECT_EQ(TovraSupport::getLoadStringResource(1501), L"Printing...");
}

// The entry points run as the program starts its application, with the
// language saved then.
TEST_F(LanguageLoaders, TheProgramStartsInTheSavedLanguage)
{
    OrbelSettings()->SetLanguage(L"German", L"DE_");
    // Both loaders run here as at start-up and read the language saved on the line above; neither
    // loader is called directly.
    mfc::AttachExtensionLibraries();
    EXPECT_EQ(Loaded("_TovraControls.so"), std::vector<std::string>{"libDE_TovraControls.so"});
    EXPECT_EQ(Loaded("_KZControls.so"), std::vector<std::string>{"libDE_KZControls.so"});
    EXPECT_EQ(TovraSupport::getLoadStringResource(1500), L"Bereit");
    EXPECT_EQ(TovraSupport::getLoadStringResource(6181), kGermanDays);
}

} // namespace
