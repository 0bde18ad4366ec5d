// CDocTypeFile: the climb to the nearest doctype.ini and its translations.
#include "MainWndFixture.h"

#include "CDocTypeFile.h"
#include "ESControl.h"

#include "easel/YInterface.h"
#include "wince/Utf8.h"

#include <gtest/gtest.h>

namespace {

// Builds the folder chain Labels/Shelf/Box with a label in Box, so a climb from it has levels to
// pass.
class DocTypeFile : public MainWndFixture {
protected:
    void SetUp() override
    {
        MainWndFixture::SetUp();
        Files().MakeFolder("Hard Disk/Labels/Shelf/Box");
        Files().MakeFile("Hard Disk/Labels/Shelf/Box/a.lbl");
    }
};

TEST_F(DocTypeFile, TheNearestFileOnTheWayUpIsFound)
{
    struct Case {
        const wchar_t* labelOrDir;
        const wchar_t* found;
    };
    // Only Labels holds a doctype.ini, so every path under it climbs to that file.
    Files().MakeFile("Hard Disk/Labels/doctype.ini");
    // A relative path ends at its first folder's file. A bare name with no backslash gives an
    // empty result.
    const Case cases[] = {
        {L"\\Hard Disk\\Labels\\Shelf\\Box\\a.lbl", L"\\Hard Disk\\Labels\\doctype.ini"},
        {L"\\Hard Disk\\Labels\\Shelf\\", L"\\Hard Disk\\Labels\\doctype.ini"},
        {L"\\Hard Disk\\Labels", L"\\Hard Disk\\Labels\\doctype.ini"},
        // None on the way: the root's, which does not exist, ends the climb.
        {L"\\Storage Card\\x\\y.lbl", L"\\doctype.ini"},
        {L"\\y.lbl", L"\\doctype.ini"},
        {L"Shelf\\y.lbl", L"Shelf\\doctype.ini"},
        {L"y.lbl", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CDocTypeFile::GetDocTypeFileFromLabelOrDir(c.labelOrDir), c.found) << wince::ToUtf8(c.labelOrDir);
    }
}

TEST_F(DocTypeFile, TextsAreTranslatedInTheLanguageOrByTheMainWindow)
{
    // The only doctype.ini in this test sits in Shelf, one level above the label's folder.
    Files().MakeFile("Hard Disk/Labels/Shelf/doctype.ini", "[Pipes]\nEnglish=Pipework\nFrench=Tuyaux\n");
    CDocTypeFile file;
    file.LoadIniFileInDirectory(L"\\Hard Disk\\Labels\\Shelf\\Box\\a.lbl");
    file.LanguageName(L"French");
    EXPECT_EQ(file.TranslatedString(L"Pipes"), L"Tuyaux");
    // The section has no German line, so the OrEmpty form gives an empty string.
    file.LanguageName(L"German");
    EXPECT_EQ(file.TranslatedStringOrEmpty(L"Pipes"), L"");
    // No section: what the main window answers (empty here).
    EXPECT_EQ(file.TranslatedString(L"Valves"), L"");

    CDocTypeFile none;
    none.LanguageName(L"English");
    // No doctype.ini lies on this path, so every lookup comes back empty.
    none.LoadIniFileInDirectory(L"\\Storage Card\\x\\y.lbl");
    EXPECT_EQ(none.TranslatedString(L"Pipes"), L"");
}

// Without a name of its own, the file asks the drawing core reached through the main window. Once
// a name is set, that name wins.
TEST_F(DocTypeFile, TheLanguageIsTheDrawingCoresUnlessSet)
{
    ESControl control;
    control.GetYInterface()->SetLanguage(L"Dutch");
    Main().m_pControl = &control;
    CDocTypeFile file;
    EXPECT_EQ(file.LanguageName(), L"Dutch");
    file.LanguageName(L"French");
    EXPECT_EQ(file.LanguageName(), L"French");
    // Cleared before the local control is destroyed.
    Main().m_pControl = nullptr;
}

} // namespace
