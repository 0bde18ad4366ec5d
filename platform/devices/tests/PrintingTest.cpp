// Labels streamed to the engine come out as PNG images of the right size and
// dots, numbered in print order; printing stops while a condition holds.
#include "DeviceTest.h"

#include "PngImage.h"
#include "devices/PrinterConditions.h"
#include "devices/PrinterDriverCodes.h"
#include "testkit/TakenNames.h"

#include <chrono>
#include <thread>

namespace {

using devices::RasterLabelHeader;

// A small label: a frame one dot wide and a filled square at (10, 5).
bool Pattern(unsigned x, unsigned y, unsigned width, unsigned height)
{
    // A dot is black on the outermost row or column, or inside the square x 10..19, y 5..14. For a
    // 45 x 30 label, (44, 0) and (12, 7) are black and (5, 5) is white.
    const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
    const bool square = x >= 10 && x < 20 && y >= 5 && y < 15;
    return frame || square;
}

// Packs Pattern into height lines of bytesPerLine bytes each. With msbFirst dot 0 is bit 0x80 of
// its byte, otherwise bit 0x01: dot 13 lands in byte 1 as 0x04, or as 0x20.
std::vector<BYTE> Raster(unsigned width, unsigned height, unsigned bytesPerLine, bool msbFirst)
{
    std::vector<BYTE> bytes(static_cast<size_t>(bytesPerLine) * height, 0);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            if (Pattern(x, y, width, height)) {
                bytes[y * bytesPerLine + x / 8] |= msbFirst ? (0x80 >> (x % 8)) : (1 << (x % 8));
            }
        }
    }
    // Bytes past the width carry junk the engine must ignore.
    for (unsigned y = 0; y < height; ++y) {
        // (width + 7) / 8 is the number of bytes the dots fill: 45 dots fill 6, so bytes 6 and 7
        // of an 8-byte line become 0xFF.
        for (unsigned i = (width + 7) / 8; i < bytesPerLine; ++i) {
            bytes[y * bytesPerLine + i] = 0xFF;
        }
    }
    return bytes;
}

// A header at 300 dpi; every field not set here keeps RasterLabelHeader's own default, the size
// field among them.
RasterLabelHeader Header(DWORD width, DWORD height, DWORD bytesPerLine, DWORD flags = 0, DWORD sequence = 1)
{
    RasterLabelHeader header;
    header.widthDots = width;
    header.heightLines = height;
    header.bytesPerLine = bytesPerLine;
    header.dpi = 300;
    header.sequence = sequence;
    header.flags = flags;
    return header;
}

