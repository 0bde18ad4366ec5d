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

// The same for a text that must still read: dc's font as it is where text
// fits width, else the widest cut that fits down to three quarters of the
// font's average character width (narrower letters run together), else the
// narrowest such cut.
CSize SelectReadableFont(CDC& dc, const CFont& font, const CString& text, int width, CFont& narrow);

} // namespace mfc
