// The error logs: folders made on first use, time-stamped lines appended in
// local time, and a log without a card that writes nothing.
#include "CLogging.h"
#include "DeviceFolderFixture.h"

#include <gtest/gtest.h>

namespace {

using Logging = DeviceFolderFixture;

TEST_F(Logging, MakesTheFoldersAndAnEmptyFileOnAnEmptyCard)
{
    CLogging log(L"ZPL_ERROR_LOG.TXT");
    const DWORD folder = GetFileAttributes(L"\\SD\\Store\\Logging");
    EXPECT_TRUE(folder != INVALID_FILE_ATTRIBUTES && (folder & FILE_ATTRIBUTE_DIRECTORY)) << folder;
    EXPECT_TRUE(LogExists(L"ZPL_ERROR_LOG.TXT"));
    EXPECT_EQ(ReadLog(L"ZPL_ERROR_LOG.TXT"), "");
    EXPECT_EQ(log.GetPath(), CString(L"\\SD\\Store\\Logging\\ZPL_ERROR_LOG.TXT"));
}

TEST_F(Logging, AppendsTimeStampedLinesInOrder)
{
    CLogging log(L"KVN_ERROR_LOG.TXT");
    log.Log(L"Unknown keyword: FOO");
    Clock().Advance(std::chrono::hours(24 * 300) + std::chrono::seconds(56));
    log.Log(L"Caf\u00e9 font not installed");
    EXPECT_EQ(ReadLog(L"KVN_ERROR_LOG.TXT"), "[03/07/2026, 09:05:04] Unknown keyword: FOO\r\n"
                                             "[01/01/2027, 09:06:00] Caf\xe9 font not installed\r\n");
}

TEST_F(Logging, KeepsTheLinesOfAnEarlierRun)
{
    CLogging(L"DPL_ERROR_LOG.TXT").Log(L"first run");
    CLogging log(L"DPL_ERROR_LOG.TXT");
    log.Log(L"second run");
    EXPECT_EQ(ReadLog(L"DPL_ERROR_LOG.TXT"), "[03/07/2026, 09:05:04] first run\r\n"
                                             "[03/07/2026, 09:05:04] second run\r\n");
}

TEST_F(Logging, WritesNothingWithoutACard)
{
    ASSERT_TRUE(RemoveDirectory(L"\\SD"));
    CLogging log(L"XKVN_ERROR_LOG.TXT");
    log.Log(L"lost");
    EXPECT_EQ(GetFileAttributes(L"\\SD"), INVALID_FILE_ATTRIBUTES);
}

} // namespace
