// ScriptParams: reading the parameters of a script command, shared by the
// parsers of the comma-separated languages: numbers at the start of a text,
// numeric checks, cutting a parameter text into a command's parameters, and
// filling in defaults.
#pragma once

#include "LabelCommand.h"

#include "mfc/CString.h"

namespace ScriptParams {

// The leading decimal number of text: optional white space, an optional sign,
// digits; 0 when the text does not begin with a number, and a value beyond
// int held at its limit.
int ConvertToInt(const CString& text);

// True when every character is a digit or "-" (and "." when allowDecimal),
// a "-" stands only first, and there is at most one ".". The empty text, "-"
// and "." count as numeric.
bool IsNumeric(const CString& text, bool allowDecimal);

// Cuts text at every "," and appends the pieces, trimmed of white space, to
// the command's parameters. At least one parameter is added: the empty text
// gives one empty parameter.
void SplitParams(const CString& text, LabelCommand* command);

// Gives the parameter at index the value when it is missing or empty; the
// list grows with empty parameters up to index. A non-empty parameter stays.
void SetDefaultParam(LabelCommand* command, int index, const CString& value);

} // namespace ScriptParams
