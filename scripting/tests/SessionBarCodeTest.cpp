// Bar-code commands: the symbology by name, the object's frame and settings,
// the drawing library's preferences, fixed, sequence and prompted data, and
// commands the session skips with a log line.
#include "SessionFixture.h"

#include "mfc/WinUser.h"
#include "wince/Excerpt.h"

namespace {

// The parameters of a bar-code command, in layout order, with plain values
// to change one by one.
struct BarCodeParams {
    // Eleven entries, by index: symbology name, data, left, top and height in printer dots,
    // rotation, human-readable flag, its location, x-dimension, ratio and check-character flag.
    // Eleven entries make fixed data, and x-dimension 20 and ratio 3.0 are also what the session
    // falls back to when entries 8 or 9 are refused.
    std::vector<CString> values{L"Code 39", L"ABC-1", L"30", L"60", L"90", L"0", L"T", L"BOTTOM", L"20", L"3.0", L"F"};

    // Grows the list with empty entries when the index lies past its end, so Set(15, ...) on an
    // eleven-entry list leaves entries 11 to 14 empty. It returns itself so that calls chain.
    BarCodeParams& Set(size_t index, const wchar_t* value)
    {
        if (index >= values.size()) {
            values.resize(index + 1);
        }
        values[index] = value;
        return *this;
    }
    // Cuts the list or pads it with empty entries. The session reads the data source from this
    // count alone, so the count is how a case picks fixed (11), prompted (12) or sequence (16)
    // data.
    BarCodeParams& Resize(size_t count)
    {
        values.resize(count);
        return *this;
    }
    // A prompt: the prompt text as the twelfth entry.
    BarCodeParams& Prompt(const wchar_t* text) { return Resize(11).Set(11, text); }
    // A sequence: start, increment, number of labels, prefix and postfix.
    BarCodeParams& Sequence(const wchar_t* start, const wchar_t* increment, const wchar_t* count)
    {
        // Resize(11) first drops any entries past the layout, so the five sequence entries always
        // land at 11 to 15 and the list ends with sixteen.
        return Resize(11).Set(11, start).Set(12, increment).Set(13, count).Set(14, L"P-").Set(15, L"-Q");
    }
    // Builds a new command holding every entry under the given id. The caller owns it and must
    // delete it, as Make and the sequence case do. The id alone does not choose the data source;
    // the length test shows this.
    LabelCommand* Command(int id = LC_BARCODE) const
    {
        auto* command = new LabelCommand(id);
        for (const CString& v : values) {
            command->params.Add(v);
        }
        return command;
    }
};

// Each case starts on a fresh label, so Objects() holds only the bar codes that case made.
class SessionBarCode : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // Run takes the raw pointers and deletes them after the job, hence release().
        Run({::Command(LC_NEW_LABEL).release()});
    }

    // Carries out the command on the current label; the bar code it made, or
    // null when it made none.
    YDrawBarCode* Make(const BarCodeParams& params, int id = LC_BARCODE)
    {
        // A refused command adds no object, so Make tells a made bar code from a refused one by
        // comparing the count before and after. The last object is cast only in the made case, and
        // a non-bar-code object would also yield null.
        const size_t before = Objects().size();
        LabelCommandList list;
        list.Add(params.Command(id));
        session->ActOnCommands(&list);
        // The list leaves its commands to the caller; this deletes the one Command allocated.
        delete list[0];
        return Objects().size() > before ? dynamic_cast<YDrawBarCode*>(Last()) : nullptr;
    }

    static void ClearSessionLog()
    {
        // The error log otherwise keeps every earlier command's lines. Deleting its file lets
        // SessionLogLines read only the lines of the commands that follow.
        DeleteFile((std::wstring(L"\\SD\\Store\\Logging\\") + SESSION_ERROR_LOG_NAME).c_str());
    }

    // The fields match GetBarcodePreferences's out-parameters one for one, in its order.
    struct Preferences {
        int xDimensionIndex, ratioIndex, symbologyId, humanReadable, fromObject, hrCheck, hrStartStop, check;
        float barHeight;
    };
    Preferences ReadPreferences()
    {
        Preferences p{};
        drawing.GetBarcodePreferences(p.xDimensionIndex, p.ratioIndex, p.symbologyId, p.humanReadable, p.fromObject,
                                      p.hrCheck, p.hrStartStop, p.check, p.barHeight);
        return p;
    }
};

