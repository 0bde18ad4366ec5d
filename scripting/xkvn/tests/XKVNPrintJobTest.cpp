// Whole XKVN documents through the job road with the print_job driver,
// printed by the simulated engine and read back from the images it wrote.
#include "BarcodeScan.h"
#include "support/PrintJobFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;
using ZXing::BarcodeFormat;

// The simulated engine prints at 203 dpi on a 4 inch wide label.
constexpr int kDpi = 203;

// Truncates toward zero: Dots(4) is 812, Dots(3) is 609 and Dots(1.2), 243.6, is 243.
int Dots(double inches)
{
    return static_cast<int>(inches * kDpi);
}

class XKVNPrintJob : public PrintJobFixture {
protected:
    // The share of black dots in the box of inches x0, y0 to x1, y1.
    static double Black(const easel::Raster& label, double x0, double y0, double x1, double y1)
    {
        // The area is taken from the same truncated edges that BlackDots receives; the solid
        // rectangle's box runs from 50 to 233 and 50 to 131 dots, 183 by 81, 14823 dots in all.
        const int area = (Dots(x1) - Dots(x0)) * (Dots(y1) - Dots(y0));
        return double(BlackDots(label, Dots(x0), Dots(y0), Dots(x1), Dots(y1))) / area;
    }
};

