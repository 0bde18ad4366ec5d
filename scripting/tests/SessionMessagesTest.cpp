// What the label session posts to the main window, in order: progress of a
// job and of the built-in labels, prompted fields, and the job's print speed
// and density.
#include "SessionFixture.h"

#include "mfc/WinUser.h"

#include <utility>

namespace {

using Posted = std::vector<std::pair<WPARAM, LPARAM>>;

class SessionMessages : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        session->ScriptMessageId = RegisterWindowMessage(L"TovraMainWndScriptMsg");
        Drain();
    }

    // The script messages posted since the last call, as the main window
    // receives them.
    Posted Drain()
    {
        Posted posted;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == session->ScriptMessageId) {
                posted.emplace_back(msg.wParam, msg.lParam);
            }
        }
        return posted;
    }
};

constexpr const char* kPrompt = "20|x|0|0|100|50|Arial|MANUAL|12|L||0|F|1|F|F|F|F|F|Lot?\n";

TEST_F(SessionMessages, AJobPostsParsingThenEachPrintThenDone)
{
    CallbackLog::errorsAnswer = false;
    RunJob(std::string("1\n") + kPrompt + kPrompt + "5\n37|e\n5\n1\n5\n");
    EXPECT_EQ(Drain(), (Posted{{0x21, 0}, {0x25, 0}, {0x25, 0}, {0x22, 0}, {0x22, 0}, {0x22, 0}, {0x23, 0}}));
    EXPECT_EQ(printer.prints.size(), 2u) << "the refused print still posts its code";

    RunJob("1\n5\n", 7);
    EXPECT_EQ(Drain(), (Posted{{0x21, 0}, {0x23, 0}}));
}

TEST_F(SessionMessages, PrintSpeedPassesAsWrittenAndDensityIsHeldWithin80To115)
{
    // The engine, not the session, refuses a speed outside its range.
    const struct {
        const char* command;
        LPARAM posted;
    } cases[] = {
        {"33|2000", 2000}, {"33|0", 0},       {"33|-3000", -3000}, {"33|4001", 4001}, {"33|", 0},
        {"33|3x", 3},      {"34|50", 8000},   {"34|100", 10000},   {"34|200", 11500}, {"34|", 8000},
        {"34|115", 11500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        RunJob(std::string(c.command) + "\n");
        const WPARAM code = c.command[1] == '3' ? 0x26 : 0x27;
        EXPECT_EQ(Drain(), (Posted{{0x21, 0}, {code, c.posted}, {0x23, 0}}));
    }
}

TEST_F(SessionMessages, BuiltInLabelsPostPrintingThenDone)
{
    CString text = L"text";
    session->PrintConfigLabel(text, 1);
    EXPECT_EQ(Drain(), (Posted{{0x22, 0}, {0x23, 0}}));

    CArray<CString, CString> names;
    names.Add(L"Arial");
    session->PrintFontLabel(&names);
    EXPECT_EQ(Drain(), (Posted{{0x22, 0}, {0x22, 0}, {0x23, 0}}));

    names.Add(L"Second");
    session->PrintGraphicsLabel(&names);
    EXPECT_EQ(Drain(), (Posted{{0x22, 0}, {0x23, 0}}));
    EXPECT_EQ(printer.prints.size(), 3u);
}

} // namespace
