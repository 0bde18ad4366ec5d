// The settings model's system fonts: which store fonts are registered, one
// element per face with the character sets of its styles, the sorted names
// and the enumeration order of the list the label session gets.
#include "TovraPrinterProperties.h"

#include "CSessionManager.h"
#include "CTovraApp.h"
#include "CTovraMainWnd.h"
#include "PanelTest.h"

#include "devices/Devices.h"
#include "devices/PrintEngine.h"

#include "easel/YInterface.h"
#include "jobgate/YServerInterface.h"
#include "mfc/FontResources.h"
#include "testkit/DamagedFonts.h"
#include "testkit/ProcessFigures.h"
#include "testkit/WriteOver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu";

class SystemFonts : public panel_test::PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        MakeDefaultFolders();
        // The system's own font files go: each case puts its own there.
        for (const auto& entry : fs::directory_iterator(Folder() / "Windows")) {
            if (!entry.is_directory()) fs::remove(entry.path());
        }
    }
    void TearDown() override
    {
        // Registrations belong to the process: none outlives its test.
        for (const std::wstring& path : m_store) {
            while (RemoveFontResource(path.c_str())) {
            }
        }
        PanelTest::TearDown();
    }

    void PutFont(const std::string& place, const char* dejaVuFile)
    {
        fs::copy_file(kDejaVu / dejaVuFile, Folder() / place, fs::copy_options::overwrite_existing);
        if (place.rfind("SD/Store/Fonts/", 0) == 0) {
            m_store.push_back(L"\\SD\\Store\\Fonts\\" + fs::path(place).filename().wstring());
        }
    }
    // Removes the registration, so it is seen and undone at once.
    static bool WasRegistered(const wchar_t* storeFile)
    {
        const std::wstring path = std::wstring(L"\\SD\\Store\\Fonts\\") + storeFile;
        return RemoveFontResource(path.c_str());
    }
    static std::vector<std::wstring> Faces(const TovraPrinterProperties& model)
    {
        std::vector<std::wstring> faces;
        for (POSITION p = model.m_FontList.GetHeadPosition(); p;) {
            faces.push_back(model.m_FontList.GetNext(p)->m_FaceName.GetString());
        }
        return faces;
    }
    static const TovraPrinterProperties::CFontElement* Element(const TovraPrinterProperties& model,
                                                               const wchar_t* face)
    {
        for (POSITION p = model.m_FontList.GetHeadPosition(); p;) {
            const auto* element = model.m_FontList.GetNext(p);
            if (element->m_FaceName == face) return element;
        }
        return nullptr;
    }

    std::vector<std::wstring> m_store;
};

