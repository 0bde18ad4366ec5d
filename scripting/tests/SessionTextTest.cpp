// Text objects: frame, layout, font and style, and the variable kinds,
// against the drawing library's objects.
#include "SessionFixture.h"

#include "mfc/WinUser.h"

#include <climits>

namespace {

// The parameters of a text command, in layout order, with plain values to
// change one by one.
struct TextParams {
    // Index 0 is the text, 1 to 4 the frame's x, y, width and height in dots, 5 the font face, 6
    // the sizing, 7 the point size, 8 the justification, 10 the rotation, 11 and 12 the bounding
    // box and its thickness, and 13 to 17 the bold, italic, underline, reverse and vertical flags,
    // as the tests below read them; the variable kinds take entries from 18 on.
    std::vector<CString> values{L"Hello", L"30", L"60", L"600", L"90", L"Arial", L"MANUAL", L"12", L"L",
                                L"",      L"0",  L"F",  L"1",   L"F",  L"F",     L"F",      L"F",  L"F"};

    // Grows the list with empty texts when the index lies past its end, so Set(22, ...) on the 18
    // defaults leaves 18 to 21 empty unless they are set too; returning *this lets the calls
    // chain.
    TextParams& Set(size_t index, const wchar_t* value)
    {
        if (index >= values.size()) {
            values.resize(index + 1);
        }
        values[index] = value;
        return *this;
    }
    // Copies the values in order into the parameter list that CreateGenericText reads.
    LabelParams List() const
    {
        LabelParams list;
        for (const CString& v : values) {
            list.Add(v);
        }
        return list;
    }
};

// Each test starts with Arial and Courier installed and one LC_NEW_LABEL command already run.
class SessionText : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        InstallFonts({L"Arial", L"Courier"});
        Run({Command(LC_NEW_LABEL).release()});
    }

    // Makes a text object of the given data source kind and returns the drawing's last object as a
    // text object, or null when it is not one; each test asserts it is not null before reading it.
    YDrawText* Make(const TextParams& params, int kind = DATASOURCE_FIXED)
    {
        LabelParams list = params.List();
        session->CreateGenericText(list, kind);
        return dynamic_cast<YDrawText*>(Last());
    }
};

// With the defaults the frame is x and y with width and height added: 30 + 600 gives right 630 and
// 60 + 90 gives bottom 150. The lowercase face "courier" comes out as the installed "Courier", the
// new object is selected and nothing is logged.
TEST_F(SessionText, StaticTextTakesItsFrameTextAndFontFromTheCommand)
{
    YDrawText* text = Make(TextParams().Set(5, L"courier").Set(10, L"90"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), CString(L"Hello"));
    EXPECT_EQ(text->GetFrame().left, 30);
    EXPECT_EQ(text->GetFrame().top, 60);
    EXPECT_EQ(text->GetFrame().right, 630);
    EXPECT_EQ(text->GetFrame().bottom, 150);
    EXPECT_STREQ(text->m_Font.lfFaceName, L"Courier");
    EXPECT_EQ(text->m_nPointSize, 12);
    EXPECT_EQ(text->m_nRotation, 90);
    EXPECT_EQ(text->m_nDataSource, DATASOURCE_FIXED);
    EXPECT_EQ(text->m_nBorderThickness, 0);
    EXPECT_EQ(drawing.GetSelectedObjects()->GetHeadObject(), text);
    EXPECT_TRUE(SessionLogLines().empty());
}

TEST_F(SessionText, DotsBecomeDrawingUnitsAtThePrintersScale)
{
    easel::PrinterProfile printer;
    printer.dpi = 203;
    printer.unitsPerInch = 1000;
    drawing.SetPrinterProfile(printer);
    // At 203 dpi and 1000 units per inch, x of 203 dots is 1000 units and height 406 is 2000, so
    // bottom is 492 + 2000; the negative width of -34 units makes the frame run from 966 to 1000,
    // left of x, rather than right lying below left.
    YDrawText* text = Make(TextParams().Set(1, L"203").Set(2, L"100").Set(3, L"-7").Set(4, L"406"));
    ASSERT_NE(text, nullptr);
    // 100 x 1000 / 203 = 492.6, truncated; -7 x 1000 / 203 = -34.5, toward zero.
    EXPECT_EQ(text->GetFrame(), CRect(966, 492, 1000, 2492));
}

