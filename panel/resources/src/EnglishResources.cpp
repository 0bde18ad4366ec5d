// EN_TovraControls: a resource-only library. Loading it puts its tables on
// the resource chain; freeing it takes them off again.
#include "EnglishResources.h"

namespace {

const mfc::ResourceModule kResources{
    {.strings = kEnglishStrings, .bitmaps = kEnglishBitmaps, .dialogs = kEnglishDialogs}};

} // namespace
