// Cutting an XKVN document into tags, and reading a tag's element name and
// attributes.
#include "XKVNTag.h"

#include "wince/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tags = std::vector<std::string>;

// These must equal the messages CutIntoTags writes into its error argument, letter for letter.
const std::string kNoTagEnd = "No > (End XML Line) for corresponding < (Start XML Line). Please check your script";
const std::string kNoTagStart = "No < (Start XML Line) for corresponding > (End XML Line). Please check your script";
const std::string kNoClosingQuote = "No closing \" for a quoted value (End XML Line). Please check your script";

// CString holds wide text; narrowing it lets the results be compared with plain std::string
// values.
std::string Narrow(const CString& text)
{
    return wince::Narrow(text.str());
}

TEST(XKVNTagCutter, CutsTagsAndSkipsTheTextBetweenThem)
{
    const struct {
        const char* text;
        Tags tags;
    } cases[] = {
        {"<A><B X=\"1\"/>", {"<A>", "<B X=\"1\"/>"}},
        {"text \"quoted\" > <A> more text <B>", {"<A>", "<B>"}},
        // A ">" inside any quoted value of a tag belongs to the value.
        {"<T V=\"a>b\" W=\"c>d\"><U>", {"<T V=\"a>b\" W=\"c>d\">", "<U>"}},
        // So does a "<".
        {"<T V=\"a<b\">", {"<T V=\"a<b\">"}},
        {"<!-- old <LABEL> > here --><A>", {"<!-- old <LABEL> > here -->", "<A>"}},
        {"<?xml version=\"1.0\"?>\r\n<A>", {"<?xml version=\"1.0\"?>", "<A>"}},
        {"<TEXT\r\n  POSITION-X=\"1\"\r\n>", {"<TEXT\r\n  POSITION-X=\"1\"\r\n>"}},
        {"", {}},
        {"no tags at all", {}},
    };
    // Every case must cut successfully, give exactly these tags in order and leave the error
    // empty; an empty string and text without tags cut into nothing.
    for (const auto& c : cases) {
        XKVNTagList tags;
        CString error;
        EXPECT_TRUE(CutIntoTags(CString(c.text), tags, error)) << c.text;
        Tags cut;
        for (const CString& tag : tags) {
            cut.push_back(Narrow(tag));
        }
        EXPECT_EQ(cut, c.tags) << c.text;
        EXPECT_TRUE(error.IsEmpty()) << c.text;
    }
}

TEST(XKVNTagCutter, RefusesADocumentWhoseTagsDoNotClose)
{
    const struct {
        const char* text;
        const std::string& error;
    } cases[] = {
        {"<A><B X=\"1\"", kNoTagEnd},
        {"<A X=\"1\" <B>", kNoTagEnd},
        {"<A><!-- never closed", kNoTagEnd},
        {"<A X=\"1>", kNoClosingQuote},
        {"<A X=\"1\"><B Y=\"2>", kNoClosingQuote},
        {"<A>>", kNoTagStart},
        {"<A> text >", kNoTagStart},
    };
    // On refusal only the return and the message are checked, not whatever tags were cut before
    // it.
    for (const auto& c : cases) {
        XKVNTagList tags;
        CString error;
        EXPECT_FALSE(CutIntoTags(CString(c.text), tags, error)) << c.text;
        EXPECT_EQ(Narrow(error), c.error) << c.text;
    }
}

