/*
 * Parses and fills in script command parameters. It offers a numeric check, int conversion through
 * DecimalTextToInt, and splitting of comma-separated text into a command's parameter list. It can
 * also fill a default into a slot that is missing or empty, growing the list as needed.
 */
#include "ScriptParams.h"

#include <utility>

namespace ScriptParams {

int ConvertToInt(const CString& text)
{
    return DecimalTextToInt(text);
}

// An empty text and a lone "-" both pass. "-1.5" passes only with allowDecimal, while "1-2" and
// "1.2.3" fail.
bool IsNumeric(const CString& text, bool allowDecimal)
{
    bool pointSeen = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (c >= L'0' && c <= L'9') {
            continue;
        }
        if (c == L'-' && i == 0) {
            continue;
        }
        if (c == L'.' && allowDecimal && !pointSeen) {
            pointSeen = true;
            continue;
        }
        return false;
    }
    return true;
}

void SplitParams(const CString& text, LabelCommand* command)
{
    int start = 0;
    for (;;) {
        const int comma = text.Find(L',', start);
        // Every comma ends a piece. So "a,,b" gives three params, a trailing comma gives an empty
        // last one, and an empty text gives one empty param.
        CString piece = comma < 0 ? text.Mid(start) : text.Mid(start, comma - start);
        piece.Trim();
        command->params.Add(std::move(piece));
        if (comma < 0) {
            return;
        }
        start = comma + 1;
    }
}

void SetDefaultParam(LabelCommand* command, int index, const CString& value)
{
    if (index < 0) {
        return;
    }
    if (index >= command->params.GetSize()) {
        // Grows the list with empty texts so that the index exists. A slot that already holds text
        // is left as it is.
        command->params.SetSize(index + 1);
    }
    if (command->params[index].IsEmpty()) {
        command->params[index] = value;
    }
}

} // namespace ScriptParams
