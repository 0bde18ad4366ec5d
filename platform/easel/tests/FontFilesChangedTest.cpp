// Font files changed under a running program: cut short, replaced, written
// over with its times put back, removed, or one added in the very second the
// font folders were listed, on a file system that keeps whole seconds.
// Nothing ends the program; the next label and the next paint draw, at a
// size drawn before the change and at a new one, what a new start draws; a
// file that can no longer be read is told once in devices.log. (A face added
// is drawn on the LCD, which names its faces itself; a label names only the
// faces the label session knows, registered at the start and at an import:
// SystemFonts.AFontAddedWhileThePanelRunsPrintsFromTheNextStart.)
#include "FontDrawing.h"
#include "SystemFontFolders.h"
#include "TestSupport.h"
#include "mfc/FontFiles.h"
#include "mfc/MessageLoop.h"
#include "testkit/ProgramRun.h"
#include "testkit/TestDeviceFolder.h"
#include "testkit/WriteOver.h"
#include "wince/DeviceFolder.h"
#include "wince/Utf8.h"

#include <gtest/gtest.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const fs::path kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
// The two fonts made one size, with zeros after the shorter one's tables.
const fs::path kPadded = fs::temp_directory_path() / ("font-files-changed-" + std::to_string(::getpid()));
const fs::path kSansOfOneSize = kPadded / "sans.ttf";
const fs::path kSerifOfOneSize = kPadded / "serif.ttf";
constexpr int kSizeDrawnBefore = 20;
constexpr int kNewSize = 27;

long long CoarseSecond()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now.tv_sec;
}

// Copies the serif into the folder in the same second as the fonts are
// listed just after a change of the folder: the listing and the new file
// carry the same time on a file system of whole seconds.
void AddInTheSecondOfAListing(const fs::path& fonts)
{
    mfc::detail::CutFolderTimesToSeconds(true);
    for (int attempt = 0; attempt < 20; ++attempt) {
        fs::remove(fonts / "serif.ttf");
        const long long second = CoarseSecond();
        std::ofstream(fonts / "listed-now.ttf") << "";
        fs::remove(fonts / "listed-now.ttf");
        mfc::FindFontFile(L"Arial", false, false); // listed now
        fs::copy_file(kSerif, fonts / "serif.ttf");
        if (CoarseSecond() == second) return;
    }
    ADD_FAILURE() << "no change and listing within one second";
}

void MakeFontsOfOneSize()
{
    fs::create_directories(kPadded);
    const std::uintmax_t size = std::max(fs::file_size(kSans), fs::file_size(kSerif));
    for (const auto& [from, to] : {std::pair{kSans, kSansOfOneSize}, std::pair{kSerif, kSerifOfOneSize}}) {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        fs::resize_file(to, size);
    }
}

// The serif written over the file in place, its times put back.
void WriteSerifOverKeepingTimes(const fs::path& file)
{
    std::ifstream in(kSerifOfOneSize, std::ios::binary);
    testkit::WriteOverKeepingTimes(file, std::string{std::istreambuf_iterator<char>(in), {}});
}

struct Change {
    const char* name;
    const wchar_t* face;
    // The regular file put at "\Windows\Fonts\arial.ttf" first (none keeps
    // the link to the system's font, as a new device folder has it).
    const fs::path* arial;
    std::function<void(const fs::path& fonts)> make;
    bool unreadable; // the file can no longer be read as a font
    bool labelNamesIt = true; // a label asks for the face: one the session knows
};

const Change kChanges[] = {
    {"CutShort", L"Arial", &kSerif, [](const fs::path& fonts) { fs::resize_file(fonts / "arial.ttf", 20000); }, true},
    {"Replaced", L"Arial", &kSans,
     [](const fs::path& fonts) {
         fs::copy_file(kSerif, fonts / "arial.ttf.new");
         fs::rename(fonts / "arial.ttf.new", fonts / "arial.ttf");
     },
     false},
    {"WrittenOverItsTimesPutBack", L"Arial", &kSansOfOneSize,
     [](const fs::path& fonts) { WriteSerifOverKeepingTimes(fonts / "arial.ttf"); }, false},
    {"Removed", L"Arial", &kSerif, [](const fs::path& fonts) { fs::remove(fonts / "arial.ttf"); }, false},
    {"AddedInTheSecondOfAListing", L"DejaVu Serif", nullptr, AddInTheSecondOfAListing, false, false},
};

void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.name;
}

struct Drawings {
    std::string lcdSizeDrawnBefore;
    std::string lcdNewSize;
    std::string labelSizeDrawnBefore;
    std::string labelNewSize;
};

int LinesTelling(const std::string& log, const std::string& part)
{
    std::istringstream lines(log);
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        count += line.find(part) != std::string::npos ? 1 : 0;
    }
    return count;
}

class FontFilesChanged : public ::testing::TestWithParam<Change> {
protected:
    void TearDown() override { mfc::detail::CutFolderTimesToSeconds(false); }

    Drawings NewStart(const std::wstring& face) const
    {
        const fs::path out = device / "new-start";
        fs::create_directories(out);
        const testkit::ProgramRun run =
            testkit::RunProgram({FONT_DRAWING_PROGRAM, device.Root().string(), out.string(), wince::ToUtf8(face),
                                 std::to_string(kSizeDrawnBefore), std::to_string(kNewSize)});
        EXPECT_EQ(run.status, 0) << run.err;
        const auto read = [&](const char* road, int size) {
            return device.Contents(fs::path("new-start") / (std::string(road) + "-" + std::to_string(size)));
        };
        return {read("lcd", kSizeDrawnBefore), read("lcd", kNewSize), read("label", kSizeDrawnBefore),
                read("label", kNewSize)};
    }

