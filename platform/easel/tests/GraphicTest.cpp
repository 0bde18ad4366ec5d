/*
 * Checks that graphic objects load BMP and PNG files from \SD\Store\Graphics in the device folder,
 * scale them into their frame, refuse files they cannot read, and take a new image through the
 * file-name callback. Each test gets its own folder under the test temp directory, named by the
 * process id, which SetUp makes the device folder and TearDown removes. Write puts bytes in the
 * store, Place makes a type-115 graphic from a name in it, and Render draws the current label into
 * raster. HalfBlackBmp builds each BMP by hand, so every depth holds the same picture: a black
 * left half.
 */
#include "TestSupport.h"
#include "easel/ImageFile.h"
#include "easel/LabelRenderer.h"
#include "easel/YInterface.h"
#include "wince/DeviceFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A BMP of w x h pixels of the given depth whose left half is black.
std::string HalfBlackBmp(int w, int h, int bits)
{
    // Each row is padded to whole four-byte words: 10 pixels of 1 bit take (10 + 31) / 32 = 1
    // word, 4 bytes; at 24 bits, 240 bits take 8 words, 32 bytes.
    const int rowBytes = ((w * bits + 31) / 32) * 4;
    const int paletteSize = bits <= 8 ? (1 << bits) * 4 : 0;
    // 54 is the 14-byte file header plus the 40-byte info header; the string starts as zeros, so
    // palette entry 0 is black and every pixel not set below keeps index 0.
    std::string b(54 + paletteSize + rowBytes * h, '\0');
    const auto put32 = [&](size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            b[at + i] = static_cast<char>(v >> (8 * i));
        }
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, 54 + paletteSize);
    put32(14, 40);
    put32(18, w);
    // A positive height stores rows bottom up, which makes no difference here since every row is
    // the same.
    put32(22, h);
    b[26] = 1;
    b[28] = static_cast<char>(bits);
    if (bits <= 8) {
        // Entry 0 black, every other entry white.
        for (int i = 1; i < (1 << bits); ++i) {
            put32(54 + i * 4, 0xFFFFFF);
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t row = 54 + paletteSize + static_cast<size_t>(y) * rowBytes;
            const bool black = x < w / 2;
            if (bits == 24) {
                const char v = black ? 0 : static_cast<char>(0xFF);
                b[row + x * 3] = b[row + x * 3 + 1] = b[row + x * 3 + 2] = v;
            } else if (!black) {
                // The last palette entry, all ones, is white; pixels pack from the high bits, so
                // at 4 bits x = 0 shifts by 8 - 4 - 0 = 4 into the high nibble and x = 1 shifts by
                // 0 into the low one.
                const int index = (1 << bits) - 1;
                const size_t bit = static_cast<size_t>(x) * bits;
                b[row + bit / 8] = static_cast<char>(b[row + bit / 8] | (index << (8 - bits - bit % 8)));
            }
        }
    }
    return b;
}

class GraphicTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(testing::TempDir()) / ("easel-graphics-" + std::to_string(::getpid()));
        fs::create_directories(folder / "SD" / "Store" / "Graphics");
        wince::SetDeviceFolder(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder / "SD" / "Store" / "Graphics" / name, std::ios::binary) << bytes;
    }
    YDrawObj* Place(const wchar_t* name, CRect frame = CRect(1000, 1000, 2000, 2000), bool reverse = false)
    {
        return yi.CreateNewGraphic(frame.TopLeft(), frame.BottomRight(), CString(L"\\SD\\Store\\Graphics\\") + name,
                                   115, yi.GetNextFreeObjectId(), false, reverse);
    }
    void Render() { yi.Renderer().Render(yi.CurrentLabel(), yi.GetPrinterProfile(), {}, {}, raster); }

    fs::path folder;
    YInterface yi;
    easel::Raster raster;
    easel_test::LogCollector log;
};

