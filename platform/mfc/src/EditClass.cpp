// The "EDIT" window class: a text the user edits at a caret, with a
// selection that typing replaces; multi-line edits wrap their text at words,
// keep the caret's line (a selection's first) in view and move the caret
// between lines with Up and Down.
#include "ControlClasses.h"
#include "Windowing.h"

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

namespace mfc::detail {

namespace {

// Text length cap until EM_LIMITTEXT sets another; EM_LIMITTEXT with zero restores it.
constexpr int kDefaultLimit = 30000;

// Per-window edit state, created on first use by DataOf; positions are indices into the window's
// text. firstLine is the first wrapped line drawn in a multi-line edit, scrollX the pixel offset
// of a single-line one.
struct EditData : ClassData {
    int anchor = 0; // the selection runs from anchor to caret
    int caret = 0;
    int limit = kDefaultLimit;
    int firstLine = 0;
    int scrollX = 0;
};

// One displayed row: the index of its first character and its count, excluding any line-break
// characters.
struct Line {
    int start = 0;
    int length = 0;
};

int Low(const EditData& d)
{
    return std::min(d.anchor, d.caret);
}

int High(const EditData& d)
{
    return std::max(d.anchor, d.caret);
}

std::wstring Shown(const WindowRecord& window)
{
    // Password edits measure and draw the same number of asterisks, so positions in the shown text
    // match positions in the real text.
    return (window.style & ES_PASSWORD) ? std::wstring(window.text.size(), L'*') : window.text;
}

int Extent(CDC& dc, const std::wstring& text, int start, int count)
{
    // Pixel width of count characters from start in the DC's selected font; a zero or negative
    // count gives 0 without reading the text.
    return count <= 0 ? 0 : static_cast<int>(dc.GetTextExtent(text.data() + start, count).cx);
}

// A paragraph broken into lines no wider than width, at blanks where it can.
void WrapParagraph(CDC& dc, const std::wstring& text, int start, int end, int width, std::vector<Line>& lines)
{
    int lineStart = start;
    while (true) {
        if (lineStart >= end) {
            // An empty paragraph still gets one empty line, so a blank line between breaks is
            // drawn and can hold the caret.
            if (lineStart == start) {
                lines.push_back(Line{start, 0});
            }
            return;
        }
        int fit = lineStart;
        int lastBreak = -1;
        // Grows the line one character at a time while its measured width fits; lastBreak records
        // the index just after the last blank that fit.
        while (fit < end && Extent(dc, text, lineStart, fit + 1 - lineStart) <= width) {
            if (text[static_cast<size_t>(fit)] == L' ') {
                lastBreak = fit + 1;
            }
            ++fit;
        }
        if (fit >= end) {
            lines.push_back(Line{lineStart, end - lineStart});
            return;
        }
        // Breaks after the last blank, else after the last character that fit, taking at least one
        // character so a glyph wider than width still advances. E.g. 'ab cd' where only 'ab c'
        // fits: lastBreak is 3, the line is 'ab ' and the next begins at 'c'.
        const int lineEnd = lastBreak > lineStart ? lastBreak : std::max(fit, lineStart + 1);
        lines.push_back(Line{lineStart, lineEnd - lineStart});
        lineStart = lineEnd;
    }
}

std::vector<Line> LayOut(CDC& dc, const WindowRecord& window, const std::wstring& text)
{
    const int length = static_cast<int>(text.size());
    // A single-line edit is one unwrapped line holding the whole text.
    if (!(window.style & ES_MULTILINE)) {
        return {Line{0, length}};
    }
    std::vector<Line> lines;
    // Wraps to the client width, at least 1 pixel so a zero-width window still lays out.
    const int width = std::max(1, static_cast<int>(window.ClientRect().Width()));
    int start = 0;
    while (true) {
        const auto newline = text.find(L'\n', static_cast<size_t>(start));
        const int end = newline == std::wstring::npos ? length : static_cast<int>(newline);
        // A CR before the LF is kept out of the line, and the next paragraph starts after the LF,
        // so break characters belong to no line.
        const int textEnd = end > start && text[static_cast<size_t>(end - 1)] == L'\r' ? end - 1 : end;
        WrapParagraph(dc, text, start, textEnd, width, lines);
        if (newline == std::wstring::npos) {
            return lines;
        }
        start = end + 1;
    }
}

size_t LineOf(const std::vector<Line>& lines, int position)
{
    for (size_t i = lines.size(); i-- > 0;) {
        if (position >= lines[i].start) {
            return i;
        }
    }
    return 0;
}

void Paint(WindowRecord& window)
{
    CDC dc;
    PAINTSTRUCT ps;
    BeginPaintOn(dc, window, ps);
    const CRect client = window.ClientRect();
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    SelectWindowFont(dc, window);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);