TEST_F(SystemFonts, StoreFontsAreRegisteredUnlessASystemFontHasTheirName)
{
    struct Case {
        const char* what;
        std::vector<std::string> system; // in "\Windows\"
        std::vector<std::string> store;
        std::vector<const wchar_t*> registered;
        bool result;
    };
    const Case cases[] = {
        {"a system font's name", {"A.ttf"}, {"A.ttf", "B.ttf"}, {L"B.ttf"}, true},
        {"a name in other letter case", {"ARIAL.TTF"}, {"arial.ttf"}, {L"arial.ttf"}, true},
        {"no system font", {}, {"B.ttf"}, {}, false},
        {"a file that is no font", {"A.ttf"}, {"junk.ttf", "B.ttf"}, {L"B.ttf"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(Folder() / "Windows")) {
            if (!entry.is_directory()) fs::remove(entry.path());
        }
        fs::remove_all(Folder() / "SD/Store/Fonts");
        fs::create_directories(Folder() / "SD/Store/Fonts");
        for (const std::string& name : c.system) PutFont("Windows/" + name, "DejaVuSansMono.ttf");
        for (const std::string& name : c.store) PutFont("SD/Store/Fonts/" + name, "DejaVuSerif.ttf");
        Files().MakeFile("SD/Store/Fonts/junk.ttf", "not a font at all");

        TovraPrinterProperties model;
        model.BuildCharSetList();
        EXPECT_EQ(model.m_CharSetList.GetCount(), 19);
        EXPECT_EQ(model.LoadSystemFonts(), c.result);
        EXPECT_FALSE(model.m_FontList.IsEmpty()) << "enumerated all the same";
        for (const char* name : {"A.ttf", "B.ttf", "arial.ttf", "junk.ttf"}) {
            const std::wstring wide = fs::path(name).wstring();
            const bool expected = std::any_of(c.registered.begin(), c.registered.end(),
                                              [&](const wchar_t* r) { return wide == r; });
            // Loaded twice above: a registered file counts twice.
            EXPECT_EQ(WasRegistered(wide.c_str()), expected) << name;
        }
        for (const wchar_t* name : c.registered) WasRegistered(name);
    }
}

TEST_F(SystemFonts, OneElementPerFaceWithTheCharacterSetsOfEachStyle)
{
    PutFont("Windows/arial.ttf", "DejaVuSansMono.ttf");
    PutFont("SD/Store/Fonts/Serif.ttf", "DejaVuSerif.ttf");
    TovraPrinterProperties model;
    model.BuildCharSetList();

    const auto faces = Faces(model);
    EXPECT_EQ(std::count(faces.begin(), faces.end(), L"DejaVu Serif"), 1);
    const auto* serif = Element(model, L"DejaVu Serif");
    ASSERT_NE(serif, nullptr) << "the store font is in the list";
    EXPECT_EQ(serif->m_nFontType, TovraPrinterProperties::CFontElement::TRUETYPE_FONT);
    ASSERT_EQ(serif->m_Styles.GetCount(), 1);
    const auto* style = serif->m_Styles.GetHead();
    EXPECT_EQ(style->GetFullName(), L"DejaVu Serif");
    std::vector<int> charSets;
    for (POSITION p = style->m_CharSets.GetHeadPosition(); p;) charSets.push_back(style->m_CharSets.GetNext(p));
    EXPECT_NE(std::find(charSets.begin(), charSets.end(), ANSI_CHARSET), charSets.end());
    EXPECT_NE(std::find(charSets.begin(), charSets.end(), RUSSIAN_CHARSET), charSets.end());
    std::sort(charSets.begin(), charSets.end());
    EXPECT_EQ(std::adjacent_find(charSets.begin(), charSets.end()), charSets.end()) << "each character set once";

    // The names sorted; the LOGFONTs in the order the faces were met.
    CArray<CString, CString> names;
    EXPECT_EQ(model.GetFontNames(&names), static_cast<int>(faces.size()));
    for (INT_PTR i = 1; i < names.GetSize(); ++i) {
        EXPECT_LE(CompareStrings(&names[i - 1], &names[i]), 0) << i;
    }
    CArray<LOGFONTW*, LOGFONTW*> fonts;
    EXPECT_TRUE(model.GetSystemFontList(&fonts));
    ASSERT_EQ(fonts.GetSize(), static_cast<INT_PTR>(faces.size()));
    for (size_t i = 0; i < faces.size(); ++i) {
        EXPECT_EQ(std::wstring(fonts[i]->lfFaceName), faces[i]) << i;
    }
    EXPECT_EQ(fonts[0]->lfCharSet, ANSI_CHARSET) << "met first under the first character set";
}

TEST_F(SystemFonts, AFaceMetAgainAddsCharacterSetsAndStylesToItsElement)
{
    TovraPrinterProperties model;
    auto meet = [&](const wchar_t* face, const wchar_t* fullName, BYTE charSet, DWORD type) {
        ENUMLOGFONTEX entry{};
        std::wcscpy(entry.elfLogFont.lfFaceName, face);
        std::wcscpy(entry.elfFullName, fullName);
        entry.elfLogFont.lfCharSet = charSet;
        TEXTMETRICW metrics{};
        EXPECT_EQ(EnumFontsCallback(&entry.elfLogFont, &metrics, type, reinterpret_cast<LPARAM>(&model.m_FontList)), 1);
    };
    // 129 stands twice in the character-set list.
    for (const BYTE charSet : {ANSI_CHARSET, RUSSIAN_CHARSET, HANGUL_CHARSET, HANGUL_CHARSET}) {
        meet(L"Face", L"Face", charSet, TRUETYPE_FONTTYPE);
    }
    meet(L"Face", L"Face Bold", ANSI_CHARSET, RASTER_FONTTYPE);
    meet(L"Dots", L"Dots", ANSI_CHARSET, RASTER_FONTTYPE);
    meet(L"Device", L"Device", ANSI_CHARSET, DEVICE_FONTTYPE);

    EXPECT_EQ(Faces(model), (std::vector<std::wstring>{L"Face", L"Dots", L"Device"}));
    const auto* face = Element(model, L"Face");
    ASSERT_EQ(face->m_Styles.GetCount(), 2);
    std::vector<int> charSets;
    const auto& first = face->m_Styles.GetHead()->m_CharSets;
    for (POSITION p = first.GetHeadPosition(); p;) charSets.push_back(first.GetNext(p));
    EXPECT_EQ(charSets, (std::vector<int>{ANSI_CHARSET, RUSSIAN_CHARSET, HANGUL_CHARSET}));
    EXPECT_EQ(face->m_nFontType, TovraPrinterProperties::CFontElement::TRUETYPE_FONT) << "the type it was met with first";
    EXPECT_EQ(Element(model, L"Dots")->m_nFontType, TovraPrinterProperties::CFontElement::RASTER_FONT);
    EXPECT_EQ(Element(model, L"Device")->m_nFontType, TovraPrinterProperties::CFontElement::OTHER_FONT);
}

// Ten store fonts of 30 MB each (a face's tables, then what no glyph
// reaches): the start registers them from a few blocks of each, never
// reading a file whole.
TEST_F(SystemFonts, LargeStoreFontsAreRegisteredFromAFewBlocksOfEach)
{
    constexpr std::uintmax_t kFileBytes = 30u << 20;
    PutFont("Windows/arial.ttf", "DejaVuSans.ttf");
    std::vector<std::wstring> names;
    for (int i = 0; i < 10; ++i) {
        const std::string name = "Large" + std::to_string(i) + ".ttf";
        PutFont("SD/Store/Fonts/" + name, "DejaVuSerif.ttf");
        fs::resize_file(Folder() / "SD/Store/Fonts" / name, kFileBytes);
        names.push_back(fs::path(name).wstring());
    }
    const long long before = testkit::BytesReadSoFar();
    TovraPrinterProperties model;
    model.BuildCharSetList();
    EXPECT_LT(testkit::BytesReadSoFar() - before, static_cast<long long>(kFileBytes) / 10);
    EXPECT_NE(Element(model, L"DejaVu Serif"), nullptr);
    for (const std::wstring& name : names) EXPECT_TRUE(WasRegistered(name.c_str()));
}

// A store font that holds no font, or more than 64 MB, is left out with one
// line in devices.log naming it and why, however often the fonts are
// listed.
TEST_F(SystemFonts, AStoreFontThatCannotBeReadIsNamedOnceInDevicesLog)
{
    PutFont("Windows/arial.ttf", "DejaVuSans.ttf");
    Files().MakeFile("SD/Store/Fonts/junk.ttf", "not a font at all");
    PutFont("SD/Store/Fonts/huge.ttf", "DejaVuSerif.ttf");
    fs::resize_file(Folder() / "SD/Store/Fonts/huge.ttf", (std::uintmax_t{64} << 20) + 1);
    for (int start = 0; start < 2; ++start) {
        TovraPrinterProperties model;
        model.BuildCharSetList();
        EXPECT_EQ(Element(model, L"DejaVu Serif"), nullptr);
    }
    const std::string log = Files().Contents("devices.log");
    const auto count = [&](const std::string& part) {
        size_t n = 0;
        for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("junk.ttf cannot be read as a font (it holds no TrueType or OpenType font)"), 1u) << log;
    EXPECT_EQ(count("huge.ttf cannot be read as a font (it holds more than 64 MB)"), 1u) << log;
    EXPECT_FALSE(WasRegistered(L"huge.ttf"));
}

// One label with a text in the face named.
std::string LabelInFace(const std::string& face)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KVN-DOCUMENT><DEFAULTS><DOCUMENT UNITS=\"INCHES\"/>"
           "</DEFAULTS><LABELS><LABEL HEIGHT=\"1\"><TEXT POSITION-X=\"0.2\" POSITION-Y=\"0.2\" FONT-NAME=\"" +
           face +
           "\"><TEXT-SIZING><MANUAL HEIGHT=\"0.5\" WIDTH=\"3\" FONT-SIZE=\"28\"/></TEXT-SIZING>"
           "<DATASOURCE><STATIC-TEXT VALUE=\"Hamburgefonts\"/></DATASOURCE></TEXT></LABEL></LABELS></KVN-DOCUMENT>\n";
}

