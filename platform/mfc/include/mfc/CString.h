// CString: the wide-character string every text of the panel is held in,
// with the MFC operations the code uses and their documented edge cases.
#pragma once

#include "wince/WinTypes.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace mfc_detail {

// One argument of CString::Format, taken by value so that a format that does
// not match its arguments cannot read past them.
using FormatArg = std::variant<long long, unsigned long long, double, const wchar_t*, const char*, const void*>;

template <class T>
FormatArg MakeFormatArg(const T& v);

} // namespace mfc_detail

class CString {
public:
    CString() = default;
    CString(const wchar_t* text) : m_text(text ? text : L"") {}
    CString(const wchar_t* text, int length);
    CString(wchar_t ch, int repeat = 1) : m_text(repeat > 0 ? static_cast<size_t>(repeat) : 0, ch) {}
    CString(std::wstring_view text) : m_text(text) {}
    CString(std::wstring text) : m_text(std::move(text)) {}
    // Narrow text is taken as Windows-1252, the code page of job data.
    CString(const char* bytes);

    CString& operator=(const wchar_t* text)
    {
        m_text = text ? text : L"";
        return *this;
    }
    CString& operator=(wchar_t ch)
    {
        m_text.assign(1, ch);
        return *this;
    }
    CString& operator=(const char* bytes) { return *this = CString(bytes); }

    // Loads string resource id from the resource chain; FALSE, with the
    // string unchanged, when no module of the chain has it.
    BOOL LoadString(UINT id);

    // Length and access.
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    // Lets the text's memory go, as MFC's does: an emptied field of
    // megabytes holds nothing.
    void Empty() { std::wstring().swap(m_text); }
    wchar_t GetAt(int index) const;
    void SetAt(int index, wchar_t ch);
    wchar_t operator[](int index) const { return GetAt(index); }
    const wchar_t* GetString() const { return m_text.c_str(); }
    operator const wchar_t*() const { return m_text.c_str(); }
    const std::wstring& str() const { return m_text; }

    // Writable buffer of at least minLength characters; ReleaseBuffer ends it at
    // newLength, or at the first zero character when newLength is -1.
    wchar_t* GetBuffer(int minLength = 0);
    wchar_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    // Parts.
    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString SpanIncluding(const wchar_t* charSet) const;
    CString SpanExcluding(const wchar_t* charSet) const;
    CString Tokenize(const wchar_t* delimiters, int& start) const;

    // Search; -1 when not found.
    int Find(wchar_t ch, int start = 0) const;
    int Find(const wchar_t* sub, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(const wchar_t* charSet) const;

    // Changes in place.
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim();
    CString& Trim(wchar_t target);
    CString& Trim(const wchar_t* targets);
    CString& TrimLeft();
    CString& TrimLeft(wchar_t target);
    CString& TrimLeft(const wchar_t* targets);
    CString& TrimRight();
    CString& TrimRight(wchar_t target);
    CString& TrimRight(const wchar_t* targets);
    int Replace(wchar_t oldCh, wchar_t newCh);
    int Replace(const wchar_t* oldText, const wchar_t* newText);
    int Remove(wchar_t ch);
    int Insert(int index, wchar_t ch);
    int Insert(int index, const wchar_t* text);
    int Delete(int index, int count = 1);
    void Truncate(int length);
    void Append(const wchar_t* text) { m_text += text ? text : L""; }
    void AppendChar(wchar_t ch) { m_text += ch; }

    // Comparison: negative, zero or positive.
    int Compare(const wchar_t* other) const;
    int CompareNoCase(const wchar_t* other) const;
    int Collate(const wchar_t* other) const;
    int CollateNoCase(const wchar_t* other) const;

    // printf forms as MFC's wide Format reads them: %s and %c take wide text,
    // %S and %hs narrow text; %ls, %ws and %lc are accepted as well.
    template <class... Args>
    void Format(const wchar_t* format, const Args&... args)
    {
        std::vector<mfc_detail::FormatArg> list{mfc_detail::MakeFormatArg(args)...};
        m_text = FormatList(format, list);
    }
    template <class... Args>
    void AppendFormat(const wchar_t* format, const Args&... args)
    {
        std::vector<mfc_detail::FormatArg> list{mfc_detail::MakeFormatArg(args)...};
        m_text += FormatList(format, list);
    }
    static std::wstring FormatList(const wchar_t* format, const std::vector<mfc_detail::FormatArg>& args);

    CString& operator+=(const CString& other)
    {
        m_text += other.m_text;
        return *this;
    }
    CString& operator+=(const wchar_t* text)
    {
        m_text += text ? text : L"";
        return *this;
    }
    CString& operator+=(wchar_t ch)
    {
        m_text += ch;
        return *this;
    }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
    friend CString operator+(const CString& a, const wchar_t* b) { return CString(a.m_text + (b ? b : L"")); }
    friend CString operator+(const wchar_t* a, const CString& b) { return CString((a ? a : L"") + b.m_text); }
    friend CString operator+(const CString& a, wchar_t b) { return CString(a.m_text + b); }
    friend CString operator+(wchar_t a, const CString& b) { return CString(a + b.m_text); }

    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const wchar_t* b) { return a.m_text == (b ? b : L""); }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.m_text <=> b.m_text; }
    friend std::strong_ordering operator<=>(const CString& a, const wchar_t* b)
    {
        return a.m_text <=> std::wstring_view(b ? b : L"");
    }

private:
    std::wstring m_text;
};

template <>
struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::wstring>()(s.str()); }
};

namespace mfc_detail {

template <class T>
FormatArg MakeFormatArg(const T& v)
{
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, CString>) {
        return v.GetString();
    } else if constexpr (std::is_same_v<U, std::wstring>) {
        return v.c_str();
    } else if constexpr (std::is_same_v<U, wchar_t*> || std::is_same_v<U, const wchar_t*>) {
        return static_cast<const wchar_t*>(v);
    } else if constexpr (std::is_same_v<U, char*> || std::is_same_v<U, const char*>) {
        return static_cast<const char*>(v);
    } else if constexpr (std::is_floating_point_v<U>) {
        return static_cast<double>(v);
    } else if constexpr (std::is_enum_v<U>) {
        return static_cast<long long>(v);
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
        return static_cast<long long>(v);
    } else if constexpr (std::is_integral_v<U>) {
        return static_cast<unsigned long long>(v);
    } else if constexpr (std::is_pointer_v<U> || std::is_null_pointer_v<U>) {
        return static_cast<const void*>(v);
    } else {
        static_assert(sizeof(U) == 0, "CString::Format cannot take this argument type");
    }
}

} // namespace mfc_detail