    EditData& d = DataOf<EditData>(window);
    const std::wstring text = Shown(window);
    const std::vector<Line> lines = LayOut(dc, window, text);
    const int lineHeight = LineHeight(dc);
    const size_t caretLine = LineOf(lines, d.caret);
    // The caret's pixel offset within its line, before scrolling.
    const int caretX = Extent(dc, text, lines[caretLine].start, d.caret - lines[caretLine].start);
    if (window.style & ES_MULTILINE) {
        // Whole rows that fit in the client area, at least one.
        const int visible = std::max(1, static_cast<int>(client.Height()) / lineHeight);
        // The caret's line (the selection, where there is one) stays in
        // view: a selection shows whole where it fits, and otherwise from its
        // first line, so that a text selected as it opens reads from its
        // beginning.
        const int low = static_cast<int>(LineOf(lines, Low(d)));
        const int high = static_cast<int>(LineOf(lines, High(d)));
        // The first clamp brings the selection's last line into view, the second its first line,
        // which wins when both cannot fit. E.g. visible=3, low=2, high=6, firstLine=0: the first
        // gives 4, the second clamps to 0..2 and gives 2.
        d.firstLine = std::clamp(d.firstLine, high - visible + 1, high);
        d.firstLine = std::clamp(d.firstLine, low - visible + 1, low);
        d.scrollX = 0;
    } else {
        // Scrolls just enough to keep the caret between the left edge and the last pixel column;
        // e.g. width 100, caretX 250, scrollX 0 clamps to 151..250 and gives 151.
        d.scrollX = std::clamp(d.scrollX, caretX - std::max(0, static_cast<int>(client.Width()) - 1), caretX);
    }
    // Selection and caret are drawn only while the edit has focus; WM_SETFOCUS and WM_KILLFOCUS
    // repaint to show or hide them.
    const bool focused = Focus() == window.handle;
    for (size_t i = static_cast<size_t>(std::max(0, d.firstLine)); i < lines.size(); ++i) {
        const int y = (static_cast<int>(i) - d.firstLine) * lineHeight;
        // Rows starting below the client area are not drawn.
        if (y >= client.bottom) {
            break;
        }
        const Line& line = lines[i];
        dc.TextOut(-d.scrollX, y, text.data() + line.start, line.length);
        // The part of the selection on this line, inverted over the text already drawn.
        const int from = std::max(Low(d), line.start);
        const int to = std::min(High(d), line.start + line.length);
        if (focused && from < to) {
            CRect selected(Extent(dc, text, line.start, from - line.start) - d.scrollX, y,
                           Extent(dc, text, line.start, to - line.start) - d.scrollX, y + lineHeight);
            dc.InvertRect(&selected);
        }
        // The caret is a 1-pixel bar, drawn only when nothing is selected.
        if (focused && Low(d) == High(d) && i == caretLine) {
            dc.FillSolidRect(caretX - d.scrollX, y, 1, lineHeight, RGB(0, 0, 0));
        }
    }
}

// Called after each change to the text: repaints and sends EN_CHANGE to the parent.
void Changed(WindowRecord& window)
{
    Invalidate(window, nullptr, false);
    NotifyParent(window, EN_CHANGE);
}

void SetSelection(WindowRecord& window, int anchor, int caret)
{
    EditData& d = DataOf<EditData>(window);
    const int length = static_cast<int>(window.text.size());
    // Both ends are clamped into 0..length, so callers such as the arrow keys may pass one past
    // either end.
    d.anchor = std::clamp(anchor, 0, length);
    d.caret = std::clamp(caret, 0, length);
    Invalidate(window, nullptr, false);
}

void ReplaceSelection(WindowRecord& window, std::wstring inserted)
{
    EditData& d = DataOf<EditData>(window);
    // Uppercasing happens before the limit cut, so the cut counts the final characters.
    if (window.style & ES_UPPERCASE) {
        std::transform(inserted.begin(), inserted.end(), inserted.begin(),
                       [](wchar_t c) { return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c))); });
    }
    const int low = Low(d);
    const int high = High(d);
    // Room is the limit minus the text kept outside the selection. E.g. limit 10, 12 characters
    // with 3 selected gives room 1. A negative room inserts nothing, but the selection is still
    // removed.
    const int room = d.limit - (static_cast<int>(window.text.size()) - (high - low));
    if (static_cast<int>(inserted.size()) > room) {
        inserted.resize(static_cast<size_t>(std::max(0, room)));
    }
    window.text.replace(static_cast<size_t>(low), static_cast<size_t>(high - low), inserted);
    // The caret lands after the inserted text, with nothing selected.
    d.anchor = d.caret = low + static_cast<int>(inserted.size());
    Changed(window);
}

