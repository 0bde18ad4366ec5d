// Two files differ in a page where any byte does, a hole and the room past
// a file's end reading as zeros: the power cut compares a file's synced and
// written bytes so, and skips the holes both have, which a difference must
// never hide in.
#include "FileBytes.h"

#include "testkit/TestDeviceFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/types.h>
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
    // O_TRUNC followed by ftruncate to the size leaves the whole file a hole, and only the pwrites
    // place bytes.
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
    // The offsets where differing pages start, the same whichever file is given first.
    std::vector<off_t> differ;
};

TEST(FileBytes, PagesThatDifferReadHolesAsZerosAndMissNoDifference)
{
    // Files of 64 MiB are mostly holes, so only a few bytes are ever written.
    const off_t size = 64 * kMegabyte;
    // Zeros written where the other file has a hole must not count as a difference.
    const std::string zeros(8192, '\0');
    const off_t page = testkit::kCardPage;
    // A difference is reported at the start of its page: a byte at kMegabyte + 1 gives kMegabyte,
    // and the last byte gives size - page. "abcd" written at page - 2 puts "cd" into the second
    // page, so changing only 'd' reports page. A file one page long reads as zeros past its end,
    // so the "b" in the other file's second page differs there.
    const Case cases[] = {
        {"the same data far into a sparse file", {size, {{40 * kMegabyte, "abc"}}}, {size, {{40 * kMegabyte, "abc"}}}, {}},
        {"other data far into a sparse file",
         {size, {{40 * kMegabyte, "abc"}}},
         {size, {{40 * kMegabyte, "abd"}}},
         {40 * kMegabyte}},
        {"zeros written where the other has a hole", {size, {{kMegabyte, zeros}}}, {size, {}}, {}},
        {"data where the other has a hole", {size, {}}, {size, {{kMegabyte + 1, "x"}}}, {kMegabyte}},
        {"the same data at other places",
         {size, {{kMegabyte, "x"}}},
         {size, {{3 * kMegabyte, "x"}}},
         {kMegabyte, 3 * kMegabyte}},
        {"the first run the same, a later one not",
         {size, {{0, "head"}, {50 * kMegabyte, "tail"}}},
         {size, {{0, "head"}, {50 * kMegabyte, "tall"}}},
         {50 * kMegabyte}},
        {"the last byte other", {size, {{size - 1, "a"}}}, {size, {{size - 1, "b"}}}, {size - page}},
        {"a run across two pages, other in the second", {size, {{page - 2, "abcd"}}}, {size, {{page - 2, "abcx"}}}, {page}},
        {"all holes", {size, {}}, {size, {}}, {}},
        {"data past the other's end", {page, {{0, "a"}}}, {2 * page, {{0, "a"}, {page, "b"}}}, {page}},
        {"empty", {0, {}}, {0, {}}, {}},
    };
    // One folder serves every case, since Make truncates both files each time.
    const testkit::TestDeviceFolder folder("filebytes");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        Make(folder / "a", each.a);
        Make(folder / "b", each.b);
        const int a = ::open((folder / "a").c_str(), O_RDONLY | O_CLOEXEC);
        const int b = ::open((folder / "b").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        // Both orders must give the same pages, so neither file's holes or end can hide a
        // difference in the other.
        EXPECT_EQ(testkit::PagesThatDiffer(a, b), each.differ);
        EXPECT_EQ(testkit::PagesThatDiffer(b, a), each.differ);
        ::close(a);
        ::close(b);
    }
}

} // namespace
