// The JPL text command: position from the baseline, size in points or in the
// job's units, effects, texts cut by separators, and named text fields.
#include "JplParserFixture.h"

#include "testkit/Growth.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// At 300 dpi: 10 mm are 118 dots; a size of 12 mm is 34 points, 100 dots
// high, so a baseline at 20 mm (236 dots) puts the text's top at 136.
INSTANTIATE_TEST_SUITE_P(
    Text, JplLines,
    ::testing::Values(
        LineCase{"T 10,20,0,3,12;Hello", {"19|Hello|118|136|300|100|Arial|FREEFORM|34|L||0|F|1|F|F|F|F|F"}},
        LineCase{"T 10,20,90,3,12,biunv;Styled", {"19|Styled|118|136|300|100|Arial|FREEFORM|34|L||90|F|1|T|T|T|T|T"}},
        LineCase{"T 10,20,0,3,12,u;Under line", {"19|Under line|118|136|300|100|Arial|FREEFORM|34|L||0|F|1|F|F|T|F|F"}},
        // A text with separators arrives as several fields: the first is
        // taken as the effects, the rest joined with blanks.
        LineCase{"T 10,20,0,3,12;Hello, World", {"19|World|118|136|300|100|Arial|FREEFORM|34|L||0|F|1|F|F|F|F|F"}},
        LineCase{"T 10,20,0,3,12;a,b;c:d", {"19|b c :d|118|136|300|100|Arial|FREEFORM|34|L||0|F|1|F|F|F|F|F"}},
        // Sizes in points, in millimetres, in inches and (taken as points) in dots.
        LineCase{"T 10,20,0,3,pt12;X", {"19|X|118|201|300|35|Arial|FREEFORM|12|L||0|F|1|F|F|F|F|F"}},
        LineCase{"T 10,20,0,3,12pt;X", {"19|X|118|201|300|35|Arial|FREEFORM|12|L||0|F|1|F|F|F|F|F"}},
        LineCase{"T 10,20,0,3,4;X", {"19|X|118|204|300|32|Arial|FREEFORM|11|L||0|F|1|F|F|F|F|F"}},
        LineCase{"mi\nT 1,1,0,3,0.25;X", {"19|X|300|248|300|52|Arial|FREEFORM|18|L||0|F|1|F|F|F|F|F"}},
        LineCase{"m d\nT 100,200,0,3,12;X", {"19|X|100|165|300|35|Arial|FREEFORM|12|L||0|F|1|F|F|F|F|F"}},
        // A bracketed first value is passed over.
        LineCase{"T[x];10,20,0,3,12;X", {"19|X|118|136|300|100|Arial|FREEFORM|34|L||0|F|1|F|F|F|F|F"}},
        // Sample fields, and references to no named field, which give the name.
        LineCase{"T 10,20,0,3,12,b;Zip [ZIP CODE]", {"19|Zip 12345|118|136|300|100|Arial|FREEFORM|34|L||0|F|1|T|F|F|F|F"}},
        LineCase{"T 10,20,0,3,12,b;To [Name]", {"19|To Name|118|136|300|100|Arial|FREEFORM|34|L||0|F|1|T|F|F|F|F"}},
        // Six fields hold no size; after a name or a bracket, seven hold a
        // text with nothing in it.
        LineCase{"T 10,20,0,3,12", {}, {"Too few values: T 10,20,0,3,12"}},
        LineCase{"T:N;10,20,0,3,12", {"19||118|136|300|100|Arial|FREEFORM|34|L||0|F|1|F|F|F|F|F"}},
        LineCase{"T[x];10,20,0,3,12", {"19||118|136|300|100|Arial|FREEFORM|34|L||0|F|1|F|F|F|F|F"}}));

class JplText : public JplParserFixture {
protected:
    // The texts of the job's text commands.
    Lines Texts(std::initializer_list<std::string> lines)
    {
        Lines texts;
        for (const std::string& command : Parse(lines)) {
            if (command.rfind("19|", 0) == 0) {
                texts.push_back(command.substr(3, command.find('|', 3) - 3));
            }
        }
        return texts;
    }
};

