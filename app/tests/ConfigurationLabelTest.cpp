// The configuration label: its 30 lines from a known engine, clock and
// PC-link module, the lines that follow the engine's answers, and the label
// printed from the menu while the printer is ready.
#include "MenuTestFixture.h"

#include "CallLog.h"
#include "RecordingCore.h"

#include "devices/PrinterDriverCodes.h"
#include "mfc/SurfacePng.h"
#include "wince/Time.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace menu_test {
namespace {

namespace fs = std::filesystem;

// '#' in shape stands for a digit, '?' for any character.
bool HasShape(const std::string& text, const std::string& shape)
{
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == '#' ? !digit : shape[i] != '?' && shape[i] != text[i]) return false;
    }
    return true;
}

// label, then a number of kilobytes.
bool IsKilobytes(const std::string& text, const std::string& label)
{
    if (text.size() <= label.size() + 3 || text.compare(0, label.size(), label) != 0 ||
        text.compare(text.size() - 3, 3, " KB") != 0) {
        return false;
    }
    return HasShape(text.substr(label.size(), text.size() - label.size() - 3),
                    std::string(text.size() - label.size() - 3, '#'));
}

class ConfigWindow : public CTovraMainWnd {
public:
    using CTovraMainWnd::m_strLinkInfo;

    ESControl* GetESControl() override { return m_pControl ? m_pControl : CTovraMainWnd::GetESControl(); }
    ESControl* m_pControl = nullptr;
};

class ConfigurationLabel : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // Opened before the counters grow: the reminders they would bring
        // are another test's.
        Open<ConfigWindow>();
        ASSERT_TRUE(Clock().SetLocalTime(SYSTEMTIME{2026, 3, 0, 7, 15, 4, 5, 0}));
        Arrange();
    }
    // The printer every test starts from.
    void Arrange()
    {
        devices::Printer().ClearFailures();
        devices::Printer().UpdateState([](devices::EngineState& s) {
            s.channels[CHANNEL_SENSOR_FIRST] = 120;
            s.channels[CHANNEL_SENSOR_SECOND] = 45;
            s.channels[CHANNEL_SENSOR_THIRD] = 200;
            s.paperPath = {5370, 1150, 1960, 45, 275, 820, 0, 0, 0, 0, 0, 0};
            s.installedOptions = INSTALLED_OPTION_CUTTER;
            s.cuts = 17;
            s.printedDots = 7'200'000;
            s.energyDensity = 1.05;
        });
        Files().MakeFolder("Hard Disk");
        ConfigWindow& window = Window();
        window.m_pControl = nullptr;
        window.m_strLinkInfo[0] = L"SKU-77";
        window.m_strLinkInfo[1] = L"L1.2";
        window.m_strLinkInfo[2] = L"P3";
        window.m_strLinkInfo[3] = L" USB, LAN";
        TovraPrinterProperties& settings = window.PrinterProperties();
        settings.SaveEnergyDensity(1.05, 7);
        ASSERT_TRUE(settings.SavePrintSpeed(3000));
        if (settings.m_pCurrentUnits != settings.m_pInchUnits.get()) settings.ToggleUnits();
    }
    void TearDown() override
    {
        devices::Printer().ClearFailures();
        if (m_main) Window().m_pControl = nullptr;
        MenuTest::TearDown();
        m_control.reset();
    }

    ConfigWindow& Window() { return static_cast<ConfigWindow&>(*m_main); }
    // The label's lines, without their "\r\n"; a line short of it ends the
    // list with "(no line end)".
    std::vector<std::string> Lines()
    {
        const std::string text = wince::ToUtf8(Window().ConfigurationLabelText().GetString());
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            lines.push_back(text.substr(start, end - start));
        }
        if (start != text.size()) lines.push_back("(no line end)");
        return lines;
    }
    // A printer of dpi dots per inch in the drawing core.
    void SetDrawingCoreDpi(int dpi)
    {
        m_control.emplace(m_log);
        m_control->Core().m_dpi = dpi;
        Window().m_pControl = &*m_control;
    }

    CallLog m_log;
    std::optional<RecordingControl> m_control;
};

