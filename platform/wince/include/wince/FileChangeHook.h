// A seam for tests: each call by which the file layer changes what a folder
// holds (a file made, bytes written, a sync, a rename, a removal, a folder
// made) is first shown to a hook, which lets it go on or makes it fail. A test
// cuts a run short at any such call (the hook ends the process there, as a
// kill would), fills the card from one call on, or makes one call fail.
#pragma once

#include <functional>

namespace wince {

enum class FileChange { Create, Write, Sync, Rename, Remove, MakeFolder };

// Answers 0 to let the call go on, or the errno it is to fail with; or, for
// a sync, kSyncTakenAsDone: no test short of a power cut can tell a sync
// made from one left out, and a test that makes thousands of them waits on
// the disk for each.
using FileChangeHook = std::function<int(FileChange)>;
constexpr int kSyncTakenAsDone = -1;

// Installs the hook for every later call of this process; an empty one
// takes it away.
void SetFileChangeHook(FileChangeHook hook);

} // namespace wince
