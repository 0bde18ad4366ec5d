// The label and print settings commands against the drawing library's state.
#include "SessionFixture.h"

namespace {

// The fixture reads and writes the drawing library's six print options directly, so each test can
// set a known state and check what a command changed.
class SessionSettings : public SessionFixture {
protected:
    // Collects all six options from the drawing library through its out-parameters into one value
    // that can be compared after a command.
    easel::PrintOptions Options()
    {
        easel::PrintOptions o;
        drawing.GetPrintOptions(o.negative, o.separator, o.cut, o.pause, o.collate, o.mirror);
        return o;
    }
    // Negative, separator, pause and collate are always 1 here, so a sum of 4 afterwards shows
    // that a command left those four alone.
    void SetOptions(int cut, int mirror) { drawing.SetPrintOptions(1, 1, cut, 1, 1, mirror); }
};

TEST_F(SessionSettings, MirrorTakesYAndNInEitherCaseAndKeepsTheOtherOptions)
{
    const struct {
        const wchar_t* param;
        int before;
        // Only a single Y or N, in either case, changes mirror; "YES" and the empty text leave the
        // value set before the command.
        int after;
    } cases[] = {{L"Y", 0, 1}, {L"y", 0, 1}, {L"N", 1, 0}, {L"n", 1, 0}, {L"YES", 0, 0}, {L"", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(CString(c.param).str()));
        // Cut is set to 2 first, so a command that rewrote every option would show up as a changed
        // cut.
        SetOptions(2, c.before);
        Run({Command(LC_MIRROR, {c.param}).release()});
        const easel::PrintOptions o = Options();
        EXPECT_EQ(o.mirror, c.after);
        EXPECT_EQ(o.cut, 2);
        EXPECT_EQ(o.negative + o.separator + o.pause + o.collate, 4);
    }
}

TEST_F(SessionSettings, CutOptionTakesOnlyTheThreeExactValues)
{
    const struct {
        const wchar_t* param;
        int before;
        int after;
    } cases[] = {{L"0", 1, 0}, {L"1", 2, 1}, {L"2", 0, 2}, {L"3", 1, 1}, {L" 2", 1, 1}, {L"", 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        SetOptions(c.before, 1);
        Run({Command(LC_CUT_OPTION, {c.param}).release()});
        EXPECT_EQ(Options().cut, c.after);
        EXPECT_EQ(Options().mirror, 1);
    }
}

TEST_F(SessionSettings, LabelLengthAndNegativeSetTheLengthInInchesFromDots)
{
    const struct {
        int id;
        const wchar_t* param;
        // 600 dots give 2.0 inches and 450 give 1.5, i.e. 300 dots per inch; the empty and zero
        // cases expect 1.5 because they keep the length left by the case before them.
        float length;
    } cases[] = {{LC_LABEL_LENGTH, L"600", 2.0f}, {LC_LABEL_NEGATIVE, L"450", 1.5f}, {LC_LABEL_LENGTH, L"", 1.5f},
                 {LC_LABEL_LENGTH, L"0", 1.5f}};
    // One label serves every case, so the cases depend on their order.
    Run({Command(LC_NEW_LABEL).release()});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        Run({Command(c.id, {c.param}).release()});
        float width, gap, length;
        DWORD flags;
        int color, v2, v3;
        drawing.GetLabelData(width, gap, length, flags, color, v2, v3, 0, nullptr);
        EXPECT_FLOAT_EQ(length, c.length);
        // Width stays at 4.0 inches, so a length command changes only the length.
        EXPECT_FLOAT_EQ(width, 4.0f);
    }
}

TEST_F(SessionSettings, OrientationIsLandscapeForAnyTextWithAnL)
{
    const struct {
        const wchar_t* param;
        int portrait;
    } cases[] = {{L"Landscape", 0}, {L"portrait", 1}, {L"l", 0}, {L"P", 1}, {L"", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.portrait);
        // A new label in each case stops one case's orientation from carrying into the next.
        Run({Command(LC_NEW_LABEL).release(), Command(LC_LABEL_ORIENTATION, {c.param}).release()});
        EXPECT_EQ(drawing.IsLabelPrinterPortrait(0, nullptr), c.portrait);
    }
}

TEST_F(SessionSettings, OffsetsInDotsBecomeInchesForTheLabelAndLaterPrints)
{
    // 150 dots become 0.5 inch and -300 become -1.0, so negative offsets are kept.
    Run({Command(LC_NEW_LABEL).release(), Command(LC_LABEL_OFFSET, {L"150", L"-300"}).release()});
    float x, y;
    drawing.GetLabelOffsets(x, y);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, -1.0f);
    EXPECT_FLOAT_EQ(session->getXOffset(), 0.5f);
    EXPECT_FLOAT_EQ(session->getYOffset(), -1.0f);

    // Either value missing changes nothing.
    Run({Command(LC_LABEL_OFFSET, {L"30", L""}).release(), Command(LC_LABEL_OFFSET, {L"", L"30"}).release(),
         Command(LC_LABEL_OFFSET, {L"30"}).release()});
    EXPECT_FLOAT_EQ(session->getXOffset(), 0.5f);
    EXPECT_FLOAT_EQ(session->getYOffset(), -1.0f);

    // The new label does not reset the session's offsets; the print still carries the 0.5 inch X
    // offset.
    Run({Command(LC_NEW_LABEL).release(), Command(LC_PRINT_LABEL).release()});
    ASSERT_EQ(printer.prints.size(), 1u);
    EXPECT_FLOAT_EQ(printer.prints[0].offsetX, 0.5f);
}

TEST_F(SessionSettings, PrintRotationTakesZeroTo360Degrees)
{
    const struct {
        const wchar_t* param;
        int tenths;
    } cases[] = {{L"90", 900}, {L"-90", 900}, {L"400", 900}, {L"360", 0}, {L"0", 0}, {L"270", 2700}, {L"x", 0}};
    Run({Command(LC_NEW_LABEL).release()});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tenths);
        Run({Command(LC_PRINT_ROTATION, {c.param}).release()});
        EXPECT_EQ(drawing.CurrentLabel().rotationTenths, c.tenths);
    }
}

TEST_F(SessionSettings, CommandsThatChangeNothingLeaveLabelAndOptionsAsTheyWere)
{
    SetOptions(2, 1);
    // Besides the named commands, ids 3, 38, 40 and -1 are also sent; LC_PRINT_ORIENTATION with
    // "L" must not make the label landscape, unlike LC_LABEL_ORIENTATION.
    Run({Command(LC_NEW_LABEL).release(),
         Command(LC_DATE_TIME, {L"12", L"31", L"2026", L"23", L"59", L"59", L"p"}).release(),
         Command(LC_PRINT_ORIENTATION, {L"L"}).release(), Command(LC_TEAR_OFF, {L"-20"}).release(),
         Command(LC_TEAR_OFF, {L""}).release(), Command(LC_CONFIG_LABEL).release(), Command(LC_UNITS).release(),
         Command(LC_FONT).release(), Command(3).release(), Command(38).release(), Command(40).release(),
         Command(-1).release()});
    EXPECT_EQ(drawing.GetLabelObjectCount(), 0);
    EXPECT_EQ(drawing.IsLabelPrinterPortrait(0, nullptr), 1);
    EXPECT_EQ(drawing.CurrentLabel().rotationTenths, 0);
    EXPECT_EQ(Options().cut, 2);
    EXPECT_EQ(Options().mirror, 1);
    // None of these commands may print.
    EXPECT_TRUE(printer.prints.empty());
}

} // namespace
