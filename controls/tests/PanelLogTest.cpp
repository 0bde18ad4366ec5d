// The panel's log: its lines with a time stamp in PANEL_LOG.TXT, which keeps
// to a megabyte and one older copy however much the panel reports.
#include "PanelLog.h"

#include "testkit/DeviceFolderTest.h"
#include "wince/BoundedLog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

class PanelLogFile : public testkit::DeviceFolderTest {
protected:
    void SetUp() override
    {
        DeviceFolderTest::SetUp();
        MakeDefaultFolders();
        // The lines go to the error output too; not into the test's output.
        m_errorOutput = dup(STDERR_FILENO);
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDERR_FILENO);
        close(nowhere);
    }
    void TearDown() override
    {
        dup2(m_errorOutput, STDERR_FILENO);
        close(m_errorOutput);
        DeviceFolderTest::TearDown();
    }

private:
    int m_errorOutput = -1;
};

TEST_F(PanelLogFile, KeepsToAMegabyteAndOneOlderCopy)
{
    const CString first(L'1', 600 * 1024);
    const CString second(L'2', 600 * 1024);
    PanelLog(first);
    PanelLog(second);
    PanelLog(L"the last");
    const std::string log = Files().Contents("SD/Store/Logging/PANEL_LOG.TXT");
    const std::string older = Files().Contents("SD/Store/Logging/PANEL_LOG.TXT.1");
    const std::string stamp = "[03/07/2026, 09:05:04] ";
    EXPECT_LE(log.size(), wince::kLogLimit);
    EXPECT_EQ(log.size(), 2 * stamp.size() + 600 * 1024 + std::string("the last").size() + 4);
    EXPECT_EQ(log.substr(0, stamp.size() + 1), stamp + "2");
    EXPECT_TRUE(log.ends_with("] the last\r\n"));
    EXPECT_EQ(older.size(), stamp.size() + 600 * 1024 + 2) << "the first line, whole";
    EXPECT_EQ(older.substr(0, stamp.size() + 1), stamp + "1");
}

} // namespace
