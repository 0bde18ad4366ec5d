// Two files are the same when every byte is, a hole reading as zeros: the
// power cut compares a file's synced and written bytes so, and skips the
// holes both have, which a difference must never hide in.
#include "FileBytes.h"

#include "testkit/TestDeviceFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr off_t kMegabyte = off_t{1} << 20;

// A file of size bytes, holes but for the pieces written.
struct Piece {
    off_t at;
    std::string bytes;
};
struct Shape {
    off_t size;
    std::vector<Piece> pieces;
};

void Make(const fs::path& file, const Shape& shape)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << file;
    ASSERT_EQ(::ftruncate(fd, shape.size), 0);
    for (const Piece& piece : shape.pieces) {
        ASSERT_EQ(::pwrite(fd, piece.bytes.data(), piece.bytes.size(), piece.at),
                  static_cast<ssize_t>(piece.bytes.size()));
    }
    ::close(fd);
}

struct Case {
    const char* what;
    Shape a;
    Shape b;
    bool same;
};

TEST(FileBytes, SameBytesReadsHolesAsZerosAndMissesNoDifference)
{
    const off_t size = 64 * kMegabyte;
    const std::string zeros(8192, '\0');
    const Case cases[] = {
        {"the same data far into a sparse file", {size, {{40 * kMegabyte, "abc"}}}, {size, {{40 * kMegabyte, "abc"}}}, true},
        {"other data far into a sparse file", {size, {{40 * kMegabyte, "abc"}}}, {size, {{40 * kMegabyte, "abd"}}}, false},
        {"zeros written where the other has a hole", {size, {{kMegabyte, zeros}}}, {size, {}}, true},
        {"data where the other has a hole", {size, {}}, {size, {{kMegabyte, "x"}}}, false},
        {"the same data at other places", {size, {{kMegabyte, "x"}}}, {size, {{3 * kMegabyte, "x"}}}, false},
        {"the first run the same, a later one not",
         {size, {{0, "head"}, {50 * kMegabyte, "tail"}}},
         {size, {{0, "head"}, {50 * kMegabyte, "tall"}}},
         false},
        {"the last byte other", {size, {{size - 1, "a"}}}, {size, {{size - 1, "b"}}}, false},
        {"all holes", {size, {}}, {size, {}}, true},
        {"other sizes, the same data", {size, {{0, "a"}}}, {size + 1, {{0, "a"}}}, false},
        {"empty", {0, {}}, {0, {}}, true},
    };
    const testkit::TestDeviceFolder folder("filebytes");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        Make(folder / "a", each.a);
        Make(folder / "b", each.b);
        EXPECT_EQ(testkit::SameBytes(folder / "a", folder / "b"), each.same);
        EXPECT_EQ(testkit::SameBytes(folder / "b", folder / "a"), each.same);
    }
}

} // namespace
