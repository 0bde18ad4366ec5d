// The spool folder's record of the jobs the print server took: each step
// read back as it was recorded, a last step that a power cut left short
// dropped, and a file at the record's name that is no record left as it is.
#include "SpoolRecord.h"

#include "testkit/DeviceFolderTest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using jobgate::RecordedJob;
using jobgate::SpoolRecord;

constexpr const char* kRecord = "SD/Store/ktrdata.prn.taken";
const std::string kHeader = "print server spool record 1\n";

class SpoolRecords : public testkit::DeviceFolderTest {
protected:
    void SetUp() override
    {
        DeviceFolderTest::SetUp();
        MakeDefaultFolders();
    }
    std::shared_ptr<SpoolRecord> Open(std::string* why = nullptr)
    {
        std::string problem;
        std::shared_ptr<SpoolRecord> record = SpoolRecord::Open(Folder() / "SD/Store", "ktrdata.prn", problem);
        if (why) *why = problem;
        return record;
    }
};

bool Same(const RecordedJob& a, const RecordedJob& b)
{
    return a.taken == b.taken && a.ended == b.ended && a.labelsBefore == b.labelsBefore &&
           a.firstLabel == b.firstLabel;
}

TEST_F(SpoolRecords, ReadBackEachStepAsRecorded)
{
    {
        const std::shared_ptr<SpoolRecord> record = Open();
        ASSERT_TRUE(record);
        EXPECT_EQ(Files().Contents(kRecord), kHeader) << "a new record";
        ASSERT_TRUE(record->Taking(1));
        ASSERT_TRUE(record->Taking(2));
        ASSERT_TRUE(record->Taking(3));
        ASSERT_TRUE(record->LabelsFrom(1, 0, 500));
        ASSERT_TRUE(record->Ended(1, true));
        ASSERT_TRUE(record->LabelsFrom(2, 4, 600));
        ASSERT_TRUE(record->LabelsDone(2, 7)); // the engine failed it after 7 labels in all
        ASSERT_TRUE(record->NotTaken(3));      // its name was a user's after all
        ASSERT_TRUE(record->Taking(4));
    }
    const std::shared_ptr<SpoolRecord> again = Open();
    ASSERT_TRUE(again);
    ASSERT_EQ(again->Jobs().size(), 3u);
    EXPECT_TRUE(Same(*again->Job(1), RecordedJob{true, true, 0, 500}));
    EXPECT_TRUE(Same(*again->Job(2), RecordedJob{true, false, 7, 0}));
    EXPECT_FALSE(again->Job(3));
    EXPECT_TRUE(Same(*again->Job(4), RecordedJob{true, false, 0, 0}));
    EXPECT_EQ(again->HighestNumber(), 4u);
}

// Steps are appended one at a time, each on the card before the next: a
// power cut leaves only the last one short, or zeros in its place.
TEST_F(SpoolRecords, ALastStepLeftShortIsDroppedAndTheNextOneFollowsWhole)
{
    for (const std::string& tail : {std::string("take 2"), std::string("ta"), std::string(12, '\0'),
                                    std::string("take 2\n") + std::string(5, '\0')}) {
        SCOPED_TRACE(::testing::PrintToString(tail));
        Files().MakeFile(kRecord, kHeader + "take 1\n" + tail);
        {
            const std::shared_ptr<SpoolRecord> record = Open();
            ASSERT_TRUE(record);
            EXPECT_EQ(record->Jobs().size(), tail.starts_with("take 2\n") ? 2u : 1u);
            ASSERT_TRUE(record->Taking(3));
        }
        const std::shared_ptr<SpoolRecord> again = Open();
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->Job(1) && again->Job(3));
        EXPECT_TRUE(Files().Contents(kRecord).ends_with("take 1\n" + std::string(tail.starts_with("take 2\n") ? "take 2\n" : "") +
                                                       "take 3\n"));
    }
}

// A record made in place (no rename into a free name on every card) and cut
// short by a power cut before its header was on the card holds no job: it
// is written anew.
TEST_F(SpoolRecords, ANewRecordCutShortIsWrittenAnew)
{
    for (const std::string& left : {std::string(), std::string("print ser"), std::string(kHeader.size(), '\0'),
                                    std::string("print ser") + std::string(5, '\0')}) {
        SCOPED_TRACE(::testing::PrintToString(left));
        Files().MakeFile(kRecord, left);
        const std::shared_ptr<SpoolRecord> record = Open();
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->Jobs().empty());
        ASSERT_TRUE(record->Taking(1));
        EXPECT_EQ(Files().Contents(kRecord), kHeader + "take 1\n");
    }
}

// What stands at the record's name and is no record of this program's (a
// user's notes, a record damaged in its middle, a link, a folder) is neither
// read nor written: the server cannot serve the spool file until it goes.
TEST_F(SpoolRecords, AFileThatIsNoRecordIsLeftAsItIs)
{
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a user's notes", [&] { Files().MakeFile(kRecord, "take the bins out\n"); }},
        {"damaged in its middle", [&] { Files().MakeFile(kRecord, kHeader + "take 1\nXX\x01\ntake 2\n"); }},
        {"a link", [&] { fs::create_symlink(Folder() / "elsewhere", Folder() / kRecord); }},
        {"a folder", [&] { fs::create_directory(Folder() / kRecord); }},
    };
    Files().MakeFile("elsewhere", kHeader);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Folder() / kRecord);
        c.make();
        const fs::file_status before = fs::symlink_status(Folder() / kRecord);
        const std::string bytes = fs::is_regular_file(before) ? Files().Contents(kRecord) : "";
        std::string why;
        EXPECT_FALSE(Open(&why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(fs::symlink_status(Folder() / kRecord).type(), before.type());
        if (fs::is_regular_file(before)) EXPECT_EQ(Files().Contents(kRecord), bytes);
    }
    EXPECT_EQ(Files().Contents("elsewhere"), kHeader);
}

TEST_F(SpoolRecords, WrittenAnewKeepOnlyTheJobsGiven)
{
    const std::shared_ptr<SpoolRecord> record = Open();
    ASSERT_TRUE(record);
    for (unsigned long number = 1; number <= 100; ++number) ASSERT_TRUE(record->Taking(number));
    const std::map<unsigned long, RecordedJob> kept = {{7, RecordedJob{true, false, 3, 0}},
                                                       {9, RecordedJob{true, true, 0, 40}}};
    record->Compact(kept);
    EXPECT_EQ(Files().Contents(kRecord), jobgate::RecordText(kept));
    ASSERT_TRUE(record->Taking(101)); // appended to the new record
    const std::shared_ptr<SpoolRecord> again = Open();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Jobs().size(), 3u);
    EXPECT_TRUE(Same(*again->Job(7), kept.at(7)));
    EXPECT_TRUE(Same(*again->Job(9), kept.at(9)));
    EXPECT_TRUE(again->Job(101));
}

} // namespace
