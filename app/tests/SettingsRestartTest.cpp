// Settings chosen with the keypad outlive the program: TovraII run from key
// scripts on one device folder sets Mirror Print to On and the language to
// German; the next run starts in German and prints its labels mirrored.
#include "PageTestSupport.h"

#include "easel/ImageFile.h"
#include "testkit/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kLabel = "^XA^FO20,20^GB200,100,100^FS^FO60,300^A0N,60,60^FDMIRROR^FS^XZ";

class SettingsRestart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Jobs come from the spool file, which a run takes at its start.
        m_device.MakeFile("registry.txt", "registry 1\n"
                                          "[\"Software\\RHK\\SysSetup\\OnLineSetup\"]\n"
                                          "\"ConnectionType\" = int 2\n"
                                          "end\n");
        m_device.MakeFile("Windows/languages.ini", "[Languages]\nEnglish=EN_\nGerman=DE_\n"
                                                   "[English]\nEnglish=English\nGerman=German\n"
                                                   "[German]\nEnglish=Englisch\nGerman=Deutsch\n");
    }

    testkit::ProgramRun RunKeys(const std::string& script)
    {
        return testkit::RunKeyScript(TOVRA_II_PROGRAM, m_device, script);
    }
    // A run that prints the label from the spool file and shows its status
    // screen; the label it printed.
    std::shared_ptr<const easel::Raster> PrintLabel(std::string& screen)
    {
        m_device.MakeFile("SD/Store/ktrdata.prn", kLabel);
        const testkit::ProgramRun run = RunKeys("wait 2\nprint\n");
        EXPECT_EQ(run.status, 0) << run.err;
        screen = run.out;
        char name[32];
        std::snprintf(name, sizeof name, "label-%06d.png", ++m_printed);
        std::wstring error;
        return easel::LoadImageFile(m_device / "Output" / name, error);
    }

    testkit::TestDeviceFolder m_device{"app"};
    int m_printed = 0;
};

TEST_F(SettingsRestart, MirrorPrintOnAndGermanSurviveARestart)
{
    std::string screen;
    const auto plain = PrintLabel(screen);
    ASSERT_TRUE(plain);
    EXPECT_EQ(screen.rfind("Ready\n", 0), 0u) << screen;

    // Output Settings > Mirror Print > On, then Printer Settings > Language
    // > German.
    const testkit::ProgramRun keys = RunKeys("menu\ndown\ndown\nreturn\n"
                                             "down\ndown\ndown\nreturn\ndown\nreturn\nprint\n"
                                             "left\ndown\nreturn\nreturn\ndown\nreturn\nprint\n");
    EXPECT_EQ(keys.status, 0) << keys.err;
    // Back on Mirror Print (selected, its value "On"), then on the top list
    // after the switch, in German.
    EXPECT_EQ(keys.out, "Print Speed\n3\nTear/Cut\nJob\nMirror Print\nOn\nSelect = OK\nScroll =\n--\n"
                        "Medium schneiden\nStatus Info\nOutput Settings\nSelect = OK\nScroll =\n--\n");

    const auto mirrored = PrintLabel(screen);
    ASSERT_TRUE(mirrored);
    EXPECT_EQ(screen.rfind("Bereit\n", 0), 0u) << screen;
    EXPECT_EQ(page_test::DotsNotMirrored(*plain, *mirrored), 0);
}

} // namespace
