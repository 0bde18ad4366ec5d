// The print server's log keeps to a megabyte and one older copy, however
// many host jobs a long run logs.
#include "ServerLog.h"

#include "testkit/DeviceFolderTest.h"
#include "wince/BoundedLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ServerLogFile : public testkit::DeviceFolderTest {
protected:
    void SetUp() override
    {
        DeviceFolderTest::SetUp();
        MakeDefaultFolders();
    }
};

// Each line is 600 × 1024 = 614,400 bytes, so the two together, 1,228,800 bytes, pass a megabyte:
// the first must move to the older copy.
TEST_F(ServerLogFile, KeepsToAMegabyteAndOneOlderCopy)
{
    const std::string first(600 * 1024, '1');
    const std::string second(600 * 1024, '2');
    jobgate::LogServer(first);
    jobgate::LogServer(second);
    jobgate::LogServer("the last");
    const std::string log = Files().Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT");
    const std::string older = Files().Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT.1");
    EXPECT_LE(log.size(), wince::kLogLimit);
    // Each entry ends in "\r\n", and the next one begins with "[", so the second line sits whole
    // inside the current log.
    EXPECT_NE(log.find("] " + second + "\r\n["), std::string::npos) << "the second line, whole";
    EXPECT_EQ(log.find(first.substr(0, 16)), std::string::npos);
    EXPECT_TRUE(log.ends_with("] the last\r\n"));
    EXPECT_TRUE(older.ends_with("] " + first + "\r\n")) << "the first line, whole";
    // The older copy's only newline is its last byte, so it holds the first line alone.
    EXPECT_EQ(older.find('\n'), older.size() - 1) << "and alone";
}

} // namespace