// Frames are in thousandths of an inch: 1000 to 2000 is dots 203 to 406, and the left half ends
// near 203 + 101.5; the files are asked for in another letter case than they were written in
// (true.BMP as TRUE.bmp, logo.png as LOGO.PNG).
TEST_F(GraphicTest, ImagesOfEachKindAreScaledIntoTheirBox)
{
    Write("one.bmp", HalfBlackBmp(10, 10, 1));
    Write("four.bmp", HalfBlackBmp(10, 10, 4));
    Write("eight.bmp", HalfBlackBmp(10, 10, 8));
    Write("true.BMP", HalfBlackBmp(10, 10, 24));
    easel::Raster png(10, 10);
    png.FillRect(0, 0, 5, 10);
    ASSERT_TRUE(easel::WritePng(png, folder / "SD" / "Store" / "Graphics" / "logo.png"));
    for (const wchar_t* name : {L"one.bmp", L"four.bmp", L"eight.bmp", L"TRUE.bmp", L"LOGO.PNG"}) {
        yi.DeleteAllLabelObjects();
        ASSERT_NE(Place(name), nullptr) << wince::Narrow(name);
        Render();
        const auto box = easel_test::BlackBox(raster);
        // One inch square at 203 dpi, left half black.
        EXPECT_EQ(box.x0, 203) << wince::Narrow(name);
        EXPECT_EQ(box.y0, 203);
        EXPECT_EQ(box.y1, 406);
        EXPECT_NEAR(box.x1, 304, 1) << wince::Narrow(name);
    }
    yi.DeleteAllLabelObjects();
    Place(L"one.bmp", CRect(1000, 1000, 2000, 2000), true);
    Render();
    EXPECT_NEAR(easel_test::BlackBox(raster).x0, 304, 1) << "a reverse image is black where the file is white";
}

TEST_F(GraphicTest, FilesThatCannotBeReadMakeNoObject)
{
    std::string cut = HalfBlackBmp(64, 64, 24);
    cut.resize(200);
    Write("cut.bmp", cut);
    Write("notes.bmp", "just text, not an image");
    std::string huge = HalfBlackBmp(2, 2, 24);
    // Width bytes 18 to 21 become FF FF FF 7F, a width of 2147483647 in a file that holds four
    // pixels.
    huge[18] = huge[19] = huge[20] = static_cast<char>(0xFF);
    huge[21] = 0x7F;
    Write("huge.bmp", huge);
    // Each name, including one that climbs out of the store, must give no object and exactly one
    // log line.
    for (const wchar_t* name : {L"missing.png", L"cut.bmp", L"notes.bmp", L"huge.bmp", L"..\\..\\..\\etc\\passwd"}) {
        log.lines.clear();
        EXPECT_EQ(Place(name), nullptr) << wince::Narrow(name);
        EXPECT_EQ(log.lines.size(), 1u) << wince::Narrow(name);
    }
    EXPECT_EQ(yi.GetLabelObjectCount(), 0);
}

TEST_F(GraphicTest, APipeOrAFileFarLargerThanItsPictureIsDealtWithAtOnce)
{
    const fs::path store = folder / "SD" / "Store" / "Graphics";
    // Opening a pipe for reading waits until a writer comes, so the one-second bound below also
    // checks that the pipe is turned away without waiting.
    ASSERT_EQ(::mkfifo((store / "pipe.bmp").c_str(), 0644), 0);
    // An 8 x 8 picture at the start of a file of a gigabyte (sparse: it
    // costs no disk), and a header that asks for more than any label holds.
    Write("big.bmp", HalfBlackBmp(8, 8, 24));
    fs::resize_file(store / "big.bmp", 1ULL << 30);
    std::string wide = HalfBlackBmp(2, 2, 24);
    wide[19] = wide[20] = 0x7F; // 8,355,586 dots a row
    Write("wide.bmp", wide);

    const auto start = std::chrono::steady_clock::now();
    log.lines.clear();
    EXPECT_EQ(Place(L"pipe.bmp"), nullptr);
    EXPECT_EQ(log.lines, std::vector<std::wstring>{L"Image not loaded: \\SD\\Store\\Graphics\\pipe.bmp: not a regular file"});
    EXPECT_NE(Place(L"big.bmp"), nullptr) << "only the picture is read";
    EXPECT_EQ(Place(L"wide.bmp"), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(GraphicTest, OpenSelectedTakesTheImageTheCallbackNames)
{
    Write("a.bmp", HalfBlackBmp(8, 8, 1));
    Write("b.bmp", HalfBlackBmp(16, 8, 1));
    YDrawObj* graphic = Place(L"a.bmp");
    ASSERT_NE(graphic, nullptr);
    yi.SetSelectByID(graphic->GetID(), 0);
    ASSERT_EQ(yi.GetSelectedObjectType(), 115);
    yi.SetCallbackParam(42);
    // OpenSelected asks this callback for the file, passing the value given to SetCallbackParam;
    // afterwards the graphic holds b.bmp, 16 pixels wide where a.bmp was 8.
    yi.m_pfnFileName = [](CString& path, int& given, LPARAM param) {
        EXPECT_EQ(param, 42);
        path = L"\\SD\\Store\\Graphics\\b.bmp";
        given = 1;
        return true;
    };
    EXPECT_TRUE(yi.OpenSelected());
    EXPECT_TRUE(yi.CloseSelected(0));
    EXPECT_EQ(static_cast<YDrawGraphic*>(graphic)->m_pImage->Width(), 16);
}

} // namespace
