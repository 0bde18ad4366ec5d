/*
 * Exercises YInterface with no printer driver: the default 203 dpi printer and the 4 x 6 media a
 * new label takes, label data and rotation, creating and selecting objects, the property setters
 * of selected texts, lines and bar codes, print data counts, and passing a job to a LabelPrinter.
 * The fixture collects log lines in a vector from SetUp until TearDown so that tests can count
 * them, and Make gives each new object the next free id and selects it.
 */
#include "TestSupport.h"
#include "easel/Log.h"
#include "easel/YInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class YInterfaceTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The sink is cleared in TearDown, because the lambda holds this and would outlive the
        // fixture.
        easel::SetLogSink([this](std::wstring_view line) { log.emplace_back(line); });
    }
    void TearDown() override { easel::SetLogSink(nullptr); }

    YDrawObj* Make(int type, CRect frame = CRect(100, 200, 1100, 700))
    {
        auto* object = static_cast<YDrawObj*>(yi.CreateNewObject(type, frame, yi.GetNextFreeObjectId(), 0));
        // Refused types return null, so a null object is never selected.
        if (object) {
            yi.SetSelectByObject(object, 0);
        }
        return object;
    }

    YInterface yi;
    std::vector<std::wstring> log;
};

TEST_F(YInterfaceTest, NewLabelTakesTheLoadedMediaAndPrinterDefaults)
{
    EXPECT_EQ(yi.GetPrinterDPI(), 203);
    EXPECT_EQ(yi.GetUnitsPerInch(), 1000);
    float width, gap, length;
    DWORD flags;
    int color, v2, v3;
    yi.GetLabelData(width, gap, length, flags, color, v2, v3, 0, nullptr);
    EXPECT_FLOAT_EQ(width, 4.0f);
    EXPECT_FLOAT_EQ(length, 6.0f);
    int printableLength, printableWidth;
    yi.GetPrinterPrintableArea(printableLength, printableWidth);
    // An 832-dot width at 203 dpi is 832 * 1000 / 203, which is 4098 units after integer division;
    // the length is the media's 6 inches at 1000 units per inch.
    EXPECT_EQ(printableWidth, 832 * 1000 / 203);
    EXPECT_EQ(printableLength, 6000);
    EXPECT_EQ(yi.IsLabelPrinterPortrait(0, nullptr), 1);

    easel::PrinterProfile printer;
    printer.dpi = 300;
    printer.printWidthDots = 1248;
    EXPECT_TRUE(yi.SetPrinterProfile(printer));
    EXPECT_EQ(yi.GetPrinterDPI(), 300);
    printer.dpi = 0;
    // A profile with dpi 0 is refused and the previous 300 dpi profile stays.
    EXPECT_FALSE(yi.SetPrinterProfile(printer));
    EXPECT_EQ(yi.GetPrinterDPI(), 300);
}

TEST_F(YInterfaceTest, LabelLengthChangesThroughLabelDataAndKeepsTheRest)
{
    float width, gap, length;
    DWORD flags;
    int color, v2, v3;
    yi.GetLabelData(width, gap, length, flags, color, v2, v3, 0, nullptr);
    yi.SetLabelData(width, 0.0f, 2.0f, flags, 1, 0, 1, 1);
    yi.GetLabelData(width, gap, length, flags, color, v2, v3, 0, nullptr);
    EXPECT_FLOAT_EQ(width, 4.0f);
    EXPECT_FLOAT_EQ(length, 2.0f);
    // A length of 2.0 inches at 203 dpi comes to 406 dots.
    EXPECT_EQ(yi.CurrentLabel().LengthDots(yi.GetPrinterProfile()), 406);
}

