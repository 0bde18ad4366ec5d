#include "LanguageList.h"

#include "NewFile.h"

#include "wince/DeviceFolder.h"
#include "wince/RegularFiles.h"
#include "wince/Utf16.h"

#include <iostream>
#include <optional>
#include <string>

namespace app {

namespace {

struct Language {
    const wchar_t* name;   // untranslated, as the settings keep it
    const wchar_t* prefix; // of its resource libraries
};

// The languages whose libraries the program ships.
constexpr Language kShipped[] = {{L"English", L"EN_"}};

// In the system's form of its Unicode files: UTF-16LE with its mark, lines
// ending in "\r\n"; each language also names the others in its own words.
std::string LanguageListText()
{
    std::wstring text = L"[Languages]\r\n";
    for (const Language& language : kShipped) text += std::wstring(language.name) + L"=" + language.prefix + L"\r\n";
    for (const Language& section : kShipped) {
        text += L"\r\n[" + std::wstring(section.name) + L"]\r\n";
        for (const Language& language : kShipped) text += std::wstring(language.name) + L"=" + language.name + L"\r\n";
    }
    return "\xFF\xFE" + wince::ToUtf16Le(text);
}

} // namespace

bool InstallLanguageList()
{
    const std::optional<std::filesystem::path> file = wince::MapCePath(L"\\Windows\\languages.ini");
    // A link, a pipe or an outsize file in the list's place is never read: it
    // goes out of the way, and the shipped list takes its place. One that
    // cannot be read is left as it is: no list is written over a file. A list
    // that is there already is the user's, so a start writes nothing.
    if (file && wince::ReadDeviceFile(*file, "", "made anew").outcome == wince::DeviceFileText::Outcome::Read) {
        return true;
    }
    if (file && WriteNewFile(*file, LanguageListText())) return true;
    std::cerr << "TovraII: cannot write the language list \\Windows\\languages.ini\n";
    return false;
}

} // namespace app