TEST_F(SessionBarCode, FixedBarCodeTakesItsFrameAndSettingsFromTheCommand)
{
    // Rotation -90, x-dimension 30, ratio 2.5 and check flag T change. Left 30, top 60 and height
    // 90 come from the defaults.
    YDrawBarCode* barcode = Make(BarCodeParams().Set(5, L"-90").Set(8, L"30").Set(9, L"2.5").Set(10, L"T"));
    ASSERT_NE(barcode, nullptr);
    EXPECT_EQ(barcode->m_strSymbology, CString(L"Code 39"));
    EXPECT_EQ(barcode->m_nSymbologyId, 5);
    EXPECT_EQ(barcode->GetBarcodeData(), CString(L"ABC-1"));
    // Right edge 3000 units beyond the left, whatever the bars need.
    EXPECT_EQ(barcode->GetFrame(), CRect(30, 60, 3030, 150));
    // Height 90 dots at the fixture's 300 dots an inch gives 0.3 inch.
    EXPECT_FLOAT_EQ(barcode->m_fBarHeight, 0.3f);
    EXPECT_EQ(barcode->m_nXDimension, 30);
    EXPECT_FLOAT_EQ(barcode->m_fRatio, 2.5f);
    EXPECT_EQ(barcode->m_nHumanReadable, HUMANREADABLE_BELOW);
    EXPECT_EQ(barcode->m_nCheckChar, 1);
    EXPECT_EQ(barcode->m_nHRCheckChar, 0);
    EXPECT_EQ(barcode->m_nHRStartStop, 0);
    EXPECT_EQ(barcode->m_nRotation, 270) << "-90 as the drawing library keeps it";
    EXPECT_EQ(barcode->m_nDataSource, DATASOURCE_FIXED);
    EXPECT_EQ(barcode->GetPromptFlag(0), 0);
    EXPECT_EQ(drawing.GetSelectedObjects()->GetHeadObject(), barcode) << "left selected";

    // The library's preferences follow the last bar code, with ratio index 2
    // whatever its ratio.
    const Preferences p = ReadPreferences();
    // X-dimension 30 gives index (30 - 10) / 10 = 2, the same mapping checked for every case of
    // the rotation test.
    EXPECT_EQ(p.xDimensionIndex, 2);
    EXPECT_EQ(p.ratioIndex, 2);
    EXPECT_EQ(p.symbologyId, 5);
    EXPECT_EQ(p.humanReadable, HUMANREADABLE_BELOW);
    EXPECT_EQ(p.check, 1);
    EXPECT_EQ(p.hrCheck, 0);
    EXPECT_EQ(p.hrStartStop, 0);
    EXPECT_FLOAT_EQ(p.barHeight, 0.3f);
    // Accepted data leave the session log empty.
    EXPECT_TRUE(SessionLogLines().empty());
    EXPECT_EQ(session->VariableDataKind(), easel::PRINTDATA_FIXED);
}

