#include "bedrock/CResourceImage.h"

#include <cstdint>
#include <unordered_map>

namespace {

// The bitmap of each id as decoded last, a null one for an id that no module
// has. The menu shows a few icons on many rows: each is decoded once, and
// again only after the resources changed (a language library loaded or
// freed).
HGDIOBJ DecodedBitmap(UINT id)
{
    static std::uint64_t decodedAt = 0;
    static std::unordered_map<UINT, CBitmap> bitmaps;
    const std::uint64_t changes = mfc::BitmapResourceChanges();
    if (changes != decodedAt) {
        bitmaps.clear();
        decodedAt = changes;
    }
    auto [entry, added] = bitmaps.try_emplace(id);
    if (added) {
        entry->second.LoadBitmap(id);
    }
    return entry->second.GetSafeHandle();
}

} // namespace

CResourceImage::CResourceImage(UINT id, bool, int) : m_id(id)
{
    if (HGDIOBJ decoded = DecodedBitmap(id)) {
        Bitmap().Attach(decoded); // a share of the decoded record
    }
}
