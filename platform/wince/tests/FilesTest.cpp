/*
 * Tests the CE file calls against a test device folder. Each test builds files under a fresh
 * testkit::TestDeviceFolder, then calls CreateFile, FindFirstFile, CopyFile, MoveFile and the
 * wince whole-file helpers with backslash CE paths. It checks the bytes on disk and the code
 * GetLastError reports. One parameterised table pairs calls with their expected error codes, and
 * another pairs wildcard patterns with the names found, in order. Paths match without regard to
 * case while names on disk keep theirs. Device names such as PRN1: reach a registered DeviceDriver
 * instead of the disk.
 */
#include "testkit/TestDeviceFolder.h"
#include "wince/DeviceFolder.h"
#include "wince/Devices.h"
#include "wince/Errors.h"
#include "wince/Files.h"

#include <gtest/gtest.h>


#include <cstring>
#include <functional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The layout every file test starts from.
class FilesTest : public ::testing::Test {
protected:
    // The shared layout: a log with one CRLF line, an empty folder, and Hard Disk/Sub, which
    // serves as a folder that is not empty.
    FilesTest()
    {
        device.MakeFile("SD/Store/Logging/ZPL_ERROR_LOG.TXT", "old line\r\n");
        device.MakeFolder("SD/Store/Graphics/Empty");
        device.MakeFile("Hard Disk/label.zpl", "^XA^XZ");
        device.MakeFile("Hard Disk/Sub/other.zpl", "^XA^FDx^XZ");
    }
    testkit::TestDeviceFolder device{"wince"};
};

