// TovraPrinterProperties: the 28 menu languages the program knows, keyed by
// the place of their display names in alphabetical order, and the key of the
// language in use.
#include "TovraPrinterProperties.h"

#include "CTovraApp.h"

#include <algorithm>
#include <vector>

namespace {

struct LanguageRow {
    UINT code;
    UINT englishName;
    UINT displayName;
};

constexpr LanguageRow kLanguageRows[] = {
    {1275, 1276, 1277}, // EN
    {1278, 1279, 1280}, // FR
    {1281, 1282, 1283}, // ES
    {1284, 1285, 1286}, // PT
    {1287, 1288, 1289}, // BG
    {1290, 1291, 1292}, // CS
    {1293, 1294, 1295}, // DA
    {1296, 1297, 1298}, // DE
    {1299, 1300, 1301}, // EE
    {1302, 1303, 1304}, // FI
    {1305, 1306, 1307}, // HU
    {1308, 1309, 1310}, // IT
    {1311, 1312, 1313}, // JA
    {1314, 1315, 1316}, // KO
    {1317, 1318, 1319}, // NL
    {1320, 1321, 1322}, // NO
    {1323, 1324, 1325}, // PL
    {1326, 1327, 1328}, // BR
    {1330, 1331, 1332}, // RO
    {1333, 1334, 1335}, // RU
    {1336, 1337, 1338}, // SK
    {1339, 1340, 1341}, // SL
    {1342, 1343, 1344}, // SV
    {1345, 1346, 1347}, // TR
    {1348, 1349, 1350}, // ZS
    {1351, 1352, 1353}, // ZT
    {1354, 1355, 1356}, // CA
    {1357, 1358, 1359}, // MX
};

CString DisplayNameOf(const LanguageRow& row)
{
    return TovraSupport::getLoadStringResource(row.displayName);
}

} // namespace

void TovraPrinterProperties::LoadMenuLanguages()
{
    // Each row's display name is loaded once, for the sorting and the record.
    std::vector<CString> displayNames;
    for (const LanguageRow& row : kLanguageRows) {
        displayNames.push_back(DisplayNameOf(row));
    }
    std::vector<CString> sorted = displayNames;
    std::sort(sorted.begin(), sorted.end(),
              [](const CString& a, const CString& b) { return CompareStrings(&a, &b) < 0; });

    DeleteMenuLanguages();
    int englishKey = -1;
    for (size_t i = 0; i < std::size(kLanguageRows); ++i) {
        const LanguageRow& row = kLanguageRows[i];
        const CString& displayName = displayNames[i];
        const auto key = static_cast<UINT>(std::find(sorted.begin(), sorted.end(), displayName) - sorted.begin());
        auto* record = new MenuLanguages{TovraSupport::getLoadStringResource(row.code),
                                         TovraSupport::getLoadStringResource(row.englishName), displayName};
        // Two rows with one display name share a key: the later one stays.
        MenuLanguages* replaced = nullptr;
        if (m_MenuLanguages.Lookup(key, replaced)) {
            delete replaced;
        }
        m_MenuLanguages.SetAt(key, record);
        if (record->m_EnglishName == L"English") {
            englishKey = static_cast<int>(key);
        }
    }

    int stored = ReadInt(L"General", L"Language");
    if (stored == -1) {
        Preferences().SetRegistryInt(L"General", L"Language", englishKey);
        stored = englishKey;
    }
    m_nCurrentLanguage = stored;
    m_pCurrentLanguage = nullptr;
    if (stored >= 0) {
        m_MenuLanguages.Lookup(static_cast<UINT>(stored), m_pCurrentLanguage);
    }
}

void TovraPrinterProperties::DeleteMenuLanguages()
{
    POSITION position = m_MenuLanguages.GetStartPosition();
    while (position) {
        UINT key = 0;
        MenuLanguages* record = nullptr;
        m_MenuLanguages.GetNextAssoc(position, key, record);
        delete record;
    }
    m_MenuLanguages.RemoveAll();
    m_pCurrentLanguage = nullptr;
}