    testkit::TestDeviceFolder device{"easel"};
};

TEST_P(FontFilesChanged, TheNextLabelAndPaintDrawWhatANewStartDraws)
{
    const Change& change = GetParam();
    if (!fs::exists(kSerif)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    ASSERT_TRUE(wince::EnsureDeviceFolder()); // the system fonts linked in
    MakeFontsOfOneSize();
    const fs::path fonts = device / "Windows/Fonts";
    if (change.arial) {
        fs::remove(fonts / "arial.ttf");
        fs::copy_file(*change.arial, fonts / "arial.ttf");
    }
    font_drawing::LcdFont lcd(change.face, kSizeDrawnBefore);
    font_drawing::LabelText label(change.face);
    const std::string lcdBefore = lcd.Draw();
    const std::string labelBefore = label.Print(kSizeDrawnBefore, true);

    change.make(fonts);
    mfc::RunUntilIdle(); // the next turn of the message loop, whose paints follow the change
    const Drawings now{lcd.Draw(), font_drawing::LcdFont(change.face, kNewSize).Draw(),
                       label.Print(kSizeDrawnBefore, false), label.Print(kNewSize, false)};
    EXPECT_EQ(LinesTelling(device.Contents("devices.log"), "cannot be read as a font"), change.unreadable ? 1 : 0);

    const Drawings newStart = NewStart(change.face);
    EXPECT_EQ(now.lcdSizeDrawnBefore, newStart.lcdSizeDrawnBefore);
    EXPECT_EQ(now.lcdNewSize, newStart.lcdNewSize);
    EXPECT_NE(now.lcdSizeDrawnBefore, lcdBefore) << "each change shows in the drawing";
    if (change.labelNamesIt) {
        EXPECT_EQ(now.labelSizeDrawnBefore, newStart.labelSizeDrawnBefore);
        EXPECT_EQ(now.labelNewSize, newStart.labelNewSize);
        EXPECT_NE(now.labelSizeDrawnBefore, labelBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, FontFilesChanged, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// A label of two texts: one in a face whose file is written over in place as
// the other text's face is looked up, from the font finder, while the label
// is drawn. Its face reads the file where it lies.
class FontWrittenOverWhileDrawn : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(kSerif)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        MakeFontsOfOneSize();
        fs::copy_file(kSansOfOneSize, changing);
        easel::SetFontFileFinder([this](const LOGFONTW& font) -> std::optional<fs::path> {
            if (std::wstring(font.lfFaceName) != L"Other") return changing;
            if (writesLeft > 0) {
                --writesLeft;
                serifNow = !serifNow;
                std::ifstream in(serifNow ? kSerifOfOneSize : kSansOfOneSize, std::ios::binary);
                testkit::WriteOverKeepingTimes(changing, std::string{std::istreambuf_iterator<char>(in), {}});
            }
            return kSans;
        });
    }
    void TearDown() override { easel::SetFontFileFinder(nullptr); }

    YDrawText* Text(YInterface& yi, int top, const wchar_t* face, const wchar_t* text)
    {
        auto* object = static_cast<YDrawText*>(yi.CreateNewObject(117, CRect(100, top, 3900, top + 900), 1, 0));
        object->SetText(text);
        object->m_nPointSize = 24;
        std::wcsncpy(object->m_Font.lfFaceName, face, LF_FACESIZE - 1);
        return object;
    }
    std::string Print(YInterface& yi, bool firstOfJob)
    {
        easel::FieldContext context;
        context.firstOfJob = firstOfJob;
        easel::Raster raster;
        yi.Renderer().Render(yi.CurrentLabel(), yi.GetPrinterProfile(), {}, context, raster);
        return font_drawing::BytesOf(raster);
    }

    testkit::TestDeviceFolder device{"easel"};
    const fs::path changing = device / "changing.ttf";
    int writesLeft = 0;
    bool serifNow = false;
    easel_test::LogCollector log;
};

// The text in the changing face comes after the other: the first drawing
// of the second label takes glyphs the first label read before the change
// and outlines of the new font read through the old font's tables.
TEST_F(FontWrittenOverWhileDrawn, TheLabelIsDrawnAgainFromTheNewFontWhole)
{
    YInterface yi;
    YDrawText* other = Text(yi, 100, L"Other", L"x");
    YDrawText* text = Text(yi, 1100, L"Changing", L"Ham");
    Print(yi, true);
    other->m_Font.lfWeight = FW_BOLD; // a face the label has not looked up
    text->SetText(font_drawing::kText);
    writesLeft = 1;
    const std::string printed = Print(yi, false);
    ASSERT_EQ(writesLeft, 0);

    YInterface newStart;
    Text(newStart, 100, L"Other", L"x")->m_Font.lfWeight = FW_BOLD;
    Text(newStart, 1100, L"Changing", font_drawing::kText);
    EXPECT_EQ(printed, Print(newStart, true)) << "drawn in the serif whole";
    EXPECT_TRUE(log.lines.empty());
}

// Written over at every drawing, after the changing text was drawn: the
// label is drawn a few times, then printed and logged.
TEST_F(FontWrittenOverWhileDrawn, AFontChangingAtEveryDrawingIsLogged)
{
    YInterface yi;
    Text(yi, 100, L"Changing", font_drawing::kText);
    Text(yi, 1100, L"Other", L"x");
    writesLeft = 100;
    Print(yi, true);
    EXPECT_EQ(writesLeft, 97) << "drawn three times";
    EXPECT_TRUE(log.Has(L"A font file changed each time a label was drawn (3 times)"));
}

} // namespace
