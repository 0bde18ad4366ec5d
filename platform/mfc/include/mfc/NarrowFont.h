// Narrower cuts of a font for a text that must fit a width: the font as it
// is first, then narrower an average character width at a time, each in the
// font's weight and in regular, whose narrow letters stay apart.
#pragma once

#include "mfc/CDC.h"
#include "mfc/CFont.h"
#include "mfc/CString.h"

namespace mfc {

// Selects into dc the widest cut of font (dc's font now) in which text fits
// width, the narrowest when none does, and answers the text's extent in it.
// No cut goes below an average character width of narrowestAverage; narrow
// holds the cut selected.
CSize SelectNarrowFont(CDC& dc, const CFont& font, const CString& text, int width, CFont& narrow,
                       LONG narrowestAverage = 1);

} // namespace mfc