// Opens with no sharing and, by default, both read and write access.
HANDLE Open(const wchar_t* path, DWORD creation, DWORD access = GENERIC_READ | GENERIC_WRITE)
{
    return CreateFile(path, access, 0, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool Opens(const wchar_t* path, DWORD creation)
{
    const HANDLE file = Open(path, creation);
    // True only if both the open and the close succeed. The && skips closing INVALID_HANDLE_VALUE,
    // so a failed open leaves its own error code.
    return file != INVALID_HANDLE_VALUE && CloseHandle(file);
}

bool HasAttributes(const wchar_t* path)
{
    // INVALID_FILE_ATTRIBUTES is the only failure value, so the cause is read from GetLastError.
    return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool Finds(const wchar_t* pattern)
{
    WIN32_FIND_DATA found;
    const HANDLE find = FindFirstFile(pattern, &found);
    // FindClose runs only after a successful FindFirstFile, so a failed search keeps its error
    // code.
    return find != INVALID_HANDLE_VALUE && FindClose(find);
}

// The name becomes the test's name through PrintTo and the suite's name generator, so each name
// must be unique.
struct ErrorCase {
    const char* name;
    std::function<bool()> call;
    DWORD error; // ERROR_SUCCESS: the call succeeds
};

void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class FileErrors : public FilesTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(FileErrors, SetTheSystemsErrorCodes)
{
    // Seeding 12345 catches a call that fails without setting an error. On success the last error
    // is not checked.
    SetLastError(12345);
    const bool ok = GetParam().call();
    if (GetParam().error == ERROR_SUCCESS) {
        EXPECT_TRUE(ok);
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(GetLastError(), GetParam().error);
    }
}

const wchar_t* const kLog = L"\\SD\\Store\\Logging\\ZPL_ERROR_LOG.TXT";
// From \SD\Store, two levels deep, three ".." steps climb one level above the device root. The
// mapping must refuse this with ERROR_PATH_NOT_FOUND.
const wchar_t* const kEscape = L"\\SD\\Store\\..\\..\\..\\etc\\passwd";

// A missing file gives ERROR_FILE_NOT_FOUND, while a missing folder, a path under a file, or a
// path outside the device folder gives ERROR_PATH_NOT_FOUND. Hard Disk2 does not exist in this
// layout. Opening a folder reports ERROR_ALREADY_EXISTS.
INSTANTIATE_TEST_SUITE_P(
    Table, FileErrors,
    ::testing::Values(
        ErrorCase{"AttributesOfAFileInAnyCase", [] { return HasAttributes(L"\\sd\\store\\logging\\zpl_error_log.txt"); }, 0},
        ErrorCase{"AttributesOfAMissingFile", [] { return HasAttributes(L"\\Hard Disk\\none.zpl"); }, ERROR_FILE_NOT_FOUND},
        ErrorCase{"AttributesInAMissingFolder", [] { return HasAttributes(L"\\Hard Disk2\\a.zpl"); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"AttributesUnderAFile", [] { return HasAttributes(L"\\Hard Disk\\label.zpl\\x"); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"AttributesOutsideTheDeviceFolder", [] { return HasAttributes(kEscape); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"AttributesOfALinuxPath", [] { return HasAttributes(L"/etc/passwd"); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"AttributesOfADrivePath", [] { return HasAttributes(L"C:\\x"); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"CreateAFolder", [] { return CreateDirectory(L"\\sd\\store\\New", nullptr); }, 0},
        ErrorCase{"CreateAnExistingFolder", [] { return CreateDirectory(L"\\SD\\STORE", nullptr); }, ERROR_ALREADY_EXISTS},
        ErrorCase{"CreateAFolderOverAFile", [] { return CreateDirectory(L"\\Hard Disk\\label.zpl", nullptr); }, ERROR_ALREADY_EXISTS},
        ErrorCase{"CreateAFolderInAMissingOne", [] { return CreateDirectory(L"\\SD\\No\\New", nullptr); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"CreateAFolderOutside", [] { return CreateDirectory(L"\\..\\x", nullptr); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"RemoveAnEmptyFolder", [] { return RemoveDirectory(L"\\SD\\Store\\Graphics\\empty\\"); }, 0},
        ErrorCase{"RemoveAFullFolder", [] { return RemoveDirectory(L"\\Hard Disk\\Sub"); }, ERROR_DIR_NOT_EMPTY},
        ErrorCase{"RemoveAMissingFolder", [] { return RemoveDirectory(L"\\Hard Disk\\None"); }, ERROR_FILE_NOT_FOUND},
        ErrorCase{"RemoveAFileAsFolder", [] { return RemoveDirectory(L"\\Hard Disk\\label.zpl"); }, ERROR_DIRECTORY},
        ErrorCase{"RemoveTheRoot", [] { return RemoveDirectory(L"\\"); }, ERROR_ACCESS_DENIED},
        ErrorCase{"DeleteAFile", [] { return DeleteFile(L"\\HARD DISK\\LABEL.ZPL"); }, 0},
        ErrorCase{"DeleteAMissingFile", [] { return DeleteFile(L"\\Hard Disk\\none.zpl"); }, ERROR_FILE_NOT_FOUND},
        ErrorCase{"DeleteInAMissingFolder", [] { return DeleteFile(L"\\None\\none.zpl"); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"DeleteAFolder", [] { return DeleteFile(L"\\Hard Disk\\Sub"); }, ERROR_ACCESS_DENIED},
        ErrorCase{"DeleteOutside", [] { return DeleteFile(kEscape); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"CopyOntoAnExistingFile", [] { return CopyFile(kLog, L"\\Hard Disk\\label.zpl", TRUE); }, ERROR_FILE_EXISTS},
        ErrorCase{"CopyOverAnExistingFile", [] { return CopyFile(kLog, L"\\Hard Disk\\label.zpl", FALSE); }, 0},
        ErrorCase{"CopyOverAFolder", [] { return CopyFile(kLog, L"\\Hard Disk\\Sub", FALSE); }, ERROR_ACCESS_DENIED},
        ErrorCase{"CopyAMissingFile", [] { return CopyFile(L"\\Hard Disk\\none", L"\\Hard Disk\\x", FALSE); }, ERROR_FILE_NOT_FOUND},
        ErrorCase{"CopyAFolder", [] { return CopyFile(L"\\Hard Disk\\Sub", L"\\Hard Disk\\x", FALSE); }, ERROR_ACCESS_DENIED},
        ErrorCase{"CopyIntoAMissingFolder", [] { return CopyFile(kLog, L"\\None\\x", TRUE); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"CopyOutOfTheDeviceFolder", [] { return CopyFile(kLog, kEscape, FALSE); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"CopyFromOutside", [] { return CopyFile(L"/etc/passwd", L"\\x", FALSE); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"MoveOntoAnExistingFile", [] { return MoveFile(kLog, L"\\Hard Disk\\label.zpl"); }, ERROR_ALREADY_EXISTS},
        ErrorCase{"MoveAMissingFile", [] { return MoveFile(L"\\Hard Disk\\none", L"\\Hard Disk\\x"); }, ERROR_FILE_NOT_FOUND},
        ErrorCase{"MoveIntoAMissingFolder", [] { return MoveFile(kLog, L"\\None\\x"); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"MoveTheRoot", [] { return MoveFile(L"\\", L"\\x"); }, ERROR_ACCESS_DENIED},
        ErrorCase{"OpenAnExistingFile", [] { return Opens(kLog, OPEN_EXISTING); }, 0},
        ErrorCase{"OpenAMissingFile", [] { return Opens(L"\\Hard Disk\\none.zpl", OPEN_EXISTING); }, ERROR_FILE_NOT_FOUND},
        ErrorCase{"OpenInAMissingFolder", [] { return Opens(L"\\None\\x", OPEN_ALWAYS); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"OpenAFolder", [] { return Opens(L"\\Hard Disk\\Sub", OPEN_EXISTING); }, ERROR_ALREADY_EXISTS},
        ErrorCase{"CreateOverAFolder", [] { return Opens(L"\\Hard Disk\\Sub", CREATE_ALWAYS); }, ERROR_ACCESS_DENIED},
        ErrorCase{"OpenOutside", [] { return Opens(kEscape, OPEN_EXISTING); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"OpenADrivePath", [] { return Opens(L"C:\\x", CREATE_ALWAYS); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"CreateNewOverAFile", [] { return Opens(kLog, CREATE_NEW); }, ERROR_FILE_EXISTS},
        ErrorCase{"TruncateAMissingFile", [] { return Opens(L"\\Hard Disk\\none", TRUNCATE_EXISTING); }, ERROR_FILE_NOT_FOUND},
        ErrorCase{"OpenWithABadDisposition", [] { return Opens(kLog, 99); }, ERROR_INVALID_PARAMETER},
        ErrorCase{"OpenAnUnregisteredDevice", [] { return Opens(L"LPT9:", OPEN_EXISTING); }, ERROR_FILE_NOT_FOUND},
        ErrorCase{"FindInAMissingFolder", [] { return Finds(L"\\None\\*.zpl"); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"FindWithoutAMatch", [] { return Finds(L"\\Hard Disk\\*.dpl"); }, ERROR_FILE_NOT_FOUND},
        ErrorCase{"FindAMissingFile", [] { return Finds(L"\\Hard Disk\\none.zpl"); }, ERROR_FILE_NOT_FOUND},
        ErrorCase{"FindOutside", [] { return Finds(L"\\..\\*"); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"ReadAMissingFile", [] { std::string s; return wince::ReadWholeFile(L"\\Hard Disk\\none", s); }, ERROR_FILE_NOT_FOUND},
        ErrorCase{"ReadAFolder", [] { std::string s; return wince::ReadWholeFile(L"\\Hard Disk\\Sub", s); }, ERROR_ACCESS_DENIED},
        ErrorCase{"WriteIntoAMissingFolder", [] { return wince::WriteWholeFile(L"\\None\\x", "x"); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"WriteOutside", [] { return wince::WriteWholeFile(kEscape, "x"); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"AppendIntoAMissingFolder", [] { return wince::AppendToFile(L"\\None\\x", "x"); }, ERROR_PATH_NOT_FOUND},
        ErrorCase{"SpaceOfAMissingFolder", [] { return GetDiskFreeSpaceEx(L"\\Hard Disk2", nullptr, nullptr, nullptr); }, ERROR_PATH_NOT_FOUND}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, CopyAndMoveCarryTheBytesAndTheNewName)
{
    // The source is found despite its different case. TRUE means fail-if-exists, which passes
    // because copy.zpl is new.
    ASSERT_TRUE(CopyFile(L"\\hard disk\\LABEL.zpl", L"\\SD\\Store\\copy.zpl", TRUE));
    EXPECT_EQ(device.Contents("SD/Store/copy.zpl"), "^XA^XZ");

    // COPY.ZPL matches the existing copy.zpl without regard to case. The copy therefore overwrites
    // that file instead of adding a second name.
    ASSERT_TRUE(CopyFile(L"\\Hard Disk\\Sub\\other.zpl", L"\\SD\\Store\\COPY.ZPL", FALSE));
    EXPECT_EQ(device.Contents("SD/Store/copy.zpl"), "^XA^FDx^XZ"); // the existing file, overwritten
    EXPECT_FALSE(fs::exists(device / "SD/Store/COPY.ZPL"));

    // A move that changes only the letter case must succeed. The target matches the source itself,
    // not another file, which would give ERROR_ALREADY_EXISTS.
    ASSERT_TRUE(MoveFile(L"\\SD\\Store\\copy.zpl", L"\\SD\\Store\\Copy.ZPL")); // a new letter case only
    EXPECT_TRUE(fs::exists(device / "SD/Store/Copy.ZPL"));
    EXPECT_FALSE(fs::exists(device / "SD/Store/copy.zpl"));

    // MoveFile moves a whole folder along with its contents.
    ASSERT_TRUE(MoveFile(L"\\Hard Disk\\Sub", L"\\SD\\moved"));
    EXPECT_EQ(device.Contents("SD/moved/other.zpl"), "^XA^FDx^XZ");
}

TEST_F(FilesTest, CopyKeepsTheProgramBit)
{
    // The owner's execute bit is added here and must survive the copy.
    fs::permissions(device / "Hard Disk/label.zpl", fs::perms::owner_exec, fs::perm_options::add);
    ASSERT_TRUE(CopyFile(L"\\Hard Disk\\label.zpl", L"\\SD\\label.zpl", FALSE));
    EXPECT_NE(fs::status(device / "SD/label.zpl").permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(FilesTest, AttributesTellFoldersFromFiles)
{
    // These are exact equalities: a folder, including the root, carries only
    // FILE_ATTRIBUTE_DIRECTORY, and a file carries only FILE_ATTRIBUTE_ARCHIVE.
    EXPECT_EQ(GetFileAttributes(L"\\Hard Disk\\Sub"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes(L"\\"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes(L"\\Hard Disk\\label.zpl"), FILE_ATTRIBUTE_ARCHIVE);
}

TEST_F(FilesTest, FileHandlesReadWriteSeekAndSize)
{
    // Cleared so the test can show that creating a new file leaves ERROR_SUCCESS, unlike the
    // reopen below.
    SetLastError(0);
    HANDLE file = Open(L"\\SD\\Store\\data.bin", CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file, "hello world", 11, &done, nullptr));
    EXPECT_EQ(done, 11u);
    EXPECT_EQ(GetFileSize(file, nullptr), 11u);

    // Five back from the end of 11 bytes lands at offset 6, the start of "world".
    EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
    char buffer[16] = {};
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "world");
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr)); // at the end: no bytes, no error
    EXPECT_EQ(done, 0u);

    // Offset -1 from the start is refused with INVALID_SET_FILE_POINTER, and the pointer stays
    // put.
    EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(SetFilePointer(file, 5, nullptr, FILE_BEGIN), 5u);
    // Cutting at offset 5 keeps only "hello".
    ASSERT_TRUE(SetEndOfFile(file));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(device.Contents("SD/Store/data.bin"), "hello");

    // Opening it again: OPEN_ALWAYS and CREATE_ALWAYS tell that it was there.
    file = Open(L"\\sd\\store\\DATA.BIN", OPEN_ALWAYS);
    // OPEN_ALWAYS succeeds on an existing file yet still sets ERROR_ALREADY_EXISTS. The size is 5
    // from the cut above.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(GetFileSize(file, nullptr), 5u);
    CloseHandle(file);
    // CREATE_ALWAYS empties the existing file to 0 bytes and also reports ERROR_ALREADY_EXISTS.
    file = Open(L"\\SD\\Store\\data.bin", CREATE_ALWAYS);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(GetFileSize(file, nullptr), 0u);
    CloseHandle(file);
}

TEST_F(FilesTest, BadAndClosedHandlesFailWithoutHarm)
{
    const HANDLE file = Open(L"\\Hard Disk\\label.zpl", OPEN_EXISTING);
    ASSERT_TRUE(CloseHandle(file));
    char buffer[4];
    // Starting from 7 shows that the failing read and write on a closed handle set done to 0.
    DWORD done = 7;
    const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
        {"close again", [&] { return CloseHandle(file); }},
        {"close null", [] { return CloseHandle(nullptr); }},
        {"close invalid", [] { return CloseHandle(INVALID_HANDLE_VALUE); }},
        {"close garbage", [] { return CloseHandle(reinterpret_cast<HANDLE>(0x12345)); }},
        {"read closed", [&] { return ReadFile(file, buffer, 4, &done, nullptr); }},
        {"write closed", [&] { return WriteFile(file, "x", 1, &done, nullptr); }},
        {"size closed", [&] { return GetFileSize(file, nullptr) != INVALID_FILE_SIZE; }},
        {"find next on a file", [&] {
             WIN32_FIND_DATA found;
             const HANDLE other = Open(L"\\Hard Disk\\label.zpl", OPEN_EXISTING);
             // A file handle is not a find handle. FindClose runs only if FindNextFile fails, and
             // both must fail for ok to be false. The file handle is then closed normally.
             const bool ok = FindNextFile(other, &found) || FindClose(other);
             CloseHandle(other);
             return ok;
         }},
    };
    for (const auto& [name, call] : calls) {
        SetLastError(0);
        EXPECT_FALSE(call()) << name;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << name;
    }
    EXPECT_EQ(done, 0u);
}

// A printer driver that records what reaches it.
class RecordingDriver : public wince::DeviceDriver {
public:
    // Records the code and the input before checking the output size, so a call that fails still
    // shows up in codes. It fails with ERROR_INSUFFICIENT_BUFFER below 4 bytes and otherwise
    // writes 4 bytes.
    bool IoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned) override
    {
        codes.push_back(code);
        input.assign(static_cast<const char*>(in), inSize);
        if (outSize < 4) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return false;
        }
        std::memcpy(out, "done", 4);
        *returned = 4;
        return true;
    }
    // Accepts every byte and reports all of them as written.
    bool Write(const void* data, DWORD size, DWORD* written) override
    {
        output.append(static_cast<const char*>(data), size);
        *written = size;
        return true;
    }
    std::vector<DWORD> codes;
    std::string input;
    std::string output;
};

TEST_F(FilesTest, DevicesAreReachedByNameThroughTheirDriver)
{
    const auto driver = std::make_shared<RecordingDriver>();
    // Registered in upper case but opened in lower case below, so device names match without
    // regard to case.
    wince::RegisterDevice(L"PRN1:", driver);

    const HANDLE printer = CreateFile(L"prn1:", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(printer, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(printer, "raster", 6, &done, nullptr));
    EXPECT_EQ(driver->output, "raster");

    char out[8] = {};
    ASSERT_TRUE(DeviceIoControl(printer, 0x222004, const_cast<char*>("speed"), 5, out, sizeof out, &done, nullptr));
    EXPECT_EQ(std::string(out, done), "done");
    // Two output bytes are fewer than the driver's 4, so the driver's error reaches the caller
    // unchanged.
    EXPECT_FALSE(DeviceIoControl(printer, 0x222008, const_cast<char*>("x"), 1, out, 2, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(driver->codes, (std::vector<DWORD>{0x222004, 0x222008}));

    EXPECT_FALSE(ReadFile(printer, out, 1, &done, nullptr)); // this driver does not read
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    EXPECT_TRUE(CloseHandle(printer));

    // The form with a leading backslash reaches the same device.
    const HANDLE again = CreateFile(L"\\PRN1:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);

    const HANDLE file = Open(L"\\Hard Disk\\label.zpl", OPEN_EXISTING);
    // A plain file handle has no driver, so DeviceIoControl reports ERROR_NOT_SUPPORTED.
    EXPECT_FALSE(DeviceIoControl(file, 0x222004, nullptr, 0, out, sizeof out, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    CloseHandle(file);

    // Registering null removes the device, so opening it fails like any unregistered name.
    wince::RegisterDevice(L"PRN1:", nullptr);
    EXPECT_EQ(CreateFile(L"PRN1:", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FilesTest, WholeFilesAreReplacedInOneStepAndAppended)
{
    // The path is given in lower case, but the file keeps its upper-case name on disk.
    ASSERT_TRUE(wince::WriteWholeFile(L"\\sd\\store\\logging\\zpl_error_log.txt", "new"));
    EXPECT_EQ(device.Contents("SD/Store/Logging/ZPL_ERROR_LOG.TXT"), "new");
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(device / "SD/Store/Logging")) {
        names.push_back(entry.path().filename());
    }
    EXPECT_EQ(names, std::vector<fs::path>{"ZPL_ERROR_LOG.TXT"}); // no temporary file left behind

    // The first append creates the file. The second, in another case, appends to that same file.
    ASSERT_TRUE(wince::AppendToFile(L"\\SD\\Store\\Logging\\KVN_ERROR_LOG.TXT", "one\r\n"));
    ASSERT_TRUE(wince::AppendToFile(L"\\SD\\Store\\Logging\\kvn_error_log.txt", "two\r\n"));
    std::string bytes;
    ASSERT_TRUE(wince::ReadWholeFile(L"\\SD\\Store\\Logging\\KVN_ERROR_LOG.TXT", bytes));
    EXPECT_EQ(bytes, "one\r\ntwo\r\n");

    // Checks the round trip for content far larger than the other files in these tests.
    const std::string big(200000, 'z');
    ASSERT_TRUE(wince::WriteWholeFile(L"\\Hard Disk\\big.bin", big));
    ASSERT_TRUE(wince::ReadWholeFile(L"\\Hard Disk\\big.bin", bytes));
    EXPECT_EQ(bytes, big);
}

TEST_F(FilesTest, FreeSpaceIsThatOfTheDrive)
{
    // Value-initialised, so a field the call leaves unset reads as 0 and fails the checks below.
    ULARGE_INTEGER freeToCaller{}, total{}, totalFree{};
    ASSERT_TRUE(GetDiskFreeSpaceEx(L"\\SD\\Store", &freeToCaller, &total, &totalFree));
    EXPECT_GT(total.QuadPart, 0u);
    // Space free to the caller cannot exceed the total free space, which cannot exceed the drive's
    // size.
    EXPECT_LE(freeToCaller.QuadPart, totalFree.QuadPart);
    EXPECT_LE(totalFree.QuadPart, total.QuadPart);
}

struct FindCase {
    const wchar_t* pattern;
    std::vector<std::wstring> names;
};

void PrintTo(const FindCase& c, std::ostream* os)
{
    *os << fs::path(c.pattern).string();
}

class FindPattern : public ::testing::TestWithParam<FindCase> {
protected:
    FindPattern()
    {
        // Every file holds 5 bytes, which the size check below relies on. Sub is made as a folder
        // by the nested path.
        for (const char* name : {"a.zpl", "B.ZPL", "ab.zpl", "c.txt", "noext", "Sub/inner.zpl"}) {
            device.MakeFile(fs::path("Hard Disk") / name, "12345");
        }
    }
    testkit::TestDeviceFolder device{"wince"};
};

TEST_P(FindPattern, ListsTheMatchingNamesInOrder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATA found;
    const HANDLE find = FindFirstFile(GetParam().pattern, &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            names.emplace_back(found.cFileName);
            // Sub is the only folder, and folders report size 0.
            const bool folder = names.back() == L"Sub";
            EXPECT_EQ(found.dwFileAttributes, folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE);
            EXPECT_EQ(found.nFileSizeLow, folder ? 0u : 5u);
        } while (FindNextFile(find, &found));
        // The search must end with ERROR_NO_MORE_FILES, not some other failure.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(find));
    }
    // With no match FindFirstFile fails, names stays empty, and the cases with {} pass.
    EXPECT_EQ(names, GetParam().names);
}

// Names come back in order without regard to case: a.zpl, ab.zpl, B.ZPL. "*.*" also matches noext,
// and "?" stands for exactly one character. "*.zp" finds nothing because the extension must match
// in full. A search for "sub" returns the on-disk "Sub".
INSTANTIATE_TEST_SUITE_P(
    Table, FindPattern,
    ::testing::Values(FindCase{L"\\Hard Disk\\*", {L"a.zpl", L"ab.zpl", L"B.ZPL", L"c.txt", L"noext", L"Sub"}},
                      FindCase{L"\\HARD DISK\\*.*", {L"a.zpl", L"ab.zpl", L"B.ZPL", L"c.txt", L"noext", L"Sub"}},
                      FindCase{L"\\Hard Disk\\*.zpl", {L"a.zpl", L"ab.zpl", L"B.ZPL"}},
                      FindCase{L"\\Hard Disk\\*.ZPL", {L"a.zpl", L"ab.zpl", L"B.ZPL"}},
                      FindCase{L"\\Hard Disk\\?.zpl", {L"a.zpl", L"B.ZPL"}},
                      FindCase{L"\\Hard Disk\\a*", {L"a.zpl", L"ab.zpl"}},
                      FindCase{L"\\Hard Disk\\*b*", {L"ab.zpl", L"B.ZPL", L"Sub"}},
                      FindCase{L"\\Hard Disk\\s*", {L"Sub"}},
                      FindCase{L"\\Hard Disk\\b.zpl", {L"B.ZPL"}},
                      FindCase{L"\\Hard Disk\\sub", {L"Sub"}},
                      FindCase{L"\\Hard Disk\\Sub\\*.zpl", {L"inner.zpl"}},
                      FindCase{L"\\Hard Disk\\*.zp", {}},
                      FindCase{L"\\Hard Disk\\*.dpl", {}}));

// A link below the device folder is listed as a link and no more: nothing
// of what it leads to (a folder, a size) is looked at, whether it leads to a
// file, a folder or nowhere.
TEST(Find, ListsALinkAsALinkWithoutLookingThroughIt)
{
    testkit::TestDeviceFolder device{"wince"};
    device.MakeFile("SD/secret.txt", "12345");
    device.MakeFolder("SD/Store");
    device.MakeFolder("Hard Disk");
    // Three links: one to a 5-byte file, one relative link to a folder, and one to a missing name.
    fs::create_symlink(device / "SD/secret.txt", device / "Hard Disk/file.zpl");
    fs::create_symlink("../SD/Store", device / "Hard Disk/folder.zpl");
    fs::create_symlink("gone.txt", device / "Hard Disk/dangling.zpl");
    std::vector<std::pair<std::wstring, DWORD>> found;
    WIN32_FIND_DATA data;
    const HANDLE find = FindFirstFile(L"\\Hard Disk\\*.zpl", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        found.emplace_back(data.cFileName, data.dwFileAttributes);
        // Even the link to the 5-byte file reports size 0.
        EXPECT_EQ(data.nFileSizeLow, 0u) << "no size looked up through it";
    } while (FindNextFile(find, &data));
    FindClose(find);
    // Every link, including the one to a folder, gets ARCHIVE with REPARSE_POINT and never
    // FILE_ATTRIBUTE_DIRECTORY.
    const DWORD link = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT;
    const std::vector<std::pair<std::wstring, DWORD>> expected = {
        {L"dangling.zpl", link}, {L"file.zpl", link}, {L"folder.zpl", link}};
    EXPECT_EQ(found, expected);
}

} // namespace
