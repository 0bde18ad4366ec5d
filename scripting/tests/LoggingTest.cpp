// The error logs: folders made on first use, time-stamped lines appended in
// local time, a log without a card that writes nothing, a bounded number of
// lines a job, and no line written through a link.
#include "CLogging.h"
#include "DeviceFolderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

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

TEST_F(Logging, AJobWritesABoundedNumberOfLinesOfAKindAndCountsTheRest)
{
    CLogging log(L"ZPL_ERROR_LOG.TXT");
    for (int i = 0; i < 1000; ++i) {
        log.Log(L"Unsupported command: ^" + std::to_wstring(i));
    }
    log.Log(L"Another kind of line");
    log.EndJob();
    log.Log(L"Unsupported command: next job");
    const std::string text = ReadLog(L"ZPL_ERROR_LOG.TXT");
    const std::string stamp = "[03/07/2026, 09:05:04] ";
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), CLogging::MAX_LINES_OF_A_KIND + 3);
    EXPECT_NE(text.find(stamp + "Unsupported command: ^49\r\n" + stamp + "Another kind of line\r\n" + stamp +
                        "950 more lines like \"Unsupported command: ^0\" were left out\r\n" + stamp +
                        "Unsupported command: next job\r\n"),
              std::string::npos)
        << text;
}

TEST_F(Logging, WritesNothingThroughALink)
{
    const std::filesystem::path outside = m_folder.string() + "-outside";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directories(m_folder / "SD" / "Store");
    for (const char* linked : {"SD/Store/Logging/KVN_ERROR_LOG.TXT", "SD/Store/Logging"}) {
        SCOPED_TRACE(linked);
        std::filesystem::remove_all(m_folder / "SD" / "Store" / "Logging");
        std::filesystem::create_directories(m_folder / "SD" / "Store" / "Logging");
        std::filesystem::remove(m_folder / linked);
        std::filesystem::create_symlink(outside / "target", m_folder / linked);
        CLogging(L"KVN_ERROR_LOG.TXT").Log(L"never outside");
        EXPECT_FALSE(std::filesystem::exists(outside / "target"));
        EXPECT_FALSE(std::filesystem::exists(outside / "target" / "KVN_ERROR_LOG.TXT"));
    }
    std::filesystem::remove_all(outside);
}

} // namespace
