// TovraII as a newcomer first meets it, from key scripts on a fresh device
// folder (an engine without a cutter): the status screen; the menu down to
// the USB flash drive and the sample label printed from it, upright on the
// media and filling the label as print_job prints it, its bar codes scanning
// to the file's data;
// media out shown and cleared; Mirror Print set to On; and after a restart
// the row still On and the sample printed mirrored.
#include "BarcodeScan.h"
#include "DriveSamples.h"
#include "PageTestSupport.h"

#include "easel/ImageFile.h"
#include "mfc/Geometry.h"
#include "mfc/SurfacePng.h"
#include "support/PrintJobRunner.h"
#include "testkit/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

const std::string kReady = "Ready\nLABEL 4.00 x 6.00\nRIBBON 4.33 BLACK\n--\n";
// The key-hint bar's texts in the menu, as far as the marquee shows them.
const std::string kHints = "Select = OK\nScroll =\n";
// The texts while printing the sample, the selected rows among them.
const std::string kToTheSample = "Printer Settings\nTools\nUSB Flash Drive\n" + kHints + "--\n"
                                 "USB Drive 1\n" + kHints + "--\n"
                                 "sample.zpl\n" + kHints + "--\n";
// On Mirror Print, selected, under Print Speed and Tear/Cut; its value shown.
const std::string kMirrorPrint = "Print Speed\n3\nTear/Cut\nJob\nMirror Print\n";

// The field data of the first field after marker in a ZPL script.
std::string FieldData(std::string_view zpl, std::string_view marker)
{
    const size_t field = zpl.find("^FD", zpl.find(marker));
    const size_t end = zpl.find("^FS", field);
    if (field == std::string_view::npos || end == std::string_view::npos) return {};
    return std::string(zpl.substr(field + 3, end - field - 3));
}

// The box around the black dots inside a frame's inner edge, rows that run
// black from side to side (the frame's dividers) left out.
CRect FramedInk(const easel::Raster& label, const CRect& inside)
{
    CRect ink(inside.right, inside.bottom, inside.left, inside.top);
    for (int y = inside.top; y < inside.bottom; ++y) {
        if (BlackDots(label, inside.left, y, inside.right, y + 1) == inside.Width()) continue;
        for (int x = inside.left; x < inside.right; ++x) {
            if (!label.Get(x, y)) continue;
            ink.left = std::min<LONG>(ink.left, x);
            ink.right = std::max<LONG>(ink.right, x + 1);
            ink.top = std::min<LONG>(ink.top, y);
            ink.bottom = std::max<LONG>(ink.bottom, y + 1);
        }
    }
    return ink;
}

class NewcomerWalk : public ::testing::Test {
protected:
    void SetUp() override { m_device.MakeFile("engine.ini", "[engine]\ninstalled_options = 0x0\n"); }

    testkit::ProgramRun RunKeys(const std::string& script)
    {
        return testkit::RunKeyScript(TOVRA_II_PROGRAM, m_device, script);
    }
    // The step that saves the LCD under name, in the device folder.
    std::string Snap(const std::string& name) const { return "snap " + (m_device / name).string() + "\n"; }
    // Whether the LCD saved under name is the picture of that name in the
    // tests' data.
    ::testing::AssertionResult SnapMatches(const std::string& name) const
    {
        const auto snapped = mfc::LoadPng(m_device / name);
        const auto expected = mfc::LoadPng(fs::path(TOVRA_TEST_DATA_DIR) / name);
        if (snapped && expected && *snapped == *expected) return ::testing::AssertionSuccess();
        // The device folder goes with the test: the picture is kept for a look.
        const fs::path kept = fs::temp_directory_path() / name;
        std::error_code error;
        fs::copy_file(m_device / name, kept, fs::copy_options::overwrite_existing, error);
        return ::testing::AssertionFailure() << "the LCD, saved as " << kept << ", differs from the tests' " << name;
    }
    std::shared_ptr<const easel::Raster> Label(int number) const
    {
        const std::string name = "label-00000" + std::to_string(number) + ".png";
        std::wstring error;
        return easel::LoadImageFile(m_device / "Output" / name, error);
    }

    testkit::TestDeviceFolder m_device{"walk"};
};

// From the status screen: Menu, down to "USB Flash Drive", the drive, the
// sample; the job runs, then the status screen is ready again.
constexpr const char* kPrintTheSample = "menu\ndown\ndown\ndown\ndown\nprint\n"
                                        "return\nprint\nreturn\nprint\n";

