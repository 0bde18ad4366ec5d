// The settings model's menu languages: keys from the alphabetical order of
// the display names, and the stored key of the language in use.
#include "TovraPrinterProperties.h"

#include "PanelTest.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace menu_languages {
namespace {

// The preferences key that both helpers open, so the test reads and writes the same
// General/Language value that LoadMenuLanguages is checked against.
constexpr const wchar_t* kKey = L"Software\\TovraII\\Preferences";
// StoredLanguage returns this when the value is missing. It is distinct from every real key (0 to
// 27) and from -1, so a missing value can't pass for either.
constexpr int kAbsent = -12345;

class MenuLanguages : public panel_test::PanelTest {
protected:
    static int StoredLanguage()
    {
        CRegistryManager registry;
        registry.SetMainKey(kKey);
        return registry.GetRegistryInt(L"General", L"Language", kAbsent);
    }
    // Saves before returning, so the value is written before the next LoadMenuLanguages in the
    // test runs.
    static void StoreLanguage(int key)
    {
        CRegistryManager registry;
        registry.SetMainKey(kKey);
        registry.SetRegistryInt(L"General", L"Language", key);
        registry.SaveRegistry();
    }
};

TEST_F(MenuLanguages, EachLanguageIsKeyedByThePlaceOfItsDisplayName)
{
    TovraPrinterProperties model;
    model.LoadMenuLanguages();
    // There are 28 codes, and the keys 0 to 27 each appear exactly once, so a duplicate or skipped
    // key shows up as a mismatch.
    const std::map<std::wstring, UINT> expected = {
        {L"EN", 7},  {L"FR", 11}, {L"ES", 9},  {L"PT", 20}, {L"BG", 0},  {L"CS", 1},  {L"DA", 4},
        {L"DE", 5},  {L"EE", 6},  {L"FI", 25}, {L"HU", 15}, {L"IT", 12}, {L"JA", 13}, {L"KO", 14},
        {L"NL", 16}, {L"NO", 17}, {L"PL", 18}, {L"BR", 19}, {L"RO", 21}, {L"RU", 22}, {L"SK", 24},
        {L"SL", 23}, {L"SV", 26}, {L"TR", 27}, {L"ZS", 2},  {L"ZT", 3},  {L"CA", 10}, {L"MX", 8},
    };
    // The CMap is turned around into code to key. std::map compares in sorted order, so the check
    // does not depend on the CMap's walk order.
    std::map<std::wstring, UINT> keys;
    POSITION position = model.m_MenuLanguages.GetStartPosition();
    while (position) {
        UINT key = 0;
        TovraPrinterProperties::MenuLanguages* record = nullptr;
        model.m_MenuLanguages.GetNextAssoc(position, key, record);
        keys[record->m_Code.GetString()] = key;
    }
    EXPECT_EQ(keys, expected);

    // A second load in this test must find this 7, because the stored value is read again there.
    EXPECT_EQ(StoredLanguage(), 7) << "absent: English's key written back";
    // m_nCurrentLanguage holds the key, and m_pCurrentLanguage holds the record under it. The
    // record's display name is its English name followed by its code in parentheses.
    EXPECT_EQ(model.m_nCurrentLanguage, 7);
    ASSERT_NE(model.m_pCurrentLanguage, nullptr);
    EXPECT_EQ(model.m_pCurrentLanguage->GetEnglishName(), L"English");
    EXPECT_EQ(model.m_pCurrentLanguage->GetDisplayName(), L"English (EN)");

    // Loading again replaces the records rather than adding to them.
    StoreLanguage(22);
    // 22 is RU's key in the table above. The count stays 28, so the second load did not append
    // copies, and the current record follows the newly stored key.
    model.LoadMenuLanguages();
    EXPECT_EQ(model.m_MenuLanguages.GetCount(), 28);
    ASSERT_NE(model.m_pCurrentLanguage, nullptr);
    EXPECT_EQ(model.m_pCurrentLanguage->GetDisplayName(), L"Russian (RU)");
}

// Key 99 is outside 0 to 27. The model keeps the number but points at no record, and unlike the
// absent case it leaves the stored value unchanged.
TEST_F(MenuLanguages, AStoredKeyOfNoLanguageNamesNone)
{
    StoreLanguage(99);
    TovraPrinterProperties model;
    model.LoadMenuLanguages();
    EXPECT_EQ(model.m_nCurrentLanguage, 99);
    EXPECT_EQ(model.m_pCurrentLanguage, nullptr);
    EXPECT_EQ(StoredLanguage(), 99);
}

TEST_F(MenuLanguages, WithoutAnEnglishNameTheDefaultKeyCountsAsAbsent)
{
    // In this library English's name is not "English", so no record matches. The model stores -1
    // and has no current language.
    UseLanguageLibrary(L"DE_TovraII.dll"); // "Englisch"
    TovraPrinterProperties model;
    model.LoadMenuLanguages();
    EXPECT_EQ(StoredLanguage(), -1);
    EXPECT_EQ(model.m_pCurrentLanguage, nullptr);
}

} // namespace
} // namespace menu_languages