TEST_F(SessionBarCode, DotsBecomeDrawingUnitsAtThePrintersScale)
{
    easel::PrinterProfile printer;
    printer.dpi = 203;
    printer.unitsPerInch = 1000;
    drawing.SetPrinterProfile(printer);
    // Left 203 dots is one inch, 1000 units. Top -7 dots and height 100 dots give -34 and 492
    // units, so bottom is -34 + 492 = 458 and right is 1000 + 3000.
    YDrawBarCode* barcode = Make(BarCodeParams().Set(2, L"203").Set(3, L"-7").Set(4, L"100"));
    ASSERT_NE(barcode, nullptr);
    // -7 x 1000 / 203 = -34.5, toward zero; 100 x 1000 / 203 = 492.6.
    EXPECT_EQ(barcode->GetFrame(), CRect(1000, -34, 4000, 458));
    // The bar height comes from the truncated 492 units (0.492 inch), not from 100 / 203 = 0.4926.
    EXPECT_FLOAT_EQ(barcode->m_fBarHeight, 0.492f);

    // Positions far beyond the label neither overflow nor wrap.
    barcode = Make(BarCodeParams().Set(2, L"99999999999").Set(3, L"2147483647").Set(4, L"2147483647"));
    ASSERT_NE(barcode, nullptr);
    EXPECT_GT(barcode->GetFrame().right, barcode->GetFrame().left);
    EXPECT_GT(barcode->GetFrame().bottom, barcode->GetFrame().top);
}

TEST_F(SessionBarCode, SymbologyNamesMatchWithoutRegardToCase)
{
    const struct {
        const wchar_t* name;
        const wchar_t* symbology;
    } cases[] = {{L"code 39", L"Code 39"}, {L"CODE 39", L"Code 39"}, {L"qrcode", L"QRCode"},
                 {L"ean/jan-13", L"EAN/JAN-13"}, {L"interleaved 2-OF-5", L"Interleaved 2-of-5"}};
    for (const auto& c : cases) {
        // Twelve digits is the length EAN/JAN-13 pads empty data to, so no length line is
        // expected. The final log check holds only the two type lines.
        YDrawBarCode* barcode = Make(BarCodeParams().Set(0, c.name).Set(1, L"400638133393"));
        ASSERT_NE(barcode, nullptr) << wince::Narrow(c.name);
        // The drawing library receives its own name, not the command's text.
        EXPECT_EQ(barcode->m_strSymbology, CString(c.symbology));
    }
    // Names are not trimmed, so the leading space makes no match. The log line keeps the space,
    // hence two spaces after the colon.
    EXPECT_EQ(Make(BarCodeParams().Set(0, L" Code 39")), nullptr);
    // Code 128 alone names no symbology here; the accepted name is Code 128 Auto.
    EXPECT_EQ(Make(BarCodeParams().Set(0, L"Code 128")), nullptr);
    EXPECT_EQ(SessionLogLines(),
              (std::vector<std::string>{"Invalid Barcode Type:  Code 39", "Invalid Barcode Type: Code 128"}));
}

