// TovraII's own one-bit bitmaps: the key-hint bar's icons. A language
// library may carry others under the same ids.
#include "TovraIIResources.h"

namespace {

const mfc::BitmapResource kBitmaps[] = {
    // The up and down keys: a triangle pointing up over one pointing down.
    {0xa5,
     {"................",
      ".......##.......",
      "......####......",
      ".....######.....",
      "....########....",
      "...##########...",
      "..############..",
      "................",
      "................",
      "..############..",
      "...##########...",
      "....########....",
      ".....######.....",
      "......####......",
      ".......##.......",
      "................"}},
    // The left key: a triangle pointing left.
    {0xa6,
     {"................",
      "...........##...",
      ".........####...",
      ".......######...",
      ".....########...",
      "...##########...",
      "..###########...",
      "..###########...",
      "..###########...",
      "..###########...",
      "...##########...",
      ".....########...",
      ".......######...",
      ".........####...",
      "...........##...",
      "................"}},
};

} // namespace

std::span<const mfc::BitmapResource> TovraIIBitmaps()
{
    return kBitmaps;
}
