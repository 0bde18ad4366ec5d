/*
 * Keeps the printed labels as one-bit PNG files named by number in the output folder.
 * WriteLabelImage writes one label through a ReplacementFile and returns its size. LabelNumberOf
 * and LabelImageName map between names and numbers, and NextFreeLabelNumber picks one past the
 * highest. SettleLabelsPast goes over the images numbered above the committed label and checks,
 * chunk by chunk, that each is a whole PNG. It then removes the broken ones and syncs the kept
 * ones so they are on the card.
 */
#include "LabelImage.h"

#include "DeviceFiles.h"

#include "mfc/SurfacePng.h"
#include "wince/FileCalls.h"
#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"
#include "wince/ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace devices {

bool MakeLabelFolder(const std::filesystem::path& folder)
{
    // An existing entry, not followed if it is a link, counts only if it is a folder. Otherwise
    // the folder is made and its containing folder synced.
    const auto make = [](int dir, const char* name) {
        struct stat st {};
        if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            return S_ISDIR(st.st_mode);
        }
        return wince::MakeFolderAt(dir, name, 0755) == 0 && wince::SyncToDisk(dir) == 0;
    };
    // The device folder itself may have gone (a test's): made again first.
    return wince::InFolderOf(folder, make) ||
           (errno == ENOENT && wince::MakeFoldersWithoutLinks(folder.parent_path()) && wince::InFolderOf(folder, make));
}

std::filesystem::path LabelImageName(DWORD number)
{
    char name[32];
    // Names use six zero-padded digits, so 42 gives label-000042.png; numbers of seven or more
    // digits simply make the name longer.
    std::snprintf(name, sizeof name, "label-%06u.png", static_cast<unsigned>(number));
    return name;
}

std::optional<DWORD> LabelNumberOf(const std::string& name)
{
    unsigned number = 0;
    char end = 0;
    // The %c reads the last letter, so a name cut off after ".pn" fails. Comparing lengths with
    // the formatted name rejects other paddings: label-42.png parses as 42 but is 4 characters
    // shorter than label-000042.png.
    if (std::sscanf(name.c_str(), "label-%u.pn%c", &number, &end) == 2 && end == 'g' &&
        name.size() == LabelImageName(number).string().size()) {
        return number;
    }
    return std::nullopt;
}

DWORD NextFreeLabelNumber(const std::filesystem::path& folder)
{
    DWORD highest = 0;
    wince::ForEachNameIn(folder, [&](int, const char* name) {
        // Names that are not label images count as 0, so an empty folder gives 1.
        highest = std::max(highest, LabelNumberOf(name).value_or(0));
    });
    return highest + 1;
}

std::optional<std::uintmax_t> WriteLabelImage(const std::filesystem::path& file, const RasterLabel& label)
{
    wince::ReplacementFile image(file, 0644);
    // Each row uses one bit per dot, rounded up to whole bytes, so width 10 needs 2 bytes.
    std::vector<BYTE> row((label.Width() + 7) / 8);
    const mfc::PngText sequence{"Sequence", std::to_string(label.Sequence())};
    if (image.fd() < 0 ||
        !mfc::WriteOneBitPng(
            image.fd(), static_cast<int>(label.Width()), static_cast<int>(label.Height()),
            static_cast<int>(label.Dpi()), [&](int y) { return label.ImageRow(static_cast<DWORD>(y), row.data()); },
            label.IsAnnounced() ? &sequence : nullptr)) {
        return std::nullopt;
    }
    // The write position after the PNG has been written is taken as its size.
    const off_t size = ::lseek(image.fd(), 0, SEEK_CUR);
    if (size < 0 || !image.Commit(wince::ReplacementFile::Sync::None)) {
        return std::nullopt;
    }
    return static_cast<std::uintmax_t>(size);
}

