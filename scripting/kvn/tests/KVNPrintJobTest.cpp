// Whole KVN scripts printed end to end through the print_job driver: the job
// intake, the KVN parser and the label session onto the simulated print
// engine, read back from the labels it wrote. The engine prints at 203 dpi.
#include "BarcodeScan.h"
#include "support/PrintJobFixture.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ZXing::BarcodeFormat;

class KvnPrintJob : public PrintJobFixture {
protected:
    // Prints a script of the test data; its labels, each read back.
    std::vector<std::shared_ptr<const easel::Raster>> Print(const std::string& script)
    {
        return PrintFile(Data(script));
    }

    std::vector<std::shared_ptr<const easel::Raster>> PrintFile(const fs::path& file)
    {
        m_result = RunPrintJob(device, file);
        return Labels(m_result);
    }

    // The dots of rows y0 to y1 - 1, from x 30 to 300: a text's pattern.
    static std::vector<bool> Dots(const easel::Raster& label, int y0, int y1)
    {
        std::vector<bool> dots;
        for (int y = y0; y < y1; ++y) {
            for (int x = 30; x < 300; ++x) {
                dots.push_back(label.Get(x, y));
            }
        }
        return dots;
    }

    // Neither the parser nor the session found anything to say.
    void ExpectCleanLogs() const
    {
        EXPECT_EQ(LogOf("KVN_ERROR_LOG.TXT"), std::vector<std::string>{});
        EXPECT_EQ(LogOf("SESSIONMANAGER_ERROR_LOG.TXT"), std::vector<std::string>{});
    }

    PrintJobResult m_result;
};

// The local date as yyyy-MM-dd.
std::string Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

struct Region {
    const char* what;
    int x0, y0, x1, y1;
};

TEST_F(KvnPrintJob, TextsPrintSizedAndPlacedInInches)
{
    const auto labels = Print("text.kvn");
    ASSERT_EQ(labels.size(), 1u);
    const easel::Raster& label = *labels[0];
    ExpectCleanLogs();
    // LABELWIDTH 2, given before the label, is its length.
    EXPECT_EQ(label.Height(), 406);

    // Free-form text at 0.2, 0.1 inch.
    EXPECT_GT(BlackDots(label, 40, 20, 300, 70), 200);
    // The auto-sized text fills its frame of 2.5 by 0.5 inch at 0.2, 0.6,
    // drawn with its bounding box.
    EXPECT_GT(BlackDots(label, 40, 125, 43, 218), 85);
    EXPECT_GT(BlackDots(label, 544, 125, 548, 218), 85);
    EXPECT_GT(BlackDots(label, 100, 130, 500, 215), 4000);
    // The manual text is right-aligned in its frame, 3 inches wide from
    // 0.2 inch: nothing at the frame's left.
    EXPECT_GT(BlackDots(label, 400, 263, 650, 344), 500);
    EXPECT_EQ(BlackDots(label, 0, 263, 350, 344), 0);
}

TEST_F(KvnPrintJob, EveryShapeNameTheParserTakesIsDrawn)
{
    const auto labels = Print("shapes.kvn");
    ASSERT_EQ(labels.size(), 1u);
    const easel::Raster& label = *labels[0];
    ExpectCleanLogs();

    const Region shapes[] = {
        {"rectangle", 20, 20, 183, 122}, {"circle", 223, 20, 325, 122}, {"triangle", 365, 20, 467, 122},
        {"diamond", 487, 20, 589, 122},  {"star", 20, 162, 122, 264},   {"cross", 162, 162, 264, 264},
        {"not", 304, 162, 406, 264},     {"seal", 446, 162, 548, 264},  {"right arrow", 20, 324, 183, 386},
        {"clockwise arrow", 243, 324, 325, 406},
    };
    for (const Region& r : shapes) {
        const int area = (r.x1 - r.x0) * (r.y1 - r.y0);
        const int black = BlackDots(label, r.x0, r.y0, r.x1, r.y1);
        // Outlines, not filled.
        EXPECT_GT(black, area / 50) << r.what;
        EXPECT_LT(black, area / 2) << r.what;
    }
    // The line across the label at 1.5 inch.
    EXPECT_GT(BlackDots(label, 25, 302, 585, 307), 560);
}

TEST_F(KvnPrintJob, BarCodesScanToTheirDataWherePlacedInMillimetres)
{
    const auto labels = Print("barcodes.kvn");
    ASSERT_EQ(labels.size(), 1u);
    ExpectCleanLogs();
    // 80 mm long.
    EXPECT_EQ(labels[0]->Height(), 639);
    // Each in its own band of the label, 8 dots to the millimetre.
    const struct {
        const char* what;
        BarcodeFormat format;
        int y0, y1;
        const char* data;
    } codes[] = {
        {"Code 39 at 5, 3 mm", BarcodeFormat::Code39, 16, 136, "TOVRA-39"},
        {"Code 128 at 5, 18 mm, its text on top", BarcodeFormat::Code128, 136, 264, "PANEL128"},
        {"EAN-13 at 5, 34 mm, with its check digit", BarcodeFormat::EAN13, 264, 408, "5901234123457"},
        {"QR code at 5, 52 mm", BarcodeFormat::QRCode, 408, 800, "HTTP://TOVRA.EXAMPLE/42"},
    };
    for (const auto& c : codes) {
        EXPECT_EQ(easel_test::Scan(*labels[0], c.format, 0, c.y0, labels[0]->Width(), c.y1), c.data) << c.what;
        // The code starts at 5 mm.
        const easel_test::Box ink = easel_test::BlackBox(*labels[0], 0, c.y0, labels[0]->Width(), c.y1);
        EXPECT_NEAR(ink.x0, 40, 3) << c.what;
    }
}