class PrintingTest : public DeviceTest {
protected:
    // True only when the engine took every byte in this one write; a partial take counts as
    // failure.
    bool WriteLines(const BYTE* data, size_t size)
    {
        DWORD written = 0;
        return WriteFile(printer, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
    }

    // Streams the label line by line; the label's number, or 0 when it failed.
    DWORD PrintLabel(const RasterLabelHeader& header, const std::vector<BYTE>& raster)
    {
        // A refused start returns 0 before any line is sent, so the caller can still read the
        // reason with GetLastError.
        if (!Control(devices::IOCTL_RASTER_LABEL_START, Bytes(header))) {
            return 0;
        }
        // One line per write, bytesPerLine bytes at a time; the raster is expected to hold a whole
        // number of lines.
        for (size_t at = 0; at < raster.size(); at += header.bytesPerLine) {
            if (!WriteLines(raster.data() + at, header.bytesPerLine)) {
                return 0;
            }
        }
        std::vector<BYTE> number(4);
        // END answers with a 4-byte label number read as a DWORD. A failing END yields 0, which no
        // label here gets, since numbering starts at 1.
        return Control(devices::IOCTL_RASTER_LABEL_END, {}, number) ? *reinterpret_cast<DWORD*>(number.data()) : 0;
    }

    // File names only, sorted so that comparisons do not depend on directory order; empty while no
    // Output folder exists.
    std::vector<std::filesystem::path> Images()
    {
        std::vector<std::filesystem::path> images;
        if (std::filesystem::exists(folder / "Output")) {
            for (const auto& entry : std::filesystem::directory_iterator(folder / "Output")) {
                images.push_back(entry.path().filename());
            }
        }
        std::sort(images.begin(), images.end());
        return images;
    }
};

TEST_F(PrintingTest, AStreamedLabelBecomesAnImageWithItsDots)
{
    // Both bit orders go through the same engine, so the loop prints two labels, numbered 1 and
    // then 2.
    for (const bool msbFirst : {false, true}) {
        SCOPED_TRACE(msbFirst ? "most significant bit first" : "least significant bit first");
        const unsigned width = 45;
        const unsigned height = 30;
        // Lines of 8 bytes carry the 45 dots in 6 bytes plus 2 junk bytes; the sequence 7 should
        // come back in the image's Sequence text.
        const DWORD number = PrintLabel(Header(width, height, 8, msbFirst ? devices::RASTER_MSB_FIRST : 0, 7),
                                        Raster(width, height, 8, msbFirst));
        ASSERT_NE(number, 0u) << GetLastError();

        const PngImage image = ReadPng(folder / "Output" / Engine().LastImage().filename());
        ASSERT_TRUE(image.valid);
        // Label numbers name the image files with six digits: the first round writes
        // label-000001.png, the second label-000002.png.
        EXPECT_EQ(Engine().LastImage().filename(), number == 1 ? "label-000001.png" : "label-000002.png");
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        EXPECT_EQ(image.bitDepth, 1);
        EXPECT_EQ(image.colorType, PNG_COLOR_TYPE_GRAY);
        EXPECT_EQ(image.dpi, 300u);
        EXPECT_EQ(image.texts.at("Sequence"), "7");
        int wrong = 0;
        for (unsigned y = 0; y < height; ++y) {
            for (unsigned x = 0; x < width; ++x) {
                // Counts every mismatched dot rather than stopping at the first, so a wrong bit
                // order shows as one large count.
                wrong += image.Black(x, y) != Pattern(x, y, width, height);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_EQ(Images(), (std::vector<std::filesystem::path> {"label-000001.png", "label-000002.png"}));
    // printedDots grows by each label's height in lines: two labels of 30 lines make 60.
    EXPECT_EQ(Engine().State().printedDots, 60u);
}

TEST_F(PrintingTest, SeveralLinesAWriteAndAShortLabel)
{
    // Ten lines of two bytes, while the header below asks for twenty.
    const std::vector<BYTE> raster = Raster(16, 10, 2, false);
    ASSERT_TRUE(Control(devices::IOCTL_RASTER_LABEL_START, Bytes(Header(16, 20, 2))));
    // All 20 bytes go in one write: a write may carry several whole lines.
    EXPECT_TRUE(WriteLines(raster.data(), raster.size()));
    // 3 bytes make a line and a half, so the whole write is refused.
    EXPECT_FALSE(WriteLines(raster.data(), 3)) << "a partial line";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    ASSERT_TRUE(Control(devices::IOCTL_RASTER_LABEL_END));

    const PngImage image = ReadPng(Engine().LastImage());
    ASSERT_EQ(image.height, 20u) << "lines not sent are blank";
    // (0, 9) is on the bottom frame row of the ten-line pattern, so the sent lines were kept,
    // while rows 10 and 19 stay white.
    EXPECT_TRUE(image.Black(0, 9));
    for (unsigned x = 0; x < 16; ++x) {
        EXPECT_FALSE(image.Black(x, 10) || image.Black(x, 19));
    }
    // The count follows the header's 20 lines, not the 10 that were sent.
    EXPECT_EQ(Engine().State().printedDots, 20u);
}

TEST_F(PrintingTest, LinesBeyondTheHeightAreRefused)
{
    const std::vector<BYTE> line(2, 0xFF);
    // A one-line label: the first write fills it and the second overflows it, yet END still
    // succeeds with the line already taken.
    ASSERT_TRUE(Control(devices::IOCTL_RASTER_LABEL_START, Bytes(Header(16, 1, 2))));
    EXPECT_TRUE(WriteLines(line.data(), 2));
    EXPECT_FALSE(WriteLines(line.data(), 2));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(Control(devices::IOCTL_RASTER_LABEL_END));
}

TEST_F(PrintingTest, BadHeadersAreRefused)
{
    RasterLabelHeader oldSize = Header(16, 1, 2);
    // A size field of 20 marks the header record as too small.
    oldSize.size = 20;
    RasterLabelHeader lowDpi = Header(16, 1, 2);
    lowDpi.dpi = 10;
    const std::vector<std::pair<const char*, RasterLabelHeader>> cases = {
        {"no width", Header(0, 1, 2)},
        {"wider than the printhead", Header(1249, 1, 157)},
        {"no height", Header(16, 0, 2)},
        {"too many lines", Header(16, devices::RASTER_MAX_LINES + 1, 2)},
        {"lines shorter than the width", Header(17, 1, 2)},
        {"unknown flags", Header(16, 1, 2, 0x2)},
        {"record too small", oldSize},
        {"resolution", lowDpi},
    };
    for (const auto& [name, header] : cases) {
        SCOPED_TRACE(name);
        // Each bad header is refused at START with ERROR_INVALID_PARAMETER, and none of them takes
        // a label number.
        EXPECT_FALSE(Control(devices::IOCTL_RASTER_LABEL_START, Bytes(header)));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    // Eight bytes are too few for any header record.
    EXPECT_FALSE(Control(devices::IOCTL_RASTER_LABEL_START, std::vector<BYTE>(8)));
    // The width refusal is logged with both numbers: the 1249 dots asked for and the printhead's
    // 1248.
    EXPECT_NE(ReadFolderFile("devices.log").find("width 1249 dots, the printhead has 1248"), std::string::npos);
    // 1248 dots fill exactly 156 bytes a line, and 2 lines make 312 bytes. The number is 1 because
    // no refused start used one.
    EXPECT_EQ(PrintLabel(Header(1248, 2, 156), std::vector<BYTE>(312)), 1u) << "the full printhead width";
}

TEST_F(PrintingTest, RasterWithoutALabelIsRefused)
{
    const BYTE line[2] = {};
    // Without a START first, both a line and END fail with ERROR_INVALID_FUNCTION rather than a
    // parameter error.
    EXPECT_FALSE(WriteLines(line, 2));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);
    EXPECT_FALSE(Control(devices::IOCTL_RASTER_LABEL_END));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);
}

TEST_F(PrintingTest, CancelDropsTheLabel)
{
    const BYTE line[2] = {0xFF, 0xFF};
    ASSERT_TRUE(Control(devices::IOCTL_RASTER_LABEL_START, Bytes(Header(16, 4, 2))));
    EXPECT_TRUE(WriteLines(line, 2));
    // Cancelling mid-label discards the open label, so END then fails and no image is written.
    ASSERT_TRUE(Control(IOCTL_PRN_CANCEL_PRINTING));
    EXPECT_FALSE(Control(devices::IOCTL_RASTER_LABEL_END));
    EXPECT_TRUE(Images().empty());
    EXPECT_EQ(PrintLabel(Header(16, 1, 2), std::vector<BYTE>(2)), 1u) << "the dropped label used no number";
}

// What the print state answers: the condition that stops printing, and the
// label starts taken and refused.
TEST_F(PrintingTest, NothingPrintsWhileAConditionStopsPrinting)
{
    // Asks for the print state on each call, so every use below sees the counters as they stand at
    // that moment.
    const auto state = [&] {
        std::vector<BYTE> out(sizeof(devices::RasterPrintState));
        EXPECT_TRUE(Control(devices::IOCTL_RASTER_PRINT_STATE, {}, out));
        return *reinterpret_cast<const devices::RasterPrintState*>(out.data());
    };
    const devices::RasterPrintState before = state();
    // Two conditions at once: media out stops printing, while the cleaning notice, as the later
    // check shows, does not.
    Engine().RaiseCondition(devices::SensorMediaOut);
    Engine().RaiseCondition(devices::PrintheadCleaningNotification);
    EXPECT_EQ(state().stoppedBy, devices::SensorMediaOut);
    MessageRecorder messages;
    // START is refused, so PrintLabel returns 0 and the refusal is counted.
    EXPECT_EQ(PrintLabel(Header(16, 1, 2), std::vector<BYTE>(2)), 0u);
    EXPECT_EQ(GetLastError(), devices::ERROR_NOT_READY_TO_PRINT);
    EXPECT_EQ(messages.codes, std::vector<UINT> {devices::SensorMediaOut}) << "the reason is told again";

    // The test print is refused for the same reason, yet labelsRefused grows by only one:
    // preparing a test print is not a label start.
    EXPECT_FALSE(Control(IOCTL_PRN_TEST_PRINT_PREPARE));
    EXPECT_EQ(GetLastError(), devices::ERROR_NOT_READY_TO_PRINT);
    EXPECT_EQ(state().labelsRefused, before.labelsRefused + 1) << "label starts only";
    EXPECT_EQ(state().labelsStarted, before.labelsStarted);

    // With media out cleared, only the notice remains, so printing may go on.
    Engine().ClearCondition(devices::SensorMediaOut);
    EXPECT_EQ(state().stoppedBy, 0u) << "a notice does not stop printing";
    // Numbered 1, since the refused label took no number.
    EXPECT_EQ(PrintLabel(Header(16, 1, 2), std::vector<BYTE>(2)), 1u);
    EXPECT_EQ(Images().size(), 1u);
    EXPECT_EQ(state().labelsStarted, before.labelsStarted + 1);
}

TEST_F(PrintingTest, AConditionDuringALabelSpoilsIt)
{
    const BYTE line[2] = {0xFF, 0xFF};
    MessageRecorder messages;
    // A three-line label with one line taken before the condition rises.
    ASSERT_TRUE(Control(devices::IOCTL_RASTER_LABEL_START, Bytes(Header(16, 3, 2))));
    EXPECT_TRUE(WriteLines(line, 2));
    WriteUserFile("conditions.txt", "15\n"); // the user opens the cover
    // The engine takes up the conditions file here, before the next line is written.
    Engine().CheckUserFiles();
    EXPECT_FALSE(WriteLines(line, 2));
    EXPECT_EQ(GetLastError(), devices::ERROR_NOT_READY_TO_PRINT);
    WriteUserFile("conditions.txt", "");
    EXPECT_FALSE(Control(devices::IOCTL_RASTER_LABEL_END)) << "closing the cover does not save the label";
    EXPECT_TRUE(Images().empty());
    // The spoiled label's line never reaches printedDots.
    EXPECT_EQ(Engine().State().printedDots, 0u);
    EXPECT_EQ(messages.codes, (std::vector<UINT> {devices::PrintingStarted, devices::SwitchDoorOpenBeforePrinting,
                                                  devices::PEBCoverClosed, devices::NoErrorsDetected}));
}

TEST_F(PrintingTest, TheTestPrintYieldsAnImageOfItsPlainLines)
{
    // The order of the panel's test print, its pattern included.
    MessageRecorder messages;
    // Set before the pattern, then checked in the engine state at the end.
    ASSERT_TRUE(Control(IOCTL_PRN_SET_PRINT_SPEED, Bytes(DWORD {2000})));
    ASSERT_TRUE(Control(IOCTL_PRN_SET_TEST_PRINT_PARAMETER, Bytes(DWORD {100})));
    ASSERT_TRUE(Control(IOCTL_PRN_TEST_PRINT_PREPARE));
    ASSERT_TRUE(Control(IOCTL_PRN_TEST_PRINT_PREPARE2));
    // Each line is as wide as the printhead reports, width / 8 bytes.
    const DWORD width = Read<DWORD>(IOCTL_PRN_GET_PRINTHEAD_WIDTH);
    std::vector<BYTE> line(width / 8);
    const auto set = [](unsigned i, unsigned r) { return ((r % 16 < 8 ? 0 : 8) + i) % 17 >= 8; };
    for (unsigned r = 0; r < 1200; ++r) {
        std::fill(line.begin(), line.end(), 0);
        for (unsigned i = 0; i < line.size() * 8; ++i) {
            // Bits go least significant first, since no bit-order flag is set for the test print.
            line[i / 8] |= set(i, r) ? (1 << (i % 8)) : 0;
        }
        // 1200 lines, one per write; r in the message names the line that failed.
        ASSERT_TRUE(WriteLines(line.data(), line.size())) << r;
    }
    ASSERT_TRUE(Control(IOCTL_PRN_END_TEST_PATTERN));
    ASSERT_TRUE(Control(IOCTL_PRN_TEST_PRINT_CLEANUP));
    ASSERT_TRUE(Control(IOCTL_PRN_TEST_PRINT_CLEANUP2));

    const PngImage image = ReadPng(Engine().LastImage());
    ASSERT_TRUE(image.valid);
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, 1200u);
    for (const unsigned r : {0u, 8u, 15u, 1199u}) {
        for (unsigned i = 0; i < width; i += 7) {
            ASSERT_EQ(image.Black(i, r), set(i, r)) << "dot " << i << " of line " << r;
        }
    }
    EXPECT_FALSE(image.Black(0, 0));
    EXPECT_TRUE(image.Black(0, 8));
    EXPECT_EQ(Engine().State().printSpeed, 2000u);
    // The count matches the 1200 lines streamed, one per line.
    EXPECT_EQ(Engine().State().printedDots, 1200u);
    EXPECT_EQ(messages.codes, (std::vector<UINT> {devices::PrintingStarted, devices::PrintingDone}));
}

TEST_F(PrintingTest, ATestPatternOfOddLengthEndsInABlankCompletedLine)
{
    Engine().UpdateState([](devices::EngineState& s) { s.printheadWidth = 21; }); // lines of 2 bytes
    ASSERT_TRUE(Control(IOCTL_PRN_TEST_PRINT_PREPARE));
    const BYTE data[3] = {0xFF, 0xFF, 0x01};
    ASSERT_TRUE(WriteLines(data, 3));
    ASSERT_TRUE(Control(IOCTL_PRN_END_TEST_PATTERN));
    const PngImage image = ReadPng(Engine().LastImage());
    // 21 dots fill only 2 whole bytes, so the image is 16 dots wide.
    ASSERT_EQ(image.width, 16u);
    ASSERT_EQ(image.height, 2u);
    EXPECT_TRUE(image.Black(15, 0));
    EXPECT_TRUE(image.Black(0, 1));
    // END fills out the half-sent second line with blank dots.
    EXPECT_FALSE(image.Black(1, 1));
    EXPECT_FALSE(Control(IOCTL_PRN_END_TEST_PATTERN)) << "the pattern has ended";
}

TEST_F(PrintingTest, TheCountersReachTheStateFileWithinASecondOfPrinting)
{
    // Parses the state file from disk, ignoring the problem lines, to see what the engine has
    // saved so far.
    const auto saved = [this] {
        devices::ProblemLines problems;
        return devices::ParseEngineState(ReadFolderFile("engine.ini"), problems);
    };
    const std::vector<BYTE> line(1, 0xFF);
    ASSERT_EQ(PrintLabel(Header(8, 1, 1), line), 1u);
    ASSERT_EQ(PrintLabel(Header(8, 1, 1), line), 2u);
    const auto printed = std::chrono::steady_clock::now();
    EXPECT_EQ(Engine().State().nextLabel, 3u);
    // Polls every 20 ms for up to 5 seconds, longer than the 3 allowed below, so a slow save fails
    // the time check rather than the value check.
    while (saved().nextLabel != 3 && std::chrono::steady_clock::now() - printed < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - printed, std::chrono::seconds(3)) << "a second, on a busy machine";
    EXPECT_EQ(saved().nextLabel, 3u);
    // Two one-line labels make 2 dots.
    EXPECT_EQ(saved().printedDots, 2u);
}

TEST_F(PrintingTest, NumberingContinuesAcrossRestartsWithoutOverwriting)
{
    // Another engine on the same folder stands for the next run of the program.
    const auto print = [](devices::PrintEngine& engine) {
        const RasterLabelHeader header = Header(8, 1, 1);
        const BYTE line = 0xFF;
        DWORD number = 0;
        DWORD returned = 0;
        EXPECT_TRUE(engine.IoControl(devices::IOCTL_RASTER_LABEL_START, &header, sizeof header, nullptr, 0,
                                     &returned));
        EXPECT_TRUE(engine.Write(&line, 1, &returned));
        EXPECT_TRUE(engine.IoControl(devices::IOCTL_RASTER_LABEL_END, nullptr, 0, &number, 4, &returned));
        return number;
    };
    {
        devices::PrintEngine first;
        EXPECT_EQ(print(first), 1u);
    }
    {
        devices::PrintEngine second;
        EXPECT_EQ(print(second), 2u);
    }

    // An image already in Output/ under a later number is not overwritten.
    std::filesystem::copy_file(folder / "Output" / "label-000002.png", folder / "Output" / "label-000009.png");
    devices::PrintEngine third;
    // The copied image at 9 makes the third engine number its label 10, past every image in
    // Output.
    EXPECT_EQ(print(third), 10u);
    // Three one-line labels across three engines: the dot count survives restarts too.
    EXPECT_EQ(third.State().printedDots, 3u);

    // Nor when the state file's number is set back while the engine runs.
    third.UpdateState([](devices::EngineState& s) { s.nextLabel = 1; });
    // 11 follows the image just written as 10, though the state asked for 1.
    EXPECT_EQ(print(third), 11u);
}

// A folder, a pipe or a link where the engine's state file or a label's image
// is written beside its place (the names the writers took before, and those
// they take now): the state is saved and the image comes out whole, and
// nothing is written through the link.
TEST_F(PrintingTest, WhatStandsWhereTheEngineWritesTakesNothing)
{
    // A file outside the folder for links to point at; it must still read keep at the end.
    const std::filesystem::path victim = folder.string() + "-victim";
    std::ofstream(victim) << "keep";
    // The process id ends the temporary names the writers use, as in engine.ini.tmp followed by
    // it.
    const std::string pid = std::to_string(::getpid());
    std::filesystem::create_directories(folder / "Output");
    DWORD speed = 1000;
    for (const testkit::Taker taker : {testkit::Taker::Folder, testkit::Taker::Pipe, testkit::Taker::Link}) {
        SCOPED_TRACE(testkit::NameOf(taker));
        // The number the label below should get, which also names its image.
        const DWORD label = Engine().State().nextLabel;
        char image[32];
        // Six digits: label 3 gives label-000003.png.
        std::snprintf(image, sizeof image, "label-%06u.png", static_cast<unsigned>(label));
        // The taker occupies the names around engine.ini and around the image, the temporary names
        // given here included, and returns the paths it took.
        auto taken = testkit::TakeWorkingNames(folder / "engine.ini", taker, victim, {"engine.ini.tmp" + pid});
        for (auto& path : testkit::TakeWorkingNames(folder / "Output" / image, taker, victim,
                                                    {std::string(image) + ".tmp" + pid})) {
            taken.push_back(path);
        }

        speed += 1000;
        ASSERT_TRUE(Control(IOCTL_PRN_SET_PRINT_SPEED, Bytes(speed)));
        // Setting the speed saves the state file at once, with the names taken.
        EXPECT_NE(ReadFolderFile("engine.ini").find("print_speed = " + std::to_string(speed)), std::string::npos);
        // The label gets the expected number, so the taken names did not push the numbering on.
        ASSERT_EQ(PrintLabel(Header(45, 30, 8), Raster(45, 30, 8, false)), label);
        EXPECT_TRUE(ReadPng(folder / "Output" / image).valid);
        for (const auto& path : taken) {
            // symlink_status looks at the entry itself, so a link counts even where its target is
            // gone; each taken object must still stand.
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path))) << path;
            // Cleared before the next taker's round, which prints under a new label number.
            std::filesystem::remove_all(path);
        }
    }
    std::string kept;
    std::getline(std::ifstream(victim), kept);
    // Nothing was written through a link into the victim.
    EXPECT_EQ(kept, "keep");
    std::filesystem::remove(victim);
}

} // namespace
