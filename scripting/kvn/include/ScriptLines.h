// Cutting the text of a line-oriented script job (KVN, DPL) into its lines.
#pragma once

#include "mfc/CArray.h"
#include "mfc/CString.h"

#include <functional>

using ScriptLineList = CArray<CString, CString>;

// The job's bytes (8-bit text of the job code page) cut into lines, each
// trimmed of white space at both ends. CR LF, a lone CR and a lone LF each
// end one line; a last line without a line end is kept. Blank lines stay in
// the list as empty texts, so the list's index is the line's number - 1.
ScriptLineList SplitScriptLines(const unsigned char* bytes, int length);
ScriptLineList SplitScriptLines(const CString& text);

// The same lines handed to take one at a time, as they are cut, until take
// returns false: only the line being taken is held as wide text.
using ScriptLineTaker = std::function<bool(CString line)>;
void TakeScriptLines(const unsigned char* bytes, int length, const ScriptLineTaker& take);