// The panel, started as the program starts it, printing host jobs.
class RunningPanel {
public:
    explicit RunningPanel(std::function<void()> runUntilIdle) : m_runUntilIdle(std::move(runUntilIdle))
    {
        m_app.m_pMainWnd = &m_main;
        EXPECT_TRUE(m_main.Create(CTovraMainWnd::IDD));
        m_runUntilIdle();
    }
    ~RunningPanel()
    {
        m_main.DestroyWindow();
        m_app.m_pMainWnd = nullptr;
    }
    CTovraMainWnd& Main() { return m_main; }

    // The PNG of a label with a text in the face, printed through the label
    // session as a host's job.
    std::string PrintIn(const std::string& face)
    {
        const std::string job = LabelInFace(face);
        const fs::path output = devices::Printer().OutputFolder();
        const size_t before = LabelsIn(output).size();
        m_main.TakeHostJob(reinterpret_cast<const BYTE*>(job.data()), static_cast<int>(job.size()),
                           YServerInterface::kNoHostJob);
        m_runUntilIdle();
        const std::vector<fs::path> labels = LabelsIn(output);
        EXPECT_EQ(labels.size(), before + 1) << "one label printed";
        if (labels.empty()) return {};
        std::ifstream file(labels.back(), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

private:
    static std::vector<fs::path> LabelsIn(const fs::path& folder)
    {
        std::vector<fs::path> labels;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".png") labels.push_back(entry.path());
        }
        std::sort(labels.begin(), labels.end());
        return labels;
    }

