// The spool file's taken files: known by their names alone, oldest first by
// the number in the name, and removed by that name.
#include "SpooledFile.h"

#include "testkit/DeviceFolderTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

TEST_F(SpooledFiles, AreTakenFilesOfTheirSpoolNameOldestFirst)
{
    for (const char* name : {"ktrdata.prn.job-1000000", "ktrdata.prn.job-000009", "ktrdata.prn.job-000010",
                             // not taken files of the spool file
                             "ktrdata.prn", "ktrdata.prn.job-", "ktrdata.prn.job-000011.not-a-file",
                             "ktrdata.prn.job-12x", "other.prn.job-000001", "KTRDATA.PRN.job-000001"}) {
        Files().MakeFile(std::string("SD/Store/") + name, "x");
    }
    std::vector<std::string> names;
    std::vector<unsigned long> numbers;
    for (const jobgate::SpooledFile& taken : jobgate::TakenFilesIn(Store(), "ktrdata.prn")) {
        names.push_back(taken.path.filename().string());
        numbers.push_back(taken.number);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ktrdata.prn.job-000009", "ktrdata.prn.job-000010",
                                               "ktrdata.prn.job-1000000"}));
    EXPECT_EQ(numbers, (std::vector<unsigned long>{9, 10, 1000000}));
    EXPECT_EQ(jobgate::TakenName("ktrdata.prn", 42), "ktrdata.prn.job-000042");
    EXPECT_EQ(jobgate::TakenNumber(jobgate::TakenName("ktrdata.prn", 42), "ktrdata.prn"), 42u);
}

TEST_F(SpooledFiles, GoByTheirNameWhateverTheyHoldNow)
{
    Files().MakeFile("SD/Store/ktrdata.prn.job-000001", "job 1, then written into by a host that kept it open");
    const jobgate::SpooledFile taken{Store() / "ktrdata.prn.job-000001", 1};
    EXPECT_EQ(jobgate::RemoveSpooled(taken), SpoolRemoval::Removed);
    EXPECT_FALSE(fs::exists(taken.path));
    EXPECT_EQ(jobgate::RemoveSpooled(taken), SpoolRemoval::NotThere);
}

} // namespace
