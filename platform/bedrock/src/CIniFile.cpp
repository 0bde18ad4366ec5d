/*
 * Reads an ini file into sections of lines and writes it back. LoadIniFile finds the encoding from
 * a byte-order mark or from strict UTF-8 and hands the text to Parse, which builds an unnamed
 * leading section and one section per header. Lookups take the first section and the first key
 * that match without regard to case. SaveFile rebuilds the text from the kept lines and encodes it
 * as it was read; comments, blank and stray lines keep their raw text, while key lines are stored
 * trimmed.
 */
#include "bedrock/CIniFile.h"

#include "wince/CodePage.h"
#include "wince/Files.h"
#include "wince/NoCase.h"
#include "wince/RegularFiles.h"
#include "wince/Utf16.h"
#include "wince/Utf8.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

// One mebibyte: the most that LoadIniFile reads.
constexpr size_t kMaxFileSize = 1 << 20;

std::wstring Trim(std::wstring_view text)
{
    // Only spaces and tabs are trimmed.
    const auto first = text.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(L" \t");
    return std::wstring(text.substr(first, last - first + 1));
}

std::wstring Unquoted(std::wstring value)
{
    // A lone quote, or a value quoted at one end only, comes back unchanged; a value of two quotes
    // gives an empty value.
    if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

} // namespace

CIniFile::CIniFile(bool readOnly) : m_readOnly(readOnly)
{
    // The unnamed first section holds the lines before any header, and an empty current section
    // name finds it.
    m_sections.push_back(Section{});
}

CIniFile::CIniFile(const CString& cePath, bool readOnly) : CIniFile(readOnly)
{
    LoadIniFile(cePath);
}

CIniFile::~CIniFile() = default;

BOOL CIniFile::LoadIniFile(const CString& cePath)
{
    // Reset before reading, so a failed load leaves an empty reader; the path is kept even then,
    // so SaveFile can still write to it.
    m_sections.assign(1, Section{});
    m_current.clear();
    m_path = cePath.str();
    std::string bytes;
    // One on a drive may be of any size: it is not read past what an ini
    // file can be. One that cannot be read says so.
    if (wince::ReadGivenFile(m_path, bytes, kMaxFileSize) != wince::FileRead::Read) {
        return FALSE;
    }
    std::wstring text;
    if (bytes.starts_with("\xFF\xFE")) {
        m_encoding = Encoding::Utf16;
        text = wince::FromUtf16Le(std::string_view(bytes).substr(2));
    } else if (bytes.starts_with("\xEF\xBB\xBF")) {
        m_encoding = Encoding::Utf8Bom;
        // When the mark is present but the text is not valid UTF-8, the text falls back to Widen
        // and is still saved as UTF-8 with the mark.
        text = wince::FromStrictUtf8(std::string_view(bytes).substr(3)).value_or(wince::Widen(bytes.substr(3)));
    } else if (auto utf8 = wince::FromStrictUtf8(bytes)) {
        m_encoding = Encoding::Utf8;
        text = std::move(*utf8);
    } else {
        m_encoding = Encoding::Ansi;
        text = wince::Widen(bytes);
    }
    Parse(text);
    return TRUE;
}

