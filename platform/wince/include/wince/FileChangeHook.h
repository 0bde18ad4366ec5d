// A seam for tests: each call by which the file layer changes what a folder
// holds (a file made or emptied, bytes written, a sync, a rename, a link, a
// removal, a folder made) is first shown to a hook, with the file or folder
// it touches; the hook lets it go on or makes it fail. A test cuts a run
// short at any such call (the hook ends the process there, as a kill
// would), fills the card from one call on, makes one call fail, or notes
// what each call touched to tell what a power cut there would leave
// (testkit/PowerCut.h).
#pragma once

#include <functional>

namespace wince {

enum class FileChange { Create, Write, Sync, Rename, Link, Remove, MakeFolder };

// One call as the hook sees it, before it is made. Create, Rename, Link,
// Remove and MakeFolder name an entry of an open folder (folder, name);
// Rename and Link name where it goes as well (toFolder, toName). Write and
// Sync give the open file or folder (fd). flags are Create's open flags,
// Rename's renameat2 flags and Remove's unlinkat flags.
struct FileCall {
    FileChange change;
    int folder = -1;
    const char* name = nullptr;
    int toFolder = -1;
    const char* toName = nullptr;
    int fd = -1;
    int flags = 0;

    // A hook that asks only what kind of call it is takes a FileChange.
    operator FileChange() const { return change; }
};

// Answers 0 to let the call go on, or the errno it is to fail with; or, for
// a sync, kSyncTakenAsDone: no test short of a power cut can tell a sync
// made from one left out, and a test that makes thousands of them waits on
// the disk for each.
using FileChangeHook = std::function<int(const FileCall&)>;
constexpr int kSyncTakenAsDone = -1;

// Installs the hook for every later call of this process; an empty one
// takes it away.
void SetFileChangeHook(FileChangeHook hook);

} // namespace wince