TEST_F(SessionBarCode, RotationXDimensionAndRatioFromTheirTexts)
{
    // Rotation text that reads as no number gives 0. The values 450, -450 and 720 reduce to 90,
    // 270 and 0.
    const struct {
        size_t index;
        const wchar_t* text;
        // X-dimension is rounded to the nearest ten (25 → 30, 14 → 10, 84.9 → 80) and kept only
        // within 10 to 80. 85 rounds to 90 and 4 to 0, so both fall back to 20, as negative,
        // empty, huge and non-finite texts do; exponent form 4.0e1 reads as 40.
        int rotation, xDimension;
        // Ratio text must match an accepted spelling exactly. 2.0, 2:1, 2, 2.5 and 2.5:1 are
        // taken, while 2.50, 2.0:1 and empty text fall back to 3.0.
        float ratio;
    } cases[] = {
        {5, L"450", 90, 20, 3.0f},   {5, L"-450", 270, 20, 3.0f},  {5, L"720", 0, 20, 3.0f},
        {5, L"ninety", 0, 20, 3.0f}, {8, L"25", 0, 30, 3.0f},      {8, L"14", 0, 10, 3.0f},
        {8, L"80.9", 0, 80, 3.0f},   {8, L"84.9", 0, 80, 3.0f},    {8, L"85", 0, 20, 3.0f},
        {8, L"4", 0, 20, 3.0f},      {8, L"-20", 0, 20, 3.0f},     {8, L"", 0, 20, 3.0f},
        {8, L"1e300", 0, 20, 3.0f},  {8, L"-1e300", 0, 20, 3.0f},  {8, L"inf", 0, 20, 3.0f},
        {8, L"nan", 0, 20, 3.0f},    {8, L"4.0e1", 0, 40, 3.0f},   {9, L"2.0", 0, 20, 2.0f},
        {9, L"2:1", 0, 20, 2.0f},    {9, L"2", 0, 20, 2.0f},       {9, L"2.5", 0, 20, 2.5f},
        {9, L"2.5:1", 0, 20, 2.5f},  {9, L"2.50", 0, 20, 3.0f},    {9, L"2.0:1", 0, 20, 3.0f},
        {9, L"", 0, 20, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.index << " " << wince::Narrow(c.text));
        // Each case changes one entry from the defaults, so the other two values stay at 0, 20 and
        // 3.0 unless that entry is the one set.
        YDrawBarCode* barcode = Make(BarCodeParams().Set(c.index, c.text));
        ASSERT_NE(barcode, nullptr);
        EXPECT_EQ(barcode->m_nRotation, c.rotation);
        EXPECT_EQ(barcode->m_nXDimension, c.xDimension);
        EXPECT_FLOAT_EQ(barcode->m_fRatio, c.ratio);
        // The preference index follows the bar code's x-dimension as (x - 10) / 10: 10 → 0, 20 →
        // 1, 80 → 7.
        EXPECT_EQ(ReadPreferences().xDimensionIndex, (c.xDimension - 10) / 10);
    }
}

TEST_F(SessionBarCode, FlagsNeedTheirExactTexts)
{
    // Only the exact uppercase texts count: T for the human-readable and check flags, TOP for text
    // above. Any other location text puts the text below, and any other flag text means no
    // human-readable text or no check character.
    const struct {
        const wchar_t* symbology;
        const wchar_t* data;
        const wchar_t* humanReadable;
        const wchar_t* location;
        const wchar_t* check;
        int humanReadableType, checkChar;
    } cases[] = {
        {L"Code 39", L"A", L"T", L"TOP", L"T", HUMANREADABLE_ABOVE, 1},
        {L"Code 39", L"A", L"T", L"top", L"t", HUMANREADABLE_BELOW, 0},
        {L"Code 39", L"A", L"t", L"TOP", L"TRUE", HUMANREADABLE_NONE, 0},
        {L"Code 39", L"A", L"TRUE", L"BOTTOM", L"F", HUMANREADABLE_NONE, 0},
        // EAN/JAN never take the check character from the command.
        {L"EAN/JAN-13", L"400638133393", L"T", L"BOTTOM", L"T", HUMANREADABLE_BELOW, 0},
        {L"EAN/JAN-8", L"9638507", L"F", L"BOTTOM", L"T", HUMANREADABLE_NONE, 0},
        {L"UPCA", L"01234567890", L"F", L"BOTTOM", L"T", HUMANREADABLE_NONE, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wince::Narrow(c.symbology) + " " + wince::Narrow(c.humanReadable) + " " +
                     wince::Narrow(c.location) + " " + wince::Narrow(c.check));
        YDrawBarCode* barcode =
            Make(BarCodeParams().Set(0, c.symbology).Set(1, c.data).Set(6, c.humanReadable).Set(7, c.location).Set(10, c.check));
        ASSERT_NE(barcode, nullptr);
        EXPECT_EQ(barcode->m_nHumanReadable, c.humanReadableType);
        EXPECT_EQ(barcode->m_nCheckChar, c.checkChar);
        // The library's check preference follows the check character of the last bar code.
        EXPECT_EQ(ReadPreferences().check, c.checkChar);
    }
}