namespace {

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char kEndChunkType[] = {'I', 'E', 'N', 'D'};
// A chunk's length and type before its data, and its CRC after.
constexpr off_t kChunkHead = 8;
constexpr off_t kChunkTail = 4;
// This is PNG's own limit for a chunk length, 2^31 − 1.
constexpr std::uint32_t kMostChunkLength = 0x7FFFFFFF;

std::uint32_t BigEndian(const unsigned char* bytes)
{
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

bool ReadAt(int fd, void* bytes, size_t count, off_t at)
{
    return ::pread(fd, bytes, count, at) == static_cast<ssize_t>(count);
}

// The CRC of the chunk's type and data, read from the open image.
std::optional<std::uint32_t> ChunkCrc(int fd, off_t at, const unsigned char* type, std::uint32_t length)
{
    uLong crc = ::crc32(0, type, 4);
    // Data is read in pieces of at most 64 KiB; a zero length reads nothing and leaves the CRC of
    // the type alone.
    std::vector<unsigned char> piece(std::min<std::uint32_t>(length, 64 * 1024));
    for (off_t done = 0; done < length;) {
        const auto count = static_cast<size_t>(std::min<off_t>(length - done, static_cast<off_t>(piece.size())));
        if (!ReadAt(fd, piece.data(), count, at + kChunkHead + done)) return std::nullopt;
        crc = ::crc32(crc, piece.data(), static_cast<uInt>(count));
        done += static_cast<off_t>(count);
    }
    return static_cast<std::uint32_t>(crc);
}

// Whether the open image holds a whole PNG: its signature, then chunks
// whose CRCs all hold, up to its end chunk at the file's end. A power cut
// may leave zeros, or a former file's bytes, between a whole start and end.
bool IsWholeImage(int fd)
{
    struct stat st {};
    unsigned char signature[sizeof kPngSignature];
    if (::fstat(fd, &st) != 0 || !ReadAt(fd, signature, sizeof signature, 0) ||
        std::memcmp(signature, kPngSignature, sizeof signature) != 0) {
        return false;
    }
    // Each pass needs room for a head and a CRC; a file that runs out before an end chunk falls
    // through to false.
    for (off_t at = sizeof signature; at + kChunkHead + kChunkTail <= st.st_size;) {
        unsigned char head[kChunkHead];
        unsigned char stored[kChunkTail];
        if (!ReadAt(fd, head, sizeof head, at)) return false;
        const std::uint32_t length = BigEndian(head);
        const off_t next = at + kChunkHead + length + kChunkTail;
        // A length past the limit or past the file's end, an unreadable CRC, or a CRC mismatch
        // means the image is not whole.
        if (length > kMostChunkLength || next > st.st_size || !ReadAt(fd, stored, sizeof stored, next - kChunkTail) ||
            ChunkCrc(fd, at, head + 4, length) != BigEndian(stored)) {
            return false;
        }
        if (std::memcmp(head + 4, kEndChunkType, sizeof kEndChunkType) == 0) {
            // The end chunk must close the file exactly; any bytes after it make the image not
            // whole.
            return next == st.st_size;
        }
        at = next;
    }
    return false;
}

} // namespace

SettledLabels SettleLabelsPast(const std::filesystem::path& deviceFolder, const std::filesystem::path& folder,
                               DWORD committed)
{
    SettledLabels settled;
    std::vector<std::string> whole;
    std::vector<std::string> broken;
    wince::ForEachNameIn(folder, [&](int dir, const char* name) {
        const std::optional<DWORD> number = LabelNumberOf(name);
        if (!number) return;
        // Only images past the committed number are read. Those at or below it count toward
        // highest without being checked.
        if (*number > committed) {
            const int fd = wince::OpenRegularFileIn(dir, name, O_RDONLY);
            const bool isWhole = fd < 0 || IsWholeImage(fd); // what is no regular file is not the engine's
            if (fd >= 0) ::close(fd);
            // An image whose removal fails is kept with the whole ones, so highest still covers
            // it.
            if (!isWhole && wince::RemoveAt(dir, name, 0) == 0) {
                broken.push_back(name);
                return;
            }
            whole.push_back(name);
        }
        settled.highest = std::max(settled.highest, *number);
    });
    // Problems are logged only after the folder walk.
    for (const std::string& name : broken) {
        LogDeviceProblem(deviceFolder, "print engine: Output/" + name +
                                           " was not whole as it was written (a power cut?); it was removed");
    }
    // With nothing past the committed number, no sync is needed and onCard keeps its default.
    if (whole.empty() && broken.empty()) {
        return settled;
    }
    // The whole ones and the folder's names of them, and the removals, on the card.
    const int dir = wince::OpenFolder(folder);
    // A folder that cannot be opened also leaves onCard false.
    settled.onCard = dir >= 0 && wince::SyncFilesIn(dir, whole) == 0;
    if (!settled.onCard) {
        LogDeviceProblem(deviceFolder, "print engine: the labels a run left cannot be put on the card: " +
                                           std::string(std::strerror(errno)));
    }
    if (dir >= 0) ::close(dir);
    return settled;
}

} // namespace devices
