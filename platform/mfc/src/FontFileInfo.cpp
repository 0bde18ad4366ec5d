#include "FontFileInfo.h"

#include "FontFileBytes.h"

#include <algorithm>
#include <array>
#include <vector>

namespace mfc::detail {

namespace {

constexpr std::uint32_t Tag(const char* name)
{
    return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
           std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

// A table's bytes are read whole only up to this (a name table holds some
// kilobytes; the largest fonts' some hundred).
constexpr std::uint32_t kMostTableBytes = 4u << 20;
constexpr std::uint32_t kMostTables = 1024;

// Bytes read from the file, and big-endian numbers out of them; a number
// past their end reads as 0, which each caller checks by Has first.
struct Bytes {
    std::vector<unsigned char> data;

    bool Has(size_t at, size_t count) const { return at <= data.size() && count <= data.size() - at; }
    std::uint16_t U16(size_t at) const
    {
        return Has(at, 2) ? std::uint16_t(data[at] << 8 | data[at + 1]) : 0;
    }
    std::uint32_t U32(size_t at) const { return Has(at, 4) ? std::uint32_t(U16(at)) << 16 | U16(at + 2) : 0; }
};

// count bytes at offset, fewer where the file ends first.
Bytes ReadAt(FontFileBytes& file, std::uint64_t offset, std::uint32_t count)
{
    Bytes bytes;
    if (offset >= file.Size()) {
        return bytes;
    }
    bytes.data.resize(count);
    bytes.data.resize(file.Read(static_cast<unsigned long>(offset), bytes.data.data(), count));
    return bytes;
}

struct Table {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    bool found = false;
};

// The tables of the face whose table directory starts at offset.
class Directory {
public:
    bool Read(FontFileBytes& file, std::uint64_t offset, std::string& why)
    {
        const Bytes header = ReadAt(file, offset, 12);
        const std::uint32_t version = header.U32(0);
        const std::uint16_t count = header.U16(4);
        if (!header.Has(0, 12) || (version != 0x00010000 && version != Tag("true") && version != Tag("OTTO"))) {
            why = "it holds no TrueType or OpenType font";
            return false;
        }
        if (count == 0 || count > kMostTables) {
            why = "its table directory is damaged";
            return false;
        }
        m_records = ReadAt(file, offset + 12, 16u * count);
        if (!m_records.Has(0, 16u * count)) {
            why = "it ends within its table directory";
            return false;
        }
        return true;
    }

    Table Find(std::uint32_t tag) const
    {
        for (size_t at = 0; m_records.Has(at, 16); at += 16) {
            if (m_records.U32(at) == tag) {
                return {m_records.U32(at + 8), m_records.U32(at + 12), true};
            }
        }
        return {};
    }

    // DrawingTablesLieWithin (FontFileInfo.h) for a file of size bytes.
    bool DrawingTablesLieWithin(std::uint64_t size, std::string& why) const
    {
        constexpr const char* kDrawingTables[] = {"head", "hhea", "maxp", "cmap", "hmtx",
                                                  "loca", "glyf", "CFF ", "CFF2"};
        std::vector<std::pair<Table, const char*>> tables;
        for (const char* name : kDrawingTables) {
            const Table table = Find(Tag(name));
            if (!table.found) {
                continue;
            }
            if (std::uint64_t{table.offset} + table.length > size) {
                why = "its " + std::string(name) + " table lies past the end of the file";
                return false;
            }
            if (table.length > 0) {
                tables.emplace_back(table, name);
            }
        }
        std::sort(tables.begin(), tables.end(),
                  [](const auto& a, const auto& b) { return a.first.offset < b.first.offset; });
        for (size_t i = 1; i < tables.size(); ++i) {
            const Table& before = tables[i - 1].first;
            if (std::uint64_t{before.offset} + before.length > tables[i].first.offset) {
                why = "its " + std::string(tables[i - 1].second) + " and " + tables[i].second + " tables overlap";
                return false;
            }
        }
        return true;
    }

private:
    Bytes m_records;
};

// The table whole; none when it is missing, larger than kMostTableBytes or
// cut short.
std::optional<Bytes> ReadTable(FontFileBytes& file, const Directory& directory, std::uint32_t tag)
{
    const Table table = directory.Find(tag);
    if (!table.found || table.length > kMostTableBytes) {
        return std::nullopt;
    }
    Bytes bytes = ReadAt(file, table.offset, table.length);
    if (!bytes.Has(0, table.length)) {
        return std::nullopt;
    }
    return bytes;
}

// A name's text as FreeType gives it: ASCII, any other character a '?',
// ending at the first NUL; two bytes a character but for the Macintosh's
// one-byte names.
std::wstring AsciiOf(const Bytes& storage, size_t at, size_t length, bool twoBytes)
{
    std::wstring text;
    const size_t step = twoBytes ? 2 : 1;
    for (size_t i = 0; i + step <= length; i += step) {
        const unsigned code = twoBytes ? storage.U16(at + i) : storage.data[at + i];
        if (code == 0) {
            break;
        }
        text.push_back(code < 32 || code > 127 ? L'?' : wchar_t(code));
    }
    return text;
}

// The name with that ID, chosen among the name table's records as FreeType
// chooses: an English Windows name first (where no non-English Macintosh one
// stands beside a Windows one in another language), then a Macintosh one
// (English, else Roman), then a Unicode one.
std::optional<std::wstring> NameOf(const Bytes& names, std::uint16_t nameId)
{
    enum Platform : std::uint16_t { kUnicode = 0, kMacintosh = 1, kIso = 2, kWindows = 3 };
    const std::uint16_t count = names.U16(2);
    const size_t storage = names.U16(4);
    int unicode = -1, appleEnglish = -1, appleRoman = -1, windows = -1;
    bool english = false;
    for (int n = 0; n < count && names.Has(6 + 12u * n, 12); ++n) {
        const size_t record = 6 + 12u * n;
        const std::uint16_t platform = names.U16(record);
        const std::uint16_t encoding = names.U16(record + 2);
        const std::uint16_t language = names.U16(record + 4);
        const std::uint16_t length = names.U16(record + 8);
        if (names.U16(record + 6) != nameId || length == 0 || !names.Has(storage + names.U16(record + 10), length)) {
            continue;
        }
        if (platform == kUnicode || platform == kIso) {
            unicode = n;
        } else if (platform == kMacintosh && language == 0) {
            appleEnglish = n;
        } else if (platform == kMacintosh && encoding == 0) {
            appleRoman = n;
        } else if (platform == kWindows && (windows == -1 || (language & 0x3FF) == 0x009) &&
                   (encoding == 0 || encoding == 1 || encoding == 10)) {
            english = (language & 0x3FF) == 0x009;
            windows = n;
        }
    }
    const int apple = appleEnglish >= 0 ? appleEnglish : appleRoman;
    int chosen = -1;
    bool twoBytes = true;
    if (windows >= 0 && !(apple >= 0 && !english)) {
        chosen = windows;
    } else if (apple >= 0) {
        chosen = apple;
        twoBytes = false;
    } else {
        chosen = unicode;
    }
    if (chosen < 0) {
        return std::nullopt;
    }
    const size_t record = 6 + 12u * static_cast<size_t>(chosen);
    return AsciiOf(names, storage + names.U16(record + 10), names.U16(record + 8), twoBytes);
}

// Bold, italic and the code pages, from the OS/2 table where it is usable,
// else from the head table.
void ReadStyle(const std::optional<Bytes>& os2, const Bytes& head, FontFileInfo& info)
{
    if (os2) {
        const std::uint16_t selection = os2->U16(62);
        info.bold = (selection & 0x20) != 0;
        info.italic = (selection & 0x201) != 0; // italic, or oblique
        if (os2->U16(0) >= 1) {
            info.codePages = os2->U32(78);
        }
    } else {
        const std::uint16_t macStyle = head.U16(44);
        info.bold = (macStyle & 1) != 0;
        info.italic = (macStyle & 2) != 0;
    }
}

// The family as FreeType names it: a face that says its family names
// weight, width and slope alone takes the typographic family; any other
// the WWS family first.
std::optional<std::wstring> FamilyOf(const Bytes& names, const std::optional<Bytes>& os2)
{
    constexpr std::uint16_t kFamily = 1, kTypographicFamily = 16, kWwsFamily = 21;
    const bool wwsOnly = os2 && (os2->U16(62) & 0x100) != 0;
    const std::array<std::uint16_t, 3> order =
        wwsOnly ? std::array<std::uint16_t, 3>{kTypographicFamily, kFamily, kFamily}
                : std::array<std::uint16_t, 3>{kWwsFamily, kTypographicFamily, kFamily};
    for (const std::uint16_t id : order) {
        if (std::optional<std::wstring> family = NameOf(names, id)) {
            return family;
        }
    }
    return std::nullopt;
}

// The table directory of the file's first face, and how many faces the file
// holds; false with why set.
bool ReadFirstDirectory(FontFileBytes& file, Directory& directory, int& faces, std::string& why)
{
    std::uint64_t faceAt = 0;
    const Bytes collection = ReadAt(file, 0, 16);
    if (collection.U32(0) == Tag("ttcf")) {
        const std::uint32_t count = collection.U32(8);
        if (!collection.Has(0, 16) || count == 0) {
            why = "its font collection header is damaged";
            return false;
        }
        faces = static_cast<int>(std::min<std::uint32_t>(count, 0x7FFF));
        faceAt = collection.U32(12);
    }
    return directory.Read(file, faceAt, why);
}

} // namespace

bool DrawingTablesLieWithin(FontFileBytes& file, std::string& why)
{
    Directory directory;
    int faces = 1;
    return ReadFirstDirectory(file, directory, faces, why) && directory.DrawingTablesLieWithin(file.Size(), why);
}

std::optional<FontFileInfo> ReadFontFileInfo(FontFileBytes& file, std::string& why)
{
    FontFileInfo info;
    Directory directory;
    if (!ReadFirstDirectory(file, directory, info.faces, why)) {
        return std::nullopt;
    }
    const bool outlines = (directory.Find(Tag("glyf")).found && directory.Find(Tag("loca")).found) ||
                          directory.Find(Tag("CFF ")).found || directory.Find(Tag("CFF2")).found;
    if (!outlines || !directory.Find(Tag("head")).found || !directory.Find(Tag("maxp")).found ||
        !directory.Find(Tag("hhea")).found) {
        why = "it holds no scalable font";
        return std::nullopt;
    }
    if (!directory.DrawingTablesLieWithin(file.Size(), why)) {
        return std::nullopt;
    }
    const std::optional<Bytes> head = ReadTable(file, directory, Tag("head"));
    if (!head || !head->Has(0, 54)) {
        why = "it holds no scalable font";
        return std::nullopt;
    }
    // The OS/2 table as FreeType takes it: 78 bytes, 86 from version 1 on.
    std::optional<Bytes> os2 = ReadTable(file, directory, Tag("OS/2"));
    if (os2 && (!os2->Has(0, 78) || (os2->U16(0) >= 1 && !os2->Has(0, 86)))) {
        os2.reset();
    }
    ReadStyle(os2, *head, info);
    const std::optional<Bytes> names = ReadTable(file, directory, Tag("name"));
    std::optional<std::wstring> family = names ? FamilyOf(*names, os2) : std::nullopt;
    if (!family) {
        why = "it names no family";
        return std::nullopt;
    }
    info.family = std::move(*family);
    return info;
}

} // namespace mfc::detail
