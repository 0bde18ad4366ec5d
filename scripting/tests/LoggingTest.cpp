// The error logs: folders made on first use, time-stamped lines appended in
// local time, a log without a card that writes nothing, a bounded number of
// lines a job, a bounded log, and no line written through a link.
#include "CLogging.h"
#include "CParserFactory.h"
#include "ScriptLanguage.h"
#include "DeviceFolderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Logging = DeviceFolderFixture;

TEST_F(Logging, MakesTheFoldersAndAnEmptyFileOnAnEmptyCard)
{
    // Constructing the log is enough to create \SD\Store\Logging and an empty file.
    CLogging log(L"ZPL_ERROR_LOG.TXT");
    const DWORD folder = GetFileAttributes(L"\\SD\\Store\\Logging");
    // The attribute must be valid and name a directory, not a file.
    EXPECT_TRUE(folder != INVALID_FILE_ATTRIBUTES && (folder & FILE_ATTRIBUTE_DIRECTORY)) << folder;
    EXPECT_TRUE(LogExists(L"ZPL_ERROR_LOG.TXT"));
    EXPECT_EQ(ReadLog(L"ZPL_ERROR_LOG.TXT"), "");
    EXPECT_EQ(log.GetPath(), CString(L"\\SD\\Store\\Logging\\ZPL_ERROR_LOG.TXT"));
}

TEST_F(Logging, AppendsTimeStampedLinesInOrder)
{
    CLogging log(L"KVN_ERROR_LOG.TXT");
    log.Log(L"Unknown keyword: FOO");
    // 56 seconds move the stamp from 09:05:04 to 09:06:00. The é is written as the single byte
    // 0xE9, not as UTF-8.
    Clock().Advance(std::chrono::hours(24 * 300) + std::chrono::seconds(56));
    log.Log(L"Caf\u00e9 font not installed");
    EXPECT_EQ(ReadLog(L"KVN_ERROR_LOG.TXT"), "[03/07/2026, 09:05:04] Unknown keyword: FOO\r\n"
                                             "[01/01/2027, 09:06:00] Caf\xe9 font not installed\r\n");
}

TEST_F(Logging, KeepsTheLinesOfAnEarlierRun)
{
    // The temporary is destroyed before the second log opens, which appends to the file instead of
    // truncating it.
    CLogging(L"DPL_ERROR_LOG.TXT").Log(L"first run");
    CLogging log(L"DPL_ERROR_LOG.TXT");
    log.Log(L"second run");
    EXPECT_EQ(ReadLog(L"DPL_ERROR_LOG.TXT"), "[03/07/2026, 09:05:04] first run\r\n"
                                             "[03/07/2026, 09:05:04] second run\r\n");
}

TEST_F(Logging, WritesNothingWithoutACard)
{
    // Removing \SD stands for a missing card: Log must not create it again.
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
    // The expected text shows 50 lines kept (^0 to ^49) and 950 left out of 1000. The total adds
    // the other kind's line, the count written at EndJob quoting the first line left out, and the
    // next job's line, which is written because EndJob starts the count again.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), CLogging::MAX_LINES_OF_A_KIND + 3);
    EXPECT_NE(text.find(stamp + "Unsupported command: ^49\r\n" + stamp + "Another kind of line\r\n" + stamp +
                        "950 more lines like \"Unsupported command: ^0\" were left out\r\n" + stamp +
                        "Unsupported command: next job\r\n"),
              std::string::npos)
        << text;
}