// The name must stand whole outside quoted values: PREFIX="START" does not hide START="5",
// HUMAN-READABLE-LOCATION is not HUMAN-READABLE and LINE-THICKNESS is not THICKNESS, while the
// equals sign and the space after a closing quote are optional.
TEST(XKVNTag, ReadsAnAttributeAsAWholeNameOutsideTheValues)
{
    const struct {
        const char* tag;
        const wchar_t* name;
        XKVNTag::Lookup lookup;
        const char* upper;
        const char* raw;
    } cases[] = {
        {"<TEXT POSITION-X=\"1.5\">", L"POSITION-X", XKVNTag::ATTRIBUTE_QUOTED, "1.5", "1.5"},
        {"<text position-x=\"1\" align=\"left\">", L"ALIGN", XKVNTag::ATTRIBUTE_QUOTED, "LEFT", "left"},
        {"<T NAME = \"v\">", L"NAME", XKVNTag::ATTRIBUTE_QUOTED, "V", "v"},
        {"<T NAME \"v\">", L"NAME", XKVNTag::ATTRIBUTE_QUOTED, "V", "v"},
        {"<T NAME=\"\">", L"NAME", XKVNTag::ATTRIBUTE_QUOTED, "", ""},
        {"<T A=\"1\"NAME=\"2\">", L"NAME", XKVNTag::ATTRIBUTE_QUOTED, "2", "2"},
        {"<T\r\nNAME=\"v\"\r\n>", L"NAME", XKVNTag::ATTRIBUTE_QUOTED, "V", "v"},
        // A value without quotes is none.
        {"<T NAME=v OTHER=\"w\">", L"NAME", XKVNTag::ATTRIBUTE_UNQUOTED, "", ""},
        {"<T NAME>", L"NAME", XKVNTag::ATTRIBUTE_UNQUOTED, "", ""},
        {"<T NAME='v'>", L"NAME", XKVNTag::ATTRIBUTE_UNQUOTED, "", ""},
        // Names inside values and inside longer names are not the attribute.
        {"<SEQUENCE PREFIX=\"START\" START=\"5\">", L"START", XKVNTag::ATTRIBUTE_QUOTED, "5", "5"},
        {"<B HUMAN-READABLE-LOCATION=\"TOP\" HUMAN-READABLE=\"TRUE\">", L"HUMAN-READABLE",
         XKVNTag::ATTRIBUTE_QUOTED, "TRUE", "TRUE"},
        {"<PROMPT-TEXT PROMPT=\"Who?\">", L"PROMPT", XKVNTag::ATTRIBUTE_QUOTED, "WHO?", "Who?"},
        {"<T LINE-THICKNESS=\"3\">", L"THICKNESS", XKVNTag::ATTRIBUTE_ABSENT, "kept", "kept"},
        {"<T OTHER=\"NAME=1\">", L"NAME", XKVNTag::ATTRIBUTE_ABSENT, "kept", "kept"},
    };
    // upper and raw start as "kept", so an absent attribute leaves them untouched while one
    // without quotes empties them; without the third argument the value comes back upper-cased,
    // with true in its own case, as "left" shows.
    for (const auto& c : cases) {
        const XKVNTag tag{CString(c.tag)};
        CString upper = L"kept";
        CString raw = L"kept";
        EXPECT_EQ(tag.GetValue(c.name, upper), c.lookup) << c.tag;
        tag.GetValue(c.name, raw, true);
        EXPECT_EQ(Narrow(upper), c.upper) << c.tag;
        EXPECT_EQ(Narrow(raw), c.raw) << c.tag;
    }
}

TEST(XKVNTag, FindsElementNamesOutsideTheValues)
{
    const XKVNTag source{CString(L"<static-text VALUE=\"the LABEL /TEXT\"/>")};
    // Holds ignores case and finds TEXT within STATIC-TEXT, yet misses LABEL and /TEXT, which
    // occur only inside the quoted value.
    EXPECT_TRUE(source.Holds(L"STATIC-TEXT"));
    EXPECT_TRUE(source.Holds(L"TEXT"));
    EXPECT_FALSE(source.Holds(L"LABEL"));
    EXPECT_FALSE(source.Holds(L"/TEXT"));
    CString value;
    // The value is the first quoted one after the element name, kept in its own case.
    EXPECT_EQ(source.GetFirstValueAfter(L"STATIC-TEXT", value, true), XKVNTag::ATTRIBUTE_QUOTED);
    EXPECT_EQ(Narrow(value), "the LABEL /TEXT");
    // With no quoted value after the name the lookup answers unquoted.
    EXPECT_EQ(XKVNTag(CString(L"<STATIC-TEXT/>")).GetFirstValueAfter(L"STATIC-TEXT", value, true),
              XKVNTag::ATTRIBUTE_UNQUOTED);

    const struct {
        const char* tag;
        const char* element;
        bool closing;
    } names[] = {
        {"<KVN-DOCUMENT>", "KVN-DOCUMENT", false},
        {"</ label >", "LABEL", true},
        {"<TEXT-SIZING>", "TEXT-SIZING", false},
        {"<Freeform HEIGHT=\"1\"/>", "FREEFORM", false},
        {"<?xml version=\"1.0\"?>", "?XML", false},
        {"<!-- a comment -->", "!--", false},
    };
    // ElementName upper-cases the name and, for a closing tag, drops the slash and the spaces
    // around it; IsClosing is true only for that tag, while the declaration and the comment keep ?
    // and !-- in their names.
    for (const auto& n : names) {
        const XKVNTag tag{CString(n.tag)};
        EXPECT_EQ(Narrow(tag.ElementName()), n.element) << n.tag;
        EXPECT_EQ(tag.IsClosing(), n.closing) << n.tag;
    }
}

} // namespace
