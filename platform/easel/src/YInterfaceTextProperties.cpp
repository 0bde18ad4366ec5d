/*
 * Sets the face, size, weight, italic and underline of text, either on the defaults kept for new
 * text or on every text object in the owner's selection. Each setter checks its argument first,
 * then passes Apply a lambda that edits one LOGFONTW and point size. Apply decides which fonts the
 * lambda reaches.
 */
#include "easel/YInterfaceTextProperties.h"

#include "easel/YInterface.h"

#include <cwchar>

LOGFONTW YInterfaceTextProperties::MakeDefaultFont()
{
    LOGFONTW font;
    std::wcsncpy(font.lfFaceName, L"Arial", LF_FACESIZE - 1);
    return font;
}

// Any target other than TARGET_SELECTION edits the defaults and always returns TRUE. For the
// selection, objects that are not YDrawText are skipped, so an empty selection, or one without
// text, returns FALSE and changes nothing.
template <class Change>
BOOL YInterfaceTextProperties::Apply(int target, Change change)
{
    if (target != TARGET_SELECTION) {
        change(m_defaultFont, m_defaultPointSize);
        return TRUE;
    }
    BOOL changed = FALSE;
    YDrawObjectList* selection = m_owner.GetSelectedObjects();
    for (POSITION pos = selection->GetHeadPosition(); pos;) {
        if (auto* text = dynamic_cast<YDrawText*>(selection->GetNext(pos))) {
            change(text->m_Font, text->m_nPointSize);
            changed = TRUE;
        }
    }
    return changed;
}

BOOL YInterfaceTextProperties::SetTextFontName(int target, int, const LOGFONTW* font, int)
{
    if (!font) {
        return FALSE;
    }
    // The face, character set and family come from the font; size and style
    // stay as the text has them.
    return Apply(target, [&](LOGFONTW& f, int&) {
        // All LF_FACESIZE characters are copied and the last is forced to zero, so a source name
        // without a terminator is cut short rather than read past.
        std::wmemcpy(f.lfFaceName, font->lfFaceName, LF_FACESIZE);
        f.lfFaceName[LF_FACESIZE - 1] = 0;
        f.lfCharSet = font->lfCharSet;
        f.lfPitchAndFamily = font->lfPitchAndFamily;
    });
}

BOOL YInterfaceTextProperties::SetTextFontSize(int target, int, int points, int, double, bool)
{
    if (points < 1) {
        return FALSE;
    }
    return Apply(target, [&](LOGFONTW&, int& size) { size = points; });
}

BOOL YInterfaceTextProperties::SetTextFontBold(int target, int, int bold, int)
{
    return Apply(target, [&](LOGFONTW& f, int&) { f.lfWeight = bold ? FW_BOLD : FW_NORMAL; });
}

BOOL YInterfaceTextProperties::SetTextFontItalic(int target, int, int italic, int)
{
    return Apply(target, [&](LOGFONTW& f, int&) { f.lfItalic = italic ? 1 : 0; });
}

BOOL YInterfaceTextProperties::SetTextFontUnderline(int target, int, int underline, int)
{
    return Apply(target, [&](LOGFONTW& f, int&) { f.lfUnderline = underline ? 1 : 0; });
}
