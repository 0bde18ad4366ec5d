// A file made anew where one was missing (a device's own file as it binds, a
// sample put on the drive once): whatever stands at the name by the time it
// is written, a user's file saved that very moment, a link or a folder,
// stays as it is; nothing is written through a link on the way, and nothing
// is left beside it. Nor does anything standing at the name a file is
// written through beside its target stop a write or take it.
#include "testkit/CardWorlds.h"
#include "testkit/PowerCut.h"
#include "testkit/TakenNames.h"
#include "testkit/TestDeviceFolder.h"
#include "wince/Files.h"
#include "wince/LinkFreeFiles.h"
#include "wince/ReplacementFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using wince::NewFile;

TEST(NewFile, NeverGoesOverWhatStandsAtItsNameNorThroughALink)
{
    // Made first: the device folder made last is the one in use.
    testkit::TestDeviceFolder outside{"outside"};
    testkit::TestDeviceFolder device{"wince"};
    outside.MakeFile("conditions.txt", "outside");
    const struct {
        const char* what;
        std::function<void(const fs::path& folder)> make;
        NewFile placed;
    } cases[] = {
        {"nothing", [](const fs::path&) {}, NewFile::Written},
        {"a user's file", [&](const fs::path& in) { device.MakeFile(in / "conditions.txt", "53\n"); }, NewFile::Stood},
        {"a link", [&](const fs::path& in) { fs::create_symlink(outside / "conditions.txt", device / in / "conditions.txt"); },
         NewFile::Stood},
        {"a folder", [&](const fs::path& in) { fs::create_directory(device / in / "conditions.txt"); }, NewFile::Stood},
        {"a link on the way", [&](const fs::path& in) { fs::create_directory_symlink(outside.Root(), device / in / "to"); },
         NewFile::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path in = c.what;
        fs::create_directories(device / in);
        c.make(in);
        const fs::path file = device / in / (c.placed == NewFile::Failed ? "to/conditions.txt" : "conditions.txt");
        const fs::file_status before = fs::symlink_status(file);
        const std::string contentsBefore = fs::is_regular_file(before) ? device.Contents(fs::relative(file, device.Root())) : "";

        EXPECT_EQ(wince::PlaceNewFile(file, "# new\n"), c.placed);
        if (c.placed == NewFile::Written) {
            EXPECT_EQ(device.Contents(in / "conditions.txt"), "# new\n");
        } else {
            EXPECT_EQ(fs::symlink_status(file).type(), before.type());
            EXPECT_EQ(fs::is_regular_file(before) ? device.Contents(fs::relative(file, device.Root())) : "", contentsBefore);
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(device / in), fs::directory_iterator()), 1) << "nothing beside it";
    }
    EXPECT_EQ(outside.Contents("conditions.txt"), "outside");
    EXPECT_EQ(std::distance(fs::directory_iterator(outside.Root()), fs::directory_iterator()), 1);
}

// Whatever stands at a name a writer of this process would write through
// beside its target (a folder, a pipe, a link to a file elsewhere) is passed
// by: every write lands whole in its target, nothing is written through the
// link, and what stood there stays as it was.
TEST(WorkingNames, WhatStandsAtOneStopsNoWriteAndIsNotWrittenThrough)
{
    testkit::TestDeviceFolder outside{"outside"};
    testkit::TestDeviceFolder device{"wince"};
    outside.MakeFile("victim", "outside");
    const fs::path file = device / "settings.ini";
    const struct {
        const char* what;
        std::function<bool()> write;
    } writers[] = {
        {"a whole file written", [] { return wince::WriteWholeFile(L"\\settings.ini", "new"); }},
        {"a file put in place", [&] { return wince::PlaceNewFile(file, "new") == NewFile::Written; }},
        {"a replacement that is not synced",
         [&] {
             wince::ReplacementFile replacement(file);
             return replacement.Write("new") && replacement.Commit(wince::ReplacementFile::Sync::None);
         }},
    };
    for (const testkit::Taker taker : {testkit::Taker::Folder, testkit::Taker::Pipe, testkit::Taker::Link}) {
        for (const auto& writer : writers) {
            SCOPED_TRACE(std::string(writer.what) + " past " + testkit::NameOf(taker));
            fs::remove(file);
            const auto taken = testkit::TakeWorkingNames(file, taker, outside / "victim");
            const fs::file_type stood = fs::symlink_status(taken.front()).type();
            ASSERT_TRUE(writer.write());
            EXPECT_EQ(device.Contents("settings.ini"), "new");
            for (const fs::path& path : taken) {
                EXPECT_EQ(fs::symlink_status(path).type(), stood) << path;
                fs::remove_all(path);
            }
            EXPECT_EQ(std::distance(fs::directory_iterator(device.Root()), fs::directory_iterator()), 1)
                << "nothing left beside it";
        }
    }
    EXPECT_EQ(outside.Contents("victim"), "outside");
}

// A card that has neither a rename that keeps what stands at the name nor
// links (exFAT): a new file still takes a free name, and leaves a taken one.
TEST(NewFile, IsPlacedOnACardWithoutLinks)
{
    testkit::TestDeviceFolder device{"wince"};
    const testkit::ExfatCard card(device / "card");
    if (!card.Mounted()) GTEST_SKIP() << card.Why();
    EXPECT_EQ(wince::PlaceNewFile(device / "card/ports.ini", "new\n"), NewFile::Written);
    EXPECT_EQ(device.Contents("card/ports.ini"), "new\n");
    EXPECT_EQ(wince::PlaceNewFile(device / "card/ports.ini", "other\n"), NewFile::Stood);
    EXPECT_EQ(device.Contents("card/ports.ini"), "new\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(device / "card"), fs::directory_iterator()), 1)
        << "nothing beside it";
}

// What a writer reports written is on the card, through a power cut at any
// call on a card that does not order a rename after the file's bytes: once
// the call returned, the new file is whole on every card the cut may leave,
// its name too; before, the old file (or none) or the new one, whole.
TEST(NewFile, WhatIsReportedWrittenIsOnTheCard)
{
    testkit::TestDeviceFolder device{"wince"};
    const std::string text = "[lpt1]\nattached = off\n";
    const struct {
        const char* what;
        std::function<bool()> write;
        const char* old; // what stood at the name before, if anything
    } writers[] = {
        {"a file put in place", [&] { return wince::PlaceNewFile(device / "ports.ini", text) == NewFile::Written; },
         nullptr},
        {"a file replaced",
         [&] {
             wince::ReplacementFile file(device / "ports.ini");
             return file.Write(text) && file.Commit();
         },
         "[lpt1]\nattached = on\n"},
        {"a whole file written", [&] { return wince::WriteWholeFile(L"\\ports.ini", text); }, "old\n"},
    };
    for (const auto& writer : writers) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(writer.what) + ", cut before call " + std::to_string(n));
            fs::remove(device / "ports.ini");
            if (writer.old) device.MakeFile("ports.ini", writer.old);
            const testkit::PowerCut cut(device, n, [&] { writer.write(); }, testkit::RenameOver::OrdersNothing);
            for (const testkit::CardAfterCut& card : cut.Cards()) {
                SCOPED_TRACE(card.what);
                cut.Lay(card);
                const std::string found = device.Contents("ports.ini");
                if (!cut.CameBeforeTheEnd()) {
                    EXPECT_EQ(found, text);
                } else {
                    EXPECT_TRUE(found == text || found == (writer.old ? writer.old : "")) << found;
                }
            }
            if (!cut.CameBeforeTheEnd()) break;
        }
    }
}

} // namespace