TEST_F(YInterfaceTest, ObjectsOfEveryTypeAreMadeAndOthersRefused)
{
    // Thirteen types are accepted, and each new object replaces the selection, so the selected
    // type is always the one just made.
    for (int type : {102, 106, 107, 109, 110, 111, 112, 113, 114, 117, 118, 124, 139}) {
        YDrawObj* object = Make(type);
        ASSERT_NE(object, nullptr) << type;
        EXPECT_EQ(yi.GetSelectedObjectType(), type);
    }
    EXPECT_EQ(yi.CreateNewObject(115, CRect(0, 0, 10, 10), 99, 0), nullptr);
    EXPECT_EQ(yi.CreateNewObject(200, CRect(0, 0, 10, 10), 99, 0), nullptr);
    // Ids 1 to 13 are taken by the objects made above, so 14 is the next free id.
    EXPECT_EQ(yi.GetLabelObjectCount(), 13);
    EXPECT_EQ(yi.GetNextFreeObjectId(), 14);
    // An id already used gets a free one instead.
    auto* again = static_cast<YDrawObj*>(yi.CreateNewObject(114, CRect(0, 0, 10, 10), 1, 0));
    // Asking for id 1, which is already in use, gives the next free id, 14.
    EXPECT_EQ(again->GetID(), 14);
    yi.DeleteAllLabelObjects();
    EXPECT_EQ(yi.GetLabelObjectCount(), 0);
    // Deleting every object also empties the selection.
    EXPECT_EQ(yi.GetSelectedObjects()->GetHeadObject(), nullptr);
}

TEST_F(YInterfaceTest, SelectionActsOnTheSelectedObjectsOnly)
{
    YDrawObj* a = Make(114);
    YDrawObj* b = Make(113);
    // Make selects with 0, which replaces the selection, so only b is selected when the setters
    // below run.
    EXPECT_EQ(yi.GetSelectedObjects()->GetHeadObject(), b);
    yi.SetHatchPattern(HATCH_SOLID, 1);
    yi.SetPenWidth(0.05f);
    yi.RotateSelectedObject(-90);
    EXPECT_EQ(b->m_nHatch, HATCH_SOLID);
    EXPECT_EQ(a->m_nHatch, HATCH_NONE);
    EXPECT_FLOAT_EQ(b->m_fPenWidth, 0.05f);
    // A rotation of -90 is stored as 270.
    EXPECT_EQ(b->m_nRotation, 270);
    EXPECT_TRUE(yi.SetSelectByID(a->GetID(), 1));
    // Passing 1 adds a to the selection instead of replacing it, giving two selected objects.
    EXPECT_EQ(yi.GetSelectedObjects()->GetCount(), 2);
    EXPECT_FALSE(yi.SetSelectByID(999, 0));
    YDrawBarCode foreign(CRect(0, 0, 1, 1), 50);
    // An object that is not on the label cannot be selected.
    EXPECT_FALSE(yi.SetSelectByObject(&foreign, 0));
}

