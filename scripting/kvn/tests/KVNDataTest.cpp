// The KVN family's label data: what each reset assigns and what it leaves,
// and the state a new data object starts in.
#include "KVNData.h"

#include "wince/CodePage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Field = CString KVNData::*;

// ATTRIBUTE pairs each member's own name, as text, with its member pointer, so a failing
// comparison names the field. This table is all these tests can see: an attribute missing from it
// is never set to x and never checked.
#define ATTRIBUTE(name) {#name, &KVNData::name}
const std::vector<std::pair<std::string, Field>> kAttributes = {
    ATTRIBUTE(ObjectType),        ATTRIBUTE(PositionX),       ATTRIBUTE(PositionY),       ATTRIBUTE(Width),
    ATTRIBUTE(Height),            ATTRIBUTE(LineThickness),   ATTRIBUTE(ShapeValue),      ATTRIBUTE(RoundedCorners),
    ATTRIBUTE(Fill),              ATTRIBUTE(Rotation),        ATTRIBUTE(ShowBoundingBox), ATTRIBUTE(Bold),
    ATTRIBUTE(Underline),         ATTRIBUTE(Italic),          ATTRIBUTE(ReverseText),     ATTRIBUTE(VerticalText),
    ATTRIBUTE(HumanReadable),     ATTRIBUTE(HumanReadableLocation), ATTRIBUTE(Density),   ATTRIBUTE(Ratio),
    ATTRIBUTE(CheckCharacter),    ATTRIBUTE(StartX),          ATTRIBUTE(StartY),          ATTRIBUTE(EndX),
    ATTRIBUTE(EndY),              ATTRIBUTE(Data),            ATTRIBUTE(FontName),        ATTRIBUTE(TextSizing),
    ATTRIBUTE(FontSize),          ATTRIBUTE(TextValue),       ATTRIBUTE(Align),           ATTRIBUTE(Copies),
    ATTRIBUTE(LabelLength),       ATTRIBUTE(LabelHeight),     ATTRIBUTE(LabelValue),      ATTRIBUTE(LabelRotate),
    ATTRIBUTE(TearOrCut),         ATTRIBUTE(Orientation),     ATTRIBUTE(OffsetX),         ATTRIBUTE(OffsetY),
    ATTRIBUTE(Speed),             ATTRIBUTE(Heat),            ATTRIBUTE(Units),           ATTRIBUTE(SequenceStart),
    ATTRIBUTE(SequenceIncrement), ATTRIBUTE(NumberOfLabels),  ATTRIBUTE(Prefix),          ATTRIBUTE(Postfix),
    ATTRIBUTE(DateTimeFormat),    ATTRIBUTE(FileName),        ATTRIBUTE(GraphicValue),    ATTRIBUTE(MatchRibbon),
    ATTRIBUTE(MatchMedia),        ATTRIBUTE(DegreesOfArc),    ATTRIBUTE(ArrowHeadLength), ATTRIBUTE(ArrowHeadOverhang),
    ATTRIBUTE(ArrowStemWidth),    ATTRIBUTE(PromptText),
};
#undef ATTRIBUTE

using Values = std::map<std::string, std::string>;

// Every attribute set to "x", then the reset: the attributes it assigned,
// with their values (those it left keep "x").
Values AssignedBy(void (KVNData::*reset)())
{
    // Every listed attribute is first set to x, so an attribute still holding x afterwards counts
    // as left alone by the reset, and any other value counts as assigned by it.
    KVNData data;
    for (const auto& [name, attribute] : kAttributes) {
        data.*attribute = L"x";
    }
    (data.*reset)();
    Values assigned;
    for (const auto& [name, attribute] : kAttributes) {
        // Only changed attributes go into the map, keyed by name, so the result compares directly
        // with a case's expected map. An assignment of an empty string shows up as an empty value,
        // not as a missing key.
        if (data.*attribute != L"x") {
            assigned[name] = wince::Narrow((data.*attribute).str());
        }
    }
    return assigned;
}

// Shared by the shape and graphics resets: both must assign exactly this set, so the graphics
// reset leaves FileName and ReverseText as they were. The keyword tests' check on a graphic's
// REVERSE agrees with this.
const Values kShape = {{"ObjectType", ""}, {"PositionX", "0"},  {"PositionY", "0"},  {"Width", "0"},
                       {"Height", "0"},    {"RoundedCorners", "0"}, {"LineThickness", "1"}, {"ShapeValue", "0"},
                       {"Fill", "NONE"},   {"Rotation", "0"}};

