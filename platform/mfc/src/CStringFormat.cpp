// CString::Format: the printf forms of MFC's wide Format, with every argument
// checked against its conversion instead of read blindly from the stack.
#include "mfc/CString.h"

#include "wince/CodePage.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

using mfc_detail::FormatArg;

// The upper bound for widths and precisions, whether written as digits or taken from '*'
// arguments. It also sizes PrintNumber's buffer.
constexpr int kMaxWidth = 4096;

struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    enum class Size { Default, Short, Char, Long64 } size = Size::Default;
    bool narrowText = false; // %S, %hs, %hc
    bool wideText = false;   // %ls, %ws, %lc
    wchar_t conversion = 0;
};

// Each As function reads whichever alternative the argument holds and converts it. A mismatched
// argument therefore gives a converted value or zero rather than reading raw memory.
long long AsSigned(const FormatArg& arg)
{
    if (auto v = std::get_if<long long>(&arg)) return *v;
    if (auto v = std::get_if<unsigned long long>(&arg)) return static_cast<long long>(*v);
    if (auto v = std::get_if<double>(&arg)) return static_cast<long long>(*v);
    return 0;
}

unsigned long long AsUnsigned(const FormatArg& arg)
{
    if (auto v = std::get_if<unsigned long long>(&arg)) return *v;
    if (auto v = std::get_if<long long>(&arg)) return static_cast<unsigned long long>(*v);
    // A double goes through long long first, so -1.0 becomes the all-ones unsigned value.
    if (auto v = std::get_if<double>(&arg)) return static_cast<unsigned long long>(static_cast<long long>(*v));
    if (auto v = std::get_if<const void*>(&arg)) return reinterpret_cast<std::uintptr_t>(*v);
    return 0;
}

double AsDouble(const FormatArg& arg)
{
    if (auto v = std::get_if<double>(&arg)) return *v;
    if (auto v = std::get_if<long long>(&arg)) return static_cast<double>(*v);
    if (auto v = std::get_if<unsigned long long>(&arg)) return static_cast<double>(*v);
    return 0.0;
}

std::wstring AsText(const FormatArg& arg)
{
    // Null pointers print as "(null)", and anything that is not text prints as nothing.
    if (auto v = std::get_if<const wchar_t*>(&arg)) return *v ? *v : L"(null)";
    if (auto v = std::get_if<const char*>(&arg)) return *v ? wince::Widen(*v) : L"(null)";
    return L"";
}

int TakeInt(const std::vector<FormatArg>& args, size_t& next)
{
    // A '*' consumes the next argument. A missing one counts as 0, and any value is clamped to
    // plus or minus kMaxWidth.
    return next < args.size() ? static_cast<int>(std::clamp<long long>(AsSigned(args[next++]), -kMaxWidth, kMaxWidth))
                              : 0;
}

// Reads one conversion after its '%'; returns false for a malformed one.
bool ParseSpec(const wchar_t*& p, const std::vector<FormatArg>& args, size_t& next, Spec& spec)
{
    while (*p && std::wcschr(L"-+ #0", *p)) {
        spec.flags += static_cast<char>(*p++);
    }
    if (*p == L'*') {
        ++p;
        spec.width = TakeInt(args, next);
        // A negative '*' width means left alignment, as in printf: -8 becomes the '-' flag with
        // width 8.
        if (spec.width < 0) {
            spec.flags += '-';
            spec.width = -spec.width;
        }
    } else {
        for (spec.width = -1; *p >= L'0' && *p <= L'9'; ++p) {
            // The clamp applies at each digit, so a long run such as 99999 stops at kMaxWidth and
            // cannot overflow.
            spec.width = std::min(std::max(spec.width, 0) * 10 + (*p - L'0'), kMaxWidth);
        }
    }
    if (*p == L'.') {
        ++p;
        if (*p == L'*') {
            ++p;
            spec.precision = TakeInt(args, next);
        } else {
            for (spec.precision = 0; *p >= L'0' && *p <= L'9'; ++p) {
                spec.precision = std::min(spec.precision * 10 + (*p - L'0'), kMaxWidth);
            }
        }
    }
    for (bool more = true; more;) {
        switch (*p) {
        case L'h':
            // One 'h' means short and a second means char; either also marks text as narrow.
            spec.size = spec.size == Spec::Size::Short ? Spec::Size::Char : Spec::Size::Short;
            spec.narrowText = true;
            ++p;
            break;
        case L'l':
            // A single 'l' does not set a size. It only marks text as wide, so integers with it
            // keep the default int size.
            if (p[1] == L'l') {
                spec.size = Spec::Size::Long64;
                p += 2;
            } else {
                spec.wideText = true;
                ++p;
            }
            break;
        case L'w':
        case L'L':
            spec.wideText = true;
            ++p;
            break;
        case L'I':
            if (p[1] == L'6' && p[2] == L'4') {
                spec.size = Spec::Size::Long64;
                p += 3;
            } else if (p[1] == L'3' && p[2] == L'2') {
                p += 3;
            } else {
                spec.size = Spec::Size::Long64;
                ++p;
            }
            break;
        default:
            more = false;
        }
    }
    // A format that ends inside a conversion is malformed, and FormatList stops its output there.
    if (!*p) {
        return false;
    }
    spec.conversion = *p++;
    return true;
}

