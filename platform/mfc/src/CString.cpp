/*
 * A wide string kept in a std::wstring, m_text, with MFC-style editing, searching, trimming and
 * comparing. Indexes are ints, and most methods clamp out-of-range values instead of failing;
 * GetAt and SetAt throw std::out_of_range. Character sets arrive as wide C strings and are tested
 * through InSet, so a null set matches nothing. Case mapping and case-blind comparison use local
 * rules that ignore the process locale, while Collate uses the C library's locale ordering.
 */
#include "mfc/CString.h"

#include "wince/CodePage.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <stdexcept>

namespace {

// These six characters are what the parameterless Trim, TrimLeft and TrimRight strip from the
// ends.
constexpr const wchar_t* kWhiteSpace = L" \t\n\v\f\r";

// Upper and lower case over the letters of Windows-1252, independent of the
// process locale; other characters go through the C library.
wchar_t ToUpper(wchar_t c)
{
    if (c < 0x80) {
        return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 0x20) : c;
    }
    // In this range a lowercase letter sits 0x20 above its capital, and 0xF7 is excluded. Example:
    // 0xE9 becomes 0xC9.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return static_cast<wchar_t>(c - 0x20);
    }
    // These pairs are not 0x20 apart. 0xB5 is kept as itself rather than being passed to towupper.
    switch (c) {
    case 0xFF: return 0x178;
    case 0x153: return 0x152;
    case 0x161: return 0x160;
    case 0x17E: return 0x17D;
    case 0xB5: return 0xB5;
    default: return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    }
}

wchar_t ToLower(wchar_t c)
{
    if (c < 0x80) {
        return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 0x20) : c;
    }
    // Mirrors ToUpper: 0xC0 to 0xDE, except 0xD7, move up by 0x20, and the switch undoes ToUpper's
    // special pairs.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return static_cast<wchar_t>(c + 0x20);
    }
    switch (c) {
    case 0x178: return 0xFF;
    case 0x152: return 0x153;
    case 0x160: return 0x161;
    case 0x17D: return 0x17E;
    default: return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
}

bool InSet(wchar_t c, const wchar_t* set)
{
    // The zero check matters because wcschr finds the terminator of any set. Without it, a NUL in
    // m_text would count as a member.
    return set && c != 0 && std::wcschr(set, c) != nullptr;
}

int Sign(int v)
{
    // Maps any int to -1, 0 or 1. For v = 7 it gives 1 - 0 = 1.
    return (v > 0) - (v < 0);
}

// Folds each character with ToLower and stops at the first difference or when both strings end
// together. Example: "abc" against "ABD" compares 'c' with 'd' and returns -1.
int CompareFolded(const wchar_t* a, const wchar_t* b)
{
    for (;; ++a, ++b) {
        const wchar_t ca = ToLower(*a);
        const wchar_t cb = ToLower(*b);
        if (ca != cb || ca == 0) {
            return Sign(static_cast<int>(ca) - static_cast<int>(cb));
        }
    }
}

} // namespace

// Takes exactly length characters, embedded NULs included. A null text, or a length of zero or
// less, gives an empty string.
CString::CString(const wchar_t* text, int length)
{
    if (text && length > 0) {
        m_text.assign(text, static_cast<size_t>(length));
    }
}

// Narrow text goes through wince::Widen; a null pointer gives an empty string.
CString::CString(const char* bytes) : m_text(bytes ? wince::Widen(bytes) : std::wstring()) {}

wchar_t CString::GetAt(int index) const
{
    if (index < 0 || index >= GetLength()) {
        throw std::out_of_range("CString::GetAt index out of range");
    }
    return m_text[static_cast<size_t>(index)];
}

void CString::SetAt(int index, wchar_t ch)
{
    if (index < 0 || index >= GetLength()) {
        throw std::out_of_range("CString::SetAt index out of range");
    }
    m_text[static_cast<size_t>(index)] = ch;
}

// Grows the string with zero characters up to minLength but never shrinks it. The pointer is valid
// until m_text next changes, and ReleaseBuffer then sets the real length.
wchar_t* CString::GetBuffer(int minLength)
{
    if (minLength > GetLength()) {
        m_text.resize(static_cast<size_t>(minLength));
    }
    return m_text.data();
}

wchar_t* CString::GetBufferSetLength(int length)
{
    // Sets the length exactly, so a smaller value cuts text off; a negative length counts as zero.
    m_text.resize(static_cast<size_t>(std::max(length, 0)));
    return m_text.data();
}

// A negative length measures the text up to its first NUL. The length can only shrink here: a
// value above GetLength keeps the current size.
void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0) {
        newLength = static_cast<int>(std::wcslen(m_text.c_str()));
    }
    m_text.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

