// ZPL files end to end: each goes through print_job (intake, parser, label
// session, simulated engine), and the printed labels are read back: the
// objects stand where the job put them, every bar code scans to its data,
// and the errors of a job are in the ZPL log and asked about before printing.
#include "TestSupport.h"
#include "support/PrintJobFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using easel_test::Scan;
using ZXing::BarcodeFormat;
using Region = LabelRegion;

class ZplPrintJob : public PrintJobFixture {
protected:
    // The ZPL error log's lines from the device folder.
    std::vector<std::string> ZplLog() const { return LogOf("ZPL_ERROR_LOG.TXT"); }
};

TEST_F(ZplPrintJob, AShippingLabelShowsItsObjectsAndItsCodesScan)
{
    // Runs print_job on the device folder and collects the rasters it printed.
    const auto labels = Labels(RunPrintJob(device, Data("shipping_label.zpl")));
    ASSERT_EQ(labels.size(), 1u);
    const easel::Raster& label = *labels[0];
    ASSERT_EQ(label.Width(), 812);
    ASSERT_EQ(label.Height(), 1218);
    // Each region gives a name, a rectangle, and bounds on how much of it is black. Solid rules
    // expect 0.99 to 1.0, blank space exactly 0, and text a range in between.
    ExpectRegions(label, {
                             {"the frame's left side", 30, 100, 34, 1100, 0.99, 1.0},
                             {"the frame's bottom", 100, 1176, 700, 1180, 0.99, 1.0},
                             {"the rule under the sender", 100, 220, 700, 224, 0.99, 1.0},
                             {"the sender's name", 50, 50, 470, 110, 0.1, 0.6},
                             {"the receiver", 50, 250, 400, 390, 0.05, 0.5},
                             {"the diagonal at its middle", 396, 445, 416, 475, 0.05, 0.5},
                             {"the weight box's left side", 50, 545, 53, 655, 0.99, 1.0},
                             {"inside the weight box, left of its text", 56, 560, 66, 640, 0.0, 0.0},
                             {"below the Code 128", 40, 1010, 770, 1170, 0.0, 0.0},
                         });
    // Each Scan decodes only its own rectangle, so the two codes are read apart from each other.
    EXPECT_EQ(Scan(label, BarcodeFormat::Code128, 40, 740, 770, 1000), "PKG20260307");
    EXPECT_EQ(Scan(label, BarcodeFormat::QRCode, 400, 515, 775, 740), "HTTPS://TRACK.TOVRA.EXAMPLE/PKG20260307");
    // An empty log shows that nothing in the job was reported.
    EXPECT_TRUE(ZplLog().empty());
}

TEST_F(ZplPrintJob, AGraphicComesFromTheStore)
{
    // Kept as named values so that the second run can check the text again.
    const Region logo{"the stored logo's frame", 0, 0, 300, 30, 0.99, 1.0};
    const Region text{"the text under the logo", 40, 360, 480, 410, 0.05, 0.6};

    // Puts the bitmap into the device's graphic store before the job asks for it.
    StoreDataGraphic("ZLOGO.BMP");
    auto labels = Labels(RunPrintJob(device, Data("stored_graphic.zpl")));
    ASSERT_EQ(labels.size(), 1u);
    ExpectRegions(*labels[0], {logo, text,
                               {"the logo's centre", 110, 110, 190, 190, 0.99, 1.0},
                               {"inside the logo's frame", 40, 40, 90, 90, 0.0, 0.0},
                               {"the box under the text", 40, 420, 43, 480, 0.99, 1.0}});

    // Without the graphic in the store the rest of the label still prints.
    fs::remove(device / "SD" / "Store" / "Graphics" / "ZLOGO.BMP");
    labels = Labels(RunPrintJob(device, Data("stored_graphic.zpl")));
    ASSERT_EQ(labels.size(), 1u);
    // The logo's whole 300 by 300 area must be blank while the text still prints.
    ExpectRegions(*labels[0], {{"where the logo was", 0, 0, 300, 300, 0.0, 0.0}, text});
}

