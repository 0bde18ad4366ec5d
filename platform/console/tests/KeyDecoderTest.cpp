#include "console/KeyDecoder.h"

#include <gtest/gtest.h>

namespace {

using console::PanelKey;
using Keys = std::vector<PanelKey>;

TEST(KeyDecoder, TurnsTerminalInputIntoPanelKeys)
{
    const struct {
        const char* input;
        Keys keys;
    } cases[] = {
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {PanelKey::Up, PanelKey::Down, PanelKey::Right, PanelKey::Left}},
        {"\x1bOA\x1bOD", {PanelKey::Up, PanelKey::Left}},
        {"\r\n", {PanelKey::Return, PanelKey::Return}},
        {"m\x1bOQ\x1b[12~", {PanelKey::Menu, PanelKey::Menu, PanelKey::Menu}},
        {"q\x03", {PanelKey::Quit, PanelKey::Quit}},
        {"x \x1b[5~\x1b[1;5A\x1b[2", {}},
        {"\x1b" "a", {PanelKey::Quit}},
    };
    for (const auto& c : cases) {
        console::KeyDecoder decoder;
        EXPECT_EQ(decoder.Feed(c.input), c.keys) << c.input;
    }
}

TEST(KeyDecoder, SequencesSplitAcrossReadsWaitForTheirEnd)
{
    console::KeyDecoder decoder;
    EXPECT_EQ(decoder.Feed("\x1b"), Keys{});
    EXPECT_EQ(decoder.Feed("["), Keys{});
    EXPECT_TRUE(decoder.Pending());
    EXPECT_EQ(decoder.Feed("B\r"), (Keys{PanelKey::Down, PanelKey::Return}));
    EXPECT_FALSE(decoder.Pending());
}

TEST(KeyDecoder, ALoneEscapeQuitsWhenNothingFollows)
{
    console::KeyDecoder decoder;
    EXPECT_EQ(decoder.Feed("\x1b"), Keys{});
    EXPECT_EQ(decoder.Flush(), Keys{PanelKey::Quit});
    EXPECT_EQ(decoder.Feed("\x1b["), Keys{});
    EXPECT_EQ(decoder.Flush(), Keys{}) << "half a sequence is no key";
}

} // namespace
