/*
 * Checks the LCD pixels shared through a file in the device folder. Two processes open it with
 * SharedScreen::Open, and each paints only while it holds the named LCD mutex. A file whose
 * contents are not an LCD is reset to white on opening. FreshDeviceFolder gives each test an empty
 * device folder, so an .lcd left by an earlier run cannot carry over.
 */
#include "mfc/CDC.h"
#include "mfc/SharedScreen.h"
#include "wince/DeviceFolder.h"
#include "wince/Files.h"
#include "wince/Processes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace shared_screen {
namespace {

namespace fs = std::filesystem;

constexpr COLORREF kBlack = RGB(0, 0, 0);

fs::path FreshDeviceFolder(const char* name)
{
    const fs::path folder = fs::path(testing::TempDir()) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    wince::SetDeviceFolder(folder);
    return folder;
}

// Paints a band of the LCD black, as a window paints, when the LCD lock is
// free; false when another program holds it.
bool PaintBandUnderLock(HANDLE lock, mfc::SharedScreen& screen, int left, int right, bool release = true)
{
    // A zero timeout makes this a try: if another process holds the lock it returns at once, and
    // WAIT_ABANDONED counts as a failure here.
    if (WaitForSingleObject(lock, 0) != WAIT_OBJECT_0) return false;
    CDC dc;
    dc.AttachSurface(screen.Lcd(), POINT{0, 0}, RECT{0, 0, 132, 64});
    dc.FillSolidRect(left, 0, right - left, 64, kBlack);
    // Passing release = false lets the caller keep the lock after painting, as the child does
    // until the parent lets it go.
    if (release) ReleaseMutex(lock);
    return true;
}

TEST(SharedScreen, TwoProgramsPaintUnderTheLcdLock)
{
    FreshDeviceFolder("shared-lcd");
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    // The forked child paints columns 0 to 65, writes 'p' or 'x' to the parent, then waits for a
    // byte before it frees the lock.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other program: paints the left half and holds the lock until told.
        auto screen = mfc::SharedScreen::Open(mfc::SharedScreen::DefaultFile());
        HANDLE lock = CreateMutex(nullptr, FALSE, L"LockTovraLCD");
        const bool painted = screen && PaintBandUnderLock(lock, *screen, 0, 66, false);
        char note = painted ? 'p' : 'x';
        // Exit code 2 means a pipe failed, 1 that painting failed, and 0 that it painted.
        if (write(toParent[1], &note, 1) != 1 || read(toChild[0], &note, 1) != 1) _exit(2);
        ReleaseMutex(lock);
        _exit(painted ? 0 : 1);
    }
    char note = 0;
    ASSERT_EQ(read(toParent[0], &note, 1), 1);
    ASSERT_EQ(note, 'p');

    auto screen = mfc::SharedScreen::Open(mfc::SharedScreen::DefaultFile());
    ASSERT_TRUE(screen);
    HANDLE lock = CreateMutex(nullptr, FALSE, L"LockTovraLCD");
    // The child still holds the lock, so the parent's try fails and nothing is drawn in the right
    // half.
    EXPECT_FALSE(PaintBandUnderLock(lock, *screen, 66, 132)) << "the lock is held: this program skips painting";
    EXPECT_TRUE(screen->Lcd().GetPixel(0, 0)) << "the other program's painting shows here";
    // (0, 0) lies in the child's band and is black; (131, 63) lies outside it and is still white.
    EXPECT_FALSE(screen->Lcd().GetPixel(131, 63));

    // Any byte wakes the child; once it has exited with 0, the lock is free and the parent's paint
    // goes through.
    ASSERT_EQ(write(toChild[1], &note, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(PaintBandUnderLock(lock, *screen, 66, 132));
    EXPECT_TRUE(screen->Lcd().GetPixel(131, 63));
    CloseHandle(lock);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
}

TEST(SharedScreen, MappingsShareTheirPixelsAndAForeignFileStartsWhite)
{
    const fs::path folder = FreshDeviceFolder("lcd-file");
    std::ofstream(folder / ".lcd") << "not an LCD";
    auto first = mfc::SharedScreen::Open(mfc::SharedScreen::DefaultFile());
    auto second = mfc::SharedScreen::Open(mfc::SharedScreen::DefaultFile());
    ASSERT_TRUE(first && second);
    // 132 one-bit pixels round up to 17 bytes a row, times 64 rows, so the foreign file was
    // resized to an LCD's size.
    EXPECT_EQ(fs::file_size(folder / ".lcd"), 17u * 64u);
    // Equal to a new 132 × 64 surface means the foreign contents were replaced by white pixels.
    EXPECT_EQ(first->Lcd(), mfc::Surface(132, 64));
    first->Lcd().SetPixel(131, 63, true);
    // Setting a pixel through one mapping shows it through the other, because both map the same
    // file.
    EXPECT_TRUE(second->Lcd().GetPixel(131, 63));
    // Open fails and returns nothing when the file's folder does not exist.
    EXPECT_FALSE(mfc::SharedScreen::Open(folder / "no-such-folder" / ".lcd"));
}

} // namespace
} // namespace shared_screen