void DeleteAround(WindowRecord& window, bool before)
{
    EditData& d = DataOf<EditData>(window);
    // With no selection, the character before or after the caret is selected first so the
    // replacement deletes it; at that end of the text nothing happens.
    if (Low(d) == High(d)) {
        const int length = static_cast<int>(window.text.size());
        if ((before && d.caret == 0) || (!before && d.caret >= length)) {
            return;
        }
        d.anchor = before ? d.caret - 1 : d.caret + 1;
    }
    ReplaceSelection(window, L"");
}

// Up and Down in a multi-line edit: the caret to the line above or below,
// as near to where it stands across as that line allows; on the first or
// last line it stays where it is.
void MoveToLine(WindowRecord& window, int step)
{
    EditData& d = DataOf<EditData>(window);
    CDC dc;
    AttachWindowDC(dc, window, false);
    SelectWindowFont(dc, window);
    const std::wstring text = Shown(window);
    const std::vector<Line> lines = LayOut(dc, window, text);
    const size_t from = LineOf(lines, d.caret);
    const auto to = static_cast<std::ptrdiff_t>(from) + step;
    // Past the first or last line the caret stays put, but any selection collapses onto it.
    if (to < 0 || to >= static_cast<std::ptrdiff_t>(lines.size())) {
        SetSelection(window, d.caret, d.caret);
        return;
    }
    // The caret's pixel offset in its current line, matched against positions on the target line.
    const int across = Extent(dc, text, lines[from].start, d.caret - lines[from].start);
    const auto index = static_cast<size_t>(to);
    const Line& line = lines[index];
    // A wrapped line's last place is the next line's first.
    const bool wrapped = index + 1 < lines.size() && lines[index + 1].start == line.start + line.length;
    // On a wrapped line the end position would show on the next line (LineOf picks the later
    // line), so the last place is one before it.
    const int last = line.start + line.length - (wrapped && line.length > 0 ? 1 : 0);
    int best = line.start;
    // Takes the position whose offset is nearest to across; on a tie the earlier position stays.
    for (int position = line.start; position <= last; ++position) {
        if (std::abs(Extent(dc, text, line.start, position - line.start) - across) <
            std::abs(Extent(dc, text, line.start, best - line.start) - across)) {
            best = position;
        }
    }
    SetSelection(window, best, best);
}

