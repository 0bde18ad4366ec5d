// The file calls that every layer makes on the card: those that change what
// a folder holds, each shown first to the tests' hook (wince/FileChangeHook.h)
// so that a test sees every change that could reach the card, and the reads
// and writes that go on after interrupted calls and short counts.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace wince {

// As their *at(2) namesakes do (CreateAt is openat(2) for a file made or
// emptied: O_CREAT or O_TRUNC among the flags; RenameAt with flags is
// renameat2(2)); -1 with errno set, also when the tests' hook fails the call.
int CreateAt(int dir, const char* name, int flags, mode_t mode);
int RenameAt(int fromDir, const char* from, int toDir, const char* to, unsigned flags = 0);
int LinkAt(int fromDir, const char* from, int toDir, const char* to);
int RemoveAt(int dir, const char* name, int flags);
int MakeFolderAt(int dir, const char* name, mode_t mode);
// ftruncate(2), a write to the file as the hook sees it.
int TruncateTo(int fd, off_t size);
// fsync(2), of a file or of a folder.
int SyncToDisk(int fd);
// Puts the files named in the open folder on the card, and the folder's
// names of them (one gone meanwhile, or no regular file, is passed by): in
// one sync of the whole file system (syncfs(2)), one flush however many
// they are, where the folder lies on a file system of its own, a card's;
// on the disk of the system's root, where that would wait for everything
// else written there too, and on one in user space, which syncfs(2) does
// not reach, each file synced, several side by side, so that the disk
// takes their flushes together. The tests' hook is shown a sync of each
// file and then of the folder either way. -1 with errno set.
int SyncFilesIn(int folder, const std::vector<std::string>& names);

// False with errno set; both go on after interrupted calls and short counts.
bool WriteAll(int fd, const void* data, size_t size);
// Reads up to size bytes, fewer only at the end of the file; -1 on error.
ssize_t ReadUpTo(int fd, void* data, size_t size);

} // namespace wince
