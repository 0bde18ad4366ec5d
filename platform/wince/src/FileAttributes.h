// The attributes Windows CE gives a file, from what a look-up found: a link
// that is not followed is a link and no more (no folder, whatever it leads
// to); one that is followed is described by what it leads to.
#pragma once

#include "wince/Files.h"

#include <sys/stat.h>

namespace wince {

inline DWORD AttributesOf(const struct stat& st, bool followedALink)
{
    if (S_ISLNK(st.st_mode)) {
        return FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT;
    }
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if ((st.st_mode & S_IWUSR) == 0) {
        attributes |= FILE_ATTRIBUTE_READONLY;
    }
    return followedALink ? attributes | FILE_ATTRIBUTE_REPARSE_POINT : attributes;
}

} // namespace wince