TEST_F(SessionBarCode, TheListsLengthAloneDecidesWhereTheDataComeFrom)
{
    // Twelve entries make a prompt even under the fixed command's id.
    YDrawBarCode* barcode = Make(BarCodeParams().Prompt(L"Lot number?"), LC_BARCODE);
    ASSERT_NE(barcode, nullptr);
    // Prompt flag 1 marks the field for the print to ask. The data entry becomes the default
    // answer, and it is also the data until the field is answered.
    EXPECT_EQ(barcode->GetPromptFlag(0), 1);
    EXPECT_EQ(barcode->m_Prompt.text, CString(L"Lot number?"));
    EXPECT_EQ(barcode->m_Prompt.defaultAnswer, CString(L"ABC-1"));
    EXPECT_EQ(barcode->m_Prompt.title, CString(L"Message"));
    EXPECT_EQ(barcode->GetBarcodeData(), CString(L"ABC-1"));
    EXPECT_EQ(session->VariableDataKind(), easel::PRINTDATA_FIXED) << "a prompt leaves the print data as they are";

    // Eleven entries under the prompted command's id are fixed data, and so
    // are 13, 14 and 17 entries.
    for (size_t count : {11u, 13u, 14u, 17u}) {
        SCOPED_TRACE(count);
        // Ids are crossed with counts. Neither the prompt id with eleven entries nor the sequence
        // id with lengths other than sixteen changes the source. Resize pads 13, 14 and 17 with
        // empty entries.
        barcode = Make(BarCodeParams().Resize(count), count == 11 ? LC_PROMPT_BARCODE : LC_SEQUENCE_BARCODE);
        ASSERT_NE(barcode, nullptr);
        EXPECT_EQ(barcode->GetPromptFlag(0), 0);
        EXPECT_EQ(barcode->m_nDataSource, DATASOURCE_FIXED);
        EXPECT_EQ(session->VariableDataKind(), easel::PRINTDATA_FIXED);
    }
}

TEST_F(SessionBarCode, EachPromptedBarCodeMadePostsOneCode)
{
    // RegisterWindowMessage returns the same id for the same name, so the session posts under the
    // id this thread filters on.
    session->ScriptMessageId = RegisterWindowMessage(L"TovraMainWndScriptMsg");
    // Drains this thread's whole queue and keeps the wParam of each script message, so each call
    // sees only what was posted since the last.
    const auto posted = [&] {
        std::vector<WPARAM> codes;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == session->ScriptMessageId) {
                codes.push_back(msg.wParam);
            }
        }
        return codes;
    };
    // Discards whatever earlier setup left queued.
    posted();
    Make(BarCodeParams().Prompt(L"One?"), LC_PROMPT_BARCODE);
    Make(BarCodeParams().Prompt(L"Two?"), LC_PROMPT_BARCODE);
    EXPECT_EQ(posted(), (std::vector<WPARAM>{SCRIPT_MSG_PROMPTED_FIELD, SCRIPT_MSG_PROMPTED_FIELD}));
    // Refused data, or fixed data under the prompted command's id: nothing.
    Make(BarCodeParams().Set(1, L"A*").Prompt(L"Three?"), LC_PROMPT_BARCODE);
    Make(BarCodeParams(), LC_PROMPT_BARCODE);
    EXPECT_TRUE(posted().empty());
}

