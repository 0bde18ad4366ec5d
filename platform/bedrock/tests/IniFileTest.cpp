/*
 * Tests of CIniFile loading in several encodings, case-insensitive lookup, deleting and saving,
 * and of CLanguageIni. Files are written as raw bytes under SD in a fresh device folder and read
 * back the same way.
 */
#include "DeviceFolderFixture.h"

#include "bedrock/CIniFile.h"
#include "bedrock/CLanguageIni.h"
#include "testkit/Growth.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Builds UTF-16 little-endian bytes: the byte-order mark, then each character's low 16 bits as low
// byte first, high byte second.
std::string Utf16(std::wstring_view text)
{
    std::string bytes = "\xFF\xFE";
    for (wchar_t ch : text) {
        bytes += static_cast<char>(ch & 0xFF);
        bytes += static_cast<char>((ch >> 8) & 0xFF);
    }
    return bytes;
}

class IniFiles : public DeviceFolderFixture {
protected:
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(m_folder / "SD" / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name)
    {
        std::ifstream in(m_folder / "SD" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(IniFiles, ValuesAreFoundWhateverTheEncodingAndCase)
{
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf8", "; version file\r\n[General]\r\nSoftware = 2.2.2 \r\nfirmware=\"1.04\"\r\nname=Caf\xC3\xA9\r\n"},
        {"ansi", "[GENERAL]\nsoftware=2.2.2\nFirmware=1.04\nName=Caf\xE9"},
        {"utf16", Utf16(L"[General]\nsoftware=2.2.2\nfirmware=1.04\nname=Caf\u00E9")},
    };
    for (const Case& c : cases) {
        Write("version.ini", c.bytes);
        CIniFile ini;
        ASSERT_TRUE(ini.LoadIniFile(L"\\SD\\version.ini")) << c.name;
        // Section and key names are matched ignoring case.
        ini.CurrentSection(L"general");
        EXPECT_EQ(ini.GetStringValue(L"SOFTWARE"), L"2.2.2") << c.name;
        EXPECT_EQ(ini.GetStringValue(L"firmware"), L"1.04") << c.name;
        EXPECT_EQ(ini.GetStringValue(L"Name"), L"Caf\u00E9") << c.name;
        EXPECT_EQ(ini.GetStringValue(L"missing"), L"") << c.name;
        // The two-argument form names the section itself; a section that is absent gives an empty
        // value.
        EXPECT_EQ(ini.GetStringValue(L"Other", L"software"), L"") << c.name;
    }
}

TEST_F(IniFiles, AMissingOrBrokenFileReadsAsEmpty)
{
    CIniFile ini;
    // A missing file fails to load and leaves every lookup empty.
    EXPECT_FALSE(ini.LoadIniFile(L"\\SD\\nothing.ini"));
    ini.CurrentSection(L"General");
    EXPECT_EQ(ini.GetStringValue(L"software"), L"");

    // Lines with no '=', an unclosed section header and an empty key do not stop the load. The
    // expected "2" is the value under the well-formed [General] header.
    Write("broken.ini", "garbage without equals\n[General\n=no key\nsoftware=1\n[General]\nsoftware=2\n");
    ASSERT_TRUE(ini.LoadIniFile(L"\\SD\\broken.ini"));
    EXPECT_EQ(ini.GetStringValue(L"General", L"software"), L"2");

    // A drive's version file of 4 GB (sparse: it costs no disk) is not
    // read at all (that took half a minute); one of a megabyte still is.
    Write("huge.ini", "[General]\nsoftware=3\n");
    std::filesystem::resize_file(m_folder / "SD" / "huge.ini", std::uintmax_t{4} << 30);
    const auto start = testkit::ThreadCpuTime();
    // A file of 4 GB is refused; the CPU-time bound shows it is not read through first.
    EXPECT_FALSE(ini.LoadIniFile(L"\\SD\\huge.ini"));
    EXPECT_LT(testkit::ThreadCpuTime() - start, std::chrono::seconds(5));
    // After the failed load, the values of the earlier file are gone too.
    EXPECT_EQ(ini.GetStringValue(L"General", L"software"), L"");
    // Shrinking to 1 MB keeps the text and zero bytes after it; that loads, and software reads 3.
    std::filesystem::resize_file(m_folder / "SD" / "huge.ini", std::uintmax_t{1} << 20);
    ASSERT_TRUE(ini.LoadIniFile(L"\\SD\\huge.ini"));
    EXPECT_EQ(ini.GetStringValue(L"General", L"software"), L"3");
}

TEST_F(IniFiles, SavingKeepsTheOtherLinesAndTheEncoding)
{
    Write("edit.ini", "; kept\n[A]\nx=1\ny=2\n\n[B]\nx=3\n");
    // The constructor that takes a path loads the file.
    CIniFile ini(CString(L"\\SD\\edit.ini"));
    ini.CurrentSection(L"A");
    // Deletion ignores case, so "X" removes x; a second delete finds nothing and returns false.
    EXPECT_TRUE(ini.DeleteValue(L"X"));
    EXPECT_FALSE(ini.DeleteValue(L"x"));
    ASSERT_TRUE(ini.SaveFile());
    // Saving writes every line with CRLF, keeping the comment, the blank line and the other
    // section.
    EXPECT_EQ(Read("edit.ini"), "; kept\r\n[A]\r\ny=2\r\n\r\n[B]\r\nx=3\r\n");

    // Opened read-only, the delete changes nothing on disk: SaveFile returns false and the bytes
    // stay as they were.
    CIniFile readOnly(CString(L"\\SD\\edit.ini"), true);
    readOnly.CurrentSection(L"B");
    readOnly.DeleteValue(L"x");
    EXPECT_FALSE(readOnly.SaveFile());
    EXPECT_EQ(Read("edit.ini"), "; kept\r\n[A]\r\ny=2\r\n\r\n[B]\r\nx=3\r\n");
}

TEST_F(IniFiles, TheLanguagesFileNamesLanguagesInEachLanguage)
{
    Write("languages.ini", "[Languages]\nEnglish=EN_\nGerman=DE_\nFrench=FR_\n"
                           "[English]\nScreenfont=Tahoma\n"
                           "[German]\nScreenfont=Arial\nEnglish=Englisch\nGerman=Deutsch\nFrench=Franz\xC3\xB6sisch\n");
    CLanguageIni languages;
    ASSERT_TRUE(languages.LoadIniFile(L"\\SD\\languages.ini"));
    const CArray<CString> english = languages.GetUnTranslatedLanguages();
    ASSERT_EQ(english.GetSize(), 3);
    // English names come in the order of the Languages section.
    EXPECT_EQ(english[1], L"German");
    const CArray<CString> inGerman = languages.GetTranslatedLanguages(L"German");
    ASSERT_EQ(inGerman.GetSize(), 3);
    EXPECT_EQ(inGerman[0], L"Englisch");
    // UTF-8 in the file reads back as ö.
    EXPECT_EQ(inGerman[2], L"Franz\u00F6sisch");
    // The English section has no language names, so each falls back to its key.
    EXPECT_EQ(languages.GetTranslatedLanguages(L"English")[1], L"German") << "an untranslated name stays English";

    EXPECT_EQ(languages.GetLanguagePrefixFromTranslatedLanguage(L"German", L"Deutsch"), L"DE_");
    EXPECT_EQ(languages.UnTranslatedLanguage(L"German", L"Franz\u00F6sisch"), L"French");
    // A name that matches no language gives an empty prefix.
    EXPECT_EQ(languages.GetLanguagePrefixFromTranslatedLanguage(L"German", L"Klingonisch"), L"");
    languages.CurrentSection(L"German");
    // CLanguageIni is still a CIniFile: other sections read as usual.
    EXPECT_EQ(languages.GetStringValue(L"Screenfont"), L"Arial");
}

} // namespace