std::wstring Pad(std::wstring text, const Spec& spec)
{
    // Pads with spaces only, on the right when '-' is among the flags.
    if (spec.width > static_cast<int>(text.size())) {
        const size_t fill = static_cast<size_t>(spec.width) - text.size();
        if (spec.flags.find('-') != std::string::npos) {
            text.append(fill, L' ');
        } else {
            text.insert(0, fill, L' ');
        }
    }
    return text;
}

// Rebuilds a narrow printf spec from the parsed parts. Flags "-0", width 8 and precision 2, with
// "ll" and 'x', give "%-08.2llx".
std::string NumberSpec(const Spec& spec, const char* length, char conversion)
{
    std::string s = "%" + spec.flags;
    if (spec.width >= 0) s += std::to_string(spec.width);
    if (spec.precision >= 0) s += "." + std::to_string(spec.precision);
    return s + length + conversion;
}

template <class T>
std::wstring PrintNumber(const std::string& format, T value)
{
    // The buffer holds two kMaxWidth-sized fields plus some extra room. snprintf may report more
    // than it wrote, so the widened length is capped at what fits.
    char buffer[2 * kMaxWidth + 64];
    const int n = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    return n > 0 ? wince::Widen(std::string_view(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1)))
                 : std::wstring();
}

std::wstring FormatOne(const Spec& spec, const FormatArg& arg)
{
    const char conv = static_cast<char>(spec.conversion);
    switch (spec.conversion) {
    case L'd':
    case L'i': {
        long long v = AsSigned(arg);
        // Integers are cut to the requested size and then always printed as long long. With h,
        // 70000 becomes the short 4464.
        if (spec.size == Spec::Size::Short) v = static_cast<short>(v);
        else if (spec.size == Spec::Size::Char) v = static_cast<signed char>(v);
        else if (spec.size == Spec::Size::Default) v = static_cast<int>(v);
        return PrintNumber(NumberSpec(spec, "ll", 'd'), v);
    }
    case L'u':
    case L'o':
    case L'x':
    case L'X': {
        unsigned long long v = AsUnsigned(arg);
        if (spec.size == Spec::Size::Short) v = static_cast<unsigned short>(v);
        else if (spec.size == Spec::Size::Char) v = static_cast<unsigned char>(v);
        else if (spec.size == Spec::Size::Default) v = static_cast<unsigned int>(v);
        return PrintNumber(NumberSpec(spec, "ll", conv), v);
    }
    case L'f':
    case L'F':
    case L'e':
    case L'E':
    case L'g':
    case L'G':
    case L'a':
    case L'A':
        return PrintNumber(NumberSpec(spec, "", conv), AsDouble(arg));
    case L'p':
        // Only a pointer argument prints as itself; any other type prints as a null pointer.
        return PrintNumber(NumberSpec(spec, "", 'p'), std::get_if<const void*>(&arg) ? *std::get_if<const void*>(&arg)
                                                                                       : nullptr);
    case L'c':
    case L'C': {
        const long long v = AsSigned(arg);
        // For 'C' the default is narrow and a wide marker makes it wide, while for 'c' it is the
        // reverse. A narrow value is widened as one byte.
        const bool narrow = spec.conversion == L'C' ? !spec.wideText : spec.narrowText;
        const wchar_t ch = narrow ? wince::WidenByte(static_cast<unsigned char>(v)) : static_cast<wchar_t>(v);
        return Pad(std::wstring(1, ch), spec);
    }
    case L's':
    case L'S': {
        std::wstring text = AsText(arg);
        // Precision cuts the text to that many characters before padding.
        if (spec.precision >= 0 && static_cast<size_t>(spec.precision) < text.size()) {
            text.resize(static_cast<size_t>(spec.precision));
        }
        return Pad(std::move(text), spec);
    }
    default:
        // An unknown conversion prints nothing, but FormatList has still used up an argument for
        // it.
        return L"";
    }
}

} // namespace

// Walks format once. Plain characters are copied, "%%" becomes '%', and each conversion takes the
// next argument in order.
std::wstring CString::FormatList(const wchar_t* format, const std::vector<FormatArg>& args)
{
    std::wstring out;
    if (!format) {
        return out;
    }
    size_t next = 0;
    for (const wchar_t* p = format; *p;) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        ++p;
        if (*p == L'%') {
            out += *p++;
            continue;
        }
        Spec spec;
        if (!ParseSpec(p, args, next, spec)) {
            break;
        }
        // %n takes no argument here, so next is not advanced.
        if (spec.conversion == L'n') {
            continue; // never written through
        }
        // Conversions past the end of args format as the integer 0.
        static const FormatArg kMissing = 0LL;
        out += FormatOne(spec, next < args.size() ? args[next++] : kMissing);
    }
    return out;
}
