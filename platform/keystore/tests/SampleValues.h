// Values of every type, with the hard cases of each, that the helper program
// saves and the tests read back after the "restart".
#pragma once

#include "../src/RegistryTree.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace keystore_test {

inline constexpr const wchar_t* kSampleKey = L"Software\\TovraII\\Samples";

struct Sample {
    std::wstring name;
    keystore::Value value;
};

inline keystore::Bytes EveryByte()
{
    keystore::Bytes bytes;
    for (int b = 0; b < 256; ++b) {
        bytes.push_back(static_cast<BYTE>(b));
    }
    return bytes;
}

inline std::vector<Sample> SampleValues()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    return {
        {L"IntZero", 0},
        {L"IntNegative", -1},
        {L"IntMin", std::numeric_limits<int>::min()},
        {L"IntMax", std::numeric_limits<int>::max()},
        {L"TextEmpty", std::wstring()},
        {L"TextQuotes", std::wstring(L"say \"hi\" 100% %{22} [x] = y ; z")},
        {L"TextLines", std::wstring(L"one\ntwo\r\nthree\tfour\x01\x7f")},
        {L"TextPath", std::wstring(L"\\Hard Disk\\Doc Types\\types.xml")},
        {L"TextWide", std::wstring(L"Fran\u00e7ais \u65e5\u672c \U0001F600")},
        {L"TextOddUnits", std::wstring{static_cast<wchar_t>(0xD800), static_cast<wchar_t>(-1), L'x'}},
        {L"DoubleTenth", 0.1},
        {L"DoubleThird", 1.0 / 3.0},
        {L"DoubleNegativeZero", -0.0},
        {L"DoubleHuge", 1.7976931348623157e308},
        {L"DoubleTiny", 4.9406564584124654e-324},
        {L"DoubleInfinity", -inf},
        {L"DoubleNaN", std::numeric_limits<double>::quiet_NaN()},
        {L"BytesEvery", EveryByte()},
        {L"BytesNone", keystore::Bytes()},
        {L"Name with \"quote\" and \u00e9", 7},
    };
}

// The text saved with counter n by the save loop: long enough that a save
// cut short would show, and different for every n.
inline std::wstring LoopPayload(int n)
{
    std::wstring text;
    while (text.size() < 20000) {
        text += std::to_wstring(n) + L"\u00e9\\";
    }
    return text;
}

// Equal values of one type; doubles bit for bit, so -0.0 and NaN count.
inline bool SameValue(const keystore::Value& a, const keystore::Value& b)
{
    if (a.index() != b.index()) {
        return false;
    }
    if (const double* da = std::get_if<double>(&a)) {
        const double db = std::get<double>(b);
        return std::memcmp(da, &db, sizeof db) == 0;
    }
    return a == b;
}

} // namespace keystore_test