TEST_F(JplText, LaterTextsReferToNamedFields)
{
    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        {"T 5,20,0,3,10,b;Dear [FIRST]", "Dear Anna"},
        {"T 5,20,0,3,10,b;Dear [ FIRST ] and [FIRST]", "Dear Anna and Anna"},
        {"T 5,20,0,3,10,b;Dear [SECOND]", "Dear SECOND"},
        // An unclosed reference and what follows it are dropped.
        {"T 5,20,0,3,10,b;Dear [FIRST", "Dear "},
        // Without effects the first word is taken as them.
        {"T 5,20,0,3,10;Dear [FIRST]", "Anna"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Texts({"J", "T:FIRST;5,5,0,3,10;Anna", c.line}), (Lines{"Anna", c.text})) << c.line;
    }
    // The first of two fields of one name is the one referred to.
    EXPECT_EQ(Texts({"J", "T: N;1,1,0,3,1;one", "T:N;1,1,0,3,1;two", "T 1,1,0,3,1,b;[N]"}), (Lines{"one", "two", "one"}));
    // A named field without a text is there, empty.
    EXPECT_EQ(Texts({"J", "T:N;1,1,0,3,1", "T 1,1,0,3,1,b;Lot [N]"}), (Lines{"", "Lot "}));
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(JplText, ReferencesMakeAtMostAMillionCharactersAJob)
{
    // Each field twice the one before: twelve lines would make eight
    // million characters of a thousand, and thirty more than memory holds.
    std::string job = Job({"J", "T:F0;1,1,0,3,1;" + std::string(1000, 'X')});
    for (int i = 1; i <= 12; ++i) {
        const std::string before = "[F" + std::to_string(i - 1) + "]";
        job += "T:F" + std::to_string(i) + ";1,1,0,3,1,b;" + before + before + "\n";
    }
    size_t made = 0;
    Lines texts;
    for (const std::string& command : Parse(job)) {
        if (command.rfind("19|", 0) == 0) {
            texts.push_back(command.substr(3, command.find('|', 3) - 3));
            made += texts.back().size();
        }
    }
    ASSERT_EQ(texts.size(), 13u);
    EXPECT_EQ(texts[1], std::string(1000, 'X') + " " + std::string(1000, 'X'));
    EXPECT_LE(made, 1000u + (1u << 20) + 12u);
    EXPECT_EQ(texts.back(), " ");
    EXPECT_EQ(LogLines(), (Lines{"Field references make more than 1048576 characters: the rest are left out"}));
}

TEST_F(JplText, AReferenceIsFoundAmongManyNamedFieldsAtOnce)
{
    // Thousands of named fields, then ten times as many references to a name
    // none of them has: each reference was looked for field by field.
    const auto parseFieldsAndReferences = [](int fields) {
        std::string job = "J\n";
        for (int i = 0; i < fields; ++i) {
            job += "T:N" + std::to_string(i) + ";1,1,0,3,1;x\n";
        }
        job += "T 1,1,0,3,1,b;";
        for (int i = 0; i < 10 * fields; ++i) {
            job += "[Z]";
        }
        job += "\n";
        JPLData data;
        CJPLParser parser(&data);
        const auto start = testkit::ThreadCpuTime();
        const Commands commands = ParseJob(parser, job, kDpi);
        const auto spent = testkit::ThreadCpuTime() - start;
        EXPECT_GE(commands.size(), 3u);
        if (commands.size() >= 3) {
            const std::string& last = commands[commands.size() - 3];
            EXPECT_EQ(last.rfind("19|Z Z Z ", 0), 0u) << last.substr(0, 40);
        }
        return spent;
    };
    EXPECT_LT(testkit::GrowthFromSizeToFourTimesIt(parseFieldsAndReferences, 2500), 7.0);
}

TEST_F(JplText, EachTextResetsTheTextDefaults)
{
    m_data.TextSizing = L"FREEFORM";
    m_data.FontSize = L"36";
    m_data.Density = L"10";
    Parse({"J", "T 1,1,0,3,1;x"});
    EXPECT_EQ(m_data.TextSizing, CString(L"AUTOSIZE"));
    EXPECT_EQ(m_data.FontSize, CString(L"0"));
    EXPECT_EQ(m_data.Density, CString(L"10"));
}

} // namespace