TEST_F(YInterfaceTest, TextLayoutFrameAndFontGoToTheSelectedText)
{
    auto* text = static_cast<YDrawText*>(Make(117));
    int sizing, justification, wrap, reverse, autoFit, vertical;
    ASSERT_TRUE(yi.GetSelectedTextLayout(sizing, justification, wrap, reverse, autoFit, vertical));
    EXPECT_TRUE(yi.SetSelectedTextLayout(1, 2, 1, 1, 0, 0, 1));
    // A justification of 2 gives JUSTIFY_RIGHT, and a reverse of 1 sets m_bReverse.
    EXPECT_EQ(text->m_nJustification, JUSTIFY_RIGHT);
    EXPECT_TRUE(text->m_bReverse);

    float x, y, w, h;
    int v[15];
    ASSERT_TRUE(yi.GetSelectedTextFrame(x, y, w, h, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9],
                                        v[10], v[11], v[12], v[13], v[14]));
    // The frame is read in inches at 1000 units per inch, so its left edge at 100 is 0.1 and its
    // width of 1000 is 1.0.
    EXPECT_FLOAT_EQ(x, 0.1f);
    EXPECT_FLOAT_EQ(w, 1.0f);
    ASSERT_TRUE(yi.SetSelectedTextFrame(0.5f, 0.25f, w, h, 3, v[1], v[2], v[3], v[4], v[5], v[6], v[7], 0, v[9],
                                        v[10], v[11], v[12], 0, 0));
    // Moving to (0.5, 0.25) inches and keeping the 1000 x 500 size puts the frame at (500, 250,
    // 1500, 750).
    EXPECT_EQ(text->GetFrame(), CRect(500, 250, 1500, 750));
    EXPECT_EQ(text->m_nBorderThickness, 3);

    LOGFONTW font;
    wcscpy(font.lfFaceName, L"Courier");
    YInterfaceTextProperties* props = yi.GetYInterfaceTextProperties();
    EXPECT_TRUE(props->SetTextFontName(2, 0, &font, 0));
    EXPECT_TRUE(props->SetTextFontSize(2, 0, 14, 0, 0.0, true));
    EXPECT_TRUE(props->SetTextFontBold(2, 0, 1, 0));
    EXPECT_TRUE(props->SetTextFontUnderline(2, 0, 1, 0));
    EXPECT_STREQ(text->m_Font.lfFaceName, L"Courier");
    EXPECT_EQ(text->m_nPointSize, 14);
    EXPECT_EQ(text->m_Font.lfWeight, FW_BOLD);
    EXPECT_EQ(text->m_Font.lfUnderline, 1);
    // A null font is refused.
    EXPECT_FALSE(props->SetTextFontName(2, 0, nullptr, 0));

    EXPECT_TRUE(yi.SetTextFromObject(text, L"Hello", true));
    EXPECT_EQ(text->GetText(), CString(L"Hello"));
}

TEST_F(YInterfaceTest, RisingLineHasItsEndPointsExchanged)
{
    auto* line = static_cast<YDrawLine*>(Make(124, CRect(0, 0, 1000, 500)));
    float pen;
    int x1, y1, x2, y2, style, startCap, endCap, flags;
    ASSERT_TRUE(yi.GetSelectedLineProperties(pen, x1, y1, x2, y2, style, startCap, endCap, flags));
    EXPECT_EQ(CPoint(x1, y1), CPoint(0, 0));
    EXPECT_EQ(CPoint(x2, y2), CPoint(1000, 500));
    // Passing y2 and y1 swapped turns the falling line into a rising one; the first argument
    // becomes the line width.
    ASSERT_TRUE(yi.SetSelectedLineProperties(4, x1, y2, x2, y1, style, startCap, endCap, 0));
    EXPECT_EQ(line->m_ptStart, CPoint(0, 500));
    EXPECT_EQ(line->m_ptEnd, CPoint(1000, 0));
    EXPECT_FLOAT_EQ(line->m_fLineWidth, 4);
}