TEST_F(ZplPrintJob, AJobOfSeveralLabelsPrintsThemInOrderWithTheirCopies)
{
    const auto labels = Labels(RunPrintJob(device, Data("several_labels.zpl")));
    // The third label's copy makes it appear twice, last.
    const char* codes[] = {"LABEL-001", "LABEL-002", "LABEL-003", "LABEL-003"};
    ASSERT_EQ(labels.size(), std::size(codes));
    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectRegions(*labels[i], {{"the name", 50, 50, 400, 100, 0.05, 0.6},
                                   {"the box's top", 60, 40, 500, 43, 0.99, 1.0}});
        // Each label's code is scanned in the band below its name and box, and must match in
        // order.
        EXPECT_EQ(Scan(*labels[i], BarcodeFormat::Code128, 0, 180, 812, 400), codes[i]);
    }
}

TEST_F(ZplPrintJob, AWiderModulePrintsAWiderCode)
{
    // The job is written inline: two identical Code 128 codes that differ only in ^BY module
    // width, 2 and then 4.
    const auto labels = Labels(RunPrintJob(
        device, WriteFile("widths.zpl", "^XA^BY2^FO20,20^BCN,80,N^FD12345678^FS^BY4^FO20,200^BCN,80,N^FD12345678^FS^XZ")));
    ASSERT_EQ(labels.size(), 1u);
    const auto narrow = easel_test::BlackBox(*labels[0], 0, 0, 812, 150);
    const auto wide = easel_test::BlackBox(*labels[0], 0, 150, 812, 350);
    // Doubling the module width is only required to widen the printed code by more than half.
    EXPECT_GT(wide.x1 - wide.x0, 3 * (narrow.x1 - narrow.x0) / 2);
    EXPECT_EQ(Scan(*labels[0], BarcodeFormat::Code128, 0, 0, 812, 150), "12345678");
    EXPECT_EQ(Scan(*labels[0], BarcodeFormat::Code128, 0, 150, 812, 350), "12345678");
}

TEST_F(ZplPrintJob, ErrorsAreLoggedAndAskedAboutBeforePrinting)
{
    PrintJobResult result = RunPrintJob(device, Data("job_with_errors.zpl"));
    // Without an answer given, the run answers OK to the question about script errors and prints.
    EXPECT_NE(result.output.find("asked: script errors: OK"), std::string::npos) << result.output;
    // The second label never prints: its box has no field origin.
    const auto labels = Labels(result);
    ASSERT_EQ(labels.size(), 1u);
    ExpectRegions(*labels[0], {{"the text", 50, 50, 550, 95, 0.05, 0.6},
                               {"where the refused box would be", 40, 190, 360, 290, 0.0, 0.0},
                               {"the good box's left side", 50, 305, 53, 395, 0.99, 1.0}});
    // Every fault is logged in job order, including those of the label that never printed.
    EXPECT_EQ(ZplLog(), (std::vector<std::string>{
                            "Unsupported command: ^LH0,0",
                            "ERROR CREATING FIELD DATA, NO FONT DEFINED: NO FONT FOR THIS",
                            "Incorrect Number of Parameters for RECTANGLE",
                            "Unsupported command: ^FT100,100",
                            "ERROR CREATING FIELD DATA, NO FONT DEFINED: X",
                            "ERROR CREATING RECTANGLE, NO FIELD ORIGIN DEFINED",
                        }));

    // The operator turns the label down.
    result = RunPrintJob(device, Data("job_with_errors.zpl"), {"--answer-no=errors"});
    // Refusing the label is not a failure of the program: it exits with 0 and prints nothing.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("asked: script errors: no"), std::string::npos) << result.output;
    EXPECT_TRUE(result.labels.empty());
}

} // namespace
