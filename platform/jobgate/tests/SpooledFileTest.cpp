// A spool file's job is removed once it is done with only while the name
// still holds the file read and the bytes read from it: never the host's
// next job put in its place, written into the same file (though its times
// may read alike), a link or a pipe.
#include "SpooledFile.h"

#include "testkit/DeviceFolderTest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using jobgate::SpoolRemoval;
using jobgate::SpooledFile;

class SpooledFileRemoval : public testkit::DeviceFolderTest {
protected:
    void SetUp() override
    {
        DeviceFolderTest::SetUp();
        MakeDefaultFolders();
    }
    fs::path Spool() const { return Folder() / "SD/Store/ktrdata.prn"; }
    // The file as the server reads it now, with those bytes.
    SpooledFile Read(const std::string& bytes) const
    {
        struct stat now {};
        EXPECT_EQ(lstat(Spool().c_str(), &now), 0);
        return SpooledFile::Of(Spool(), now, bytes);
    }
};

TEST_F(SpooledFileRemoval, OnlyTheFileReadWithTheBytesReadGoes)
{
    const struct {
        const char* what;
        // Puts the job in place and says what the server took it for.
        std::function<SpooledFile()> take;
        SpoolRemoval removal;
        std::string left;
    } cases[] = {
        {"unchanged", [&] { return Read("job 1"); }, SpoolRemoval::Removed, ""},
        {"the host's next job moved into its place",
         [&] {
             const SpooledFile taken = Read("job 1");
             Files().ReplaceFile("SD/Store/ktrdata.prn", "job 1");
             return taken;
         },
         SpoolRemoval::NotThere, "job 1"},
        {"other bytes written into it, its times read alike",
         [&] {
             Files().MakeFile("SD/Store/ktrdata.prn", "job 2");
             return Read("job 1");
         },
         SpoolRemoval::NotThere, "job 2"},
        {"gone",
         [&] {
             const SpooledFile taken = Read("job 1");
             fs::remove(Spool());
             return taken;
         },
         SpoolRemoval::NotThere, ""},
        {"a link in its place",
         [&] {
             const SpooledFile taken = Read("job 1");
             fs::remove(Spool());
             fs::create_symlink(Folder() / "target.prn", Spool());
             return taken;
         },
         SpoolRemoval::NotThere, "job 1"},
    };
    Files().MakeFile("target.prn", "job 1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(Spool());
        Files().MakeFile("SD/Store/ktrdata.prn", "job 1");
        const SpooledFile taken = c.take();
        EXPECT_EQ(jobgate::RemoveSpooled(taken), c.removal);
        EXPECT_EQ(Files().Contents("SD/Store/ktrdata.prn"), c.left);
        EXPECT_EQ(Files().Contents("target.prn"), "job 1");
    }
    // A pipe in its place, with no writer: never waited on, and left.
    const SpooledFile taken = Read("job 1");
    fs::remove(Spool());
    ASSERT_EQ(mkfifo(Spool().c_str(), 0644), 0);
    EXPECT_EQ(jobgate::RemoveSpooled(taken), SpoolRemoval::NotThere);
    EXPECT_TRUE(fs::is_fifo(Spool()));
}

} // namespace
