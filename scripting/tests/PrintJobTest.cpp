// The job road end to end through the print_job driver: label commands and
// the built-in labels printed by the simulated engine, read back from the
// PNG files it wrote.
#include "support/PrintJobFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Test data for these jobs lie in the session folder of the fixture's data.
class PrintJob : public PrintJobFixture {
protected:
    static fs::path Data(const std::string& name) { return PrintJobFixture::Data("session/" + name); }

    // Checks that the job succeeded with exactly one label and returns that label's image. It
    // returns null when no label came out, so callers assert on the pointer before using it.
    std::shared_ptr<const easel::Raster> OnlyLabel(const PrintJobResult& result)
    {
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.labels.size(), 1u) << result.output;
        return result.labels.empty() ? nullptr : LoadLabelImage(result.labels.front());
    }
};

TEST_F(PrintJob, LabelCommandsPrintEveryObjectWhereItWasPlaced)
{
    StoreGraphic("BOX.PNG");
    const auto label = OnlyLabel(RunPrintJob(device, Data("objects.cmd"), {"--commands"}));
    ASSERT_NE(label, nullptr);
    // A 4 x 6 inch label at 203 dpi.
    EXPECT_EQ(label->Width(), 812);
    EXPECT_EQ(label->Height(), 1218);

    // Each region is a name, a box (x0, y0, x1, y1) and a range for its share of black dots. Solid
    // areas are near 1, empty ones exactly 0, and outlines, text and the arrow lie in between.
    ExpectRegions(*label, {{"inside the solid rectangle", 60, 60, 220, 120, 0.99, 1.0},
                           {"inside the hollow circle", 350, 90, 400, 140, 0.0, 0.0},
                           {"the circle's outline", 300, 40, 450, 190, 0.05, 0.5},
                           {"the graphic", 570, 50, 750, 180, 0.99, 1.0},
                           {"the text", 40, 250, 740, 340, 0.05, 0.6},
                           {"the line", 60, 398, 750, 402, 0.99, 1.0},
                           {"the arrow", 40, 450, 340, 570, 0.2, 0.9},
                           {"inside the triangle", 610, 470, 650, 500, 0.99, 1.0},
                           {"below every object", 0, 700, 812, 1218, 0.0, 0.0},
                           {"between the objects", 250, 200, 290, 240, 0.0, 0.0}});
}