void CIniFile::Parse(const std::wstring& text)
{
    size_t start = 0;
    int lineNumber = 0;
    bool reported = false;
    // The comparison uses <= so that an empty text still gets one pass.
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) {
            end = text.size();
        }
        std::wstring raw = text.substr(start, end - start);
        // A CRLF file is read like an LF file; SaveFile always writes CRLF.
        if (!raw.empty() && raw.back() == L'\r') {
            raw.pop_back();
        }
        ++lineNumber;
        const std::wstring line = Trim(raw);
        const size_t equals = line.find(L'=');
        if (line.size() >= 2 && line.front() == L'[' && line.back() == L']') {
            m_sections.push_back(Section{Trim(std::wstring_view(line).substr(1, line.size() - 2)), {}});
        } else if (line.empty() || line.front() == L';' || line.front() == L'#' || equals == std::wstring::npos ||
                   equals == 0) {
            // Only the first stray line of a file is reported; comments and blank lines never are.
            if (!line.empty() && line.front() != L';' && line.front() != L'#' && !reported) {
                std::fprintf(stderr, "ini file %ls: line %d is neither a section nor key=value; ignored\n",
                             m_path.c_str(), lineNumber);
                reported = true;
            }
            // The empty piece after a final newline is dropped: "a=1\n" keeps one line, and
            // SaveFile writes it back as "a=1\r\n" without an extra blank line.
            if (end < text.size() || !raw.empty()) {
                m_sections.back().lines.push_back(Line{raw, {}, {}});
            }
        } else {
            // The raw text is dropped here, so " k = v " is saved as "k=v"; a line such as "=x"
            // was already taken as stray above.
            m_sections.back().lines.push_back(
                Line{{}, Trim(std::wstring_view(line).substr(0, equals)), Trim(std::wstring_view(line).substr(equals + 1))});
        }
        if (end == text.size()) {
            break;
        }
        start = end + 1;
    }
}

const CIniFile::Section* CIniFile::FindSection(const std::wstring& name) const
{
    for (const Section& section : m_sections) {
        if (wince::EqualNoCase(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

CIniFile::Section* CIniFile::FindSection(const std::wstring& name)
{
    // Shares the const search; the object reached through it is not const here, so the cast gives
    // back a writable section.
    return const_cast<Section*>(static_cast<const CIniFile*>(this)->FindSection(name));
}

void CIniFile::CurrentSection(const CString& section)
{
    m_current = section.str();
}

CString CIniFile::CurrentSection() const
{
    return CString(m_current);
}

CString CIniFile::GetStringValue(const CString& key) const
{
    return GetStringValue(CString(m_current), key);
}

CString CIniFile::GetStringValue(const CString& section, const CString& key) const
{
    const Section* found = FindSection(section.str());
    if (!found) {
        return CString();
    }
    for (const Line& line : found->lines) {
        // The first matching key wins, and a later duplicate is never seen.
        if (!line.key.empty() && wince::EqualNoCase(line.key, key.str())) {
            return CString(Unquoted(line.value));
        }
    }
    return CString();
}

BOOL CIniFile::DeleteValue(const CString& key)
{
    Section* section = FindSection(m_current);
    if (!section) {
        return FALSE;
    }
    // Removes every line with the key, duplicates included.
    const auto removed = std::erase_if(section->lines, [&key](const Line& line) {
        return !line.key.empty() && wince::EqualNoCase(line.key, key.str());
    });
    return removed > 0 ? TRUE : FALSE;
}

std::vector<CString> CIniFile::KeysOf(const CString& section) const
{
    std::vector<CString> keys;
    if (const Section* found = FindSection(section.str())) {
        for (const Line& line : found->lines) {
            if (!line.key.empty()) {
                keys.emplace_back(line.key);
            }
        }
    }
    return keys;
}

BOOL CIniFile::SaveFile()
{
    // A read-only reader, or one never given a path, writes nothing.
    if (m_readOnly || m_path.empty()) {
        return FALSE;
    }
    std::wstring text;
    for (size_t i = 0; i < m_sections.size(); ++i) {
        const Section& section = m_sections[i];
        // The unnamed first section has no header line to write.
        if (i > 0) {
            text += L"[" + section.name + L"]\r\n";
        }
        for (const Line& line : section.lines) {
            text += (line.key.empty() ? line.text : line.key + L"=" + line.value) + L"\r\n";
        }
    }
    std::string bytes;
    switch (m_encoding) {
    case Encoding::Utf16:
        bytes = "\xFF\xFE" + wince::ToUtf16Le(text);
        break;
    case Encoding::Utf8Bom:
        bytes = "\xEF\xBB\xBF" + wince::ToUtf8(text);
        break;
    case Encoding::Utf8:
        bytes = wince::ToUtf8(text);
        break;
    case Encoding::Ansi:
        bytes = wince::Narrow(text);
        break;
    }
    return wince::WriteWholeFile(m_path, bytes) ? TRUE : FALSE;
}