TEST_F(SessionBarCode, SequencesSetTheSerialsAndTheLargestLabelCount)
{
    LabelCommandList list;
    // The start "007" is kept as text with its leading zeros, with increment 2 and five labels.
    list.Add(BarCodeParams().Sequence(L"007", L"2", L"5").Command(LC_SEQUENCE_BARCODE));
    list.Add(BarCodeParams().Sequence(L"100", L"1", L"3").Command(LC_SEQUENCE_BARCODE));
    session->ActOnCommands(&list);
    for (LabelCommand* c : list) {
        delete c;
    }
    ASSERT_EQ(Objects().size(), 2u);
    const YDrawObj& first = *Objects()[0];
    EXPECT_EQ(first.m_nDataSource, DATASOURCE_SEQUENCE);
    EXPECT_EQ(first.m_Sequence.start, CString(L"007"));
    EXPECT_EQ(first.m_Sequence.increment, 2);
    EXPECT_EQ(first.m_Sequence.count, 5);
    EXPECT_EQ(first.m_Sequence.prefix, CString(L"P-"));
    EXPECT_EQ(first.m_Sequence.postfix, CString(L"-Q"));
    EXPECT_EQ(session->VariableDataKind(), easel::PRINTDATA_SEQUENCE);
    // The job's label count is the largest sequence count: 5 against 3.
    EXPECT_EQ(session->SequenceLabelCount(), 5);

    // A count of 0 or below still gives one label. Each pass is a job of its own, so the earlier 5
    // does not carry over.
    for (const wchar_t* count : {L"0", L"-4"}) {
        Run({::Command(LC_NEW_LABEL).release(), BarCodeParams().Sequence(L"1", L"1", count).Command(LC_SEQUENCE_BARCODE)});
        EXPECT_EQ(session->VariableDataKind(), easel::PRINTDATA_SEQUENCE);
        EXPECT_EQ(session->SequenceLabelCount(), 1);
    }
}

// A print interface that asks for the prompted fields before it prints, as
// the printer's does, and keeps the bar codes' data.
class PromptingPrinter : public RecordingPrinter {
public:
    bool PrintLabels(const easel::PrintJob& job) override
    {
        // Returns false without printing when the label has prompted fields and asking them fails.
        // Asking first means the data read below are the answers, not the defaults.
        if (job.label->HasPromptedFields() && !job.askPrompts()) {
            return false;
        }
        for (const auto& object : job.label->objects) {
            if (const auto* barcode = dynamic_cast<const YDrawBarCode*>(object.get())) {
                printedData.push_back(barcode->GetBarcodeData());
            }
        }
        // The base class then records the print as the fixture's printer does.
        return RecordingPrinter::PrintLabels(job);
    }
    std::vector<CString> printedData;
};

// The operator at the panel: answers every field and notes what was asked.
struct Operator {
    // Static because the drawing library takes a plain function pointer; each case clears it
    // before use.
    static inline std::vector<std::pair<int, CString>> asked;   // kind and prompt
    // Matches the library's prompt callback. It records the field's kind and prompt text, writes
    // CARTON-77 as the bar code's answer with the index and pass-through it was given, and returns
    // true for an answered field.
    static bool Answer(YDrawObj* object, int index, CString prompt, CString, CString, int passThrough, int, int kind,
                       LPARAM)
    {
        asked.emplace_back(kind, prompt);
        if (auto* barcode = dynamic_cast<YDrawBarCode*>(object)) {
            barcode->SetBarcodeData(L"CARTON-77", index, passThrough);
        }
        return true;
    }
};

TEST_F(SessionBarCode, TheOperatorIsAskedForAPromptedBarCodesData)
{
    PromptingPrinter prompting;
    // A drawing and session of its own, so the prompt callback and printer here leave the
    // fixture's alone.
    YInterface panelDrawing(nullptr, &prompting);
    panelDrawing.m_pfnPromptVariableData = &Operator::Answer;
    Operator::asked.clear();
    TestSession panelSession(&panelDrawing);
    panelSession.UseCommandListParser();
    // A new label, then a bar code with twelve entries after its command number, which makes it
    // prompted, then a print. DEFAULT is the default answer.
    const std::string job = "1\n9|Code 128 Auto|DEFAULT|10|10|60|0|T|BOTTOM|20|3.0|F|Carton?\n5\n";
    panelSession.ProcessData(new ScriptingData(std::vector<BYTE>(job.begin(), job.end()), 1));

    ASSERT_EQ(prompting.prints.size(), 1u);
    // The print data stay fixed; the print asks for the field all the same.
    EXPECT_EQ(prompting.prints[0].entries.at(0).kind, easel::PRINTDATA_FIXED);
    ASSERT_EQ(Operator::asked.size(), 1u);
    EXPECT_EQ(Operator::asked[0].first, 1) << "a bar-code field";
    EXPECT_EQ(Operator::asked[0].second, CString(L"Carton?"));
    // The printed data are the operator's answer, not DEFAULT.
    EXPECT_EQ(prompting.printedData, std::vector<CString>{L"CARTON-77"});
}

