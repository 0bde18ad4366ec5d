#include "console/KeyDecoder.h"

#include <optional>

namespace console {

namespace {

constexpr char kEscape = '\x1b';
constexpr char kCtrlC = '\x03';

std::optional<PanelKey> PlainKey(char ch)
{
    switch (ch) {
    case '\r':
    case '\n':
        return PanelKey::Return;
    case 'm':
    case 'M':
        return PanelKey::Menu;
    case 'q':
    case 'Q':
    case kCtrlC:
        return PanelKey::Quit;
    default:
        return std::nullopt;
    }
}

// The key of a whole sequence after the escape ("[A", "OQ", "[12~", ...).
std::optional<PanelKey> SequenceKey(std::string_view body)
{
    const char final = body.back();
    const std::string_view params = body.substr(1, body.size() - 2);
    if (params.empty() || params == "1") {
        switch (final) {
        case 'A':
            return PanelKey::Up;
        case 'B':
            return PanelKey::Down;
        case 'C':
            return PanelKey::Right;
        case 'D':
            return PanelKey::Left;
        case 'Q':
            return PanelKey::Menu; // F2
        default:
            break;
        }
    }
    if (final == '~' && params == "12") return PanelKey::Menu; // F2
    return std::nullopt;
}

// The length of the escape sequence at the start of text (escape included),
// 0 while it is incomplete.
size_t SequenceLength(std::string_view text)
{
    if (text.size() < 2) return 0;
    if (text[1] == 'O') return text.size() >= 3 ? 3 : 0;
    if (text[1] != '[') return 1; // an escape followed by something else is a lone escape
    for (size_t i = 2; i < text.size(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (ch >= 0x40 && ch <= 0x7E) return i + 1;
        if (ch < 0x20 || ch > 0x3F) return i; // not a sequence after all: drop what came so far
    }
    return 0;
}

} // namespace

std::vector<PanelKey> KeyDecoder::Feed(std::string_view bytes)
{
    m_pending += bytes;
    std::vector<PanelKey> keys;
    size_t at = 0;
    while (at < m_pending.size()) {
        const std::string_view rest = std::string_view(m_pending).substr(at);
        if (rest[0] != kEscape) {
            if (auto key = PlainKey(rest[0])) keys.push_back(*key);
            ++at;
            continue;
        }
        const size_t length = SequenceLength(rest);
        if (length == 0) break; // wait for the rest
        if (length == 1)
            keys.push_back(PanelKey::Quit);
        else if (auto key = SequenceKey(rest.substr(1, length - 1)))
            keys.push_back(*key);
        at += length;
    }
    m_pending.erase(0, at);
    return keys;
}

std::vector<PanelKey> KeyDecoder::Flush()
{
    std::vector<PanelKey> keys;
    if (m_pending == std::string(1, kEscape)) keys.push_back(PanelKey::Quit);
    m_pending.clear();
    return keys;
}

} // namespace console
