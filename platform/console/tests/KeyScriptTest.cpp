// Key scripts: each kind of step read from its line, the lines that are no
// step named, and a whole script run against a panel window.
#include "console/KeyScript.h"

#include "mfc/CWnd.h"
#include "mfc/WindowDC.h"
#include "testkit/TestDeviceFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using Kind = console::KeyStep::Kind;

// Parses a script held in a string. When the caller passes an error, it expects the read to fail;
// with no error passed, it expects success.
std::vector<console::KeyStep> Read(const std::string& script, console::KeyScriptError* error = nullptr)
{
    std::istringstream in(script);
    std::vector<console::KeyStep> steps;
    console::KeyScriptError ignored;
    const bool read = console::ReadKeyScript(in, steps, error ? *error : ignored);
    EXPECT_EQ(read, error == nullptr) << script;
    return steps;
}

TEST(KeyScript, ReadsEveryKindOfStep)
{
    const auto steps = Read("# comment\n\n  DOWN \nmenu\nctrl+alt+f12\n\"é a\"\nhold up 1.5\nwait 0.25\n"
                            "condition 53 off\nsnap out put.png\nprint\ndraw 24\nwait 3600\nhold left 60\nwait Job\n");
    ASSERT_EQ(steps.size(), 13u);
    EXPECT_EQ(steps[0].kind, Kind::Key);
    EXPECT_EQ(steps[0].key, VK_DOWN);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[1].key, VK_MENU);
    EXPECT_EQ(steps[2].key, VK_F12);
    EXPECT_EQ(steps[2].modifiers, mfc::kControl | mfc::kAlt);
    EXPECT_EQ(steps[3].kind, Kind::Type);
    EXPECT_EQ(steps[3].text, L"é a");
    EXPECT_EQ(steps[4].kind, Kind::Hold);
    EXPECT_EQ(steps[4].key, VK_UP);
    EXPECT_EQ(steps[4].duration, 1500ms);
    EXPECT_EQ(steps[5].kind, Kind::Wait);
    EXPECT_EQ(steps[5].duration, 250ms);
    EXPECT_EQ(steps[6].kind, Kind::Condition);
    EXPECT_EQ(steps[6].condition, 53u);
    EXPECT_FALSE(steps[6].on);
    EXPECT_EQ(steps[7].file, "out put.png");
    EXPECT_EQ(steps[8].kind, Kind::Print);
    EXPECT_EQ(steps[9].kind, Kind::Draw);
    EXPECT_EQ(steps[9].terminalRows, 24);
    // A wait of 3600 seconds is accepted, while 3600.5 is rejected below, so 3600 is the inclusive
    // bound; likewise a hold allows 60 seconds but not 61.
    EXPECT_EQ(steps[10].duration, 3600s) << "the longest wait";
    EXPECT_EQ(steps[11].duration, 60s) << "the longest hold";
    EXPECT_EQ(steps[12].kind, Kind::WaitJob);
}

TEST(KeyScript, NamesTheFirstLineThatIsNoStep)
{
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"jump", "not a step: \"jump\""},
        {"down down", "not a step"},
        {"ctrl+down+up", "not a step"},
        {"meta+down", "not a step"},
        {"\"", "double quotes"},
        {"\"\"", "double quotes"},
        {"wait", "wait needs the seconds"},
        {"wait -1", "wait needs the seconds"},
        {"wait 2s", "wait needs the seconds"},
        {"wait 3600.5", "wait 3600.5: at most 3600 seconds"},
        {"wait 1e300", "wait 1e300: at most 3600 seconds"},
        {"wait inf", "at most 3600 seconds"},
        {"wait nan", "wait needs the seconds"},
        {"wait job 2", "wait needs the seconds to wait, or job"},
        {"wait jobs", "wait needs the seconds to wait, or job"},
        {"hold down", "hold needs a key"},
        {"hold jump 1", "hold needs a key"},
        {"hold down x", "hold needs a key"},
        {"hold down 61", "hold 61: at most 60 seconds"},
        {"condition 53", "condition needs a code and on or off"},
        {"condition x on", "condition needs a code and on or off"},
        {"condition 54321 on", "54321 is no printer condition"},
        {"snap", "snap needs a file"},
        {"print now", "not a step"},
        {"draw", "draw needs the terminal's rows"},
        {"draw 0", "draw needs the terminal's rows"},
        {"draw 24x80", "draw needs the terminal's rows"},
    };
    for (const auto& c : cases) {
        console::KeyScriptError error;
        Read(std::string("down\n# x\n") + c.line + "\nup\n", &error);
        EXPECT_EQ(error.line, 3) << c.line;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.line << ": " << error.message;
    }
}

