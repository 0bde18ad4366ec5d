// The options the panel's programs share: a key script to run headless, the
// usage on --help, and a clear message for anything else; a program started
// by a headless run with no options of its own runs headless with no keys,
// unless it is one that a panel never starts so.
#include "console/ProgramOptions.h"

#include "wince/Processes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(ProgramOptions, TakesAKeyScriptAndRefusesAnythingElse)
{
    const struct {
        std::vector<std::string> args;
        bool read;
        bool headless;
        std::string keys;
        std::string message;
        bool startedHeadless = false; // by a program that runs headless
        bool help = false;
        console::HeadlessWithoutOptions headlessWithoutOptions = console::HeadlessWithoutOptions::OpensAndEnds;
    } cases[] = {
        {{}, true, false, "", ""},
        {{"--headless", "--keys", "steps.txt"}, true, true, "steps.txt", ""},
        {{"--keys=steps.txt", "--headless"}, true, true, "steps.txt", ""},
        {{"--headless"}, false, false, "", "Tool: --headless runs the panel from a key script"},
        // The key script's file missing, or the run without a terminal not
        // asked for.
        {{"--headless", "--keys"}, false, false, "", "Tool: --keys needs the key script's file: --headless --keys FILE"},
        {{"--keys", "--headless"}, false, false, "", "Tool: --keys needs the key script's file"},
        {{"--headless", "--keys="}, false, false, "", "Tool: --keys needs the key script's file"},
        {{"--keys", "steps.txt"}, false, false, "", "Tool: --keys runs the panel from a key script, without a terminal"},
        {{"-x"}, false, false, "", "Tool: unknown option -x"},
        {{}, true, true, "/dev/null", "", true},
        {{"--headless", "--keys", "steps.txt"}, true, true, "steps.txt", "", true},
        {{"-x"}, false, false, "", "Tool: unknown option -x", true},
        // A program a panel never starts so tells why it does not run.
        {{}, false, false, "", "Tool: $TOVRA_HEADLESS is set, and a run without a terminal needs a key script: Tool "
         "--headless --keys FILE", true, false, console::HeadlessWithoutOptions::Refused},
        {{"--headless", "--keys", "steps.txt"}, true, true, "steps.txt", "", true, false,
         console::HeadlessWithoutOptions::Refused},
        {{"--help"}, true, false, "", "", false, true},
        {{"-h"}, true, false, "", "", true, true},
        // Asked for help, a user gets it, whatever else the line holds.
        {{"--headless", "-h", "-x"}, true, false, "", "", false, true},
        {{"-x", "--help"}, false, false, "", "Tool: unknown option -x", false, false},
        {{"--help=yes"}, false, false, "", "Tool: unknown option --help=yes"},
    };
    for (const auto& c : cases) {
        if (c.startedHeadless)
            ::setenv(wince::kHeadlessVariable, "1", 1);
        else
            ::unsetenv(wince::kHeadlessVariable);
        std::vector<char*> argv{const_cast<char*>("Tool")};
        for (const std::string& arg : c.args) argv.push_back(const_cast<char*>(arg.c_str()));
        std::ostringstream err;
        const auto options = console::ReadProgramOptions(static_cast<int>(argv.size()), argv.data(), "Tool", err,
                                                         c.headlessWithoutOptions);
        ::unsetenv(wince::kHeadlessVariable);
        const std::string what = (c.args.empty() ? "no options" : c.args.front()) +
                                 (c.startedHeadless ? ", started headless" : "");
        ASSERT_EQ(options.has_value(), c.read) << what;
        EXPECT_TRUE(err.str().starts_with(c.message)) << what << ": " << err.str();
        if (options) {
            EXPECT_EQ(options->headless, c.headless) << what;
            EXPECT_EQ(options->keys.value_or(""), c.keys) << what;
            EXPECT_EQ(options->help, c.help) << what;
        }
    }
}

TEST(ProgramOptions, TheUsageExplainsEachOptionAndTheKeys)
{
    std::ostringstream out;
    console::PrintUsage(out, "Tool", "What the tool is.");
    const std::string usage = out.str();
    EXPECT_TRUE(usage.starts_with("usage: Tool [--device DIR] [--headless --keys FILE]\n"
                                  "       Tool --help\nWhat the tool is.\n"))
        << usage;
    for (const char* told : {"--device DIR", "$TOVRA_DEVICE", "./device", "DIR/Output/", "--headless --keys FILE",
                             "wait job", "-h, --help", "F2 (Menu)", "Ctrl+C quits"})
        EXPECT_NE(usage.find(told), std::string::npos) << told << " in\n" << usage;
}

} // namespace