TEST_F(Logging, KeepsToAMegabyteAndOneOlderCopyJobAfterJob)
{
    const std::filesystem::path folder = m_folder / "SD" / "Store" / "Logging";
    const std::wstring line(200, L'x');
    // Two and a half megabytes of lines, fifty a job.
    for (int job = 0; job < 250; ++job) {
        CLogging log(L"ZPL_ERROR_LOG.TXT");
        for (int i = 0; i < CLogging::MAX_LINES_OF_A_KIND; ++i) {
            log.Log(CString(line.c_str()));
        }
    }
    EXPECT_LE(std::filesystem::file_size(folder / "ZPL_ERROR_LOG.TXT"), 1u << 20);
    EXPECT_LE(std::filesystem::file_size(folder / "ZPL_ERROR_LOG.TXT.1"), 1u << 20);
    // The older copy is within 300 bytes of a megabyte, about one line short, and the current file
    // must start on a whole line.
    EXPECT_GT(std::filesystem::file_size(folder / "ZPL_ERROR_LOG.TXT.1"), (1u << 20) - 300);
    const std::string text = ReadLog(L"ZPL_ERROR_LOG.TXT");
    EXPECT_EQ(text.rfind("[03/07/2026, 09:05:04] " + std::string(200, 'x') + "\r\n", 0), 0u) << "whole lines";
}

TEST_F(Logging, WritesNothingThroughALink)
{
    const std::filesystem::path outside = m_folder.string() + "-outside";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directories(m_folder / "SD" / "Store");
    // First the log file, then the whole Logging folder, is a link to a target outside the device
    // folder. Neither case may create the target.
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

TEST_F(Logging, ALineQuotesAFewHundredCharactersOfAFieldAndGivesItsLength)
{
    const std::string field(1 << 20, 'A');
    const struct {
        int language;
        std::string job;
        const char* says;    // the line's start, before the field
    } cases[] = {
        {SCRIPT_LANGUAGE_ZPL, "^XA^ZZ" + field + "^XZ", "Unsupported command: ^ZZAAA"},
        {SCRIPT_LANGUAGE_DPL, "\x02L\n1911020ZZZZ0020" + field + "\nE\n", "Record not printed, row not numeric"},
        {SCRIPT_LANGUAGE_JPL, "J\nX" + field + "\n", "Unsupported command: XAAA"},
        {SCRIPT_LANGUAGE_KVN, "STARTKVN\nFOO" + field + "\nENDKVN\n", "Invalid command found:FOOAAA"},
        {SCRIPT_LANGUAGE_XKVN, "<KVN-DOCUMENT><LABELS><LABEL HEIGHT=\"" + field + "\"></LABEL></LABELS></KVN-DOCUMENT>",
         "XML KVN attribute HEIGHT is not a number: AAA"},
    };
    CParserFactory factory;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        std::unique_ptr<CLanguageParserBase> parser = factory.GetParser(c.language);
        ASSERT_NE(parser, nullptr);
        // ParseData takes non-const bytes, so the job is copied into a vector.
        std::vector<unsigned char> bytes(c.job.begin(), c.job.end());
        LabelCommandList commands;
        parser->ParseData(bytes.data(), static_cast<int>(bytes.size()), &commands);
        // The caller owns the parsed commands and deletes each one.
        for (LabelCommand* command : commands) {
            for (const CString& param : command->params) {
                EXPECT_LT(param.GetLength(), 1000) << "a report quotes no more";
            }
            delete command;
        }
        // Each language writes to its own log, looked up by ScriptLanguageLogName.
        const std::string log = ReadLog(ScriptLanguageLogName(c.language));
        EXPECT_LT(log.size(), 2000u) << log.substr(0, 2000);
        const size_t line = log.find(c.says);
        ASSERT_NE(line, std::string::npos) << log.substr(0, 2000);
        // The length is given after the quoted start of the field, on the same line or later.
        EXPECT_NE(log.find(" characters)", line), std::string::npos) << log.substr(0, 2000);
    }
}

TEST_F(Logging, AMessageOfMegabytesIsCut)
{
    CLogging log(L"ZPL_ERROR_LOG.TXT");
    log.Log(CString(std::wstring(1 << 20, L'M')));
    const std::string text = ReadLog(L"ZPL_ERROR_LOG.TXT");
    // A message of 1048576 characters keeps MAX_LINE_LENGTH of them, followed by "..." and the
    // full count.
    EXPECT_EQ(text, "[03/07/2026, 09:05:04] " + std::string(CLogging::MAX_LINE_LENGTH, 'M') + "... (1048576 characters)\r\n");
}

} // namespace
