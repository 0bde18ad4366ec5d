// Whole KVN scripts of the test data parse without a log line into the
// commands of their labels.
#include "KvnParserFixture.h"
#include "testkit/TestDeviceFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the file as raw bytes. A missing file gives an empty string, which the test below treats
// as a failure.
std::string ReadScript(const std::string& name)
{
    std::ifstream file(testkit::TestDataFolder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Each shown command begins with its id before any "|" parameters, so std::stoi reads only the id;
// for example, "14|1" gives 14.
std::vector<int> IdsOf(const Commands& commands)
{
    std::vector<int> ids;
    for (const std::string& command : commands) {
        ids.push_back(std::stoi(command));
    }
    return ids;
}

TEST_F(KvnParserFixture, TheScriptsOfTheTestDataParseCleanly)
{
    const struct {
        const char* file;
        std::vector<int> ids;
    } cases[] = {
        {"text.kvn", {16, 26, 1, 16, 19, 19, 19, 14, 5}},
        {"barcodes.kvn", {16, 1, 16, 9, 9, 9, 9, 14, 5}},
        {"shapes.kvn", {16, 1, 16, 18, 18, 18, 18, 18, 18, 18, 18, 10, 25, 25, 14, 5}},
        {"serial.kvn", {16, 1, 16, 21, 24, 14, 5}},
        {"prompt.kvn", {1, 20, 23, 14, 5}},
        {"datetime.kvn", {1, 22, 22, 14, 5}},
    };
    for (const auto& c : cases) {
        // Each script starts with an empty log, so the empty-log check sees only that script's
        // lines.
        ClearLog();
        const std::string script = ReadScript(c.file);
        ASSERT_FALSE(script.empty()) << c.file;
        EXPECT_EQ(IdsOf(Parse(script)), c.ids) << c.file;
        EXPECT_EQ(LogLines(), Lines{}) << c.file;
    }
}

} // namespace
