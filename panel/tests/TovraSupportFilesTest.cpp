// TovraSupport's file helpers on a device folder of their own.
#include "PanelTest.h"
#include "TovraSupport.h"

#include "wince/Files.h"
#include "wince/Utf8.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <functional>

namespace {

using panel_test::PanelTest;

// Each test gets a Hard Disk holding a.zpl, b.zpl, notes.txt and a Fonts folder, an empty Hard
// Disk3, and SD/Store/Fonts holding old.ttf.
class SupportFiles : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        MakeFiles();
    }

    void MakeFiles()
    {
        Files().MakeFile("Hard Disk/a.zpl", "a");
        Files().MakeFile("Hard Disk/b.zpl", "b");
        Files().MakeFile("Hard Disk/notes.txt", "n");
        Files().MakeFolder("Hard Disk/Fonts");
        Files().MakeFolder("Hard Disk3");
        Files().MakeFile("SD/Store/Fonts/old.ttf", "old");
    }

    static CArray<CString> List(std::initializer_list<const wchar_t*> items)
    {
        CArray<CString> list;
        for (const wchar_t* item : items) {
            list.Add(item);
        }
        return list;
    }
};

// Each case one call on the files above, made anew for each; the answer as a
// number.
TEST_F(SupportFiles, EdgeCases)
{
    struct Case {
        const char* name;
        std::function<int()> call;
        int expected;
    };
    const Case cases[] = {
        {"list appends to what the list holds",
         [] {
             CArray<CString> list = List({L"x", L"y", L"z"});
             // Answers the list's size after appending: the three entries given plus a.zpl and
             // b.zpl make 5.
             return TovraSupport::createFileList(L"\\Hard Disk\\*.zpl", &list);
         },
         5},
        {"list of no match", [] {
             CArray<CString> list;
             return TovraSupport::createFileList(L"\\Hard Disk\\*.lbl", &list);
         }, 0},
        {"list of a missing folder", [] {
             CArray<CString> list = List({L"x"});
             return TovraSupport::createFileList(L"\\Hard Disk9\\*.*", &list);
         }, -1},
        {"list takes folders too", [] {
             CArray<CString> list;
             // The pattern *.* counts the Fonts folder along with the three files, giving 4;
             // createRegularFileList below drops the folder and gives 3.
             return TovraSupport::createFileList(L"\\Hard Disk\\*.*", &list);
         }, 4},
        {"files only: the folder is left out", [] {
             CArray<CString> list;
             return TovraSupport::createRegularFileList(L"\\Hard Disk\\*.*", &list);
         }, 3},
        {"files only, of a missing folder", [] {
             CArray<CString> list;
             return TovraSupport::createRegularFileList(L"\\Hard Disk9\\*.*", &list);
         }, -1},
        {"folders only", [] {
             CArray<CString> list;
             return TovraSupport::getDirectoryList(L"\\Hard Disk\\", &list);
         }, 1},
        {"folders of a missing folder", [] {
             CArray<CString> list;
             // A missing folder answers -1 here as in both list calls above, while doesFileExist
             // below tells a missing file, 0, from a missing folder, -1.
             return TovraSupport::getDirectoryList(L"\\Hard Disk9", &list);
         }, -1},
        {"file there", [] { return TovraSupport::doesFileExist(L"\\Hard Disk\\a.zpl"); }, 1},
        {"folder there, trailing backslash", [] { return TovraSupport::doesFileExist(L"\\Hard Disk\\Fonts\\"); }, 1},
        {"file not there", [] { return TovraSupport::doesFileExist(L"\\Hard Disk\\c.zpl"); }, 0},
        {"file's folder not there", [] { return TovraSupport::doesFileExist(L"\\Hard Disk9\\a.zpl"); }, -1},
        {"a folder", [] { return int(TovraSupport::DirExists(L"\\Hard Disk\\Fonts\\")); }, 1},
        {"a file is no folder", [] { return int(TovraSupport::DirExists(L"\\Hard Disk\\a.zpl")); }, 0},
        {"new folder", [] { return int(TovraSupport::createUSBDirectory(L"\\Hard Disk\\Logs")); }, 1},
        {"folder there already", [] { return int(TovraSupport::createUSBDirectory(L"\\Hard Disk\\Fonts")); }, 1},
        {"folder in a missing folder", [] { return int(TovraSupport::createUSBDirectory(L"\\Hard Disk9\\x")); }, 0},
        {"drive -1", [] { return int(TovraSupport::USBDriveExists(-1)); }, 0},
        {"drive 0", [] { return int(TovraSupport::USBDriveExists(0)); }, 1},
        {"drive 1", [] { return int(TovraSupport::USBDriveExists(1)); }, 1},
        {"drive 2", [] { return int(TovraSupport::USBDriveExists(2)); }, 0},
        {"drive 3", [] { return int(TovraSupport::USBDriveExists(3)); }, 1},
        {"drive by path", [] {
             CString path(L"\\Hard Disk3\\");
             // Adds 1 for the drive found and 1 for the path coming back unchanged, so 2 means
             // both hold.
             return int(TovraSupport::USBDriveExists(path)) + int(path == L"\\Hard Disk3\\");
         }, 2},
        {"delete: a failure, then a success", [] {
             // A missing c.zpl first answers 0 even though a.zpl follows; in the next case a.zpl
             // first answers 1. a.zpl is there again because MakeFiles runs before each case.
             return TovraSupport::DeleteFiles(List({L"\\Hard Disk\\c.zpl", L"\\Hard Disk\\a.zpl"}));
         }, 0},
        {"delete: a success, then a failure", [] {
             return TovraSupport::DeleteFiles(List({L"\\Hard Disk\\a.zpl", L"\\Hard Disk\\c.zpl"}));
         }, 1},
        {"delete: empty entries skipped", [] {
             return TovraSupport::DeleteFiles(List({L"", L"\\Hard Disk\\a.zpl", L""}));
         }, 1},
        {"copy: empty entries skipped", [] {
             CString store(L"\\SD\\Store\\Fonts\\\\");
             // The store path ends in two backslashes and both files still copy, answering 2; the
             // copy of a.zpl is checked in SD/Store/Fonts after the loop.
             return TovraSupport::CopyFiles(List({L"", L"\\Hard Disk\\a.zpl", L"\\Hard Disk\\b.zpl"}), store);
         }, 2},
        {"copy: a folder's path names it, and fails", [] {
             CString store(L"\\SD\\Store\\Fonts");
             // A folder's path first answers 0 even though a.zpl follows it.
             return TovraSupport::CopyFiles(List({L"\\Hard Disk\\Fonts\\", L"\\Hard Disk\\a.zpl"}), store);
         }, 0},
        {"copy: over an existing file", [] {
             CString store(L"\\SD\\Store");
             // Copying the same file twice answers 1 each time, so an existing target is not
             // refused; the copy in SD/Store is checked after the loop.
             return TovraSupport::CopyFiles(List({L"\\SD\\Store\\Fonts\\old.ttf"}), store) +
                    TovraSupport::CopyFiles(List({L"\\SD\\Store\\Fonts\\old.ttf"}), store);
         }, 2},
        {"copy by name: none skipped", [] {
             CString store(L"\\SD\\Store\\Fonts\\");
             CString drive(L"\\Hard Disk\\");
             // Names are joined to the drive path; the empty name does not count, so a.zpl and
             // b.zpl give 2.
             return TovraSupport::CopyFiles(List({L"a.zpl", L"", L"b.zpl"}), store, drive);
         }, 2},
    };
    for (const Case& c : cases) {
        // Restores the layout before each case, so a file deleted by one case is there for the
        // next.
        MakeFiles();
        EXPECT_EQ(c.call(), c.expected) << c.name;
    }
    EXPECT_EQ(Files().Contents("SD/Store/Fonts/a.zpl"), "a");
    EXPECT_EQ(Files().Contents("SD/Store/old.ttf"), "old");
}

