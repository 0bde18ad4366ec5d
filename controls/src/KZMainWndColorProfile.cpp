// The colour profile: ribbon colours that the print interface does not
// know, one section each, with a place for the colour's name in every
// language, in the UTF-16LE file "\Color.ini" of the store:
//
//     [ColorCount]
//     Ribbon = "2"
//
//     [Ribbon_1]
//     rgb="200,16,46"
//     English="?"
//     ...
#include "KZMainWnd.h"

#include "KZSettings.h"

#include "bedrock/CLanguageIni.h"
#include "wince/CodePage.h"
#include "wince/Files.h"
#include "wince/RegularFiles.h"
#include "wince/Utf16.h"

#include <climits>
#include <cwctype>
#include <string>

namespace {

constexpr std::string_view kByteOrderMark = "\xFF\xFE";

// The line per language that holds the colour's name in it, unknown yet.
std::wstring LanguageLines()
{
    CLanguageIni languages;
    languages.LoadIniFile(OrbelSettings()->m_strLanguagesIni);
    std::wstring lines;
    const CArray<CString> names = languages.GetUnTranslatedLanguages();
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        lines += L"\r\n" + names[i].str() + L"=\"?\"";
    }
    return lines;
}

std::wstring RgbLine(COLORREF color)
{
    CString line;
    line.Format(L"\r\nrgb=\"%d,%d,%d\"", GetRValue(color), GetGValue(color), GetBValue(color));
    return line.str();
}

bool WriteProfile(const CString& file, const std::wstring& text)
{
    return wince::WriteWholeFile(file.str(), std::string(kByteOrderMark) + wince::ToUtf16Le(text));
}

// The file's text: UTF-16LE after its mark, else 8-bit text; empty when it
// cannot be read.
std::wstring ReadProfile(const CString& file)
{
    std::string bytes;
    if (wince::ReadGivenFile(file.str(), bytes, wince::kDeviceFileLimit) != wince::FileRead::Read) {
        return {};
    }
    if (bytes.starts_with(kByteOrderMark)) {
        return wince::FromUtf16Le(std::string_view(bytes).substr(kByteOrderMark.size()));
    }
    return wince::Widen(bytes);
}

std::wstring Trimmed(std::wstring_view text)
{
    const auto first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring_view::npos) {
        return {};
    }
    return std::wstring(text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1));
}

// The count a value gives: its leading digits, 0 when it has none, never so
// large that the next count leaves the int's range.
int CountOf(std::wstring value)
{
    std::erase(value, L'"');
    value = Trimmed(value);
    long long count = 0;
    for (wchar_t ch : value) {
        if (!std::iswdigit(static_cast<wint_t>(ch))) {
            break;
        }
        count = std::min<long long>(count * 10 + (ch - L'0'), INT_MAX - 1);
    }
    return static_cast<int>(count);
}

// Where the count's line of the section lies in the text, and its value.
struct CountLine {
    size_t start = std::wstring::npos;
    size_t end = std::wstring::npos;
    std::wstring value;
};

CountLine FindCountLine(const std::wstring& text, const std::wstring& section, const std::wstring& key)
{
    CountLine found;
    const size_t sectionStart = text.find(L"[" + section + L"]");
    if (sectionStart == std::wstring::npos) {
        return found;
    }
    const size_t headerEnd = text.find(L']', sectionStart);
    const size_t sectionEnd = std::min(text.find(L'[', headerEnd), text.size());
    const size_t keyAt = text.find(key, sectionStart);
    if (keyAt == std::wstring::npos || keyAt >= sectionEnd) {
        return found;
    }
    const size_t lineEnd = std::min(text.find(L'\r', keyAt), text.size());
    const size_t equals = text.find(L'=', keyAt);
    if (equals != std::wstring::npos && equals < lineEnd) {
        found.value = text.substr(equals + 1, lineEnd - equals - 1);
    }
    // The line without the blanks that end it.
    found.start = keyAt;
    found.end = text.find_last_not_of(L" \t", lineEnd - 1) + 1;
    return found;
}

} // namespace

void KZMainWnd::WriteColorProfileString(CString section, CString key, COLORREF color, const wchar_t* file)
{
    const std::wstring languageLines = LanguageLines();
    const std::wstring rgbLine = RgbLine(color);
    if (!file) {
        return;
    }
    const CString path(file);
    if (!FileExists(path) && !WriteProfile(path, L"[ColorCount]\r\nRibbon = \"0\"")) {
        return;
    }
    std::wstring text = ReadProfile(path);
    if (text.empty()) {
        return;
    }

    const CountLine line = FindCountLine(text, section.str(), key.str());
    const int count = line.start == std::wstring::npos ? 0 : CountOf(line.value);
    CString newLine;
    newLine.Format(L"Ribbon = \"%d\"", count + 1);
    if (line.start != std::wstring::npos) {
        text.replace(line.start, line.end - line.start, newLine.str());
    }
    CString header;
    header.Format(L"\r\n\r\n[Ribbon_%d]", count + 1);
    text += header.str() + rgbLine + languageLines;
    WriteProfile(path, text);
}
