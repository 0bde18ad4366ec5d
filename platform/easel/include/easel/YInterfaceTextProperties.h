// YInterfaceTextProperties: the font settings of text objects, applied to
// the selected texts (target 2) or kept as the defaults of new texts.
#pragma once

#include "mfc/Mfc.h"

class YInterface;
class YDrawText;

class YInterfaceTextProperties {
public:
    static constexpr int TARGET_DEFAULTS = 0;
    static constexpr int TARGET_SELECTION = 2;

    explicit YInterfaceTextProperties(YInterface& owner) : m_owner(owner) {}

    // False when the font is null or no text is selected.
    BOOL SetTextFontName(int target, int index, const LOGFONTW* font, int flags);
    // Size in points.
    BOOL SetTextFontSize(int target, int index, int points, int flags, double scale, bool refresh);
    BOOL SetTextFontBold(int target, int index, int bold, int flags);
    BOOL SetTextFontItalic(int target, int index, int italic, int flags);
    BOOL SetTextFontUnderline(int target, int index, int underline, int flags);

    // The font and size that new texts start with.
    const LOGFONTW& DefaultFont() const { return m_defaultFont; }
    int DefaultPointSize() const { return m_defaultPointSize; }

private:
    template <class Change>
    BOOL Apply(int target, Change change);

    YInterface& m_owner;
    LOGFONTW m_defaultFont = MakeDefaultFont();
    int m_defaultPointSize = 10;

    static LOGFONTW MakeDefaultFont();
};
