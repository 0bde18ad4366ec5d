// One table of fields describes a device's state file both ways: how each
// value is written and how it is read back and checked.
#pragma once

#include "IniText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace devices {

template <class State>
struct StateField {
    const char* section;
    const char* key;
    const char* comment;
    std::function<std::string(const State&)> format;
    // Empty when the value was taken; otherwise what was wrong with it.
    std::function<std::string(State&, std::string_view)> parse;
};

// Decimal, or hexadecimal after "0x".
inline bool ParseUnsigned(std::string_view text, std::uint64_t& value)
{
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

inline std::string Hex(std::uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

inline std::string RangeProblem(std::uint64_t min, std::uint64_t max)
{
    return "expected a number from " + std::to_string(min) + " to " + std::to_string(max);
}

template <class State, class Access>
auto& Member(Access access, const State& state)
{
    return access(const_cast<State&>(state));
}

template <class State, class Access>
StateField<State> NumberField(const char* section, const char* key, Access access, std::uint64_t min,
                              std::uint64_t max, const char* comment = "", bool hex = false)
{
    using T = std::remove_reference_t<decltype(access(std::declval<State&>()))>;
    return {section, key, comment,
            [access, hex](const State& state) {
                const auto value = static_cast<std::uint64_t>(Member(access, state));
                return hex ? Hex(value) : std::to_string(value);
            },
            [access, min, max](State& state, std::string_view text) -> std::string {
                std::uint64_t value = 0;
                if (!ParseUnsigned(text, value) || value < min || value > max) {
                    return RangeProblem(min, max);
                }
                access(state) = static_cast<T>(value);
                return {};
            }};
}

template <class State, class Access>
StateField<State> HexField(const char* section, const char* key, Access access, const char* comment = "")
{
    return NumberField<State>(section, key, access, 0, 0xFFFFFFFF, comment, true);
}

template <class State, class Access>
StateField<State> SignedField(const char* section, const char* key, Access access, std::int64_t min,
                              std::int64_t max, const char* comment = "")
{
    return {section, key, comment, [access](const State& state) { return std::to_string(Member(access, state)); },
            [access, min, max](State& state, std::string_view text) -> std::string {
                std::int64_t value = 0;
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
                if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min ||
                    value > max) {
                    return "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
                }
                access(state) = value;
                return {};
            }};
}

template <class State, class Access>
StateField<State> DoubleField(const char* section, const char* key, Access access, double min, double max,
                              const char* comment = "")
{
    return {section, key, comment,
            [access](const State& state) {
                char text[32];
                const auto result = std::to_chars(text, text + sizeof text, Member(access, state));
                return std::string(text, result.ptr);
            },
            [access, min, max](State& state, std::string_view text) -> std::string {
                double value = 0;
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
                if (text.empty() || error != std::errc() || end != text.data() + text.size() || !(value >= min) ||
                    !(value <= max)) {
                    return "expected a number from " + std::to_string(min) + " to " + std::to_string(max);
                }
                access(state) = value;
                return {};
            }};
}

template <class State, class Access>
StateField<State> BoolField(const char* section, const char* key, Access access, const char* comment = "")
{
    return {section, key, comment, [access](const State& state) { return Member(access, state) ? "on" : "off"; },
            [access](State& state, std::string_view text) -> std::string {
                if (text != "on" && text != "off") {
                    return "expected on or off";
                }
                access(state) = text == "on";
                return {};
            }};
}

// A text longer than its room is shortened, and that is reported.
template <class State, class Access>
StateField<State> TextField(const char* section, const char* key, Access access, size_t maxLength,
                            const char* comment = "")
{
    return {section, key, comment,
            [access](const State& state) {
                // One line per value: a line break would end it.
                std::string text = Member(access, state);
                for (char& c : text) {
                    if (c == '\n' || c == '\r') {
                        c = ' ';
                    }
                }
                return text;
            },
            [access, maxLength](State& state, std::string_view text) -> std::string {
                access(state) = std::string(text.substr(0, maxLength));
                if (text.size() > maxLength) {
                    return "shortened to " + std::to_string(maxLength) + " characters";
                }
                return {};
            }};
}

// A fixed number of numbers separated by blanks.
template <class State, class Access>
StateField<State> ListField(const char* section, const char* key, Access access, std::uint64_t max,
                            const char* comment = "")
{
    using Array = std::remove_reference_t<decltype(access(std::declval<State&>()))>;
    using T = typename Array::value_type;
    return {section, key, comment,
            [access](const State& state) {
                std::string text;
                for (const auto value : Member(access, state)) {
                    if (!text.empty()) {
                        text += ' ';
                    }
                    text += std::to_string(value);
                }
                return text;
            },
            [access, max](State& state, std::string_view text) -> std::string {
                Array values {};
                size_t count = 0;
                while (true) {
                    const size_t start = text.find_first_not_of(" \t");
                    if (start == std::string_view::npos) {
                        break;
                    }
                    text.remove_prefix(start);
                    const std::string_view word = text.substr(0, text.find_first_of(" \t"));
                    text.remove_prefix(word.size());
                    std::uint64_t value = 0;
                    if (count == values.size() || !ParseUnsigned(word, value) || value > max) {
                        count = values.size() + 1;
                        break;
                    }
                    values[count++] = static_cast<T>(value);
                }
                if (count != values.size()) {
                    return "expected " + std::to_string(values.size()) + " numbers from 0 to " + std::to_string(max);
                }
                access(state) = values;
                return {};
            }};
}

// False when no field has the entry's section and key.
template <class State>
bool ApplyStateField(const std::vector<StateField<State>>& fields, State& state, const IniEntry& entry,
                     ProblemLines& problems)
{
    for (const StateField<State>& field : fields) {
        if (entry.section == field.section && entry.key == field.key) {
            const std::string problem = field.parse(state, entry.value);
            if (!problem.empty()) {
                problems.push_back("line " + std::to_string(entry.line) + ": [" + entry.section + "] " + entry.key +
                                   " = " + entry.value + ": " + problem);
            }
            return true;
        }
    }
    return false;
}

template <class State>
void WriteStateFields(const std::vector<StateField<State>>& fields, const State& state, IniWriter& writer)
{
    std::string_view section;
    for (const StateField<State>& field : fields) {
        if (section != field.section) {
            section = field.section;
            writer.Section(section);
        }
        writer.Value(field.key, field.format(state), field.comment);
    }
}

} // namespace devices
