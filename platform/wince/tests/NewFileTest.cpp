// A file made anew where one was missing (a device's own file as it binds, a
// sample put on the drive once): whatever stands at the name by the time it
// is written, a user's file saved that very moment, a link or a folder,
// stays as it is; nothing is written through a link on the way, and nothing
// is left beside it.
#include "testkit/TestDeviceFolder.h"
#include "wince/LinkFreeFiles.h"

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

} // namespace