// Shows "Ready", then the last key or characters it got; counts the Down
// key's messages.
class Panel : public CWnd {
public:
    // Key messages replace the text, but characters are appended to it, so after Menu the
    // characters "ab" show "Menuab".
    std::wstring shown = L"Ready";
    int downs = 0, repeats = 0, ups = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_KEYDOWN:
            // Bit 30 of lParam is set when a key-down message repeats a key already held, so only
            // the repeats of Down are counted in repeats.
            if (wParam == VK_DOWN) ++downs, repeats += (lParam & 0x40000000) != 0;
            Show(L"Key " + std::to_wstring(wParam));
            break;
        case WM_KEYUP:
            ups += wParam == VK_DOWN;
            break;
        // The menu key arrives as a system key-down message rather than WM_KEYDOWN.
        case WM_SYSKEYDOWN:
            Show(L"Menu");
            break;
        case WM_CHAR:
            Show(shown + static_cast<wchar_t>(wParam));
            break;
        case WM_PAINT: {
            CPaintDC dc(this);
            dc.FillSolidRect(0, 0, 132, 64, RGB(255, 255, 255));
            dc.TextOut(2, 2, CString(shown.c_str()));
            return 0;
        }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    void Show(std::wstring text)
    {
        shown = std::move(text);
        Invalidate();
    }
};

class KeyScriptRun : public ::testing::Test {
protected:
    // Writes the script to the device folder and runs it headlessly. The callback creates and
    // focuses the panel before the steps run, and the exit code of the run is returned.
    int RunScript(const std::string& script)
    {
        m_device.MakeFile("keys.txt", script);
        return console::RunHeadless(
            m_device / "keys.txt",
            [this] {
                m_panel.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 132, 64), nullptr, 0);
                m_panel.SetFocus();
            },
            m_out, m_err);
    }

    testkit::TestDeviceFolder m_device{"console"};
    Panel m_panel;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

TEST_F(KeyScriptRun, PrintsTheTextsAfterEachStepWasHandled)
{
    EXPECT_EQ(RunScript("print\ndown\nprint\nmenu\n\"ab\"\nprint\n"), 0) << m_err.str();
    // Each print writes the panel's text followed by a "--" line. Down shows "Key 40", because
    // VK_DOWN has the code 40.
    EXPECT_EQ(m_out.str(), "Ready\n--\nKey 40\n--\nMenuab\n--\n");
}

TEST_F(KeyScriptRun, DrawsTheLcdAsATerminalOfThatHeightShowsIt)
{
    EXPECT_EQ(RunScript("draw 24\ndraw 40\ndraw 18\n"), 0) << m_err.str();
    const std::string out = m_out.str();
    const size_t braille = out.find("--\n");
    // These are the offsets of the first and second "--" separators, which end the output of the
    // first two draw steps.
    const size_t quadrants = out.find("--\n", braille + 3);
    // Frame, 16 rows of braille cells, frame, help line; then 32 rows of
    // quadrants; then, too short for either, what the terminal needs.
    EXPECT_EQ(std::count(out.begin(), out.begin() + braille, '\n'), 19);
    // With 2×2 quadrant cells, the 64 LCD rows take 32 terminal rows, plus two frame rows and the
    // help line, which gives 35. Braille cells are 2×4, giving 16 rows plus 3, which is 19.
    EXPECT_EQ(std::count(out.begin() + braille + 3, out.begin() + quadrants, '\n'), 35);
    // At 18 rows neither drawing fits. The 19 rows come from braille, and the 68 columns are 132/2
    // cells plus two frame columns.
    EXPECT_EQ(out.substr(quadrants + 3), "The LCD needs a larger terminal: at least 68 columns and 19 rows. Esc quits.\n--\n");
    EXPECT_EQ(out.rfind("┌─", 0), 0u);
    EXPECT_NE(out.find("\n│⠀"), std::string::npos) << "braille cells in the frame";
    EXPECT_NE(out.find("Esc = quit\n--\n"), std::string::npos);
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << "no colours";
}

TEST_F(KeyScriptRun, AHeldKeyRepeatsUntilItIsLetGo)
{
    // Holding Down for 1 s gives one first key-down and 10 repeats, which is 11 key-down messages,
    // followed by one key-up on release.
    EXPECT_EQ(RunScript("hold down 1\n"), 0) << m_err.str();
    // Down at 0, repeats from 500 ms every 50 ms while held.
    EXPECT_EQ(m_panel.downs, 11);
    EXPECT_EQ(m_panel.repeats, 10);
    EXPECT_EQ(m_panel.ups, 1);
}

TEST_F(KeyScriptRun, AScriptThatCannotBeReadRunsNothing)
{
    EXPECT_EQ(RunScript("print\nprint 2\n"), 2);
    EXPECT_EQ(m_out.str(), "");
    EXPECT_NE(m_err.str().find("keys.txt:2: "), std::string::npos) << m_err.str();
    // A script file that does not exist also returns 2.
    EXPECT_EQ(console::RunHeadless(m_device / "missing.txt", [] {}, m_out, m_err), 2);
}

} // namespace