TEST_F(NewcomerWalk, PrintsTheSampleFromTheDriveAndKeepsMirrorPrintOverARestart)
{
    const std::string_view sample = app::DriveSamples()[0].contents;
    const testkit::ProgramRun first =
        RunKeys("print\n" + Snap("walk-status.png") + kPrintTheSample + Snap("walk-sample-row.png") +
                "return\nwait 1\nprint\nwait 5\nprint\n"
                "condition 53 on\nprint\n" + Snap("walk-media-out.png") +
                "condition 53 off\nprint\n"
                // Output Settings > Mirror Print > On.
                "menu\ndown\nreturn\ndown\ndown\ndown\nprint\nreturn\ndown\nreturn\nprint\n" +
                Snap("walk-mirror-on.png"));
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(m_device.Contents("Hard Disk/sample.zpl"), sample);
    EXPECT_EQ(first.out, kReady + kToTheSample + kReady + kReady +
                             "Unable to Print-53\nMedia sensor shows\nend of media.\nPrint job\n--\n" +
                             kReady + kMirrorPrint + "Off\n" + kHints + "--\n" + kMirrorPrint + "On\n" + kHints + "--\n");
    EXPECT_TRUE(SnapMatches("walk-status.png"));
    EXPECT_TRUE(SnapMatches("walk-sample-row.png"));
    EXPECT_TRUE(SnapMatches("walk-media-out.png"));
    EXPECT_TRUE(SnapMatches("walk-mirror-on.png"));

    const auto plain = Label(1);
    ASSERT_TRUE(plain) << "the sample printed";
    // Upright on the 4 x 6 inch label at 300 dpi, filling it: every dot
    // inside the sample's frame, 45 dots in from each edge, its top edge
    // whole, and what it frames spanning most of the label both ways.
    ASSERT_EQ(plain->Width(), 1200);
    ASSERT_EQ(plain->Height(), 1800);
    EXPECT_EQ(BlackDots(*plain, 45, 45, 1155, 1755), plain->CountBlack());
    EXPECT_EQ(BlackDots(*plain, 45, 45, 1155, 51), 1110 * 6);
    const CRect content = FramedInk(*plain, CRect(51, 51, 1149, 1749));
    EXPECT_GE(content.Width(), 1200 * 3 / 4) << content.left << " to " << content.right;
    EXPECT_GE(content.Height(), 1800 * 3 / 4) << content.top << " to " << content.bottom;
    // print_job on the same engine prints the file as the panel did.
    testkit::TestDeviceFolder other{"walk-print-job"};
    other.MakeFile("engine.ini", "[engine]\ninstalled_options = 0x0\n");
    const PrintJobResult road = RunPrintJob(other.Root(), m_device / "Hard Disk/sample.zpl", {"--engine-profile"});
    ASSERT_EQ(road.labels.size(), 1u) << road.output;
    EXPECT_TRUE(other.Contents("Output" / road.labels[0].filename()) == m_device.Contents("Output/label-000001.png"))
        << "print_job's label differs from the panel's";
    EXPECT_EQ(easel_test::Scan(*plain, ZXing::BarcodeFormat::Code128), FieldData(sample, "^BC"));
    EXPECT_EQ(easel_test::Scan(*plain, ZXing::BarcodeFormat::QRCode), FieldData(sample, "^BQ").substr(3))
        << "the QR code's data after its error correction and input mode";

    const testkit::ProgramRun second =
        RunKeys("print\nmenu\ndown\nreturn\ndown\ndown\ndown\nprint\nleft\nleft\n" + std::string(kPrintTheSample) +
                "return\nwait 6\nprint\n");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, kReady + kMirrorPrint + "On\n" + kHints + "--\n" + kToTheSample + kReady);
    const auto mirrored = Label(2);
    ASSERT_TRUE(mirrored) << "the sample printed again";
    EXPECT_EQ(page_test::DotsNotMirrored(*plain, *mirrored), 0);

    // The menu's codes (their defaults here) are nowhere in the clear.
    const std::string registry = m_device.Contents("registry.txt");
    ASSERT_FALSE(registry.empty());
    for (const char* code : {"RUDD", "UUDDUDUD", "RRDDRRDD"}) EXPECT_EQ(registry.find(code), std::string::npos) << code;
}

} // namespace
