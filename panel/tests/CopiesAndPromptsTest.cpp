// Copies that show their progress in a pop-up, counted as every copy of
// the support helpers is, and the three questions of the print-job road.
#include "CTovraPopupMsgDlg.h"
#include "PanelUiTest.h"
#include "TovraSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CopiesAndPrompts : public PanelUiTest {
protected:
    // Copies the wide strings into the CArray that CopyFiles takes.
    CArray<CString> List(const std::vector<const wchar_t*>& entries)
    {
        CArray<CString> list;
        for (const wchar_t* entry : entries) {
            list.Add(entry);
        }
        return list;
    }
};

TEST_F(CopiesAndPrompts, CountsCopiesAsTheOtherCopiesDo)
{
    // In the first case, b.ttf is copied over the older file already in the store.
    Files().MakeFile("Hard Disk/fonts/a.ttf", "font a");
    Files().MakeFile("Hard Disk/fonts/b.ttf", "font b");
    Files().MakeFile("SD/Store/Fonts/b.ttf", "old font b");
    struct {
        std::vector<const wchar_t*> paths;
        int result;
    } const cases[] = {
        {{L"\\Hard Disk\\fonts\\a.ttf", L"\\Hard Disk\\fonts\\b.ttf"}, 2},
        {{L"\\Hard Disk\\fonts\\missing.ttf", L"\\Hard Disk\\fonts\\a.ttf"}, 0},
        {{L"\\Hard Disk\\fonts\\a.ttf", L"\\Hard Disk\\fonts\\missing.ttf"}, 1},
        {{L"\\Hard Disk\\fonts\\missing.ttf"}, -1},
        {{L"", L"\\Hard Disk\\fonts\\a.ttf"}, 1},
        {{}, 0},
    };
    for (const auto& c : cases) {
        CString store = L"\\SD\\Store\\Fonts\\";
        EXPECT_EQ(TovraSupport::CopyFiles(List(c.paths), store, nullptr), c.result);
    }
    EXPECT_EQ(Files().Contents("SD/Store/Fonts/b.ttf"), "font b") << "targets are overwritten";

    CString store = L"\\SD\\Store\\Graphics";
    CString drive = L"\\Hard Disk\\fonts\\";
    // A count of 2, with b.ttf holding "font b", requires each entry's file name, even one given
    // with its own folder, to be looked up under the drive, and a store path without a trailing
    // backslash to work. c.ttf does not exist.
    EXPECT_EQ(TovraSupport::CopyFiles(List({L"a.ttf", L"\\elsewhere\\b.ttf", L"c.ttf"}), store, drive, nullptr), 2);
    EXPECT_EQ(Files().Contents("SD/Store/Graphics/b.ttf"), "font b");
}

TEST_F(CopiesAndPrompts, TheProgressPopupShowsItsSubTextsOrItsTextDuringTheCopy)
{
    Files().MakeFile("Hard Disk/logo.png", std::string(300000, 'x'));
    struct {
        const wchar_t* sub1;
        const wchar_t* sub2;
        const wchar_t* shown;
    } const cases[] = {
        {L"Copy ", L"logo.png", L"Copy logo.png"},
        {L"", L"", L"Importing"},
    };
    for (const auto& c : cases) {
        CTovraPopupMsgDlgOwner popup = std::make_unique<CTovraPopupMsgDlg>(nullptr, L"Importing", true);
        popup->setMessageSubText1(c.sub1);
        popup->setMessageSubText2(c.sub2);
        // The pop-up's time runs on before the copy starts, so the check after the copy shows
        // whether the copy reset it.
        Advance(std::chrono::milliseconds(2000));
        CString store = L"\\SD\\Store\\Graphics";
        EXPECT_EQ(TovraSupport::CopyFiles(List({L"\\Hard Disk\\logo.png"}), store, popup.get()), 1);
        EXPECT_EQ(popup->getDialogMessageText(), CString(c.shown));
        RunUntilIdle();
        EXPECT_TRUE(Shows(c.shown)) << Screen();
        Advance(std::chrono::milliseconds(2000));
        EXPECT_TRUE(popup->isOpen()) << "the copy gave the pop-up its time again";
    }
}

TEST_F(CopiesAndPrompts, PromptsAnswerTrueOnlyOnReturn)
{
    struct {
        bool (*prompt)();
        const wchar_t* title;
    } const prompts[] = {
        {TovraSupport::PromptMisMatchRibbon, L"Label Mismatch"},
        {TovraSupport::PromptMisMatchTape, L"Label Mismatch"},
        {TovraSupport::PromptContinueOnScriptingErrors, L"Script error found"},
    };
    const struct {
        UINT key;
        bool answer;
    } keys[] = {{VK_RETURN, true}, {VK_LEFT, false}, {VK_MENU, false}, {VK_F11, false}};
    for (const auto& p : prompts) {
        for (const auto& k : keys) {
            // The title's frame cuts its descenders: what is left reads.
            Then([&] { EXPECT_TRUE(Shows(p.title)) << Screen(); });
            // The screen check and the key press are queued before the prompt is called, and the
            // prompt waits until the key ends it.
            ThenPress(k.key);
            EXPECT_EQ(p.prompt(), k.answer) << "key " << k.key;
        }
    }
}

} // namespace
