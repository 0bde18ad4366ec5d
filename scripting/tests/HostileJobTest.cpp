// Script files an attacker or a careless user might send, printed end to end
// through print_job: offsets and positions far off the label in every
// language print the label, leaving out what lies off it with a log line,
// and never crash; a quantity that prints nothing is a script error.
#include "support/PrintJobFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct HostileCase {
    const char* name;
    const char* job;
    // What still prints near the top left, or nothing.
    bool somethingPrints;
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr const char* kOffLabel = "An object off the label was left out";

const HostileCase kHostileCases[] = {
    {"zpl_origin_far_right", "^XA^FO2147483647,10^A0N,40,40^FDFAR^FS^FO20,20^A0N,40,40^FDNEAR^FS^XZ", true},
    {"zpl_origin_far_left_and_up", "^XA^FO-2147483648,-2147483648^GB100,100,100^FS^FO20,20^GB60,60,60^FS^XZ", true},
    {"zpl_origin_far_down", "^XA^FO10,99999999^GB100,100,100^FS^FO20,20^GB60,60,60^FS^XZ", true},
    {"kvn_label_offset_in_inches",
     "STARTKVN\nLABELOFFSET 100000000,0\nSTARTLABEL\nSTARTTEXT\nTEXT Road\nPOSITION 0.2, 0.2\nENDTEXT\n"
     "ENDLABEL\nENDKVN\n",
     false},
    {"kvn_label_offset_negative",
     "STARTKVN\nLABELOFFSET -100000000,-100000000\nSTARTLABEL\nSTARTTEXT\nTEXT Road\nPOSITION 0.2, 0.2\n"
     "ENDTEXT\nENDLABEL\nENDKVN\n",
     false},
    {"kvn_position_far_off",
     "STARTKVN\nSTARTLABEL\nSTARTTEXT\nTEXT Far\nPOSITION -100000000, 100000000\nENDTEXT\nSTARTTEXT\n"
     "TEXT Road\nPOSITION 0.1, 0.1\nENDTEXT\nENDLABEL\nENDKVN\n",
     true},
    {"xkvn_offset_x", "<KVN-DOCUMENT><DEFAULTS><DOCUMENT UNITS=\"INCHES\"/></DEFAULTS><LABELS>"
                      "<LABEL HEIGHT=\"3\" OFFSET-X=\"100000000\" OFFSET-Y=\"-100000000\"><RECTANGLE POSITION-X=\"0.1\""
                      " POSITION-Y=\"0.1\" WIDTH=\"1\" HEIGHT=\"0.5\" FILL=\"SOLID\"/></LABEL></LABELS></KVN-DOCUMENT>",
     false},
    {"jpl_size_line_offsets", "J\nS l1;100000000,-100000000,68,71,100\nT 5,15,0,3,pt20;Road\n", false},
    {"jpl_text_far_off", "J\nS l1;0,0,68,71,100\nT -100000000,100000000,0,3,pt20;Far\nT 5,15,0,3,pt20;Road\n", true},
    {"dpl_record_at_the_farthest_row_and_column",
     "\x02L\r\n191102099999999Far\r\n191102000200020Road\r\nE\r\n", true},
};

class HostileJob : public PrintJobFixture, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileJob, PrintsTheLabelAndLeavesOutWhatLiesOffIt)
{
    const HostileCase& c = GetParam();
    const PrintJobResult result = RunPrintJob(device, WriteFile("job", c.job));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    ASSERT_EQ(result.labels.size(), 1u) << result.output;
    const auto label = LoadLabelImage(result.labels[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(BlackDots(*label, 0, 0, 300, 150) > 50, c.somethingPrints);
    EXPECT_NE(result.output.find(kOffLabel), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Table, HostileJob, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

class HostileQuantity : public PrintJobFixture {};

TEST_F(HostileQuantity, AQuantityThatPrintsNothingIsAScriptError)
{
    const struct {
        const char* job;
        const char* quantity;
    } cases[] = {
        {"^XA^PQ-5^FO20,20^A0N,40,40^FDQ^FS^XZ", "-5"},
        {"^XA^PQ0^FO20,20^A0N,40,40^FDQ^FS^XZ", "0"},
        {"STARTKVN\nSTARTLABEL\nSTARTTEXT\nTEXT Q\nPOSITION 0.1, 0.1\nENDTEXT\nENDLABEL -4\nENDKVN\n", "-4"},
        {"\x02L\r\nQ0000\r\n191102000200020Q\r\nE\r\n", "0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        std::filesystem::remove_all(device / "SD" / "Store" / "Logging");
        // Asked about, and told not to print: nothing prints.
        const PrintJobResult refused = RunPrintJob(device, WriteFile("job", c.job), {"--answer-no=errors"});
        EXPECT_EQ(refused.exitCode, 0) << refused.output;
        EXPECT_NE(refused.output.find("asked: script errors: no"), std::string::npos) << refused.output;
        EXPECT_TRUE(refused.labels.empty());
        EXPECT_TRUE(Logged("SESSIONMANAGER_ERROR_LOG.TXT", std::string("Print quantity \"") + c.quantity +
                                                               "\" is no number of labels: a script error, the "
                                                               "quantity stays 1"));
        // Told to print all the same: the quantity it had, one label.
        EXPECT_EQ(RunPrintJob(device, WriteFile("job", c.job)).labels.size(), 1u);
    }
}

TEST_F(HostileQuantity, AQuantityPastTheLargestIsHeldThereWithALogLine)
{
    // The unsupported segment is asked about, and the answer no keeps the
    // billion labels from printing.
    const PrintJobResult result =
        RunPrintJob(device, WriteFile("job", "^XA^PQ99999999999^ZZ^FO20,20^A0N,40,40^FDQ^FS^XZ"), {"--answer-no=errors"});
    EXPECT_TRUE(result.labels.empty());
    EXPECT_TRUE(Logged("SESSIONMANAGER_ERROR_LOG.TXT",
                       "Print quantity 99999999999 is more than one print makes: 1000000000 labels are printed"));
}

} // namespace
