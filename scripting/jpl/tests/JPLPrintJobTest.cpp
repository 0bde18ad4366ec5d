// JPL files end to end: each goes through print_job (intake, parser, label
// session, simulated engine at 203 dpi), and the printed labels are read
// back: the objects stand where the job put them, every bar code scans to its
// data, faulty lines are logged and left out, and a job without a label of
// its own prints nothing.
#include "BarcodeScan.h"
#include "support/PrintJobFixture.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using easel_test::Scan;
using ZXing::BarcodeFormat;

class JplPrintJob : public PrintJobFixture {
protected:
    std::vector<std::string> JplLog() const { return LogOf("JPL_ERROR_LOG.TXT"); }
};

TEST_F(JplPrintJob, AParcelLabelInMillimetresShowsItsObjectsAndItsCodesScan)
{
    const auto labels = Labels(RunPrintJob(device, Data("parcel.jpl")));
    ASSERT_EQ(labels.size(), 1u);
    const easel::Raster& label = *labels[0];
    // 100 mm long, on the 4 inch print head.
    ASSERT_EQ(label.Width(), 812);
    ASSERT_EQ(label.Height(), 799);
    ExpectRegions(label, {
                             {"the frame's left side", 16, 100, 19, 700, 0.99, 1.0},
                             {"the frame's bottom", 100, 777, 700, 780, 0.99, 1.0},
                             {"the rule under the sender", 100, 182, 700, 184, 0.99, 1.0},
                             {"the sender", 45, 70, 330, 110, 0.1, 0.6},
                             {"the text naming the sender", 45, 230, 520, 270, 0.1, 0.6},
                             {"the ring's left side", 634, 105, 640, 117, 0.3, 1.0},
                             {"inside the ring", 660, 90, 700, 130, 0.0, 0.0},
                             {"between the codes and the frame's bottom", 30, 660, 770, 770, 0.0, 0.0},
                         });
    EXPECT_EQ(Scan(label, BarcodeFormat::Code128, 30, 300, 420, 440), "PKG2026");
    EXPECT_EQ(Scan(label, BarcodeFormat::DataMatrix, 30, 520, 300, 660), "DM-PKG2026");
    EXPECT_EQ(Scan(label, BarcodeFormat::QRCode, 400, 520, 770, 660), "HTTPS://TRACK.EXAMPLE/PKG2026");
    EXPECT_TRUE(JplLog().empty());
}

TEST_F(JplPrintJob, ShelfLabelsInInchesPrintTheirCopiesAndTheirCodesScan)
{
    const auto labels = Labels(RunPrintJob(device, Data("retail.jpl")));
    ASSERT_EQ(labels.size(), 2u);
    for (const auto& label : labels) {
        ASSERT_EQ(label->Height(), 609);
        ExpectRegions(*label, {{"the text", 40, 50, 200, 80, 0.1, 0.6}});
        EXPECT_EQ(Scan(*label, BarcodeFormat::EAN13, 20, 90, 500, 260), "4006381333931");
        EXPECT_EQ(Scan(*label, BarcodeFormat::ITF, 20, 270, 500, 420), "12345678");
        // The check character that the type asked for is part of the symbol.
        EXPECT_EQ(Scan(*label, BarcodeFormat::Code39, 20, 430, 700, 600), "TEA-429");
    }
    EXPECT_TRUE(JplLog().empty());
}

TEST_F(JplPrintJob, AnImageComesFromTheGraphicsStore)
{
    const LabelRegion text{"the text under the image", 40, 210, 330, 250, 0.05, 0.6};
    StoreGraphic("BOX.PNG", 20);
    auto labels = Labels(RunPrintJob(device, Data("logo.jpl")));
    ASSERT_EQ(labels.size(), 1u);
    ExpectRegions(*labels[0], {text,
                               {"the image, stretched to 120 dots", 42, 42, 158, 158, 0.99, 1.0},
                               {"right of the image", 162, 40, 400, 160, 0.0, 0.0}});

    // Without the image in the store the rest of the label still prints.
    fs::remove(device / "SD" / "Store" / "Graphics" / "BOX.PNG");
    labels = Labels(RunPrintJob(device, Data("logo.jpl")));
    ASSERT_EQ(labels.size(), 1u);
    ExpectRegions(*labels[0], {text, {"where the image was", 40, 40, 160, 160, 0.0, 0.0}});
}

TEST_F(JplPrintJob, FaultyLinesAreLoggedAndLeftOutWhileTheLabelPrints)
{
    const PrintJobResult result = RunPrintJob(device, Data("errors.jpl"));
    // The JPL parser reports no script errors: nothing is asked.
    EXPECT_EQ(result.output.find("asked:"), std::string::npos) << result.output;
    const auto labels = Labels(result);
    ASSERT_EQ(labels.size(), 1u);
    ExpectRegions(*labels[0], {{"the text", 40, 50, 240, 85, 0.1, 0.6},
                               {"the rectangle's left side", 40, 125, 41, 175, 0.99, 1.0},
                               {"inside the rectangle", 45, 125, 235, 175, 0.0, 0.0},
                               {"where the refused circle would be", 280, 280, 320, 320, 0.0, 0.0}});
    EXPECT_EQ(JplLog(), (std::vector<std::string>{
                            "Image not placed, \"../../registry.dat\" is not a file name of the graphics store: "
                            "I ../../registry.dat;10,10,0",
                            "Circle not drawn, its radius is at most half its line width: G 300,300,0;C:4,0,10",
                            "Too few values: G 40,100,0;R:300,100",
                            "Unsupported command: Q 1,2,3",
                        }));
}

TEST_F(JplPrintJob, AJobWithoutALabelOfItsOwnPrintsNothing)
{
    ASSERT_EQ(Labels(RunPrintJob(device, Data("logo.jpl"))).size(), 1u);
    const PrintJobResult result = RunPrintJob(device, Data("nolabel.jpl"));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("job: JPL"), std::string::npos) << result.output;
    EXPECT_TRUE(result.labels.empty()) << result.output;
    EXPECT_EQ(JplLog(), (std::vector<std::string>{"The job starts no label (no J line): nothing is printed"}));
}

} // namespace
