// A FreeType face of a font file, opened as every file of the device folder
// is: through the checked helper, so a pipe in the file's place is never
// waited for and no link is read through where none belongs. A file the
// device folder holds is read from a copy of it as it was when the face was
// opened, so that a file cut short, written over or removed under the
// program changes nothing a face reads; one the device folder only links to
// (the system's fonts) is read where it lies, where a read past its end comes
// back short, never as a fault. The next face of a file reads it as it is
// then.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace mfc {

// What tells one version of a file from another: another file at the name,
// or the file written since.
struct FontFileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    bool operator==(const FontFileVersion&) const = default;
};

// The version of the file at the name now, looked at as it is read (the link
// rules of the device folder); none when no regular file stands there.
std::optional<FontFileVersion> CurrentFontFileVersion(const std::filesystem::path& file);

// FT_New_Face of the file as it is now. A FreeType error when it is no
// regular file, cannot be reached, or holds no face.
FT_Error NewFontFace(FT_Library library, const std::filesystem::path& file, FT_Long index, FT_Face* face);

// The first face of the file as it is now, shared by every caller that asks
// for the same version of the file while one holds it: the sizes drawn from
// a file each take an FT_Size of their own (FT_New_Size) rather than parse
// the file's tables again. A file that stands there but cannot be read as a
// font is dropped: no face, one line in devices.log (until the file is read
// as a font again), and IsUnreadableFontFile tells the lookups to pass it by
// as if it were missing, until it changes.
struct SharedFontFile {
    std::shared_ptr<FT_FaceRec_> face; // null when there is none
    FontFileVersion version;           // of the file the face reads
};
SharedFontFile SharedFontFace(FT_Library library, const std::filesystem::path& file);

// Whether the file, as it is now, is one that SharedFontFace dropped.
bool IsUnreadableFontFile(const std::filesystem::path& file);

// Forgets the dropped files that changed since (another file at the name, or
// the file written again): each is read again at its next use.
void RecheckUnreadableFontFiles();

// Moves on whenever a file is dropped or forgotten, so that what was looked
// up past it is looked up again.
std::uint64_t UnreadableFontFilesCount();

} // namespace mfc
