#include "console/KeyDecoder.h"

#include "mfc/MessageLoop.h"
#include "wince/Utf8.h"

#include <charconv>
#include <optional>

namespace console {

namespace {

constexpr char kEscape = '\x1b';
constexpr char kCtrlC = '\x03';
constexpr char kCtrlZ = '\x1a';
constexpr wchar_t kBackspace = 8;

TerminalKey Key(UINT key, unsigned modifiers = 0)
{
    return TerminalKey{.kind = TerminalKey::Kind::Key, .key = key, .modifiers = modifiers};
}

TerminalKey Char(wchar_t ch)
{
    return TerminalKey{.kind = TerminalKey::Kind::Char, .ch = ch};
}

const TerminalKey kQuit{.kind = TerminalKey::Kind::Quit};
const TerminalKey kInterrupt{.kind = TerminalKey::Kind::Interrupt};
const TerminalKey kSuspend{.kind = TerminalKey::Kind::Suspend};

// A control character's key; nothing for those the panel has no use for.
std::optional<TerminalKey> ControlKey(char ch)
{
    switch (ch) {
    case '\r':
    case '\n':
        return Key(VK_RETURN);
    case '\x7f':
    case '\b':
        return Char(kBackspace);
    case kCtrlC:
        return kInterrupt;
    case kCtrlZ:
        return kSuspend;
    default:
        return std::nullopt;
    }
}

// The modifiers of a sequence's parameter ("1;5": Ctrl), as terminals code
// them: one more than Shift 1 + Alt 2 + Ctrl 4.
unsigned ModifiersOf(std::string_view code)
{
    int value = 1;
    std::from_chars(code.data(), code.data() + code.size(), value);
    value -= 1;
    unsigned modifiers = 0;
    if (value & 1) modifiers |= mfc::kShift;
    if (value & 2) modifiers |= mfc::kAlt;
    if (value & 4) modifiers |= mfc::kControl;
    return modifiers;
}

// The key of a whole sequence after the escape ("[A", "OQ", "[24;7~", ...).
std::optional<TerminalKey> SequenceKey(std::string_view body)
{
    // The Linux console's F1 to F5: "[[A" to "[[E".
    if (body.starts_with("[[")) {
        if (body == "[[B") return Key(VK_MENU); // F2
        return std::nullopt;
    }
    const char final = body.back();
    const std::string_view params = body.substr(1, body.size() - 2);
    const auto semicolon = params.find(';');
    const std::string_view number = params.substr(0, semicolon);
    const unsigned modifiers = semicolon == std::string_view::npos ? 0 : ModifiersOf(params.substr(semicolon + 1));
    if (number.empty() || number == "1") {
        switch (final) {
        case 'A':
            return Key(VK_UP, modifiers);
        case 'B':
            return Key(VK_DOWN, modifiers);
        case 'C':
            return Key(VK_RIGHT, modifiers);
        case 'D':
            return Key(VK_LEFT, modifiers);
        case 'Q':
            return Key(VK_MENU); // F2
        default:
            return std::nullopt;
        }
    }
    if (final != '~') return std::nullopt;
    if (number == "12") return Key(VK_MENU); // F2
    if (number == "23") return Key(VK_F11, modifiers);
    if (number == "24") return Key(VK_F12, modifiers);
    return std::nullopt;
}

// The length of the escape sequence at the start of text (escape included),
// 0 while it is incomplete.
size_t SequenceLength(std::string_view text)
{
    if (text.size() < 2) return 0;
    if (text[1] == 'O') return text.size() >= 3 ? 3 : 0;
    if (text[1] != '[') return 1; // an escape followed by something else is a lone escape
    if (text.size() >= 3 && text[2] == '[') return text.size() >= 4 ? 4 : 0;
    for (size_t i = 2; i < text.size(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (ch >= 0x40 && ch <= 0x7E) return i + 1;
        if (ch < 0x20 || ch > 0x3F) return i; // not a sequence after all: drop what came so far
    }
    return 0;
}

// The length of the UTF-8 character at the start of text: 0 while it is
// incomplete, 1 for a byte that starts none.
size_t CharacterLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return text.size() >= length ? length : 0;
}

} // namespace

std::vector<TerminalKey> KeyDecoder::Feed(std::string_view bytes)
{
    m_pending += bytes;
    std::vector<TerminalKey> keys;
    size_t at = 0;
    while (at < m_pending.size()) {
        const std::string_view rest = std::string_view(m_pending).substr(at);
        size_t length = 1;
        if (rest[0] == kEscape) {
            length = SequenceLength(rest);
            if (length == 0) break; // wait for the rest
            if (length == 1)
                keys.push_back(kQuit);
            else if (auto key = SequenceKey(rest.substr(1, length - 1)))
                keys.push_back(*key);
        } else if (static_cast<unsigned char>(rest[0]) < 0x20 || rest[0] == '\x7f') {
            if (auto key = ControlKey(rest[0])) keys.push_back(*key);
        } else {
            length = CharacterLength(rest);
            if (length == 0) break;
            for (wchar_t ch : wince::FromUtf8(rest.substr(0, length))) keys.push_back(Char(ch));
        }
        at += length;
    }
    m_pending.erase(0, at);
    return keys;
}

std::vector<TerminalKey> KeyDecoder::Flush()
{
    std::vector<TerminalKey> keys;
    if (m_pending == std::string(1, kEscape)) keys.push_back(kQuit);
    m_pending.clear();
    return keys;
}

} // namespace console
