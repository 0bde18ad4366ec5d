// The parser factory: a new parser per call, one label data object per
// language family kept for the factory's life, and a log line for a
// language without a parser.
#include "CParserFactory.h"
#include "DeviceFolderFixture.h"
#include "ScriptLanguage.h"

#include <gtest/gtest.h>

namespace {

// Count FakeData constructions and destructions across a test, so the tests can see when the
// factory makes label data and when it frees it; SetUp zeroes both counters before each test.
int g_dataMade = 0;
int g_dataDeleted = 0;

// Label data with no behaviour of its own. Its reset methods do nothing, and only its lifetime is
// watched, through the two counters.
class FakeData : public ScriptData {
public:
    FakeData() { ++g_dataMade; }
    ~FakeData() override { ++g_dataDeleted; }
    void ResetAllDefaults() override {}
    void ResetShapeDefaults() override {}
    void ResetGraphicsDefaults() override {}
    void ResetLineDefaults() override {}
    void ResetTextDefaults() override {}
};

// The language code is a template argument, so each language gets a distinct parser type. DataOf's
// dynamic_cast then also checks that the factory built the parser of the language that was asked
// for: a parser of another language casts to null.
template <int Language>
class FakeParser : public CLanguageParserBase {
public:
    explicit FakeParser(ScriptData* data) : CLanguageParserBase(data)
    {
        // Each fake logs under its own language's log name, which is where the factory's "no
        // parser" line is read back from.
        m_pLog = std::make_unique<CLogging>(ScriptLanguageLogName(Language));
    }
    bool ParseData(unsigned char*, int, LabelCommandList*) override { return true; }
    // Exposes the data pointer the factory handed over, so the tests can compare which parsers
    // share one data object.
    ScriptData* Data() const { return m_pScriptData; }
};

template <int Language>
std::unique_ptr<CLanguageParserBase> MakeFake(ScriptData* data)
{
    return std::make_unique<FakeParser<Language>>(data);
}

std::unique_ptr<ScriptData> MakeFakeData()
{
    return std::make_unique<FakeData>();
}

// The factory with fakes in place of the built-in parsers.
class TestFactory : public CParserFactory {
public:
    // Registers five languages. DPL, KVN and XKVN go under KVN_FAMILY and so share one data
    // object. ZPL and JPL each have a family of their own.
    TestFactory()
    {
        SetLanguage(SCRIPT_LANGUAGE_ZPL, {ZPL_FAMILY, &MakeFakeData, &MakeFake<SCRIPT_LANGUAGE_ZPL>});
        SetLanguage(SCRIPT_LANGUAGE_DPL, {KVN_FAMILY, &MakeFakeData, &MakeFake<SCRIPT_LANGUAGE_DPL>});
        SetLanguage(SCRIPT_LANGUAGE_JPL, {JPL_FAMILY, &MakeFakeData, &MakeFake<SCRIPT_LANGUAGE_JPL>});
        SetLanguage(SCRIPT_LANGUAGE_KVN, {KVN_FAMILY, &MakeFakeData, &MakeFake<SCRIPT_LANGUAGE_KVN>});
        SetLanguage(SCRIPT_LANGUAGE_XKVN, {KVN_FAMILY, &MakeFakeData, &MakeFake<SCRIPT_LANGUAGE_XKVN>});
    }
    // Keeps the language's family but gives it no data maker and no parser maker, as for a
    // language whose parser is not built in.
    void Remove(int language, Family family) { SetLanguage(language, {family, nullptr, nullptr}); }
};

template <int Language>
ScriptData* DataOf(const std::unique_ptr<CLanguageParserBase>& parser)
{
    // Null when the factory gave no parser or gave one of another language's type.
    auto* fake = dynamic_cast<FakeParser<Language>*>(parser.get());
    return fake ? fake->Data() : nullptr;
}

class ParserFactory : public DeviceFolderFixture {
protected:
    void SetUp() override
    {
        DeviceFolderFixture::SetUp();
        // The counters are globals that outlive each test, so they are zeroed after the device
        // folder is set up.
        g_dataMade = g_dataDeleted = 0;
    }
};

TEST_F(ParserFactory, KvnFamilySharesOneDataObjectAcrossNewParsers)
{
    TestFactory factory;
    auto kvn = factory.GetParser(SCRIPT_LANGUAGE_KVN);
    auto xkvn = factory.GetParser(SCRIPT_LANGUAGE_XKVN);
    auto dpl = factory.GetParser(SCRIPT_LANGUAGE_DPL);
    auto kvnAgain = factory.GetParser(SCRIPT_LANGUAGE_KVN);

    ASSERT_NE(DataOf<SCRIPT_LANGUAGE_KVN>(kvn), nullptr);
    // Each GetParser call builds a new parser, even for a language asked for before.
    EXPECT_NE(kvn.get(), kvnAgain.get());
    EXPECT_EQ(DataOf<SCRIPT_LANGUAGE_XKVN>(xkvn), DataOf<SCRIPT_LANGUAGE_KVN>(kvn));
    EXPECT_EQ(DataOf<SCRIPT_LANGUAGE_DPL>(dpl), DataOf<SCRIPT_LANGUAGE_KVN>(kvn));
    EXPECT_EQ(DataOf<SCRIPT_LANGUAGE_KVN>(kvnAgain), DataOf<SCRIPT_LANGUAGE_KVN>(kvn));
    // Four parsers of three KVN-family languages, yet only one data object: it is made on the
    // family's first request and reused after that.
    EXPECT_EQ(g_dataMade, 1);
}

TEST_F(ParserFactory, EachFamilyHasItsOwnDataKeptUntilTheFactoryGoes)
{
    {
        TestFactory factory;
        auto zpl = factory.GetParser(SCRIPT_LANGUAGE_ZPL);
        auto jpl = factory.GetParser(SCRIPT_LANGUAGE_JPL);
        auto kvn = factory.GetParser(SCRIPT_LANGUAGE_KVN);
        EXPECT_NE(DataOf<SCRIPT_LANGUAGE_ZPL>(zpl), DataOf<SCRIPT_LANGUAGE_JPL>(jpl));
        EXPECT_NE(DataOf<SCRIPT_LANGUAGE_ZPL>(zpl), DataOf<SCRIPT_LANGUAGE_KVN>(kvn));

        // A job's changes to the label data reach the next job of the family.
        DataOf<SCRIPT_LANGUAGE_ZPL>(zpl)->FontName = L"Courier";
        // Dropping the parser does not free the data. The factory keeps it, so the next ZPL parser
        // sees the font set by the previous one.
        zpl.reset();
        EXPECT_EQ(DataOf<SCRIPT_LANGUAGE_ZPL>(factory.GetParser(SCRIPT_LANGUAGE_ZPL))->FontName, CString(L"Courier"));
        // Three families were asked for (ZPL, JPL, KVN), so three data objects exist, and none is
        // deleted while the factory lives.
        EXPECT_EQ(g_dataMade, 3);
        EXPECT_EQ(g_dataDeleted, 0);
    }
    // Destroying the factory frees all three data objects.
    EXPECT_EQ(g_dataDeleted, 3);
}

TEST_F(ParserFactory, GivesNothingForACodeOutsideTheLanguages)
{
    TestFactory factory;
    // None of these codes has a language entry. GetParser gives null for each without making data
    // or writing the session log.
    for (int language : {0, 6, -1, 255}) {
        EXPECT_EQ(factory.GetParser(language), nullptr) << language;
    }
    EXPECT_EQ(g_dataMade, 0);
    EXPECT_FALSE(LogExists(L"SESSIONMANAGER_ERROR_LOG.TXT"));
}

TEST_F(ParserFactory, LogsALanguageWhoseParserIsNotBuiltIn)
{
    TestFactory factory;
    factory.Remove(SCRIPT_LANGUAGE_JPL, CParserFactory::JPL_FAMILY);
    EXPECT_EQ(factory.GetParser(SCRIPT_LANGUAGE_JPL), nullptr);
    EXPECT_EQ(g_dataMade, 0);
    // The message goes to the log named after the removed language, not to the session log, and no
    // data is made for it.
    EXPECT_EQ(ReadLog(L"JPL_ERROR_LOG.TXT"),
              "[03/07/2026, 09:05:04] No JPL parser in this build: the job is not printed\r\n");
}

} // namespace