TEST_F(SessionBarCode, RefusedDataMakeNothingAndTheJobGoesOn)
{
    const struct {
        const wchar_t* symbology;
        const wchar_t* data;
        std::vector<std::string> log;
    } cases[] = {
        {L"Code 39", L"A*B", {"Invalid Data for BarCode 39"}},
        {L"QRCode", L"caf\u00e9", {"Invalid Data for QR Code"}},
        {L"UPCA", L"12a",
         {"Invalid length for Barcode UPCA, less than 11 Characters, will be padded with 0",
          "Invalid Data for Barcode UPCA"}},
        // Through the character test, but more than the symbology can encode.
        {L"MSI Plessey", L"ABC", {"Invalid Data for MSI Plessey: \"ABC\" cannot be encoded, no bar code made"}},
        {L"Postnet", L"ZIP", {"Invalid Data for Postnet: \"ZIP\" cannot be encoded, no bar code made"}},
        {L"Codabar", L"a-z", {"Invalid Data for Codabar: \"A-Z\" cannot be encoded, no bar code made"}},
    };
    // The Codabar line shows its data already upper-cased, as the letter-case test expects. UPCA's
    // 12a first logs as short of 11 digits, then is refused for its letter.
    for (const auto& c : cases) {
        SCOPED_TRACE(wince::Narrow(c.symbology));
        ClearSessionLog();
        // Each case's data are tried both as fixed and as prompted, and both are refused, so the
        // log holds the case's lines twice.
        EXPECT_EQ(Make(BarCodeParams().Set(0, c.symbology).Set(1, c.data)), nullptr);
        EXPECT_EQ(Make(BarCodeParams().Set(0, c.symbology).Set(1, c.data).Prompt(L"Data?")), nullptr);
        std::vector<std::string> twice = c.log;
        twice.insert(twice.end(), c.log.begin(), c.log.end());
        EXPECT_EQ(SessionLogLines(), twice);
    }
    // No case left an object on the label.
    EXPECT_TRUE(Objects().empty());
    EXPECT_EQ(session->VariableDataKind(), easel::PRINTDATA_FIXED) << "a refused prompt asks nothing";
    // A valid command after all the refusals still makes a bar code.
    EXPECT_NE(Make(BarCodeParams()), nullptr);
}

TEST_F(SessionBarCode, DataLongerThanTheSymbolHoldsAreRefusedBeforeTheyAreEncoded)
{
    const struct {
        const wchar_t* symbology;
        size_t most;    // digits the symbol holds
    } cases[] = {{L"Code 128 Auto", 120}, {L"QRCode", 7089}, {L"Maxicode", 144}, {L"Code 39", 85}};
    for (const auto& c : cases) {
        SCOPED_TRACE(wince::Narrow(c.symbology));
        // Exactly the most digits is accepted.
        EXPECT_NE(Make(BarCodeParams().Set(0, c.symbology).Set(1, std::wstring(c.most, L'1').c_str())), nullptr);
        // One past the limit and a text of over a million characters are both refused.
        for (const size_t length : {c.most + 1, size_t(1) << 20}) {
            ClearSessionLog();
            drawingLog.clear();
            EXPECT_EQ(Make(BarCodeParams().Set(0, c.symbology).Set(1, std::wstring(length, L'1').c_str())), nullptr);
            const std::vector<std::string> lines = SessionLogLines();
            ASSERT_EQ(lines.size(), 1u);
            // Data longer than kMostQuoted are shown cut, followed by an ellipsis and the full
            // length; shorter data are quoted whole. Either way the line stays under 300
            // characters.
            const std::string quoted = length > wince::kMostQuoted ? "...\" (" + std::to_string(length) + " characters)"
                                                                    : "\"";
            EXPECT_TRUE(lines[0].starts_with("Invalid Data for " + wince::Narrow(c.symbology) + ": \"1111"));
            EXPECT_TRUE(lines[0].ends_with(quoted + " cannot be encoded, no bar code made")) << lines[0];
            EXPECT_LT(lines[0].size(), 300u);
            EXPECT_TRUE(drawingLog.empty()) << "nothing was handed to the encoder";
        }
    }
    // UPC and EAN data are cut to their length, however long.
    ClearSessionLog();
    // Over a million sevens are cut to UPCA's 11 digits with one log line, not refused.
    YDrawBarCode* upc = Make(BarCodeParams().Set(0, L"UPCA").Set(1, std::wstring(1 << 20, L'7').c_str()));
    ASSERT_NE(upc, nullptr);
    EXPECT_EQ(upc->GetBarcodeData(), CString(L"77777777777"));
    EXPECT_EQ(SessionLogLines(),
              std::vector<std::string>{"Invalid length for Barcode UPCA, Longer then 11 characters, will be truncated"});
}