TEST_F(XKVNPrintJob, EveryObjectOfALabelPrintsWhereTheDocumentPutsIt)
{
    // The graphic is stored on the device before the job; the graphic region below must then print
    // at least 99% black.
    StoreGraphic("BOX.PNG");
    const PrintJobResult result = RunPrintJob(device, Data("objects.xkvn"));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // The job road must recognize the document as XKVN.
    EXPECT_NE(result.output.find("job: XKVN"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("posted: 0x26 3000"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("posted: 0x27 10000"), std::string::npos) << result.output;
    // No script-error question may be asked, since every object of this document must parse
    // without a report.
    EXPECT_EQ(result.output.find("asked: script errors"), std::string::npos) << result.output;
    ASSERT_EQ(result.labels.size(), 1u) << result.output;
    const auto label = LoadLabelImage(result.labels[0]);
    ASSERT_NE(label, nullptr);
    // A 4 by 3 inch label, 812 by 609 dots.
    EXPECT_EQ(label->Width(), Dots(4));
    EXPECT_EQ(label->Height(), Dots(3));

    // Shares of black allowed in each box: 0.99 to 1 for solid objects, exactly 0 for areas that
    // must stay white, and 0.05 to 0.6 where outline or glyph strokes cover only part of the box.
    const struct {
        const char* what;
        double x0, y0, x1, y1;
        double blackAtLeast, blackAtMost;
    } regions[] = {
        {"inside the solid rectangle", 0.25, 0.25, 1.15, 0.65, 0.99, 1.0},
        {"inside the hollow circle", 1.7, 0.4, 2.0, 0.7, 0.0, 0.0},
        {"the circle's outline", 1.5, 0.2, 2.2, 0.9, 0.05, 0.6},
        {"the graphic", 2.85, 0.25, 3.65, 0.85, 0.99, 1.0},
        {"the line", 0.3, 1.19, 3.7, 1.21, 0.99, 1.0},
        {"the arrow's shaft", 0.25, 1.75, 0.9, 1.85, 0.99, 1.0},
        {"inside the triangle", 3.1, 1.9, 3.3, 2.05, 0.99, 1.0},
        {"the text", 0.2, 2.3, 3.7, 2.8, 0.05, 0.6},
        {"between the objects", 2.3, 0.2, 2.7, 1.1, 0.0, 0.0},
        {"right of the text", 3.75, 2.3, 4.0, 3.0, 0.0, 0.0},
    };
    for (const auto& r : regions) {
        const double black = Black(*label, r.x0, r.y0, r.x1, r.y1);
        EXPECT_GE(black, r.blackAtLeast) << r.what;
        EXPECT_LE(black, r.blackAtMost) << r.what;
    }
}

TEST_F(XKVNPrintJob, ALabelWithoutItsHeightIsAsLongAsTheOneBefore)
{
    const PrintJobResult result = RunPrintJob(device, Data("two-labels.xkvn"));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    ASSERT_EQ(result.labels.size(), 4u) << result.output;
    // 50 mm at 203 dpi.
    const int length = static_cast<int>(50 * kDpi * 0.03937007874015748);
    for (size_t i = 0; i < result.labels.size(); ++i) {
        const auto label = LoadLabelImage(result.labels[i]);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Height(), length) << i;
        // Each label's rectangle where its own part of the document put it.
        const double left = Black(*label, 0.3, 0.3, 1.6, 0.9);
        const double right = Black(*label, 2.3, 1.1, 3.6, 1.7);
        // The first two labels must be black in the left box and white in the right one, the last
        // two the other way round, so each pair shows only its own rectangle.
        EXPECT_GT(i < 2 ? left : right, 0.99) << i;
        EXPECT_EQ(i < 2 ? right : left, 0.0) << i;
    }
}

TEST_F(XKVNPrintJob, AMisplacedTagIsAScriptErrorTheOperatorIsAskedAbout)
{
    PrintJobResult result = RunPrintJob(device, Data("misplaced.xkvn"));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // The default answer to the script-error question is OK, so the label still prints and the
    // misplaced tag is logged.
    EXPECT_NE(result.output.find("asked: script errors: OK"), std::string::npos) << result.output;
    EXPECT_EQ(result.labels.size(), 1u) << result.output;
    EXPECT_TRUE(Logged("XKVN_ERROR_LOG.TXT", "XML KVN /text command encountered at incorrect point."));

    // Same document with the operator answering no: the question is asked again and nothing
    // prints.
    result = RunPrintJob(device, Data("misplaced.xkvn"), {"--answer-no=errors"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("asked: script errors: no"), std::string::npos) << result.output;
    EXPECT_TRUE(result.labels.empty()) << result.output;
}

TEST_F(XKVNPrintJob, ADocumentCutShortPrintsNothingAndIsLogged)
{
    const PrintJobResult result = RunPrintJob(device, Data("cut-short.xkvn"));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // A refused document produces no label, and its quote error goes to the XKVN log.
    EXPECT_TRUE(result.labels.empty()) << result.output;
    EXPECT_TRUE(Logged("XKVN_ERROR_LOG.TXT", "No closing \" for a quoted value (End XML Line). Please check your script"));
}

TEST_F(XKVNPrintJob, BarcodesOfEveryDataSourceScanToTheirData)
{
    const PrintJobResult result = RunPrintJob(device, Data("barcodes.xkvn"));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("posted: 0x25 0"), std::string::npos) << "the prompted bar code";
    ASSERT_EQ(result.labels.size(), 1u) << result.output;
    const auto label = LoadLabelImage(result.labels[0]);
    ASSERT_NE(label, nullptr);

    // Each in its own band, one at a time.
    const struct {
        BarcodeFormat format;
        double x0, y0, x1, y1;
        const char* data;
    } codes[] = {
        {BarcodeFormat::Code39, 0, 0.1, 4, 0.75, "TOVRA-39"},
        {BarcodeFormat::Code128, 0, 1.0, 4, 1.65, "Lot 42-b"},
        {BarcodeFormat::EAN13, 0, 1.9, 4, 2.55, "4006381333931"},
        {BarcodeFormat::QRCode, 0, 2.8, 2, 4, "XKVN: QR 1"},
        // The prompt's default answer.
        {BarcodeFormat::DataMatrix, 2, 2.8, 4, 4, "DM-0001"},
    };
    // Each code is scanned only inside its band, so one code cannot be read in another's place;
    // the two 2D codes share the bottom band, split at 2 inches.
    for (const auto& c : codes) {
        EXPECT_EQ(easel_test::Scan(*label, c.format, Dots(c.x0), Dots(c.y0), Dots(c.x1), Dots(c.y1)), c.data)
            << c.data;
    }
}

TEST_F(XKVNPrintJob, ASerialNumberCountsOnFromLabelToLabel)
{
    const PrintJobResult result = RunPrintJob(device, Data("serial.xkvn"));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    ASSERT_EQ(result.labels.size(), 3u) << result.output;
    // Consecutive labels' serials differ by 5, so the sequence carries on between labels rather
    // than starting again with each one.
    const char* const serials[] = {"SN-1001", "SN-1006", "SN-1011"};
    for (size_t i = 0; i < 3; ++i) {
        const auto label = LoadLabelImage(result.labels[i]);
        ASSERT_NE(label, nullptr);
        // The bar code is read from the top inch across the whole width.
        EXPECT_EQ(easel_test::Scan(*label, BarcodeFormat::Code128, 0, 0, Dots(4), Dots(1)), serials[i]) << i;
        // The serial text under it.
        EXPECT_GT(BlackDots(*label, 0, Dots(1.2), Dots(4), Dots(1.7)), 200) << i;
    }
}

} // namespace
