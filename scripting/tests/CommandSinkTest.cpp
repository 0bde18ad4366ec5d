// A parser with a command sink gives it, one by one, the very commands it
// would hand over at the end of the parse, in the same order; the label
// session carries a job out that way, so that a job never holds all of its
// commands at once.
#include "CParserFactory.h"
#include "DeviceFolderFixture.h"
#include "ScriptLanguage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Made {
    int id;
    std::vector<std::wstring> params;
    bool operator==(const Made&) const = default;
};

// The commands of a parse; with a sink, as it takes them, and with stopAfter
// above 0 a sink that stops the parse after that many.
std::vector<Made> Parsed(int language, std::string job, bool withSink, size_t stopAfter = 0)
{
    CParserFactory factory;
    std::unique_ptr<CLanguageParserBase> parser = factory.GetParser(language);
    std::vector<Made> made;
    auto keep = [&made, stopAfter](const LabelCommand& command) {
        Made one{command.id, {}};
        for (const CString& param : command.params) one.params.emplace_back(param.GetString());
        made.push_back(one);
        return made.size() != stopAfter;
    };
    if (withSink) parser->SetCommandSink(keep);
    LabelCommandList out;
    parser->ParseData(reinterpret_cast<unsigned char*>(job.data()), static_cast<int>(job.size()), &out);
    if (withSink) {
        EXPECT_TRUE(out.IsEmpty()) << "the sink took every command";
    }
    for (LabelCommand* command : out) {
        keep(*command);
        delete command;
    }
    return made;
}

std::string Repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

class CommandSink : public DeviceFolderFixture {};

TEST_F(CommandSink, GetsWhatTheParseWouldHandOverInTheSameOrder)
{
    const struct {
        const char* what;
        int language;
        std::string job;
        size_t atLeast;
    } cases[] = {
        {"ZPL over several batches of segments", SCRIPT_LANGUAGE_ZPL,
         "^XA" + Repeated("^FO10,10^GB100,100,3^FS^FO5,5^A0N,20,20^FDok^FS", 3000) + "^XZ^XA^FO1,1^GB9,9,1^FS^XZ",
         6000},
        // Reports in a row are kept to their number across what went on.
        {"ZPL of nothing but faults", SCRIPT_LANGUAGE_ZPL, "^XA" + Repeated("^QQ", 9000) + "^XZ", 3},
        {"KVN", SCRIPT_LANGUAGE_KVN,
         "STARTKVN\nSTARTLABEL\n" +
             Repeated("STARTSHAPE\nSHAPETYPE RECTANGLE\nPOSITION 0.1, 0.1\nWIDTH 1\nHEIGHT 1\nENDSHAPE\nWRONG\n", 200) +
             "ENDLABEL\nENDKVN\n",
         200},
        {"XKVN", SCRIPT_LANGUAGE_XKVN,
         "<KVN-DOCUMENT><LABELS><LABEL HEIGHT=\"4\">" +
             Repeated("<LINE START-X=\"0\" START-Y=\"1\" END-X=\"2\" END-Y=\"1\"/><LABELS/>", 200) +
             "</LABEL></LABELS></KVN-DOCUMENT>",
         400},
        {"JPL", SCRIPT_LANGUAGE_JPL, "m d\nJ\nS l1;0,0,68,71,400\n" + Repeated("G 40,100,0;R:300,100\nQ 1\n", 200), 3},
        {"DPL", SCRIPT_LANGUAGE_DPL, "\x02L\nD11\n" + Repeated("1X1100000200020b0150010000020002\n", 200) + "E\n", 200},
    };
    for (const auto& c : cases) {
        const std::vector<Made> handedOver = Parsed(c.language, c.job, false);
        EXPECT_GE(handedOver.size(), c.atLeast) << c.what;
        EXPECT_TRUE(Parsed(c.language, c.job, true) == handedOver) << c.what;
        // A cancelled job: the sink stops the parse, which hands on nothing
        // after.
        const std::vector<Made> stopped = Parsed(c.language, c.job, true, 2);
        EXPECT_TRUE(stopped == std::vector<Made>(handedOver.begin(), handedOver.begin() + 2)) << c.what;
    }
}

} // namespace