TEST_F(SessionBarCode, CommandsTooShortAreSkippedWithALogLine)
{
    // The commands are, in order: one with no symbology, one with only a symbology, Code 39 one
    // entry short of its eleven, and EAN/JAN-13 one short of its ten. The last, EAN/JAN-8 with ten
    // entries, is made with its data padded.
    RunJob("1\n9\n9|Code 39\n9|Code 39|ABC|10|10|60|0|T|BOTTOM|20|3.0\n9|EAN/JAN-13|12|10|10|60|0|T|BOTTOM|20\n"
           "9|EAN/JAN-8|12|10|10|60|0|T|BOTTOM|20|3.0\n5\n");
    ASSERT_EQ(printer.prints.size(), 1u) << "the job goes on";
    EXPECT_EQ(printer.prints[0].types, std::vector<int>{OBJ_BARCODE}) << "EAN/JAN needs no check-character entry";
    EXPECT_EQ(SessionLogLines(), (std::vector<std::string>{
                                     "Bar code skipped: the command names no symbology",
                                     "Bar code skipped: Code 39 needs 11 parameters, the command has 1",
                                     "Bar code skipped: Code 39 needs 11 parameters, the command has 10",
                                     "Bar code skipped: EAN/JAN-13 needs 10 parameters, the command has 9",
                                     "Invalid length for Barcode EAN8, less than 7 Characters, will be padded with 0",
                                 }));
}

TEST_F(SessionBarCode, DataKeepTheirLetterCaseExceptCodabars)
{
    YDrawBarCode* barcode = Make(BarCodeParams().Set(1, L"abc"));
    ASSERT_NE(barcode, nullptr);
    EXPECT_EQ(barcode->GetBarcodeData(), CString(L"abc"));
    // Code 39 keeps lowercase data, while Codabar's are upper-cased.
    barcode = Make(BarCodeParams().Set(0, L"Codabar").Set(1, L"a123b"));
    ASSERT_NE(barcode, nullptr);
    EXPECT_EQ(barcode->GetBarcodeData(), CString(L"A123B"));
}

TEST_F(SessionBarCode, EmptyDataMakeAnEmptyBarCode)
{
    // Empty data make a bar code, not a refusal.
    YDrawBarCode* barcode = Make(BarCodeParams().Set(1, L""));
    ASSERT_NE(barcode, nullptr);
    EXPECT_TRUE(barcode->GetBarcodeData().IsEmpty());
    // UPC and EAN pad empty data with zeros.
    barcode = Make(BarCodeParams().Set(0, L"EAN/JAN-13").Set(1, L""));
    ASSERT_NE(barcode, nullptr);
    EXPECT_EQ(barcode->GetBarcodeData(), CString(L"000000000000"));
}

} // namespace
