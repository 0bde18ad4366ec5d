/*
 * Makes the text that a text or bar code object shows on a label. FieldValue chooses by the
 * object's data source among its fixed data, a serial number and the current date and time. A
 * serial is counted from the trailing number of a start text by SerialValue, then framed by prefix
 * and postfix and capped in SerialField. FormatDateTime expands a picture of letter runs and
 * quoted literals.
 */
#include "easel/LabelRenderer.h"

#include <cwctype>
#include <string>

namespace easel {

namespace {

// Indexed by wDayOfWeek, Sunday being 0; the callers take it modulo 7.
const wchar_t* const kDays[] = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday"};
const wchar_t* const kMonths[] = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
                                  L"July",    L"August",   L"September", L"October", L"November", L"December"};

// No label shows more of a value made for it: a text lays out fewer
// characters, a bar code holds fewer.
constexpr size_t kMostMadeCharacters = (1 << 20) + 1;

// The value of a serial number: prefix, serial, postfix, as much as a label
// shows.
CString SerialField(const YSequence& sequence, const CString& serial)
{
    std::wstring value;
    for (const CString* part : {&sequence.prefix, &serial, &sequence.postfix}) {
        // Each part is cut to what is left under the cap, so the sum never passes it and the
        // subtraction cannot wrap.
        value.append(part->str(), 0, kMostMadeCharacters - value.size());
    }
    return CString(std::move(value));
}

// Zeros pad the magnitude and the sign goes before them: Padded(-7, 3) gives "-007".
std::wstring Padded(long long value, size_t width)
{
    std::wstring digits = std::to_wstring(value < 0 ? -value : value);
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), L'0');
    }
    return value < 0 ? L"-" + digits : digits;
}

} // namespace

CString SerialValue(const YSequence& sequence, int steps)
{
    const std::wstring& start = sequence.start.str();
    size_t digits = start.size();
    // Walks back over the trailing digits, so "LOT0099" splits into "LOT" and "0099".
    while (digits > 0 && std::iswdigit(static_cast<wint_t>(start[digits - 1]))) {
        --digits;
    }
    // An empty start counts from zero: steps 3 with increment 2 gives "6".
    if (digits == start.size()) {
        // No number to count: the start text stands on every label.
        return sequence.start.IsEmpty() ? CString(std::to_wstring(static_cast<long long>(steps) * sequence.increment))
                                         : sequence.start;
    }
    std::wstring head = start.substr(0, digits);
    std::wstring number = start.substr(digits);
    // Of 20 trailing digits, the first 5 move into the head, and the 15 left fit a long long.
    if (number.size() > 15) {
        // Only the last digits count; the others stay as they are.
        head += number.substr(0, number.size() - 15);
        number = number.substr(number.size() - 15);
    }
    long long value = std::stoll(number);
    // A sign counts only when it is the whole head: "-5" is the number -5, while in "A-5" the "-"
    // stays text.
    if (head == L"-" || head == L"+") {
        value = head == L"-" ? -value : value;
        head.clear();
    }
    // "LOT0099" with steps 2 and increment 1 reaches 101 and, with width 4, gives "LOT0101".
    value += static_cast<long long>(steps) * sequence.increment;
    // A number written with leading zeros keeps its width.
    const size_t width = number.size() > 1 && number[0] == L'0' ? number.size() : 0;
    // Without a leading zero the width is 0 and the number grows as it needs: "9" one step on
    // gives "10".
    return CString(head + Padded(value, width));
}

CString FormatDateTime(const CString& picture, const SYSTEMTIME& time)
{
    // An empty picture uses MM/dd/yyyy.
    const std::wstring& p = picture.IsEmpty() ? std::wstring(L"MM/dd/yyyy") : picture.str();
    std::wstring out;
    // Hours 0 and 12 show as 12 and 13 as 1.
    const int hour12 = time.wHour % 12 == 0 ? 12 : time.wHour % 12;
    for (size_t i = 0; i < p.size();) {
        const wchar_t ch = p[i];
        // Quoted text is copied without its quotes, so "'at' h" gives "at 3"; an unclosed quote
        // copies the rest of the picture.
        if (ch == L'\'') {
            const size_t end = p.find(L'\'', i + 1);
            out += p.substr(i + 1, (end == std::wstring::npos ? p.size() : end) - i - 1);
            i = end == std::wstring::npos ? p.size() : end + 1;
            continue;
        }
        // The length of a run of one letter picks the form: "dddd" is the full day name, "ddd" its
        // first three letters, and "d" or "dd" the day of the month padded to that width.
        size_t run = 1;
        while (i + run < p.size() && p[i + run] == ch) {
            ++run;
        }
        switch (ch) {
        case L'd':
            out += run >= 4   ? std::wstring(kDays[time.wDayOfWeek % 7])
                   : run == 3 ? std::wstring(kDays[time.wDayOfWeek % 7]).substr(0, 3)
                              : Padded(time.wDay, run);
            break;
        case L'M': {
            // Maps months 1 to 12 onto the indexes 0 to 11.
            const int m = (time.wMonth + 11) % 12;
            out += run >= 4 ? std::wstring(kMonths[m]) : run == 3 ? std::wstring(kMonths[m]).substr(0, 3)
                                                                  : Padded(time.wMonth, run);
            break;
        }
        case L'y':
            // "y" and "yy" give the year's last two digits, while longer runs give the whole year,
            // zero-padded to the run.
            out += run <= 2 ? Padded(time.wYear % 100, run) : Padded(time.wYear, run);
            break;
        case L'h':
            // Hours, minutes and seconds are padded to at most two digits, however long the run.
            out += Padded(hour12, std::min<size_t>(run, 2));
            break;
        case L'H':
            out += Padded(time.wHour, std::min<size_t>(run, 2));
            break;
        case L'm':
            out += Padded(time.wMinute, std::min<size_t>(run, 2));
            break;
        case L's':
            out += Padded(time.wSecond, std::min<size_t>(run, 2));
            break;
        case L't':
            // "t" gives "A" or "P", and "tt" or longer gives "AM" or "PM".
            out += std::wstring(time.wHour < 12 ? L"AM" : L"PM").substr(0, run >= 2 ? 2 : 1);
            break;
        default:
            // Any other character is copied as often as it repeats.
            out.append(run, ch);
            break;
        }
        i += run;
    }
    return CString(out);
}

CString LabelRenderer::FieldValue(const YDrawObj& object, const FieldContext& context)
{
    CString made;
    return FieldValue(object, context, made);
}

// The result refers either to the object's own data or to made, so made must outlive it; an object
// that is neither text nor bar code gets an empty made.
const CString& LabelRenderer::FieldValue(const YDrawObj& object, const FieldContext& context, CString& made)
{
    const CString* fixed = nullptr;
    if (const auto* text = dynamic_cast<const YDrawText*>(&object)) {
        fixed = &text->m_strText;
    } else if (const auto* barcode = dynamic_cast<const YDrawBarCode*>(&object)) {
        fixed = &barcode->m_strData;
    } else {
        made.Empty();
        return made;
    }
    switch (object.m_nDataSource) {
    case DATASOURCE_SEQUENCE:
        // The label's serial index is the number of steps from the start.
        made = SerialField(object.m_Sequence, SerialValue(object.m_Sequence, context.serialIndex));
        return made;
    case DATASOURCE_DATETIME:
        made = FormatDateTime(object.m_strDateTimeFormat, context.time);
        return made;
    default:
        return *fixed;
    }
}

} // namespace easel