    std::function<void()> m_runUntilIdle;
    CTovraApp m_app;
    CTovraMainWnd m_main;
};

TEST_F(SystemFonts, AFontImportedAtRunTimePrintsInALabel)
{
    Files().MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
    RunningPanel panel([this] { RunUntilIdle(); });
    PutFont("SD/Store/Fonts/Serif.ttf", "DejaVuSerif.ttf"); // imported after start-up
    Files().MakeFile("SD/Store/Fonts/junk.ttf", "not a font at all");
    const std::string fallback = panel.PrintIn("DejaVu Serif");

    EXPECT_FALSE(panel.Main().RegisterFontFile(L"\\SD\\Store\\Fonts\\junk.ttf"));
    EXPECT_FALSE(panel.Main().RegisterFontFile(L"\\SD\\Store\\Fonts\\missing.ttf"));
    ASSERT_TRUE(panel.Main().RegisterFontFile(L"\\SD\\Store\\Fonts\\Serif.ttf"));
    const std::string imported = panel.PrintIn("DejaVu Serif");
    EXPECT_NE(imported, fallback) << "the text still prints in another face";

    ASSERT_TRUE(panel.Main().UnregisterFontFile(L"\\SD\\Store\\Fonts\\Serif.ttf"));
    EXPECT_FALSE(panel.Main().UnregisterFontFile(L"\\SD\\Store\\Fonts\\Serif.ttf"));
    EXPECT_EQ(panel.PrintIn("DejaVu Serif"), fallback);
}

// A font copied into a font folder while the panel runs: the label session
// knows the fonts registered at the start and at an import, so a label in
// the new face prints in the default face, the session's log saying so (the
// XKVN job names the face in capitals), until the next start, which prints
// it in its own face.
TEST_F(SystemFonts, AFontAddedWhileThePanelRunsPrintsFromTheNextStart)
{
    Files().MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
    PutFont("Windows/arial.ttf", "DejaVuSans.ttf");
    const std::string logName = "SD/Store/Logging/SESSIONMANAGER_ERROR_LOG.TXT";
    for (const char* folder : {"Windows/Fonts/", "Windows/", "SD/Store/Fonts/"}) {
        SCOPED_TRACE(folder);
        std::string fallback;
        {
            RunningPanel panel([this] { RunUntilIdle(); });
            fallback = panel.PrintIn("DejaVu Serif");
            PutFont(std::string(folder) + "Serif.ttf", "DejaVuSerif.ttf");
            RunUntilIdle();
            const size_t logged = Files().Contents(logName).size();
            EXPECT_EQ(panel.PrintIn("DejaVu Serif"), fallback);
            const std::string log = Files().Contents(logName);
            EXPECT_NE(log.find("Unable to locate font: DEJAVU SERIF", logged), std::string::npos) << log;
        }
        RunningPanel nextStart([this] { RunUntilIdle(); });
        EXPECT_NE(nextStart.PrintIn("DejaVu Serif"), fallback) << "printed in its own face";
        fs::remove(Folder() / folder / "Serif.ttf");
        for (const std::wstring& path : m_store) {
            while (RemoveFontResource(path.c_str())) {
            }
        }
    }
}

