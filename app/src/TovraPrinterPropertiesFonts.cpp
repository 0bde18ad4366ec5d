// TovraPrinterProperties: the fonts installed on the printer. The font
// store's TrueType files are registered with the system, and every face is
// enumerated over a fixed list of character sets into one element per face,
// which the label session draws text with and the font pages name.
#include "TovraPrinterProperties.h"

#include "CSessionManager.h"
#include "CTovraApp.h"

#include "mfc/CDC.h"
#include "mfc/CWnd.h"
#include "mfc/CWinApp.h"

#include <algorithm>
#include <vector>

namespace {

// Searched for *.ttf in LoadSystemFonts; if this folder yields no file, the store fonts are never
// registered and the method returns false.
constexpr const wchar_t* kSystemFontFolder = L"\\Windows\\";
constexpr const wchar_t* kFontStore = L"\\SD\\Store\\Fonts\\";
constexpr const wchar_t* kFontFiles = L"*.ttf";

// In the order they are enumerated; 129 stands twice, so its faces are met
// twice.
const TovraPrinterProperties::CFontElementCharSet kCharSets[] = {
    {L"ANSI_CHARSET", ANSI_CHARSET},
    {L"SYMBOL_CHARSET", SYMBOL_CHARSET},
    {L"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
    {L"HANGEUL_CHARSET", HANGEUL_CHARSET},
    {L"HANGUL_CHARSET", HANGUL_CHARSET},
    {L"GB2312_CHARSET", GB2312_CHARSET},
    {L"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET},
    {L"OEM_CHARSET", OEM_CHARSET},
    {L"JOHAB_CHARSET", JOHAB_CHARSET},
    {L"HEBREW_CHARSET", HEBREW_CHARSET},
    {L"ARABIC_CHARSET", ARABIC_CHARSET},
    {L"GREEK_CHARSET", GREEK_CHARSET},
    {L"TURKISH_CHARSET", TURKISH_CHARSET},
    {L"VIETNAMESE_CHARSET", VIETNAMESE_CHARSET},
    {L"THAI_CHARSET", THAI_CHARSET},
    {L"EASTEUROPE_CHARSET", EASTEUROPE_CHARSET},
    {L"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
    {L"MAC_CHARSET", MAC_CHARSET},
    {L"BALTIC_CHARSET", BALTIC_CHARSET},
};

// The TrueType bit is tested first, so a face with both it and the raster bit counts as TrueType.
// A face with neither bit is OTHER_FONT.
int FontTypeOf(DWORD typeBits)
{
    if (typeBits & TRUETYPE_FONTTYPE) return TovraPrinterProperties::CFontElement::TRUETYPE_FONT;
    if (typeBits & RASTER_FONTTYPE) return TovraPrinterProperties::CFontElement::RASTER_FONT;
    return TovraPrinterProperties::CFontElement::OTHER_FONT;
}

} // namespace

// ---- the records ----

TovraPrinterProperties::CFontElementStyle::CFontElementStyle(const LOGFONTW& font, CString fullName,
                                                             CString styleName)
    : m_LogFont(font), m_FullName(std::move(fullName)), m_StyleName(std::move(styleName))
{
    // A new style starts with the character set it was met under. AddStyle appends the sets met
    // later.
    m_CharSets.AddTail(font.lfCharSet);
}

TovraPrinterProperties::CFontElement::CFontElement(CString faceName, int fontType)
    : m_FaceName(std::move(faceName)), m_nFontType(fontType)
{
}

TovraPrinterProperties::CFontElement::~CFontElement()
{
    // The element owns its styles: each was allocated with new in AddStyle and is freed here.
    for (POSITION position = m_Styles.GetHeadPosition(); position;) {
        delete m_Styles.GetNext(position);
    }
}

// Styles are matched by full name, not by LOGFONT. A face met again under another set gains that
// set instead of a second style: Arial Bold met under ANSI and then GREEK is one style with both
// sets. The repeated 129 in kCharSets finds its set already listed and changes nothing.
void TovraPrinterProperties::CFontElement::AddStyle(const ENUMLOGFONTEX& font, const CString& fullName,
                                                    const CString& styleName)
{
    const int charSet = font.elfLogFont.lfCharSet;
    bool known = false;
    for (POSITION position = m_Styles.GetHeadPosition(); position;) {
        CFontElementStyle* style = m_Styles.GetNext(position);
        // The loop does not stop at a match, so every style sharing this full name gains the set.
        if (style->m_FullName != fullName) continue;
        known = true;
        if (!style->m_CharSets.Find(charSet)) {
            style->m_CharSets.AddTail(charSet);
        }
    }
    if (!known) {
        m_Styles.AddTail(new CFontElementStyle(font.elfLogFont, fullName, styleName));
    }
}

// Called once per face, style and character set. A face is found by an exact, case-sensitive
// comparison of its face name; otherwise a new element is made and the list takes ownership of it.
// Returning 1 keeps the enumeration going.
int EnumFontsCallback(const LOGFONTW* font, const TEXTMETRICW*, DWORD fontType, LPARAM fontList)
{
    using CFontElement = TovraPrinterProperties::CFontElement;
    // The LPARAM is the address of m_FontList that EnumerateFonts passes in.
    auto& list = *reinterpret_cast<CList<CFontElement*, CFontElement*>*>(fontList);
    // The enumeration's LOGFONT heads its ENUMLOGFONTEX.
    const auto& entry = *reinterpret_cast<const ENUMLOGFONTEX*>(font);
    const CString faceName = font->lfFaceName;
    for (POSITION position = list.GetHeadPosition(); position;) {
        CFontElement* element = list.GetNext(position);
        if (element->m_FaceName == faceName) {
            element->AddStyle(entry, entry.elfFullName, entry.elfStyle);
            return 1;
        }
    }
    // The font type is fixed by the first meeting of a face; later meetings under other sets do
    // not change it.
    auto* element = new CFontElement(faceName, FontTypeOf(fontType));
    element->AddStyle(entry, entry.elfFullName, entry.elfStyle);
    list.AddTail(element);
    return 1;
}

// ---- the lists ----

void TovraPrinterProperties::BuildCharSetList()
{
    // EnumerateFonts walks this list, so it must be filled before LoadSystemFonts runs; an empty
    // list enumerates nothing.
    for (const CFontElementCharSet& charSet : kCharSets) {
        m_CharSetList.AddTail(charSet);
    }
    LoadSystemFonts();
}

bool TovraPrinterProperties::LoadSystemFonts()
{
    // The faces already known are enumerated before any store font is registered, so the list is
    // filled even when the method returns false below.
    EnumerateFonts();
    CArray<CString> systemFiles;
    if (TovraSupport::createFileList(CString(kSystemFontFolder) + kFontFiles, &systemFiles) < 1) {
        return false;
    }
    CArray<CString> storeFiles;
    // The result is not checked: an empty or missing store simply registers nothing.
    TovraSupport::createFileList(CString(kFontStore) + kFontFiles, &storeFiles);

    // A store font with the file name of a system font is left to the
    // system's copy; names that differ in letter case are other fonts.
    bool registered = false;
    for (INT_PTR i = 0; i < storeFiles.GetSize(); ++i) {
        const CString& name = storeFiles[i];
        bool inSystem = false;
        // The comparison is exact, so "a.ttf" and "A.TTF" count as different files.
        for (INT_PTR j = 0; j < systemFiles.GetSize() && !inSystem; ++j) {
            inSystem = systemFiles[j] == name;
        }
        // AddFontResourceW returns the number of fonts it added, so any positive count marks a
        // change.
        if (!inSystem && AddFontResourceW(CString(kFontStore) + name) > 0) {
            registered = true;
        }
    }
    // One enumeration after all of them gives the list that one after each
    // would end with.
    if (registered) {
        // Rebuilds the list from scratch and hands it to the session; when nothing was registered
        // the session is not updated here.
        RefreshFontList();
    }
    return true;
}

bool TovraPrinterProperties::EnumerateFonts()
{
    CWnd* main = AfxGetMainWnd();
    // With no main window the enumeration runs on a null device context.
    CDC* dc = main ? main->GetDC() : nullptr;
    for (POSITION position = m_CharSetList.GetHeadPosition(); position;) {
        LOGFONTW every{}; // no face name: every face
        // The character set value is narrowed to the byte field of LOGFONT.
        every.lfCharSet = static_cast<BYTE>(m_CharSetList.GetNext(position).m_nValue);
        // m_FontList is not cleared here. A second run merges into the existing elements through
        // the callback's face-name lookup, so RefreshFontList deletes the list first.
        EnumFontFamiliesEx(dc ? dc->GetSafeHdc() : nullptr, &every, EnumFontsCallback,
                           reinterpret_cast<LPARAM>(&m_FontList), 0);
    }
    if (dc) {
        main->ReleaseDC(dc);
    }
    return true;
}

int TovraPrinterProperties::GetFontNames(CArray<CString, CString>* names) const
{
    // Cleared first. The count returned is one per element, because each face has only one
    // element.
    names->RemoveAll();
    std::vector<CString> sorted;
    for (POSITION position = m_FontList.GetHeadPosition(); position;) {
        sorted.push_back(m_FontList.GetNext(position)->m_FaceName);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const CString& a, const CString& b) { return CompareStrings(&a, &b) < 0; });
    for (const CString& name : sorted) {
        names->Add(name);
    }
    return static_cast<int>(names->GetSize());
}

// Appends without clearing and always returns true. The pointers aim at the LOGFONT of each face's
// first style and last only until DeleteFontList.
bool TovraPrinterProperties::GetSystemFontList(CArray<LOGFONTW*, LOGFONTW*>* fonts) const
{
    for (POSITION position = m_FontList.GetHeadPosition(); position;) {
        const CFontElement* element = m_FontList.GetNext(position);
        if (!element->m_Styles.IsEmpty()) {
            fonts->Add(&element->m_Styles.GetHead()->m_LogFont);
        }
    }
    return true;
}

void TovraPrinterProperties::RefreshFontList()
{
    // The order matters: the old elements go, the faces are enumerated again, and only then does
    // the session get pointers into the new list.
    DeleteFontList();
    EnumerateFonts();
    PushFontsToSession();
}

void TovraPrinterProperties::PushFontsToSession()
{
    CArray<LOGFONTW*, LOGFONTW*> fonts;
    // Without a session nothing is pushed.
    if (m_pSession && GetSystemFontList(&fonts)) {
        m_pSession->SetSystemFonts(&fonts);
    }
}

void TovraPrinterProperties::DeleteFontList()
{
    // Each element's destructor also frees its styles. RemoveAll then drops the pointers that were
    // just freed.
    for (POSITION position = m_FontList.GetHeadPosition(); position;) {
        delete m_FontList.GetNext(position);
    }
    m_FontList.RemoveAll();
}

void TovraPrinterProperties::DeleteCharSetList()
{
    // Character sets are held by value, so there is nothing to delete.
    m_CharSetList.RemoveAll();
}