TEST_F(ConfigurationLabel, ThirtyLinesFromTheEngineTheClockAndTheLinkModule)
{
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 30u);
    // What depends on the build and on the disks, by its form.
    EXPECT_TRUE(HasShape(lines[3], " Build Date: ##:##:##  ??? ?# ####")) << lines[3];
    EXPECT_TRUE(IsKilobytes(lines[5], " Internal: ")) << lines[5];
    EXPECT_TRUE(IsKilobytes(lines[6], " External USB: ")) << lines[6];
    const std::vector<std::string> expected = {
        "Version",
        " Firmware: 1.04.07",
        " Application: 2.10.0",
        lines[3],
        "Available Memory",
        lines[5],
        lines[6],
        "Sensor Values",
        " Leading Edge: 120",
        " Tape Out: 45",
        " Die Cut: 200",
        "Calibration Parameters",
        " Printline to Cutline: 6520",
        " Tapeout to Leading Edge: 3065",
        " Diecut to Tapeout: 45",
        " Leading Edge to Printline: 1150",
        " Rocker Steps: 275",
        "Lifetime Info.",
        " Feet Printed: 2000",
        " Cuts Made: 17",
        "Current Information",
        " Date: 03/07/2026",
        " Time: 03:04:05 PM",
        " Print Energy: 7 (1.05)",
        " Print Speed: 3 ips",
        "JRT Information",
        " Firmware Version: L1.2",
        " Protocol Version: P3",
        " SKU: SKU-77",
        " Interfaces: USB, LAN",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(ConfigurationLabel, LinesFollowTheEnginesAnswers)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::pair<size_t, std::string>> lines; // index, text
    };
    const auto engine = [](std::function<void(devices::EngineState&)> change) {
        return [change] { devices::Printer().UpdateState(change); };
    };
    const Case cases[] = {
        {"no cutter", engine([](devices::EngineState& s) { s.installedOptions = 0; }), {{19, " Cuts Made: N/A"}}},
        {"no link module",
         [this] {
             for (CString& text : Window().m_strLinkInfo) text.Empty();
         },
         {{25, "JRT Information"},
          {26, " Firmware Version: "},
          {27, " Protocol Version: "},
          {28, " SKU: "},
          {29, " Interfaces:"}}},
        {"14,400,000 dots at 300 dpi",
         [this, &engine] {
             engine([](devices::EngineState& s) { s.printedDots = 14'400'000; })();
             SetDrawingCoreDpi(300);
         },
         {{18, " Feet Printed: 4000"}}},
        {"203 dpi: whole inches, then whole feet", [this] { SetDrawingCoreDpi(203); },
         {{18, " Feet Printed: 2955"}}},
        {"0 dpi", [this] { SetDrawingCoreDpi(0); }, {{18, " Feet Printed: 0"}}},
        {"counters failing once are asked again",
         [] { devices::Printer().FailControlCodeTimes(IOCTL_PRN_GET_LIFETIME_COUNTERS, 1); },
         {{18, " Feet Printed: 2000"}, {19, " Cuts Made: 17"}}},
        {"counters failing twice are 0",
         [] { devices::Printer().FailControlCodeTimes(IOCTL_PRN_GET_LIFETIME_COUNTERS, 2); },
         {{18, " Feet Printed: 0"}, {19, " Cuts Made: 0"}}},
        {"no USB drive", [this] { fs::remove_all(Folder() / "Hard Disk"); },
         {{6, " External USB: Not Available"}}},
        {"no paper path from the engine",
         [] { devices::Printer().FailControlCode(IOCTL_PRN_GET_PEB_BLOCK); },
         {{12, " Printline to Cutline: 0"}, {13, " Tapeout to Leading Edge: 0"}, {16, " Rocker Steps: 0"}}},
        {"millimetres", [this] { Window().PrinterProperties().ToggleUnits(); },
         {{24, " Print Speed: 76 mmps"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange();
        c.arrange();
        const std::vector<std::string> lines = Lines();
        ASSERT_EQ(lines.size(), 30u);
        for (const auto& [index, text] : c.lines) EXPECT_EQ(lines.at(index), text) << "line " << index + 1;
    }
}

// From the menu the label prints while the printer is ready, and the status
// screen comes; while a job prints the request is dropped.
TEST_F(ConfigurationLabel, ReturnOnTheRowPrintsTheLabelOnlyWhileReady)
{
    ShowMenu();
    Menu().ResetToRoot();
    Enter({L"Status Info"});
    Select(L"Print Config. Label");
    m_main->IdleWnd()->SetState(TovraIdleWnd::PRINTING_UPDATE_STATE);
    Key(VK_RETURN);
    EXPECT_TRUE(devices::Printer().LastImage().empty());
    EXPECT_EQ(m_main->Mode(), CTovraMainWnd::MODE_MENU);
    EXPECT_EQ(Current(), L"Print Config. Label");

    m_main->IdleWnd()->SetState(TovraIdleWnd::READY_STATE);
    Key(VK_RETURN);
    EXPECT_EQ(devices::Printer().LastImage().filename(), "label-000001.png");
    EXPECT_EQ(m_main->Mode(), CTovraMainWnd::MODE_STATUS_SCREEN);
}

// On the default 4 x 6 in label at 300 dpi the framed text holds every line
// whole: from the frame's top to its bottom, 30 bands of ink where the lines
// begin (each with a capital), and blank media under the frame.
TEST_F(ConfigurationLabel, AllThirtyLinesPrintWholeOnTheDefaultLabel)
{
    ShowMenu();
    Menu().ResetToRoot();
    Enter({L"Status Info"});
    Select(L"Print Config. Label");
    Key(VK_RETURN);
    const std::optional<mfc::Surface> label = mfc::LoadPng(devices::Printer().LastImage());
    ASSERT_TRUE(label);
    ASSERT_EQ(label->Height(), 1800);
    // Rows of ink at the lines' first letters (the frame's side stands left
    // of them), in bands; a letter's own gaps are narrower than those
    // between lines.
    constexpr int kLetterGap = 8;
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < label->Height(); ++y) {
        bool ink = false;
        for (int x = 20; x < 60 && !ink; ++x) ink = label->GetPixel(x, y);
        if (!ink) continue;
        if (!bands.empty() && y - bands.back().second < kLetterGap) {
            bands.back().second = y + 1;
        } else {
            bands.emplace_back(y, y + 1);
        }
    }
    // The frame's top, the 30 lines, each a capital's height, the frame's
    // bottom.
    std::string runs;
    for (const auto& [top, bottom] : bands) runs += std::to_string(top) + "-" + std::to_string(bottom) + " ";
    ASSERT_EQ(bands.size(), 32u) << runs;
    EXPECT_LE(bands.front().second - bands.front().first, 3) << "the frame's top";
    for (size_t line = 1; line <= 30; ++line) {
        EXPECT_NEAR(bands[line].second - bands[line].first, 41, 3) << "line " << line << ": " << runs;
    }
    EXPECT_LE(bands.back().second - bands.back().first, 3) << "the frame's bottom";
    EXPECT_LT(bands.back().second, label->Height()) << "the frame ends on the label";
}

} // namespace
} // namespace menu_test
