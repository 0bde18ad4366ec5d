// DPL files end to end: each goes through print_job (intake, parser, label
// session, simulated engine at 203 dpi), and the printed labels are read
// back: every bar code scans to its data, the objects stand where their
// records put them, the job's settings reach the printer, and the errors of a
// job are logged and asked about before printing.
#include "TestSupport.h"
#include "support/PrintJobFixture.h"

#include <gtest/gtest.h>

namespace {

using easel_test::BlackBox;
using easel_test::Scan;
using ZXing::BarcodeFormat;

class DplPrintJob : public PrintJobFixture {
protected:
    // The labels the job in the data file printed, in print order.
    std::vector<std::shared_ptr<const easel::Raster>> PrintLabels(const std::string& file)
    {
        result = RunPrintJob(device, Data(file));
        return Labels(result);
    }

    bool Posted(const std::string& code) const
    {
        return result.output.find("posted: " + code + "\n") != std::string::npos;
    }

    std::vector<std::string> DplLog() const { return LogOf("DPL_ERROR_LOG.TXT"); }

    PrintJobResult result;
};

TEST_F(DplPrintJob, EveryBarCodeScansToItsData)
{
    const auto labels = PrintLabels("barcodes.dpl");
    ASSERT_EQ(labels.size(), 2u);
    // Each code in its own band of the label; records a row of 0.8 inch
    // (162 dots) apart, from 0.1 inch down and 0.2 inch in.
    const struct {
        size_t label;
        BarcodeFormat format;
        int x0, y0, x1, y1;
        const char* data;
    } codes[] = {
        {0, BarcodeFormat::Code39, 0, 0, 812, 165, "TOVRA-39"},
        // The code-set letter in front of the data is not printed.
        {0, BarcodeFormat::Code128, 0, 165, 812, 330, "DPL128"},
        // Twelve digits get their check digit, eleven for UPC-A.
        {0, BarcodeFormat::EAN13, 0, 330, 812, 490, "5901234123457"},
        {0, BarcodeFormat::UPCA, 0, 490, 812, 655, "036000291452"},
        {0, BarcodeFormat::ITF, 0, 655, 812, 815, "123456"},
        {0, BarcodeFormat::Code93, 0, 815, 812, 975, "DPL93"},
        {0, BarcodeFormat::PDF417, 0, 975, 480, 1218, "DPL PDF"},
        {0, BarcodeFormat::DataMatrix, 480, 975, 812, 1218, "DPL DM"},
        {1, BarcodeFormat::EAN8, 0, 0, 812, 165, "96385074"},
        {1, BarcodeFormat::Codabar, 0, 165, 812, 330, "12345"},
        {1, BarcodeFormat::Code128, 0, 330, 812, 490, "0109501101020917"},
        // HIBC on Code 128, with its check character.
        {1, BarcodeFormat::Code128, 0, 490, 812, 655, "+A999123457"},
        {1, BarcodeFormat::MaxiCode, 0, 655, 400, 1218, "MAXI DPL"},
        // Turned by 90 degrees.
        {1, BarcodeFormat::Code39, 400, 655, 812, 1218, "ROT-90"},
    };
    for (const auto& c : codes) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(Scan(*labels[c.label], c.format, c.x0, c.y0, c.x1, c.y1), c.data);
    }
    // The first bar code's bars: 0.2 inch in, 0.1 inch down, 0.5 inch high.
    const auto bars = BlackBox(*labels[0], 0, 0, 812, 122);
    EXPECT_EQ(bars.x0, 40);
    EXPECT_EQ(bars.y0, 20);
    EXPECT_EQ(bars.y1, 20 + 101);
    // PDF-417 and MaxiCode have no text line to print, which the log says.
    EXPECT_EQ(DplLog(), (std::vector<std::string>{"PDF-417 does not support Human Readabel Font.",
                                                  "MAXICODE does not support Human Readabel Font."}));
}

TEST_F(DplPrintJob, TextsPrintAtTheirRowsInTheSizeTheirRecordsGive)
{
    const auto labels = PrintLabels("text.dpl");
    ASSERT_EQ(labels.size(), 1u);
    // Size 020; size 010 twice as high; 20 points; size 010.
    const int rows[] = {60, 203, 345, 487};
    int heights[4] = {};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto text = BlackBox(*labels[0], 0, rows[i], 812, rows[i] + 130);
        ASSERT_FALSE(text.Empty());
        EXPECT_NEAR(text.x0, 40, 4);
        EXPECT_NEAR(text.y0, rows[i], 20);
        heights[i] = text.y1 - text.y0;
    }
    EXPECT_NEAR(heights[1], heights[0], 2);
    EXPECT_NEAR(heights[2], heights[0], 2);
    EXPECT_NEAR(heights[3] * 2, heights[0], 4);
    EXPECT_TRUE(DplLog().empty());
}