TEST_F(PrintJob, ReportsWhatTheSessionPostedAndAskedInOrder)
{
    // Two labels: the first carries three commands, one of them with the text "bad data"; the
    // second has none. Only the first therefore has script errors to ask about.
    const fs::path file = WriteFile("two.cmd", "1\n33|9000\n34|90\n37|bad data\n5\n1\n5\n");
    PrintJobResult result = RunPrintJob(device, file, {"--commands"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.labels.size(), 2u);
    const char* expected[] = {"posted: 0x21 0", "posted: 0x26 9000", "posted: 0x27 9000", "posted: 0x22 0",
                              "posted: 0x22 0", "posted: 0x23 0"};
    size_t at = 0;
    // Each search starts at the previous match, so the postings must appear in this order.
    for (const char* line : expected) {
        const size_t found = result.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in\n" << result.output;
        at = found;
    }
    // With no answer option given, the errors question is answered OK and both labels print.
    EXPECT_NE(result.output.find("asked: script errors: OK"), std::string::npos);

    // Answering no to the errors question drops the first label; the second still prints.
    result = RunPrintJob(device, file, {"--answer-no=errors", "--commands"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.labels.size(), 1u) << "the second label has no errors to ask about";
    EXPECT_NE(result.output.find("asked: script errors: no"), std::string::npos);
}

TEST_F(PrintJob, BuiltInLabelsPrint)
{
    // Puts a graphic in the device's store before the built-in labels, the graphics label among
    // them, are printed.
    StoreGraphic("BOX.PNG");
    const struct {
        const char* option;
        const char* file;
    } labels[] = {{"--config-label", "config.txt"}, {"--font-label", "fonts.txt"}, {"--graphics-label", "graphics.txt"}};
    for (const auto& l : labels) {
        SCOPED_TRACE(l.option);
        const auto label = OnlyLabel(RunPrintJob(device, Data(l.file), {l.option}));
        ASSERT_NE(label, nullptr);
        // Text in the top left, nothing at the bottom.
        EXPECT_GT(BlackDots(*label, 0, 0, label->Width(), 300), 500);
        EXPECT_EQ(BlackDots(*label, 0, 900, label->Width(), label->Height()), 0);
    }
}

TEST_F(PrintJob, FilesThatCannotGoThroughTheSessionFailWithAMessage)
{
    // The exit code tells the failures apart: 2 when the file cannot be opened or is empty, 3 when
    // the data hold no complete job (no markers at all, or a ZPL start without its end). No label
    // is written in any case.
    const struct {
        fs::path file;
        int exitCode;
        const char* message;
    } cases[] = {
        {m_folder / "missing.zpl", 2, "can't open file"},
        {WriteFile("empty.zpl", ""), 2, "no data in file"},
        {WriteFile("plain.txt", "no markers here"), 3, "no complete job"},
        {WriteFile("open.zpl", "^XA^FO10,10^FDtext^FS"), 3, "no complete job"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const PrintJobResult result = RunPrintJob(device, c.file);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        EXPECT_TRUE(result.labels.empty());
    }
    // An unknown option gives exit code 1.
    EXPECT_EQ(RunPrintJob(device, m_folder / "a", {"--no-such-option"}).exitCode, 1);
}

TEST_F(PrintJob, AScriptGoesThroughTheParserOfItsLanguage)
{
    // Each language's job in its smallest form: a word near the top left.
    const struct {
        const char* name;
        const char* job;
    } jobs[] = {
        {"ZPL", "^XA^FO20,20^A0N,40,40^FDRoad^FS^XZ"},
        {"DPL", "\x02L\r\n191102000200020Road\r\nE\r\n"},
        {"JPL", "J\nS l1;0,0,68,71,100\nT 5,15,0,3,pt20;Road\n"},
        {"KVN", "STARTKVN\nSTARTLABEL\nSTARTTEXT\nTEXT Road\nPOSITION 0.2, 0.2\nENDTEXT\nENDLABEL\nENDKVN\n"},
        {"XKVN", "<KVN-DOCUMENT><DEFAULTS><DOCUMENT UNITS=\"INCHES\"/></DEFAULTS><LABELS><LABEL HEIGHT=\"3\">"
                 "<TEXT POSITION-X=\"0.2\" POSITION-Y=\"0.2\"><TEXT-SIZING><FREEFORM HEIGHT=\"0.3\"/></TEXT-SIZING>"
                 "<DATASOURCE><STATIC-TEXT=\"Road\"/></DATASOURCE></TEXT></LABEL></LABELS></KVN-DOCUMENT>"},
    };
    for (const auto& j : jobs) {
        SCOPED_TRACE(j.name);
        // The file's extension is the language's name, and the output must report the job as that
        // language.
        const PrintJobResult result = RunPrintJob(device, WriteFile(std::string("job.") + j.name, j.job));
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find(std::string("job: ") + j.name), std::string::npos) << result.output;
        ASSERT_EQ(result.labels.size(), 1u) << result.output;
        const auto label = LoadLabelImage(result.labels[0]);
        ASSERT_NE(label, nullptr);
        // Over 100 black dots in the top-left 400 × 200 box show that the word printed where the
        // job placed it.
        EXPECT_GT(BlackDots(*label, 0, 0, 400, 200), 100) << "the text near the top left";
    }
}

TEST_F(PrintJob, WithTheEnginesProfileALabelPrintsAtTheEnginesResolutionAndSize)
{
    // The engine's own profile: 300 dpi, a 1200 x 1800 dot label. ZPL
    // places dots, so the line has the same dots on either label.
    const fs::path file = WriteFile("line.zpl", "^XA^FO0,0^GB300,10,10^FS^XZ");
    const auto engines = OnlyLabel(RunPrintJob(device, file, {"--engine-profile"}));
    ASSERT_NE(engines, nullptr);
    EXPECT_EQ(engines->Width(), 1200);
    EXPECT_EQ(engines->Height(), 1800);
    // Without the engine's profile the label is 812 dots wide.
    const auto fallback = OnlyLabel(RunPrintJob(device, file));
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->Width(), 812);
    // The top ten rows hold the same number of black dots on both labels.
    EXPECT_EQ(BlackDots(*engines, 0, 0, 1200, 10), BlackDots(*fallback, 0, 0, 812, 10)) << "the same dots";
}

// The media's rotation flags, as the panel takes them: upright by default,
// a landscape label turned a quarter onto the media, or turned half more.
TEST_F(PrintJob, WithTheEnginesProfileALabelTakesTheMediasRotation)
{
    const fs::path file = WriteFile("line.zpl", "^XA^FO0,0^GB300,10,10^FS^XZ");
    // Each case gives engine.ini's text and the box where the 300 × 10 line must land. An empty
    // file leaves it upright at the top left. Rotation 0 turns it into a 10 × 300 strip at the
    // right edge. Rotation 128 puts the strip at the bottom left.
    const struct {
        const char* engine;
        int x0, y0, x1, y1; // where the line lands
    } cases[] = {
        {"", 0, 0, 300, 10},
        {"[supply]\nrotation = 0\n", 1190, 0, 1200, 300},
        {"[supply]\nrotation = 128\n", 0, 1500, 10, 1800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engine);
        // The device folder is rebuilt for each case, so no earlier engine.ini or output carries
        // over.
        fs::remove_all(device);
        fs::create_directories(device);
        std::ofstream(device / "engine.ini") << c.engine;
        const auto label = OnlyLabel(RunPrintJob(device, file, {"--engine-profile"}));
        ASSERT_NE(label, nullptr);
        // All 3000 dots lie in the expected box and the whole label has no others, so the line is
        // neither clipped nor drawn anywhere else.
        EXPECT_EQ(BlackDots(*label, c.x0, c.y0, c.x1, c.y1), 300 * 10);
        EXPECT_EQ(label->CountBlack(), 300 * 10);
    }
}

TEST_F(PrintJob, AMissingDeviceFolderIsMade)
{
    // Neither level of this folder exists before the job runs.
    const fs::path nested = m_folder / "new" / "device";
    const fs::path file = WriteFile("one.cmd", "1\n5\n");
    const PrintJobResult result = RunPrintJob(nested, file, {"--commands"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    ASSERT_EQ(result.labels.size(), 1u);
    // The label is written to the Output folder inside the newly made device folder.
    EXPECT_EQ(result.labels[0].parent_path(), nested / "Output");
}

} // namespace