// At 1 dpi each dot is 1000 units, so these values and the int extremes would go far past the int
// range if multiplied directly; only the signs and the order of the edges are checked.
TEST_F(SessionText, HugePositionsAndSizesNeitherOverflowNorWrap)
{
    easel::PrinterProfile printer;
    printer.dpi = 1;
    printer.unitsPerInch = 1000;
    drawing.SetPrinterProfile(printer);
    YDrawText* text = Make(TextParams().Set(1, L"99999999999").Set(2, L"-2147483648").Set(3, L"2147483647"));
    ASSERT_NE(text, nullptr);
    const CRect& frame = text->GetFrame();
    EXPECT_GT(frame.left, 0);
    EXPECT_LT(frame.top, 0);
    EXPECT_GE(frame.right, frame.left);
    EXPECT_GE(frame.bottom, frame.top);
}

// Only exact uppercase AUTOSIZE turns auto-fit on, and then the command's 24 is not used; FREEFORM
// and MANUAL take 24. Lowercase or empty sizing sets neither auto-fit nor the size, leaving 10.
// Word wrap is on in every case.
TEST_F(SessionText, SizingDecidesLayoutFlagsAndWhetherTheFontSizeIsSet)
{
    const struct {
        const wchar_t* sizing;
        int sizingFlag;
        int autoFit;
        int pointSize;
    } cases[] = {{L"AUTOSIZE", 1, 1, 10}, {L"FREEFORM", 0, 0, 24}, {L"MANUAL", 1, 0, 24},
                 {L"autosize", 1, 0, 10}, {L"", 1, 0, 10}};
    for (const auto& c : cases) {
        // Names the sizing text in a failure, since all cases share one loop.
        SCOPED_TRACE(testing::PrintToString(CString(c.sizing).str()));
        YDrawText* text = Make(TextParams().Set(6, c.sizing).Set(7, L"24"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->m_nSizing, c.sizingFlag);
        EXPECT_EQ(text->m_nAutoFit, c.autoFit);
        EXPECT_EQ(text->m_nPointSize, c.pointSize);
        EXPECT_EQ(text->m_nWordWrap, 1);
    }
}

// Free-form sizing still places the frame at the command's x and y and keeps the width of 600.
TEST_F(SessionText, FreeFormTextKeepsItsPositionThroughTheFrameInInches)
{
    YDrawText* text = Make(TextParams().Set(6, L"FREEFORM").Set(1, L"150").Set(2, L"75"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetFrame().TopLeft(), CPoint(150, 75));
    EXPECT_EQ(text->GetFrame().Width(), 600);
}

// Only the uppercase letters L, C and R choose their justification; any other text, lowercase or
// empty, falls to right.
TEST_F(SessionText, JustificationAndFlagsNeedTheirExactTexts)
{
    const struct {
        const wchar_t* justify;
        int justification;
    } justifications[] = {{L"L", JUSTIFY_LEFT}, {L"C", JUSTIFY_CENTER}, {L"R", JUSTIFY_RIGHT},
                          {L"l", JUSTIFY_RIGHT}, {L"", JUSTIFY_RIGHT}};
    for (const auto& c : justifications) {
        YDrawText* text = Make(TextParams().Set(8, c.justify));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->m_nJustification, c.justification);
    }

    // Indices 13 to 17 turn bold, italic, underline, reverse and vertical on, each with the exact
    // text T.
    YDrawText* on = Make(TextParams().Set(13, L"T").Set(14, L"T").Set(15, L"T").Set(16, L"T").Set(17, L"T"));
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->m_Font.lfWeight, FW_BOLD);
    EXPECT_EQ(on->m_Font.lfItalic, 1);
    EXPECT_EQ(on->m_Font.lfUnderline, 1);
    EXPECT_TRUE(on->m_bReverse);
    EXPECT_EQ(on->m_nVertical, 1);

    // t, TRUE, Y, 1 and T with a leading space all count as off.
    YDrawText* off = Make(TextParams().Set(13, L"t").Set(14, L"TRUE").Set(15, L"Y").Set(16, L"1").Set(17, L" T"));
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->m_Font.lfWeight, FW_NORMAL);
    EXPECT_EQ(off->m_Font.lfItalic, 0);
    EXPECT_EQ(off->m_Font.lfUnderline, 0);
    EXPECT_FALSE(off->m_bReverse);
    EXPECT_EQ(off->m_nVertical, 0);
}

