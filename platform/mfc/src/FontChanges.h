// Whether the fonts may have changed, asked cheaply and often. The folders
// that say which file a face name stands for and the font files read are
// watched (inotify), so that asking costs one read of the watch while nothing
// changed; where nothing can be watched, every ask answers that they may
// have. What a face checked holds for the rest of a turn of the message loop:
// a paint or a label after a change sees it.
#pragma once

#include <cstdint>

namespace mfc::detail {

// The turn of the message loop: it moves on before each message, step or
// paint the loop hands out.
std::uint64_t FontTurn();
void NextFontTurn();

// Moves on whenever a watched font folder or font file may have changed
// since it was last asked (and at every ask where nothing can be watched).
// The watch is read once a turn at most.
std::uint64_t FontChangeCount();

// Watches the folders of the device folder in use that font lookups read:
// "\Windows" and "\Windows\Fonts", "\SD\Store\Fonts", and the folders on
// their way, for a folder made, removed or swapped. Made again whenever the
// count moves, for folders made meanwhile.
void WatchFontFolders();

// Watches the file open at fd (the file itself, whatever name reached it).
void WatchFontFile(int fd);

} // namespace mfc::detail
