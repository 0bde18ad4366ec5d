// A damaged font file is refused wherever it stands: not added, not
// enumerated, not drawn from, its face looked up as a missing one, and named
// once in devices.log; so is one cut under a face already added. A read
// that fails (EIO) is named as such, and the next look-up reads the file
// again.
#include "FontChanges.h"
#include "FontFileBytes.h"
#include "mfc/FontFileFace.h"
#include "mfc/FontFiles.h"
#include "mfc/FontResources.h"
#include "testkit/DamagedFonts.h"
#include "testkit/TestDeviceFolder.h"
#include "wince/DeviceFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

bool Enumerates(const wchar_t* wanted)
{
    LOGFONTW font;
    font.lfCharSet = DEFAULT_CHARSET;
    std::wstring faces;
    EnumFontFamiliesEx(
        nullptr, &font,
        [](const LOGFONTW* f, const TEXTMETRICW*, DWORD, LPARAM param) {
            *reinterpret_cast<std::wstring*>(param) += std::wstring(f->lfFaceName) + L"\n";
            return 1;
        },
        reinterpret_cast<LPARAM>(&faces), 0);
    return faces.find(std::wstring(wanted) + L"\n") != std::wstring::npos;
}

class DamagedFonts : public ::testing::Test {
protected:
    DamagedFonts()
    {
        wince::EnsureDeviceFolder(); // the system fonts
        device.MakeFolder("SD/Store/Fonts");
        FT_Init_FreeType(&library);
    }
    ~DamagedFonts() override
    {
        mfc::detail::SetFontReadHook(nullptr);
        for (const std::wstring& file : added) {
            while (RemoveFontResource(file.c_str())) {
            }
        }
        FT_Done_FreeType(library);
    }

    // Adds a file of the font store; its count of faces.
    int Add(const std::string& name)
    {
        added.push_back(L"\\SD\\Store\\Fonts\\" + fs::path(name).wstring());
        return AddFontResource(added.back().c_str());
    }
    std::optional<fs::path> SerifFile() const { return mfc::FindFontFile(L"DejaVu Serif", false, false); }
    fs::path Arial() const { return device / "Windows/Fonts/arial.ttf"; }
    bool Draws(const fs::path& file) const { return mfc::SharedFontFace(library, file).face != nullptr; }

    // The lines of devices.log that name the file and hold the text.
    int LinesNaming(const fs::path& file, const std::string& text = "") const
    {
        std::istringstream log(device.Contents("devices.log"));
        int count = 0;
        for (std::string line; std::getline(log, line);) {
            count += line.find(file.string() + " ") != std::string::npos && line.find(text) != std::string::npos;
        }
        return count;
    }

    testkit::TestDeviceFolder device{"mfc"};
    FT_Library library = nullptr;
    std::vector<std::wstring> added;
};

TEST_F(DamagedFonts, AreRefusedAndTheirFaceIsLookedUpAsMissing)
{
    const std::string serif = testkit::FileBytes(kSerif);
    ASSERT_GT(serif.size(), 200000u);
    const auto damages = testkit::FontDamages();
    for (size_t i = 0; i < damages.size(); ++i) {
        SCOPED_TRACE(damages[i].what);
        std::string bytes = serif;
        damages[i].make(bytes);
        const std::string name = "damaged-" + std::to_string(i) + ".ttf";
        device.MakeFile("SD/Store/Fonts/" + name, bytes);
        device.MakeFile("Windows/Fonts/" + name, bytes);
        for (int look = 0; look < 2; ++look) {
            EXPECT_EQ(Add(name), 0);
            EXPECT_FALSE(Enumerates(L"DejaVu Serif")) << "the copy in Windows/Fonts";
            EXPECT_EQ(SerifFile(), Arial());
            EXPECT_FALSE(Draws(device / "SD/Store/Fonts" / name));
            EXPECT_FALSE(Draws(device / "Windows/Fonts" / name));
        }
        for (const char* folder : {"SD/Store/Fonts", "Windows/Fonts"}) {
            EXPECT_EQ(LinesNaming(device / folder / name, "cannot be read as a font"), 1) << folder;
        }
    }
    device.MakeFile("SD/Store/Fonts/whole.ttf", serif);
    EXPECT_EQ(Add("whole.ttf"), 1) << "the font the damages were made from";
}

// The faces were listed before the cut: the file the face draws from is
// dropped as it is opened, and the look-up that follows in the same turn
// passes it by, as a label's look-up of its text's face does.
TEST_F(DamagedFonts, AFontCutUnderAnAddedFaceIsPassedBy)
{
    const fs::path file = device / "SD/Store/Fonts/Serif.ttf";
    fs::copy_file(kSerif, file);
    ASSERT_EQ(Add("Serif.ttf"), 1);
    EXPECT_EQ(SerifFile(), file);
    EXPECT_TRUE(Draws(file));

    fs::resize_file(file, 100000);
    EXPECT_FALSE(Draws(file));
    EXPECT_EQ(SerifFile(), Arial());
    mfc::detail::NextFontTurn(); // the font watch read again
    EXPECT_EQ(SerifFile(), Arial());
    EXPECT_FALSE(Enumerates(L"DejaVu Serif"));
    EXPECT_EQ(LinesNaming(file, "cannot be read as a font"), 1);
}

// Fails the nth read of the file from now on, once.
void FailRead(const fs::path& file, int nth)
{
    mfc::detail::SetFontReadHook([file, reads = 0, nth](int fd, off_t) mutable {
        std::error_code error;
        if (fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error) != file) return 0;
        return ++reads == nth ? EIO : 0;
    });
}

TEST_F(DamagedFonts, AFailedReadIsNamedAndPasses)
{
    const struct {
        const char* what;
        int nth;
    } reads[] = {{"the first", 1}, {"one FreeType makes", 2}};
    for (const auto& read : reads) {
        SCOPED_TRACE(read.what);
        const std::string name = std::string("read-") + std::to_string(read.nth) + ".ttf";
        const fs::path file = device / "SD/Store/Fonts" / name;
        fs::copy_file(kSerif, file);

        FailRead(file, read.nth);
        EXPECT_EQ(Add(name), 0) << "not read now";
        mfc::detail::SetFontReadHook(nullptr);
        ASSERT_EQ(Add(name), 1) << "read again";
        EXPECT_EQ(SerifFile(), file);

        FailRead(file, read.nth);
        EXPECT_FALSE(Draws(file));
        EXPECT_EQ(SerifFile(), Arial()) << "passed by for the rest of the turn";
        mfc::detail::NextFontTurn();
        EXPECT_TRUE(Draws(file));
        EXPECT_EQ(SerifFile(), file);
        EXPECT_EQ(LinesNaming(file, "reading"), 2) << "once a failure, each passed";
        EXPECT_EQ(LinesNaming(file, "Input/output error"), 2);
        EXPECT_EQ(LinesNaming(file, "cannot be read as a font"), 0);
        while (RemoveFontResource(added.back().c_str())) {
        }
    }
}

} // namespace
