/*
 * Turns a RegistryTree into the text of the registry file and back. WriteRegistryFile writes a
 * comment, the header line, then each key as a bracketed quoted path followed by its quoted value
 * lines, and a closing end line; AppendQuoted and AppendValue give each piece its text.
 * ParseRegistryFile walks the text line by line with a LineReader cursor. It expects the header,
 * then key and value lines up to the end line, and after that only blanks and comments. Any bad
 * line fails the whole parse with its line number, so a file is taken whole or not at all.
 */
#include "RegistryFile.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace keystore {

namespace {

// The header must be exactly these two words, "registry 1", with nothing after them on the line.
constexpr std::string_view kHeaderWord = "registry";
constexpr std::string_view kVersion = "1";
constexpr std::string_view kEnd = "end";
constexpr const char* kHexDigits = "0123456789abcdef";

// Writing.

void AppendQuoted(std::string& out, std::wstring_view text)
{
    out += '"';
    for (wchar_t ch : text) {
        const auto code = static_cast<std::uint32_t>(ch);
        // Escapes everything outside printable ASCII as well as the quote and the percent sign, so
        // a raw quote always ends the text and a raw percent always starts an escape; e.g. a
        // newline becomes "%{a}" and a quote "%{22}".
        if (code < 0x20 || code > 0x7E || ch == L'"' || ch == L'%') {
            char escape[16];
            std::snprintf(escape, sizeof escape, "%%{%x}", static_cast<unsigned>(code));
            out += escape;
        } else {
            out += static_cast<char>(ch);
        }
    }
    out += '"';
}

void AppendValue(std::string& out, const Value& value)
{
    if (const int* n = std::get_if<int>(&value)) {
        out += "int " + std::to_string(*n);
    } else if (const double* d = std::get_if<double>(&value)) {
        char text[64];
        // With no format given, std::to_chars writes the shortest text that reads back to the same
        // double, e.g. "0.1" rather than a long expansion.
        auto result = std::to_chars(text, text + sizeof text, *d);
        out += "double ";
        out.append(text, result.ptr);
    } else if (const std::wstring* s = std::get_if<std::wstring>(&value)) {
        out += "string ";
        AppendQuoted(out, *s);
    } else {
        out += "binary";
        const Bytes& bytes = std::get<Bytes>(value);
        // An empty byte array is written as "binary" alone; the reader then gets an empty payload
        // word, which ParseHex accepts as zero bytes.
        if (!bytes.empty()) {
            out += ' ';
        }
        for (BYTE b : bytes) {
            // Each byte becomes two lowercase hex digits, high nibble first: 0x7f gives "7f".
            out += kHexDigits[b >> 4];
            out += kHexDigits[b & 0x0F];
        }
    }
}

// Reading: a cursor over one line.

class LineReader {
public:
    explicit LineReader(std::string_view line) : m_rest(line) {}

    void SkipBlanks()
    {
        // Only spaces and tabs count as blanks; every reading method skips them first.
        while (!m_rest.empty() && (m_rest.front() == ' ' || m_rest.front() == '\t')) {
            m_rest.remove_prefix(1);
        }
    }
    bool AtEnd()
    {
        SkipBlanks();
        return m_rest.empty();
    }
    bool Take(char ch)
    {
        SkipBlanks();
        if (m_rest.empty() || m_rest.front() != ch) {
            return false;
        }
        m_rest.remove_prefix(1);
        return true;
    }
    // At the end of the line this returns an empty view, which never equals a type word, so a
    // missing word fails the comparison.
    std::string_view Word()
    {
        SkipBlanks();
        size_t n = 0;
        while (n < m_rest.size() && m_rest[n] != ' ' && m_rest[n] != '\t') {
            ++n;
        }
        std::string_view word = m_rest.substr(0, n);
        m_rest.remove_prefix(n);
        return word;
    }
    // Fails when the opening or closing quote is missing or an escape is malformed.
    std::optional<std::wstring> Quoted()
    {
        if (!Take('"')) {
            return std::nullopt;
        }
        std::wstring text;
        while (!m_rest.empty() && m_rest.front() != '"') {
            if (m_rest.front() == '%') {
                auto ch = Escape();
                if (!ch) {
                    return std::nullopt;
                }
                text += *ch;
            } else {
                // Each raw byte is widened as it stands; IsPlainText has already limited the line
                // to printable ASCII and tabs.
                text += static_cast<wchar_t>(m_rest.front());
                m_rest.remove_prefix(1);
            }
        }
        if (!Take('"')) {
            return std::nullopt;
        }
        return text;
    }

private:
    // "%{hex}" with one to eight hex digits.
    std::optional<wchar_t> Escape()
    {
        if (m_rest.size() < 2 || m_rest[1] != '{') {
            return std::nullopt;
        }
        // The first '}' closes the escape; a position of 3 to 10 leaves one to eight digits
        // between "%{" and "}", e.g. "%{e7}" closes at 4 and has the digits "e7".
        size_t close = m_rest.find('}');
        if (close == std::string_view::npos || close < 3 || close > 10) {
            return std::nullopt;
        }
        std::uint32_t code = 0;
        auto result = std::from_chars(m_rest.data() + 2, m_rest.data() + close, code, 16);
        // Every character up to the brace must be a hex digit, so "%{1g}" fails instead of
        // stopping after "1".
        if (result.ec != std::errc() || result.ptr != m_rest.data() + close) {
            return std::nullopt;
        }
        // Consumes the whole escape, closing brace included.
        m_rest.remove_prefix(close + 1);
        return static_cast<wchar_t>(code);
    }