TEST_F(YInterfaceTest, BarcodePropertiesAreSetAndRefusedDataLeaveNoData)
{
    auto* barcode = static_cast<YDrawBarCode*>(Make(118));
    int error = -1;
    EXPECT_TRUE(yi.SetSelectedBarcodeProperties(L"code 39", 0.5f, 20, 2.5f, 2, 1, 0, 0, 0, L"ABC-12", &error, 0));
    EXPECT_EQ(error, 0);
    // The name is matched without regard to case and stored in its listed spelling.
    EXPECT_EQ(barcode->m_strSymbology, CString(L"Code 39"));
    EXPECT_EQ(barcode->m_nSymbologyId, 5);
    EXPECT_EQ(barcode->GetBarcodeData(), CString(L"ABC-12"));

    struct Case {
        const wchar_t* symbology;
        const wchar_t* data;
        int error;
    };
    const Case refused[] = {
        {L"Code 39X", L"ABC", 2},     // unknown name
        {L"MSI Plessey", L"12A4", 3}, // digits only
        {L"Postnet", L"1234X", 3},
        {L"EAN/JAN-13", L"12345", 3}, // wrong length
    };
    // Error 2 means an unknown name and 3 means data the symbology does not take; each refusal
    // writes exactly one log line that names the symbology.
    for (const Case& c : refused) {
        log.clear();
        EXPECT_FALSE(yi.SetSelectedBarcodeProperties(c.symbology, 0.5f, 20, 3.0f, 2, 0, 0, 0, 0, c.data, &error, 0))
            << c.symbology;
        EXPECT_EQ(error, c.error) << c.symbology;
        ASSERT_EQ(log.size(), 1u) << c.symbology;
        EXPECT_NE(log[0].find(c.symbology), std::wstring::npos) << log[0];
    }
    // Data set before are gone after a refused call.
    EXPECT_TRUE(barcode->GetBarcodeData().IsEmpty());
    // Empty data are taken; the bar code then draws nothing.
    EXPECT_TRUE(yi.SetSelectedBarcodeProperties(L"QRCode", 0.5f, 20, 3.0f, 0, 0, 0, 0, 0, L"", &error, 0));

    int xIndex, ratioIndex, id, hr, fromObject = 1, hrCheck, hrStartStop, check;
    float height;
    // A bar code made after this takes these preferences; the test expects QRCode, an x dimension
    // of 40 and a bar height of 0.75.
    yi.SetBarcodePreferences(3, 2, 54, 0, 1, 0, 0, 0, 0.75f);
    yi.GetBarcodePreferences(xIndex, ratioIndex, id, hr, fromObject, hrCheck, hrStartStop, check, height);
    EXPECT_EQ(xIndex, 3);
    EXPECT_EQ(id, 54);
    auto* fromPreferences = static_cast<YDrawBarCode*>(Make(118));
    EXPECT_EQ(fromPreferences->m_strSymbology, CString(L"QRCode"));
    EXPECT_EQ(fromPreferences->m_nXDimension, 40);
    EXPECT_FLOAT_EQ(fromPreferences->m_fBarHeight, 0.75f);
}

TEST_F(YInterfaceTest, PrintDataCountLabelsAndSerialSteps)
{
    struct Case {
        easel::PrintDataEntry entry;
        int labels;
        std::vector<int> serials;
    };
    // Each serial prints quantity times in a row: with quantity 2 and two serials, the serials run
    // 0, 0, 1, 1. A fixed entry prints quantity labels, all with serial 0, whatever the serial
    // count. A serial count of 0 still gives one label, and a quantity of 0 or below gives none.
    const Case cases[] = {
        {{L"*CurrentLabel*", 3, 1, 5, easel::PRINTDATA_FIXED}, 3, {0, 0, 0}},
        {{L"*CurrentLabel*", 1, 1, 3, easel::PRINTDATA_SEQUENCE}, 3, {0, 1, 2}},
        {{L"*CurrentLabel*", 2, 1, 2, easel::PRINTDATA_SEQUENCE}, 4, {0, 0, 1, 1}},
        {{L"*CurrentLabel*", 1, 1, 0, easel::PRINTDATA_SEQUENCE}, 1, {0}},
        // A prompt shares the label with a sequence: every serial prints.
        {{L"*CurrentLabel*", 1, 1, 3, easel::PRINTDATA_PROMPT}, 3, {0, 1, 2}},
        {{L"*CurrentLabel*", 2, 1, 1, easel::PRINTDATA_PROMPT}, 2, {0, 0}},
        {{L"*CurrentLabel*", 0, 1, 1, easel::PRINTDATA_FIXED}, 0, {}},
        {{L"*CurrentLabel*", -4, 1, 1, easel::PRINTDATA_PROMPT}, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.entry.LabelCount(), c.labels);
        for (size_t i = 0; i < c.serials.size(); ++i) {
            EXPECT_EQ(c.entry.SerialIndex(static_cast<int>(i)), c.serials[i]) << i;
        }
    }
}