void OnKey(WindowRecord& window, UINT key)
{
    EditData& d = DataOf<EditData>(window);
    const int length = static_cast<int>(window.text.size());
    switch (key) {
    case VK_LEFT:
        // With a selection, Left collapses it to its start; without one it moves back one, clamped
        // at 0 by SetSelection.
        SetSelection(window, Low(d) == High(d) ? d.caret - 1 : Low(d), Low(d) == High(d) ? d.caret - 1 : Low(d));
        break;
    case VK_RIGHT:
        // With a selection, Right collapses it to its end; without one it moves forward one,
        // clamped at the length.
        SetSelection(window, Low(d) == High(d) ? d.caret + 1 : High(d), Low(d) == High(d) ? d.caret + 1 : High(d));
        break;
    case VK_UP:
    case VK_DOWN:
        if (window.style & ES_MULTILINE) {
            MoveToLine(window, key == VK_UP ? -1 : 1);
        }
        break;
    // Home and End go to the start and end of the whole text, in multi-line edits too.
    case VK_HOME:
        SetSelection(window, 0, 0);
        break;
    case VK_END:
        SetSelection(window, length, length);
        break;
    case VK_DELETE:
        // Read-only edits ignore Delete but still let the caret move.
        if (!(window.style & ES_READONLY)) {
            DeleteAround(window, false);
        }
        break;
    default:
        break;
    }
}

void OnChar(WindowRecord& window, wchar_t ch)
{
    if (window.style & ES_READONLY) {
        return;
    }
    // Backspace deletes before the caret or removes the selection. Return inserts CRLF only in
    // multi-line ES_WANTRETURN edits. Other control characters are ignored.
    if (ch == L'\b') {
        DeleteAround(window, true);
    } else if (ch == L'\r' && (window.style & ES_MULTILINE) && (window.style & ES_WANTRETURN)) {
        ReplaceSelection(window, L"\r\n");
    } else if (ch >= L' ') {
        ReplaceSelection(window, std::wstring(1, ch));
    }
}

class EditClass : public WindowClass {
public:
    LRESULT Proc(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Fetching the data first creates it for every message, so each case below can use d.
        EditData& d = DataOf<EditData>(window);
        switch (message) {
        case WM_PAINT:
            Paint(window);
            return 0;
        case WM_SETTEXT:
            // The base class stores the new text; selection and scrolling then reset to the start.
            WindowClass::Proc(window, message, wParam, lParam);
            d.anchor = d.caret = 0;
            d.firstLine = d.scrollX = 0;
            return TRUE;
        case WM_CHAR:
            OnChar(window, static_cast<wchar_t>(wParam));
            return 0;
        case WM_KEYDOWN:
            OnKey(window, static_cast<UINT>(wParam));
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            Invalidate(window, nullptr, false);
            return 0;
        case EM_SETSEL: {
            // wParam is read as signed, so a negative start collapses the selection at the caret;
            // a negative end selects through the end of the text.
            const auto start = static_cast<int>(static_cast<INT_PTR>(wParam));
            const auto end = static_cast<int>(lParam);
            if (start < 0) {
                SetSelection(window, d.caret, d.caret);
            } else {
                SetSelection(window, start, end < 0 ? static_cast<int>(window.text.size()) : end);
            }
            return 0;
        }
        case EM_GETSEL:
            if (wParam) {
                *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(Low(d));
            }
            if (lParam) {
                *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(High(d));
            }
            // The return value holds only the low 16 bits of each end; the DWORD pointers receive
            // them whole.
            return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(Low(d)), static_cast<WORD>(High(d))));
        case EM_REPLACESEL:
            ReplaceSelection(window, lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"");
            return 0;
        case EM_LIMITTEXT:
            // Zero restores the default; larger requests are capped so the limit fits an int.
            d.limit = wParam == 0 ? kDefaultLimit : static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE));
            return 0;
        default:
            return WindowClass::Proc(window, message, wParam, lParam);
        }
    }
    UINT DialogCode(WindowRecord& window) override
    {
        // All keys, Return included, are wanted only by multi-line ES_WANTRETURN edits, the same
        // case in which OnChar inserts CRLF.
        const bool wantsReturn = (window.style & ES_MULTILINE) && (window.style & ES_WANTRETURN);
        return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL | (wantsReturn ? DLGC_WANTALLKEYS : 0);
    }
};

// Registers the class during static initialization of this file.
const bool g_registered = RegisterBuiltInClass<EditClass>(L"EDIT");

} // namespace

} // namespace mfc::detail