TEST_F(DplPrintJob, ShapesStandWhereTheirRecordsPutThem)
{
    const auto labels = PrintLabels("shapes.dpl");
    ASSERT_EQ(labels.size(), 1u);
    const easel::Raster& label = *labels[0];
    ExpectRegions(label, {
                             {"the box's left side", 40, 45, 43, 240, 0.99, 1.0},
                             {"the box's top", 45, 40, 340, 43, 0.99, 1.0},
                             {"inside the box", 50, 50, 335, 235, 0.0, 0.0},
                             {"the hollow circle's centre", 183, 487, 223, 527, 0.0, 0.0},
                             {"the filled circle's centre", 560, 460, 660, 560, 1.0, 1.0},
                             {"the millimetre box's left side", 39, 1045, 42, 1190, 0.99, 1.0},
                             {"inside the millimetre box", 50, 1050, 430, 1190, 0.0, 0.0},
                         });
    // The line across at row 1.50 inch, from column 0.20 to 3.50 inch.
    const auto line = BlackBox(label, 0, 260, 812, 350);
    EXPECT_EQ(line.x0, 40);
    EXPECT_EQ(line.x1, 710);
    EXPECT_NEAR(line.y0, 304, 1);
    EXPECT_LE(line.y1 - line.y0, 2);
    // The hollow circle of radius 0.60 inch around row 2.50, column 1.00.
    const auto circle = BlackBox(label, 0, 360, 400, 660);
    EXPECT_NEAR((circle.x0 + circle.x1) / 2, 203, 1);
    EXPECT_NEAR((circle.y0 + circle.y1) / 2, 507, 1);
    EXPECT_NEAR(circle.x1 - circle.x0, 243, 2);
    // The polygon's corners are the rectangle from column 2.00 to 3.50 inch
    // and row 0.20 to 1.20 inch: where a box of those corners stands.
    const auto polygon = BlackBox(label, 380, 0, 812, 280);
    EXPECT_NEAR(polygon.x0, 406, 2);
    EXPECT_NEAR(polygon.y0, 40, 2);
    EXPECT_NEAR(polygon.x1, 711, 2);
    EXPECT_NEAR(polygon.y1, 244, 2);
    ExpectRegions(label, {{"inside the filled polygon", 410, 45, 705, 238, 1.0, 1.0}});
    // The job's refused line.
    EXPECT_EQ(DplLog(), std::vector<std::string>{"Unsupported Command D"});
}

TEST_F(DplPrintJob, LengthQuantitySpeedAndHeatReachThePrinter)
{
    const auto labels = PrintLabels("settings.dpl");
    // One FIRST, two SECOND, all 3 inches long.
    ASSERT_EQ(labels.size(), 3u);
    int widths[3] = {};
    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(labels[i]->Height(), 609);
        const auto text = BlackBox(*labels[i]);
        EXPECT_NEAR(text.x0, 40, 4);
        EXPECT_NEAR(text.y0, 40, 20);
        widths[i] = text.x1 - text.x0;
    }
    EXPECT_LT(widths[0], widths[1]);
    EXPECT_EQ(widths[1], widths[2]);
    // Speed C, and heat 10 as the density 97.
    EXPECT_TRUE(Posted("0x26 2000")) << result.output;
    EXPECT_TRUE(Posted("0x27 9700")) << result.output;
}

TEST_F(DplPrintJob, ErrorsAreLoggedAndAskedAboutBeforePrinting)
{
    const auto labels = PrintLabels("errors.dpl");
    EXPECT_NE(result.output.find("asked: script errors: OK"), std::string::npos) << result.output;
    ASSERT_EQ(labels.size(), 1u);
    ExpectRegions(*labels[0], {{"where the unreadable box would be", 30, 30, 360, 260, 0.0, 0.0},
                               {"the text after it", 400, 40, 520, 80, 0.05, 0.6}});
    // Each fault the question is about is in the log it points to.
    EXPECT_EQ(DplLog(), (std::vector<std::string>{
                            "Unknown command \x02h",
                            "Record not printed, side thickness not numeric (\"00A2\"): 1X1100000200020b01500100000200A2",
                            "Incorrect length in Paramer for Q command, length must be 4 characters"}));

    // The operator turns the label down.
    result = RunPrintJob(device, Data("errors.dpl"), {"--answer-no=errors"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("asked: script errors: no"), std::string::npos) << result.output;
    EXPECT_TRUE(result.labels.empty());
}

} // namespace