// Map equality makes an extra assignment fail just as surely as a missing one.
TEST(KVNData, EachResetAssignsItsAttributesAndLeavesTheRest)
{
    const struct {
        const char* name;
        // A pointer to a reset member function, which AssignedBy calls on a fresh object.
        void (KVNData::*reset)();
        Values assigned;
    } cases[] = {
        {"shape", &KVNData::ResetShapeDefaults, kShape},
        {"graphics", &KVNData::ResetGraphicsDefaults, kShape},
        {"line", &KVNData::ResetLineDefaults,
         {{"StartX", "0"}, {"StartY", "0"}, {"EndX", "0"}, {"EndY", "0"}, {"LineThickness", "1"}}},
        {"arrow", &KVNData::ResetArrowDefaults,
         {{"ObjectType", ""}, {"PositionX", "0"}, {"PositionY", "0"}, {"Width", "0"}, {"Height", "0"},
          {"Rotation", "0"}, {"LineThickness", "1"}, {"Fill", "NONE"}, {"DegreesOfArc", "0"},
          {"RoundedCorners", "0"}, {"ArrowHeadLength", "0"}, {"ArrowHeadOverhang", "0"}, {"ArrowStemWidth", "0"}}},
        {"text", &KVNData::ResetTextDefaults,
         {{"Data", ""}, {"FontName", "Arial"}, {"PositionX", "0"}, {"PositionY", "0"}, {"Width", "0"},
          {"Height", "0"}, {"TextSizing", "FREEFORM"}, {"FontSize", "0"}, {"Align", "C"}, {"Rotation", "0"},
          {"TextValue", ""}, {"ShowBoundingBox", "F"}, {"LineThickness", "1"}, {"Bold", "F"}, {"Underline", "F"},
          {"Italic", "F"}, {"ReverseText", "F"}, {"VerticalText", "F"}, {"PromptText", ""}, {"SequenceStart", "0"},
          {"SequenceIncrement", "1"}, {"NumberOfLabels", "1"}, {"Prefix", ""}, {"Postfix", ""}, {"FileName", ""}}},
        {"bar code", &KVNData::ResetBarcodeDefaults,
         {{"ObjectType", ""}, {"Data", ""}, {"PositionX", "0"}, {"PositionY", "0"}, {"Height", "0"},
          {"Rotation", "0"}, {"HumanReadable", "F"}, {"HumanReadableLocation", "BOTTOM"}, {"Density", "0"},
          {"Ratio", "0"}, {"CheckCharacter", "F"}, {"PromptText", ""}, {"SequenceStart", "0"},
          {"SequenceIncrement", "1"}, {"NumberOfLabels", "1"}, {"Prefix", ""}, {"Postfix", ""}}},
        {"text sizing", &KVNData::ResetTextSizingDefaults,
         {{"TextSizing", "FREEFORM"}, {"FontSize", "36"}, {"Width", "75"}, {"Height", "75"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssignedBy(c.reset), c.assigned) << c.name;
    }
}

TEST(KVNData, ResetAllLetsTheLaterResetWinAndKeepsTheLabelSettings)
{
    // The overlapping values show the order. ObjectType is empty, as the bar-code reset sets it.
    // Width and FontSize are 0, the text reset's values rather than the 75 and 36 of the
    // text-sizing reset, so if that reset runs at all it runs before the text reset. MatchRibbon
    // and MatchMedia are assigned even though no single reset assigns them.
    const Values all = AssignedBy(&KVNData::ResetAllDefaults);
    // Overlaps: the bar-code reset comes last, the text reset before it.
    EXPECT_EQ(all.at("ObjectType"), "");
    EXPECT_EQ(all.at("Width"), "0");
    EXPECT_EQ(all.at("FontSize"), "0");
    EXPECT_EQ(all.at("Fill"), "NONE");
    EXPECT_EQ(all.at("HumanReadableLocation"), "BOTTOM");
    EXPECT_EQ(all.at("MatchRibbon"), "");
    EXPECT_EQ(all.at("MatchMedia"), "");
    // Label-level settings must survive: a count of 0 means the attribute still held x after the
    // reset.
    for (const char* kept : {"Copies", "LabelLength", "LabelHeight", "LabelValue", "LabelRotate", "TearOrCut",
                             "Orientation", "OffsetX", "OffsetY", "Speed", "Heat", "Units", "DateTimeFormat",
                             "GraphicValue"}) {
        EXPECT_EQ(all.count(kept), 0u) << kept;
    }
    // A new object starts at the same defaults, with empty label settings.
    KVNData fresh;
    // A newly constructed object already holds the text and line defaults, while LabelLength
    // starts empty; that empty length is what LABELNEGATIVE sends as 28| before any width in the
    // commands test.
    EXPECT_EQ(fresh.FontName, CString(L"Arial"));
    EXPECT_EQ(fresh.LineThickness, CString(L"1"));
    EXPECT_TRUE(fresh.LabelLength.IsEmpty());
}

} // namespace