TEST_F(KvnPrintJob, ASerialNumberCountsFromLabelToLabel)
{
    const auto labels = Print("serial.kvn");
    ASSERT_EQ(labels.size(), 3u);
    // The text at 30, 20 dots differs on each label.
    auto text = [&](int i) { return Dots(*labels[i], 20, 80); };
    EXPECT_GT(BlackDots(*labels[0], 30, 20, 300, 80), 200);
    EXPECT_NE(text(0), text(1));
    EXPECT_NE(text(1), text(2));
    EXPECT_NE(text(0), text(2));
    // The bar code at 30, 120 dots counts with it.
    const char* const serials[] = {"LOT-100", "LOT-101", "LOT-102"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(easel_test::Scan(*labels[i], BarcodeFormat::Code128, 0, 100, labels[i]->Width(), 300), serials[i])
            << i;
    }
    ExpectCleanLogs();
}

TEST_F(KvnPrintJob, APromptedBarCodeAfterASerialKeepsTheSerialsLabels)
{
    const fs::path file = WriteFile("serial-prompt.kvn", "STARTKVN\nSETUNITS DOTS\nLABELWIDTH 400\nSTARTLABEL\n"
                                                         "STARTBARCODE\nBARCODETYPE Code 128 Auto\n"
                                                         "GETSERIAL 100,1,3,LOT-,\nPOSITION 30, 20\nHEIGHT 100\n"
                                                         "DENSITY 20\nENDBARCODE\n"
                                                         "STARTBARCODE\nBARCODETYPE Code 39\nDATA CARTON\n"
                                                         "GETTEXT Carton?\nPOSITION 30, 200\nHEIGHT 100\n"
                                                         "DENSITY 20\nENDBARCODE\nENDLABEL\nENDKVN\n");
    const auto labels = PrintFile(file);
    ASSERT_EQ(labels.size(), 3u) << m_result.output;
    const char* const serials[] = {"LOT-100", "LOT-101", "LOT-102"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(easel_test::Scan(*labels[i], BarcodeFormat::Code128, 0, 0, labels[i]->Width(), 150), serials[i]) << i;
        EXPECT_EQ(easel_test::Scan(*labels[i], BarcodeFormat::Code39, 0, 180, labels[i]->Width(), 330), "CARTON") << i;
    }
    ExpectCleanLogs();
}

TEST_F(KvnPrintJob, APromptedTextAfterASerialTextKeepsTheSerialsLabels)
{
    const auto labels = Print("serial-text-prompt.kvn");
    ASSERT_EQ(labels.size(), 3u) << m_result.output;
    auto dots = [&](size_t i, int y0, int y1) { return Dots(*labels[i], y0, y1); };
    // S7X, S12X, S17X: the serial differs from label to label; the answer
    // to the prompt is the same on each.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_GT(BlackDots(*labels[i], 30, 20, 300, 80), 100) << i;
        EXPECT_GT(BlackDots(*labels[i], 30, 200, 300, 260), 200) << i;
        EXPECT_NE(dots(i, 20, 80), dots((i + 1) % 3, 20, 80)) << i;
        EXPECT_EQ(dots(i, 200, 260), dots(0, 200, 260)) << i;
    }
    ExpectCleanLogs();
}

TEST_F(KvnPrintJob, APromptedFieldAsksTheOperator)
{
    const auto labels = Print("prompt.kvn");
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_NE(m_result.output.find("posted: 0x25"), std::string::npos) << m_result.output;
    // The operator took the offered answers: the text and the bar code's data.
    EXPECT_GT(BlackDots(*labels[0], 20, 20, 300, 70), 200);
    EXPECT_EQ(easel_test::Scan(*labels[0], BarcodeFormat::Code39, 0, 110, labels[0]->Width(), 240), "LOT7");
    ExpectCleanLogs();
}

TEST_F(KvnPrintJob, DateAndTimePrintInTheirFormats)
{
    const auto labels = Print("datetime.kvn");
    ASSERT_EQ(labels.size(), 1u);
    ExpectCleanLogs();
    // yyyy-MM-dd at 0.1, 0.1 inch and HH:mm:ss at 0.1, 0.6 inch.
    EXPECT_GT(BlackDots(*labels[0], 20, 20, 300, 70), 200);
    EXPECT_GT(BlackDots(*labels[0], 20, 121, 300, 171), 200);

    // The date prints as today's date written out as a fixed text does.
    const std::string today = Today();
    const fs::path fixed = WriteFile("today.kvn", "STARTKVN\r\nSTARTLABEL\r\nSTARTTEXT\r\nTEXT " + today +
                                                      "\r\nPOSITION 0.1, 0.1\r\nFONTTYPE FREEFORM 14\r\nENDTEXT\r\n"
                                                      "ENDLABEL\r\nENDKVN\r\n");
    const auto written = PrintFile(fixed);
    ASSERT_EQ(written.size(), 1u);
    if (Today() != today) {
        GTEST_SKIP() << "the date changed while the labels printed";
    }
    for (int y = 0; y < 101; ++y) {
        for (int x = 0; x < labels[0]->Width(); ++x) {
            ASSERT_EQ(labels[0]->Get(x, y), written[0]->Get(x, y)) << "at " << x << ", " << y << " for " << today;
        }
    }
}

} // namespace