    std::string_view m_rest;
};

template <class Number>
std::optional<Number> ParseNumber(std::string_view text)
{
    Number n{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be the number: "", "48x" and an int that is out of range all fail.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return n;
}

int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    return -1;
}

std::optional<Bytes> ParseHex(std::string_view text)
{
    // An odd length fails because each byte needs two digits; upper- and lowercase digits are both
    // accepted.
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    Bytes bytes;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<BYTE>(high * 16 + low));
    }
    return bytes;
}

// The value after "=": a type word and its payload, and nothing after it.
std::optional<Value> ParseValue(LineReader& line, std::string& error)
{
    const std::string_view type = line.Word();
    std::optional<Value> value;
    if (type == "string") {
        if (auto text = line.Quoted()) {
            value = std::move(*text);
        }
    } else if (type == "int" || type == "double" || type == "binary") {
        // The payload of these three types is one word without blanks.
        const std::string_view payload = line.Word();
        if (type == "int") {
            value = ParseNumber<int>(payload);
        } else if (type == "double") {
            value = ParseNumber<double>(payload);
        } else {
            value = ParseHex(payload);
        }
    } else {
        error = "unknown value type";
        return std::nullopt;
    }
    // Also fails when anything follows the payload, e.g. "int 4 5" or a string with text after its
    // closing quote.
    if (!value || !line.AtEnd()) {
        error = "bad " + std::string(type) + " value";
        return std::nullopt;
    }
    return value;
}

bool IsPlainText(std::string_view line)
{
    for (unsigned char ch : line) {
        // A tab passes, but any control or non-ASCII byte fails the whole file, since the writer
        // never emits one.
        if ((ch < 0x20 && ch != '\t') || ch > 0x7E) {
            return false;
        }
    }
    return true;
}

bool IsBlankOrComment(std::string_view line)
{
    LineReader reader(line);
    // A comment needs ';' as its first non-blank character.
    return reader.AtEnd() || reader.Take(';');
}

} // namespace

std::string WriteRegistryFile(const RegistryTree& tree)
{
    // The parser skips this line as a comment, so it can change without breaking reading.
    std::string out = "; Registry of the panel, written whole by every save.\n";
    out += std::string(kHeaderWord) + ' ' + std::string(kVersion) + '\n';
    // Keys come out in folded-path order and values in folded-name order, each with the spelling
    // it was first written with.
    for (const auto& [folded, key] : tree.Keys()) {
        out += '[';
        AppendQuoted(out, key.path);
        out += "]\n";
        for (const auto& [foldedName, entry] : key.values) {
            AppendQuoted(out, entry.name);
            out += " = ";
            AppendValue(out, entry.value);
            out += '\n';
        }
    }
    out += kEnd;
    out += '\n';
    return out;
}

std::optional<RegistryTree> ParseRegistryFile(std::string_view text, std::string& error)
{
    enum class Expect { Header, Body, Nothing } expect = Expect::Header;
    RegistryTree tree;
    std::optional<std::wstring> key;
    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return std::nullopt;
    };

    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line with no newline is taken whole and leaves the text empty, ending the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        // Dropping a trailing CR makes CRLF files read the same as LF files.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!IsPlainText(line)) {
            return fail("not a text line");
        }
        if (IsBlankOrComment(line)) {
            continue;
        }
        LineReader reader(line);
        if (expect == Expect::Header) {
            // The two Word calls run left to right, so the first word is checked against
            // "registry" and the second against the version.
            if (reader.Word() != kHeaderWord || reader.Word() != kVersion || !reader.AtEnd()) {
                return fail("not a registry file of version " + std::string(kVersion));
            }
            expect = Expect::Body;
        } else if (expect == Expect::Nothing) {
            // After the end line only blank and comment lines may follow.
            return fail("text after the end");
        } else if (reader.Take('[')) {
            // A key line sets the key for the value lines after it, up to the next key line.
            key = reader.Quoted();
            if (!key || !reader.Take(']') || !reader.AtEnd()) {
                return fail("bad key line");
            }
        } else if (reader.Word() == kEnd && reader.AtEnd()) {
            expect = Expect::Nothing;
        } else {
            // The end check above has already consumed a word from `reader`, so the value line is
            // read again from its start.
            LineReader valueLine(line);
            auto name = valueLine.Quoted();
            if (!name || !valueLine.Take('=')) {
                return fail("bad value line");
            }
            // The name and "=" are checked first, so a malformed line outside any key reports "bad
            // value line".
            if (!key) {
                return fail("value outside a key");
            }
            std::string what;
            auto value = ParseValue(valueLine, what);
            if (!value) {
                return fail(what);
            }
            // A repeated name in the same key, in any case, overwrites the earlier value and keeps
            // the first spelling.
            tree.Set(*key, *name, std::move(*value));
        }
    }
    // Text with no header line, including empty text, reports the missing header; a header without
    // an end line is reported as cut short.
    if (expect != Expect::Nothing) {
        return fail(expect == Expect::Header ? "no registry header" : "cut short: no end line");
    }
    return tree;
}

} // namespace keystore
