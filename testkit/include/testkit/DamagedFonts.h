// Font files damaged as a card or a careless copy leaves them, made from a
// real font: cut short, or its table directory pointing past its end or one
// table over another. FreeType refuses some of them and opens the others,
// drawing every glyph of those empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace testkit {

inline std::string FileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void PutU16(std::string& bytes, size_t at, unsigned value)
{
    bytes[at] = char(value >> 8);
    bytes[at + 1] = char(value);
}

inline void PutU32(std::string& bytes, size_t at, std::uint32_t value)
{
    PutU16(bytes, at, value >> 16);
    PutU16(bytes, at + 2, value & 0xFFFF);
}

inline std::uint32_t U32At(const std::string& bytes, size_t at)
{
    std::uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | (unsigned char)bytes[at + i];
    return value;
}

// The offset of a table's record in the table directory.
inline size_t RecordOf(const std::string& bytes, const char* tag)
{
    const unsigned count = (unsigned char)bytes[4] << 8 | (unsigned char)bytes[5];
    for (size_t at = 12; at < 12 + 16u * count; at += 16) {
        if (bytes.compare(at, 4, tag) == 0) return at;
    }
    return std::string::npos;
}

struct FontDamage {
    std::string what;
    std::function<void(std::string& font)> make;
};

// Damages of a font of more than 100 KB with glyf and loca tables.
inline std::vector<FontDamage> FontDamages()
{
    std::vector<FontDamage> damages;
    for (const size_t cut : {12, 100, 400, 1000, 2000, 4000, 8000, 12000, 16383}) {
        damages.push_back({"cut at " + std::to_string(cut), [cut](std::string& b) { b.resize(cut); }});
    }
    const auto setTable = [](const char* tag, size_t field, std::function<std::uint32_t(const std::string&)> value) {
        return [=](std::string& b) { PutU32(b, RecordOf(b, tag) + field, value(b)); };
    };
    constexpr size_t kOffset = 8, kLength = 12;
    damages.push_back({"loca past its end", setTable("loca", kLength, [](const std::string& b) {
                           return std::uint32_t(b.size());
                       })});
    damages.push_back({"glyf past its end", setTable("glyf", kOffset, [](const std::string& b) {
                           return std::uint32_t(b.size() + 100);
                       })});
    damages.push_back({"glyf at a negative offset", setTable("glyf", kOffset, [](const std::string&) {
                           return 0xFFFFFF00u;
                       })});
    damages.push_back({"glyf 0xFFFFFFF0 long", setTable("glyf", kLength, [](const std::string&) {
                           return 0xFFFFFFF0u;
                       })});
    damages.push_back({"glyf over loca", setTable("glyf", kOffset, [](const std::string& b) {
                           return U32At(b, RecordOf(b, "loca") + kOffset);
                       })});
    damages.push_back({"cut at 100 KB", [](std::string& b) { b.resize(100000); }});
    return damages;
}

} // namespace testkit
