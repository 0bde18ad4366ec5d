/*
 * Counts the print engine's label images in the device folder's "Output", one after another from a
 * given label number, stopping at the first number that has no regular file there.
 */
#include "EngineLabels.h"

#include "wince/DeviceFolder.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace jobgate {

namespace {

std::string LabelImageName(DWORD number)
{
    char name[32];
    // Six digits at least: label 42 gives "label-000042.png"; a longer number is written whole.
    std::snprintf(name, sizeof name, "label-%06u.png", static_cast<unsigned>(number));
    return name;
}

} // namespace

long long LabelsOnTheCardFrom(DWORD first)
{
    const int folder = wince::OpenFolder(wince::DeviceFolder() / "Output");
    // No folder to look in counts as no labels.
    if (folder < 0) return 0;
    long long labels = 0;
    struct stat st {};
    // The engine's numbers run on past the highest to 1.
    for (DWORD number = first; fstatat(folder, LabelImageName(number).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                               S_ISREG(st.st_mode);
         number = number == 0xFFFFFFFF ? 1 : number + 1) {
        // A link or non-regular file at a name ends the count, as a missing one does.
        ++labels;
    }
    close(folder);
    return labels;
}

} // namespace jobgate