// Fonts damaged in the ways a card or a careless copy leaves them
// (testkit/DamagedFonts.h), beside the label a running panel prints in a
// face that is missing, which a label in their face must match.
class PanelWithDamagedFonts : public SystemFonts {
protected:
    void SetUp() override
    {
        SystemFonts::SetUp();
        Files().MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
        PutFont("Windows/arial.ttf", "DejaVuSans.ttf");
        RunningPanel panel([this] { RunUntilIdle(); });
        missing = panel.PrintIn("No Such Face");
    }

    std::string missing;
};

// Damaged copies of a font in the font store and in Windows/Fonts: a label
// in its face prints as the label in a face that is missing, and
// devices.log names each file once, however often it is printed.
TEST_F(PanelWithDamagedFonts, ALabelInTheFaceOfADamagedFontPrintsAsInAMissingFace)
{
    const std::string serif = testkit::FileBytes(kDejaVu / "DejaVuSerif.ttf");
    const auto damages = testkit::FontDamages();
    std::vector<std::string> files;
    for (size_t i = 0; i < damages.size(); ++i) {
        std::string bytes = serif;
        damages[i].make(bytes);
        for (const char* folder : {"SD/Store/Fonts/", "Windows/Fonts/"}) {
            files.push_back(folder + ("damaged-" + std::to_string(i) + ".ttf"));
            Files().MakeFile(files.back(), bytes);
        }
        m_store.push_back(L"\\SD\\Store\\Fonts\\damaged-" + std::to_wstring(i) + L".ttf");
    }
    {
        RunningPanel panel([this] { RunUntilIdle(); });
        EXPECT_EQ(panel.PrintIn("DejaVu Serif"), missing);
        EXPECT_EQ(panel.PrintIn("DejaVu Serif"), missing);
    }
    const std::string log = Files().Contents("devices.log");
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(damages[i / 2].what);
        const std::string line = (Folder() / files[i]).string() + " cannot be read as a font";
        size_t lines = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++lines;
        EXPECT_EQ(lines, 1u) << files[i];
    }
}

// A store font registered at the start, then damaged in place (the same
// file, cut or written over) while the panel runs: the next label in its
// face prints its text in the default face, as a label in a face that is
// missing.
TEST_F(PanelWithDamagedFonts, ALabelInTheFaceOfAFontDamagedUnderTheRunningPanelPrintsInTheDefaultFace)
{
    const std::string serif = testkit::FileBytes(kDejaVu / "DejaVuSerif.ttf");
    for (const testkit::FontDamage& damage : testkit::FontDamages()) {
        if (damage.what != "cut at 4000" && damage.what != "glyf past its end" && damage.what != "cut at 100 KB") {
            continue;
        }
        SCOPED_TRACE(damage.what);
        const std::string name = "Serif-" + std::to_string(m_store.size()) + ".ttf";
        PutFont("SD/Store/Fonts/" + name, "DejaVuSerif.ttf");
        RunningPanel panel([this] { RunUntilIdle(); });
        EXPECT_NE(panel.PrintIn("DejaVu Serif"), missing) << "printed in its own face first";

        std::string bytes = serif;
        damage.make(bytes);
        const fs::path file = Folder() / "SD/Store/Fonts" / name;
        fs::resize_file(file, bytes.size());
        testkit::WriteOverKeepingTimes(file, bytes);
        RunUntilIdle();
        EXPECT_EQ(panel.PrintIn("DejaVu Serif"), missing);
        EXPECT_EQ(panel.PrintIn("DejaVu Serif"), missing);
        const std::string log = Files().Contents("devices.log");
        const std::string line = file.string() + " cannot be read as a font";
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line), log.rfind(line)) << "named once";
        fs::remove(file);
    }
}

} // namespace