CString CString::Left(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    // Starting at size - count keeps the last count characters. For "abcde" and 2 it starts at 3
    // and gives "de".
    return CString(m_text.substr(m_text.size() - static_cast<size_t>(count)));
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    // A negative first or count is raised to zero, and count is cut to what remains. Mid(3, 10) on
    // "abcde" gives "de".
    first = std::max(first, 0);
    count = std::max(count, 0);
    if (first >= GetLength()) {
        return CString();
    }
    count = std::min(count, GetLength() - first);
    return CString(m_text.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::SpanIncluding(const wchar_t* charSet) const
{
    size_t n = 0;
    while (n < m_text.size() && InSet(m_text[n], charSet)) {
        ++n;
    }
    return CString(m_text.substr(0, n));
}

CString CString::SpanExcluding(const wchar_t* charSet) const
{
    size_t n = 0;
    while (n < m_text.size() && !InSet(m_text[n], charSet)) {
        ++n;
    }
    return CString(m_text.substr(0, n));
}

// start is both input and output. On return it indexes one past the delimiter that ended the
// token, or it is -1 once no token is left. Example: "a,,b" with "," from 0 returns "a" and sets
// start to 2. The next call skips the second comma, returns "b" and sets start to 5, and the call
// after that turns 5 into -1.
CString CString::Tokenize(const wchar_t* delimiters, int& start) const
{
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    size_t from = static_cast<size_t>(start);
    while (from < m_text.size() && InSet(m_text[from], delimiters)) {
        ++from;
    }
    if (from >= m_text.size()) {
        start = -1;
        return CString();
    }
    size_t to = from;
    while (to < m_text.size() && !InSet(m_text[to], delimiters)) {
        ++to;
    }
    start = static_cast<int>(to + 1);
    return CString(m_text.substr(from, to - from));
}

int CString::Find(wchar_t ch, int start) const
{
    // Unlike the substring form, this one fails at once when start equals the length.
    if (start < 0 || start >= GetLength()) {
        return -1;
    }
    const size_t at = m_text.find(ch, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const wchar_t* sub, int start) const
{
    // start may equal the length, so an empty sub still matches at the end.
    if (!sub || start < 0 || start > GetLength()) {
        return -1;
    }
    const size_t at = m_text.find(sub, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const
{
    const size_t at = m_text.rfind(ch);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const wchar_t* charSet) const
{
    for (size_t i = 0; i < m_text.size(); ++i) {
        if (InSet(m_text[i], charSet)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

CString& CString::MakeUpper()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), ToUpper);
    return *this;
}

CString& CString::MakeLower()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), ToLower);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

CString& CString::Trim()
{
    // Trims the right end first, then the left; the result is the same in either order.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(wchar_t target)
{
    return TrimRight(target).TrimLeft(target);
}

CString& CString::Trim(const wchar_t* targets)
{
    return TrimRight(targets).TrimLeft(targets);
}

CString& CString::TrimLeft()
{
    return TrimLeft(kWhiteSpace);
}

CString& CString::TrimLeft(wchar_t target)
{
    // The two-element array makes the single character a one-member set for InSet.
    const wchar_t set[2] = {target, 0};
    return TrimLeft(set);
}

CString& CString::TrimLeft(const wchar_t* targets)
{
    size_t n = 0;
    while (n < m_text.size() && InSet(m_text[n], targets)) {
        ++n;
    }
    m_text.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    return TrimRight(kWhiteSpace);
}

CString& CString::TrimRight(wchar_t target)
{
    const wchar_t set[2] = {target, 0};
    return TrimRight(set);
}

CString& CString::TrimRight(const wchar_t* targets)
{
    size_t n = m_text.size();
    while (n > 0 && InSet(m_text[n - 1], targets)) {
        --n;
    }
    m_text.resize(n);
    return *this;
}

int CString::Replace(wchar_t oldCh, wchar_t newCh)
{
    int count = 0;
    for (wchar_t& c : m_text) {
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    }
    return count;
}

// Builds the result separately and swaps it in only when at least one match was found. Matches do
// not overlap, because scanning resumes after each one: replacing "aa" in "aaa" with "b" gives
// "ba" and returns 1. An empty or null oldText replaces nothing, and a null newText deletes the
// matches.
int CString::Replace(const wchar_t* oldText, const wchar_t* newText)
{
    if (!oldText || !*oldText) {
        return 0;
    }
    const std::wstring_view from(oldText);
    const std::wstring_view to(newText ? newText : L"");
    std::wstring result;
    int count = 0;
    size_t pos = 0;
    for (size_t at; (at = m_text.find(from, pos)) != std::wstring::npos; pos = at + from.size()) {
        result.append(m_text, pos, at - pos).append(to);
        ++count;
    }
    if (count > 0) {
        result.append(m_text, pos, std::wstring::npos);
        m_text = std::move(result);
    }
    return count;
}

int CString::Remove(wchar_t ch)
{
    // std::erase removes every copy of ch and returns how many were removed.
    const auto removed = std::erase(m_text, ch);
    return static_cast<int>(removed);
}

int CString::Insert(int index, wchar_t ch)
{
    const wchar_t text[2] = {ch, 0};
    return Insert(index, text);
}

int CString::Insert(int index, const wchar_t* text)
{
    // An index past either end is clamped, so Insert(99, ...) appends. The return value is the new
    // length.
    index = std::clamp(index, 0, GetLength());
    if (text) {
        m_text.insert(static_cast<size_t>(index), text);
    }
    return GetLength();
}

int CString::Delete(int index, int count)
{
    index = std::max(index, 0);
    count = std::max(count, 0);
    if (index < GetLength() && count > 0) {
        // count is cut to the characters after index, so Delete(3, 10) on "abcde" removes "de".
        m_text.erase(static_cast<size_t>(index), static_cast<size_t>(std::min(count, GetLength() - index)));
    }
    return GetLength();
}

void CString::Truncate(int length)
{
    // Only shortens: a negative length, or one not below the current length, changes nothing.
    if (length >= 0 && length < GetLength()) {
        m_text.resize(static_cast<size_t>(length));
    }
}

int CString::Compare(const wchar_t* other) const
{
    // A null other compares as an empty string, and wcscmp's result is reduced to -1, 0 or 1.
    return Sign(std::wcscmp(m_text.c_str(), other ? other : L""));
}

int CString::CompareNoCase(const wchar_t* other) const
{
    return CompareFolded(m_text.c_str(), other ? other : L"");
}

int CString::Collate(const wchar_t* other) const
{
    return Sign(std::wcscoll(m_text.c_str(), other ? other : L""));
}

int CString::CollateNoCase(const wchar_t* other) const
{
    // Uses the folded comparison of CompareNoCase, not the locale's collation.
    return CompareNoCase(other);
}
