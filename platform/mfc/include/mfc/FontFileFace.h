// A FreeType face of a font file, opened as every file of the device folder
// is: through the checked helper, so a pipe in the file's place is never
// waited for and no link is read through where none belongs. A face reads
// its file where it lies, through a descriptor held open, a block at a time:
// it costs the blocks it reads, not its file. A file cut short under it reads
// short past its new end, so the face reports an error, never a fault; the
// next face of a file written over or replaced reads it as it is then.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "mfc/FontFileVersion.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace mfc {

// The version of the file at the name now, looked at as it is read (the link
// rules of the device folder); none when no regular file stands there.
std::optional<FontFileVersion> CurrentFontFileVersion(const std::filesystem::path& file);

// The first face of the file as it is now, shared by every caller that asks
// for the same version of the file while one holds it: the sizes drawn from
// a file each take an FT_Size of their own (FT_New_Size) rather than parse
// the file's tables again. A file that stands there but cannot be drawn from
// (damaged, cut short, no font) is dropped: no face, one line in devices.log
// (until the file is read as a font again), and IsUnreadableFontFile tells
// the lookups to pass it by as if it were missing, until it changes (and for
// the rest of the turn of the message loop whatever happens to it). A file
// whose reading failed (EIO) is told so the same way, but passed by for the
// rest of the turn only: the next look-up reads it again.
struct SharedFontFile {
    std::shared_ptr<FT_FaceRec_> face; // null when there is none
    FontFileVersion version;           // of the file the face reads
};
SharedFontFile SharedFontFace(FT_Library library, const std::filesystem::path& file);

// One line in devices.log naming a file that cannot be read as a font and
// why, as SharedFontFace writes for a file it drops: once, until the file is
// read as a font again. readFailed: why is the error of a read that failed.
void TellUnreadableFontFile(const std::filesystem::path& file, const std::string& why, bool readFailed = false);

// A file read as a font: should it fail later, that is told again.
void TellReadableFontFile(const std::filesystem::path& file);

// Whether look-ups pass the file by: SharedFontFace dropped it in this turn
// of the message loop (a file being written may be found damaged again at
// once), or dropped it as damaged and it has not changed since.
bool IsUnreadableFontFile(const std::filesystem::path& file);

// Forgets the files dropped before this turn that changed since (another
// file at the name, or the file written again) or whose read failed: each
// is read again at its next use.
void RecheckUnreadableFontFiles();

// Moves on whenever a file is dropped or forgotten (a failed read, once its
// turn is over), so that what was looked up past it is looked up again.
std::uint64_t UnreadableFontFilesCount();

// The face of the file that a look-up finds, as faceOf makes it. A file found
// that cannot be read as a font is dropped as it is opened, so the look-up
// is asked again (again true: nothing it kept of the last look-up holds)
// and passes it by, as if it were missing, up to the default face; so is
// one that changed or went since it was found (a file written meanwhile).
// Empty when the look-up finds nothing, or no file it finds opens.
template <class LookUp, class FaceOf>
auto OpenLookedUpFace(LookUp lookUp, FaceOf faceOf) -> decltype(faceOf(std::filesystem::path()))
{
    // The files one face may find dropped in turn: the face's own, the other
    // system folder's, the font store's, the default face's.
    constexpr int kMostFilesDropped = 4;
    for (int attempt = 0; attempt < kMostFilesDropped; ++attempt) {
        const std::optional<std::filesystem::path> file = lookUp(attempt > 0);
        if (!file) break;
        if (auto face = faceOf(*file)) return face;
    }
    return {};
}

} // namespace mfc