// Index 11 shows the box only for exact T, and then index 12 is the thickness, an empty one giving
// 1; any other show text gives 0 whatever the thickness.
TEST_F(SessionText, BoundingBoxTakesItsThicknessOrOne)
{
    const struct {
        const wchar_t* show;
        const wchar_t* thickness;
        int border;
    } cases[] = {{L"T", L"4", 4}, {L"T", L"", 1}, {L"F", L"4", 0}, {L"t", L"4", 0}};
    for (const auto& c : cases) {
        YDrawText* text = Make(TextParams().Set(11, c.show).Set(12, c.thickness));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->m_nBorderThickness, c.border);
    }
}

TEST_F(SessionText, AFontNotInstalledIsLoggedAndTheDefaultKept)
{
    // The face asked for is not installed, so the face stays Arial and one log line names it.
    YDrawText* text = Make(TextParams().Set(5, L"Wingdings"));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->m_Font.lfFaceName, L"Arial");
    EXPECT_EQ(SessionLogLines(),
              std::vector<std::string>{"Unable to locate font: Wingdings, System Default will be used"});
}

TEST_F(SessionText, PromptedTextAsksForItsDataAtPrintTime)
{
    // For a prompt, index 0 becomes the default answer and index 18 the question, the title is
    // "Message", and the session's variable data kind becomes a prompt.
    YDrawText* text = Make(TextParams().Set(0, L"default").Set(18, L"Enter the lot"), DATASOURCE_PROMPT);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_nDataSource, DATASOURCE_PROMPT);
    EXPECT_EQ(text->m_Prompt.text, CString(L"Enter the lot"));
    EXPECT_EQ(text->m_Prompt.defaultAnswer, CString(L"default"));
    EXPECT_EQ(text->m_Prompt.title, CString(L"Message"));
    EXPECT_EQ(session->VariableDataKind(), easel::PRINTDATA_PROMPT);

    // Without the prompt text the prompt is empty.
    YDrawText* bare = Make(TextParams(), DATASOURCE_PROMPT);
    ASSERT_NE(bare, nullptr);
    // The default list ends at index 17, so there is no entry 18 to read.
    EXPECT_TRUE(bare->m_Prompt.text.IsEmpty());
}

TEST_F(SessionText, DateTimeTextTakesItsFormat)
{
    // Index 18 is the format; unlike a prompt or a sequence, date and time text leaves the print
    // data kind fixed.
    YDrawText* text = Make(TextParams().Set(18, L"MM/dd/yyyy"), DATASOURCE_DATETIME);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_nDataSource, DATASOURCE_DATETIME);
    EXPECT_EQ(text->m_strDateTimeFormat, CString(L"MM/dd/yyyy"));
    EXPECT_EQ(session->VariableDataKind(), easel::PRINTDATA_FIXED);
}

TEST_F(SessionText, SequencesSetTheSerialAndTheLargestLabelCountOfTheJob)
{
    auto sequence = [](const wchar_t* count) {
        // Index 18 is the start, 19 the increment, 20 the count, 21 the prefix and 22 the postfix.
        return TextParams().Set(18, L"A001").Set(19, L"2").Set(20, count).Set(21, L"<").Set(22, L">");
    };
    YDrawText* five = Make(sequence(L"5"), DATASOURCE_SEQUENCE);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->m_nDataSource, DATASOURCE_SEQUENCE);
    EXPECT_EQ(five->m_Sequence.start, CString(L"A001"));
    EXPECT_EQ(five->m_Sequence.increment, 2);
    EXPECT_EQ(five->m_Sequence.count, 5);
    EXPECT_EQ(five->m_Sequence.prefix, CString(L"<"));
    EXPECT_EQ(five->m_Sequence.postfix, CString(L">"));
    // Counts of 5, 10 and 3 leave the session's sequence label count at 10, the largest, not the
    // last.
    Make(sequence(L"10"), DATASOURCE_SEQUENCE);
    Make(sequence(L"3"), DATASOURCE_SEQUENCE);
    EXPECT_EQ(session->SequenceLabelCount(), 10);
    EXPECT_EQ(session->VariableDataKind(), easel::PRINTDATA_SEQUENCE);

    // A list too short for the sequence carries none of its values.
    YDrawText* shortList = Make(TextParams().Set(18, L"B1").Set(19, L"1").Set(20, L"50"), DATASOURCE_SEQUENCE);
    // This list stops at index 20, without prefix and postfix, so start stays empty, count 0 and
    // the session's count 10.
    ASSERT_NE(shortList, nullptr);
    EXPECT_TRUE(shortList->m_Sequence.start.IsEmpty());
    EXPECT_EQ(shortList->m_Sequence.count, 0);
    EXPECT_EQ(session->SequenceLabelCount(), 10);
}