TEST_F(SupportFiles, OnlyFileName)
{
    // A trailing backslash is dropped before the last part is taken, a name with no backslash
    // comes back whole, and a lone backslash or an empty path gives an empty name.
    EXPECT_EQ(TovraSupport::getOnlyFileName(L"\\SD\\Store\\Fonts\\"), L"Fonts");
    EXPECT_EQ(TovraSupport::getOnlyFileName(L"\\Hard Disk\\a.zpl"), L"a.zpl");
    EXPECT_EQ(TovraSupport::getOnlyFileName(L"a.zpl"), L"a.zpl");
    EXPECT_EQ(TovraSupport::getOnlyFileName(L"\\"), L"");
    EXPECT_EQ(TovraSupport::getOnlyFileName(L""), L"");
}

// A drive written on another system may hold a file whose name is a path;
// it is not listed, so no page joins it to a folder of the printer.
TEST_F(SupportFiles, AUsbFileNamedLikeAPathLandsNowhere)
{
    // Each of these names holds backslashes but is a single entry in the folder; with a.zpl,
    // b.zpl, notes.txt and Fonts beside them, 4 listed means both were left out.
    Files().MakeFile("Hard Disk/..\\..\\x", "escape");
    Files().MakeFolder("Hard Disk/..\\y");
    CArray<CString> names;
    ASSERT_EQ(TovraSupport::createFileList(L"\\Hard Disk\\*", &names), 4);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        EXPECT_EQ(names[i].Find(L'\\'), -1) << "listed: " << wince::ToUtf8(names[i].GetString());
    }
    CArray<CString> folders;
    TovraSupport::getDirectoryList(L"\\Hard Disk", &folders);
    EXPECT_EQ(folders.GetSize(), 1);
    // The two names left out by createFileList and the one folder left out by getDirectoryList
    // make the 3 lines.
    EXPECT_EQ(LogLines().size(), 3u) << "each list logs each name it left out";

    CString store(L"\\SD\\Store\\Fonts\\");
    CString drive(L"\\Hard Disk");
    // Copies whatever was listed; the checks below look where the odd name's .. parts would lead
    // from the store.
    TovraSupport::CopyFiles(names, store, drive);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "x"));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "SD" / "x"));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "SD" / "Store" / "x"));
}

TEST_F(SupportFiles, DiskSpaceOfAFolder)
{
    // A missing folder gives the text Not Available; for SD each kind of space is a positive
    // number followed by " KB".
    EXPECT_EQ(TovraSupport::GetAvailDiskSpace(L"\\Hard Disk9\\", TovraSupport::DISK_SPACE_TOTAL_FREE),
              L"Not Available");
    for (auto kind : {TovraSupport::DISK_SPACE_AVAILABLE, TovraSupport::DISK_SPACE_TOTAL,
                      TovraSupport::DISK_SPACE_TOTAL_FREE}) {
        const CString text = TovraSupport::GetAvailDiskSpace(L"\\SD\\", kind);
        EXPECT_TRUE(text.GetLength() > 3 && text.Right(3) == L" KB") << wince::ToUtf8(text.GetString());
        EXPECT_GT(std::wcstoull(text.GetString(), nullptr, 10), 0u);
    }
}

} // namespace
