/*
 * Tests that raw terminal bytes become keys, characters and job events. Escape sequences from
 * several terminal kinds become virtual keys with modifiers, UTF-8 becomes wide characters, and
 * DEL becomes backspace. Ctrl+C becomes interrupt, Ctrl+Z becomes suspend, and Esc becomes quit.
 * Unknown or unfinished sequences give nothing until a later Feed completes them or Flush ends the
 * wait.
 */
#include "console/KeyDecoder.h"

#include "mfc/MessageLoop.h"

#include <gtest/gtest.h>

namespace {

using console::TerminalKey;
using Keys = std::vector<TerminalKey>;

// Builds a key event with the given modifiers, so each expectation reads like the keys typed.
TerminalKey Key(UINT key, unsigned modifiers = 0)
{
    return TerminalKey{.kind = TerminalKey::Kind::Key, .key = key, .modifiers = modifiers};
}

TerminalKey Char(wchar_t ch)
{
    return TerminalKey{.kind = TerminalKey::Kind::Char, .ch = ch};
}

// These events carry no key code or character; they are told apart by their kind alone.
const TerminalKey kQuit{.kind = TerminalKey::Kind::Quit};
const TerminalKey kInterrupt{.kind = TerminalKey::Kind::Interrupt};
const TerminalKey kSuspend{.kind = TerminalKey::Kind::Suspend};

TEST(KeyDecoder, TurnsTerminalInputIntoKeysAndCharacters)
{
    const struct {
        const char* input;
        Keys keys;
    } cases[] = {
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {Key(VK_UP), Key(VK_DOWN), Key(VK_RIGHT), Key(VK_LEFT)}},
        {"\x1bOA\x1bOD", {Key(VK_UP), Key(VK_LEFT)}},
        {"\r\n", {Key(VK_RETURN), Key(VK_RETURN)}},
        {"\x1bOQ\x1b[12~\x1b[[B", {Key(VK_MENU), Key(VK_MENU), Key(VK_MENU)}}, // F2: xterm, rxvt, Linux console
        {"\x1b[[A\x1b[[E", {}},
        {"\x1b[23~\x1b[24~", {Key(VK_F11), Key(VK_F12)}},
        {"\x1b[24;7~\x1b[24;8~\x1b[1;5A", {Key(VK_F12, mfc::kControl | mfc::kAlt),
                                            Key(VK_F12, mfc::kControl | mfc::kAlt | mfc::kShift),
                                            Key(VK_UP, mfc::kControl)}},
        {"mq 1\x7f", {Char(L'm'), Char(L'q'), Char(L' '), Char(L'1'), Char(8)}},
        {"\xc3\xa9\xe2\x82\xac", {Char(L'é'), Char(L'€')}},
        {"\x03\x1a", {kInterrupt, kSuspend}},
        {"\x1b[5~\t\x1b[2", {}},
        {"\x1b" "a", {kQuit, Char(L'a')}},
    };
    // Each case gets a fresh decoder, so bytes one case leaves pending cannot change the next. An
    // Esc followed by a plain character, as in "\x1b" "a", gives quit and then that character.
    for (const auto& c : cases) {
        console::KeyDecoder decoder;
        EXPECT_EQ(decoder.Feed(c.input), c.keys) << c.input;
    }
}

TEST(KeyDecoder, SequencesAndCharactersSplitAcrossReadsWaitForTheirEnd)
{
    console::KeyDecoder decoder;
    EXPECT_EQ(decoder.Feed("\x1b"), Keys{});
    EXPECT_EQ(decoder.Feed("["), Keys{});
    // Pending reports that "\x1b[" is held as the start of a sequence and is not yet a key.
    EXPECT_TRUE(decoder.Pending());
    EXPECT_EQ(decoder.Feed("B\r"), (Keys{Key(VK_DOWN), Key(VK_RETURN)}));
    EXPECT_FALSE(decoder.Pending());
    // The first two bytes of the three-byte euro sign give no character until the third arrives.
    EXPECT_EQ(decoder.Feed("\xe2\x82"), Keys{});
    EXPECT_EQ(decoder.Feed("\xac"), Keys{Char(L'€')});
}

TEST(KeyDecoder, ALoneEscapeQuitsWhenNothingFollows)
{
    console::KeyDecoder decoder;
    EXPECT_EQ(decoder.Feed("\x1b"), Keys{});
    // Flush stands for the time after which nothing more came, so a lone Esc becomes quit, while
    // an unfinished "\x1b[" is dropped.
    EXPECT_EQ(decoder.Flush(), Keys{kQuit});
    EXPECT_EQ(decoder.Feed("\x1b["), Keys{});
    EXPECT_EQ(decoder.Flush(), Keys{}) << "half a sequence is no key";
}

} // namespace