TEST_F(SessionText, TextCommandsOfAJobReachThePrintData)
{
    // The parameters after the first, without the variable entries; each job line puts its own
    // first parameter before them and its variable entries after them.
    const std::string text = "|30|30|600|90|Arial|MANUAL|12|L||0|F|1|F|F|F|F|F";
    // The two id 21 lines give counts of 4 and 7 at index 20 and the print data take 7; the second
    // job's id 20 line puts Lot? at index 18 and prints with a count of 1.
    RunJob("1\n21|1" + text + "|1|1|4||\n21|1" + text + "|1|1|7||\n5\n");
    RunJob("1\n20|x" + text + "|Lot?\n5\n");
    ASSERT_EQ(printer.prints.size(), 2u);
    const easel::PrintDataEntry& sequence = printer.prints[0].entries.at(0);
    EXPECT_EQ(sequence.kind, easel::PRINTDATA_SEQUENCE);
    EXPECT_EQ(sequence.sequenceCount, 7);
    EXPECT_EQ(sequence.step, 1);
    const easel::PrintDataEntry& prompt = printer.prints[1].entries.at(0);
    EXPECT_EQ(prompt.kind, easel::PRINTDATA_PROMPT);
    EXPECT_EQ(prompt.sequenceCount, 1);
}

TEST_F(SessionText, WithoutADrawingInterfaceAJobRunsAndAsksForNothing)
{
    // A session with no drawing interface, given the command-list parser and the same registered
    // message id as the driver.
    TestSession bare(nullptr);
    bare.UseCommandListParser();
    bare.ScriptMessageId = RegisterWindowMessage(L"TovraMainWndScriptMsg");
    // Drains the thread's whole message queue, keeping only the wParam of script messages, so each
    // call sees what was posted since the last; the call below clears anything left from set-up.
    const auto posted = [&bare] {
        std::vector<WPARAM> codes;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == bare.ScriptMessageId) {
                codes.push_back(msg.wParam);
            }
        }
        return codes;
    };
    posted();
    // Objects of every kind, a prompt and a sequence among them: none can be
    // made, so no prompt is announced and the print data stay fixed.
    const std::string text = "|30|30|600|90|Arial|MANUAL|12|L||0|F|1|F|F|F|F|F";
    const std::string job = "1\n19|x" + text + "\n20|x" + text + "\n21|1" + text + "|1|1|4||\n" +
                            "9|Code 128 Auto|A1|10|10|60|0|T|BOTTOM|20|3.0|F|Lot?\n" +
                            "18|RECTANGLE|0|0|10|10|1|0|0|NONE|0\n10|0|0|10|10|1\n39|2|0|0|10|10|NONE|1\n" +
                            "27|LOGO.PNG|0|0|10|10|N\n5\n";
    bare.ProcessData(new ScriptingData(std::vector<BYTE>(job.begin(), job.end()), 1));
    EXPECT_EQ(posted(), (std::vector<WPARAM>{SCRIPT_MSG_PARSING, SCRIPT_MSG_PRINTING, SCRIPT_MSG_DONE}));
    EXPECT_EQ(bare.VariableDataKind(), easel::PRINTDATA_FIXED);
    EXPECT_EQ(bare.SequenceLabelCount(), 1);

    CString config = L"x";
    // The configuration label call still returns true here.
    EXPECT_TRUE(bare.PrintConfigLabel(config, 1));
    EXPECT_TRUE(posted().empty()) << "no label, so nothing printing";
}

} // namespace