TEST_F(YInterfaceTest, StartPrintHandsTheJobToThePrintInterface)
{
    // Keeps the job's entries and whether the job asks for prompts, so the test can inspect what
    // StartPrint passed on.
    struct Recorder : easel::LabelPrinter {
        bool PrintLabels(const easel::PrintJob& job) override
        {
            entries = job.entries;
            prompted = job.askPrompts();
            return true;
        }
        int GetLabelsPrinted() const override { return 0; }
        std::vector<easel::PrintDataEntry> entries;
        bool prompted = false;
    } printer;
    // This instance gets the recorder as its print interface; yi in the fixture has none.
    YInterface withPrinter(nullptr, &printer);
    auto* text = static_cast<YDrawText*>(withPrinter.CreateNewObject(117, CRect(0, 0, 100, 100), 1, 0));
    withPrinter.SetSelectByObject(text, 0);
    withPrinter.SetSelectedDataSourceType(DATASOURCE_PROMPT);
    withPrinter.SetSelectedPrompt(L"Lot?", L"L-1", 0, L"Message", 1, L"", L"");
    // Setting the prompt puts its default value into the text straight away.
    EXPECT_EQ(text->GetText(), CString(L"L-1"));

    // Static so that the lambda, which captures nothing, can still record the object it was asked
    // about.
    static YDrawObj* asked = nullptr;
    withPrinter.m_pfnPromptVariableData = [](YDrawObj* object, int index, CString prompt, CString message, CString,
                                             int, int, int kind, LPARAM) {
        asked = object;
        EXPECT_EQ(index, 0);
        EXPECT_EQ(prompt, CString(L"Lot?"));
        EXPECT_EQ(message, CString(L"L-1"));
        EXPECT_EQ(kind, 0);
        static_cast<YDrawText*>(object)->SetText(L"L-77");
        return true;
    };
    withPrinter.InitPrintData();
    withPrinter.AddPrintData(L"*CurrentLabel*", 2, 1, 1, easel::PRINTDATA_PROMPT);
    // StartPrint runs the prompt callback for the prompted text before it passes the single entry
    // with quantity 2 to the printer.
    EXPECT_TRUE(withPrinter.StartPrint(3, 0, 1, 1));
    ASSERT_EQ(printer.entries.size(), 1u);
    EXPECT_EQ(printer.entries[0].quantity, 2);
    EXPECT_TRUE(printer.prompted);
    EXPECT_EQ(asked, text);
    EXPECT_EQ(text->GetText(), CString(L"L-77"));

    // Without a print interface StartPrint fails and writes one log line.
    EXPECT_FALSE(yi.StartPrint(3, 0, 1, 1)) << "no print interface";
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(YInterfaceTest, LabelRotationAndOffsets)
{
    // Rotating by 180 twice goes from 0 to 1800 tenths and back to 0.
    yi.RotateLabel180Deg(0, nullptr);
    EXPECT_EQ(yi.CurrentLabel().rotationTenths, 1800);
    yi.RotateLabel180Deg(0, nullptr);
    EXPECT_EQ(yi.CurrentLabel().rotationTenths, 0);
    yi.RotateLabelTenthsDeg(0, nullptr, 900);
    EXPECT_EQ(yi.CurrentLabel().rotationTenths, 900);
    yi.SetLabelOffsets(nullptr, 0.5f, -0.25f);
    float x, y;
    yi.GetLabelOffsets(x, y);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, -0.25f);
    yi.SetLabelOrientation(0, 0, nullptr);
    // Orientation 0 makes the label landscape.
    EXPECT_EQ(yi.IsLabelPrinterPortrait(0, nullptr), 0);
    // A new label starts afresh.
    yi.CreateLabel(L"", 0, 0, 0, 0, 1);
    EXPECT_EQ(yi.CurrentLabel().rotationTenths, 0);
}

} // namespace
