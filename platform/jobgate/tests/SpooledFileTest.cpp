// The spool file's taken files: named after the spool file with a number in
// the order taken, and removed by that name whatever they hold now.
#include "SpooledFile.h"

#include "testkit/DeviceFolderTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using jobgate::SpoolRemoval;

class SpooledFiles : public testkit::DeviceFolderTest {
protected:
    void SetUp() override
    {
        DeviceFolderTest::SetUp();
        MakeDefaultFolders();
    }
    fs::path Store() const { return Folder() / "SD/Store"; }
};

// The shape of a taken name; whether a file at one is a job the server took
// is its record's to say.
TEST(TakenNames, AreTheSpoolNameAndANumber)
{
    EXPECT_EQ(jobgate::TakenName("ktrdata.prn", 42), "ktrdata.prn.job-000042");
    EXPECT_EQ(jobgate::TakenName("ktrdata.prn", 1000000), "ktrdata.prn.job-1000000");
    const struct {
        const char* entry;
        std::optional<unsigned long> number;
    } cases[] = {
        {"ktrdata.prn.job-000042", 42},
        {"ktrdata.prn.job-1000000", 1000000},
        {"ktrdata.prn.job-1", 1}, // of the shape, though never a name the server makes
        {"ktrdata.prn", std::nullopt},
        {"ktrdata.prn.job-", std::nullopt},
        {"ktrdata.prn.job-000011.not-a-file", std::nullopt},
        {"ktrdata.prn.job-12x", std::nullopt},
        {"ktrdata.prn.taken", std::nullopt},
        {"other.prn.job-000001", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jobgate::TakenNumber(c.entry, "ktrdata.prn"), c.number) << c.entry;
    }
}

TEST_F(SpooledFiles, GoByTheirNameWhateverTheyHoldNow)
{
    Files().MakeFile("SD/Store/ktrdata.prn.job-000001", "job 1, then written into by a host that kept it open");
    const jobgate::SpooledFile taken{Store() / "ktrdata.prn.job-000001", 1, 0, nullptr};
    EXPECT_EQ(jobgate::RemoveSpooled(taken), SpoolRemoval::Removed);
    EXPECT_FALSE(fs::exists(taken.path));
    EXPECT_EQ(jobgate::RemoveSpooled(taken), SpoolRemoval::NotThere);
}

} // namespace
