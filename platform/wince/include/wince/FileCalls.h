// The file calls that every layer makes on the card: those that change what
// a folder holds, each shown first to the tests' hook (wince/FileChangeHook.h)
// so that a test sees every change that could reach the card, and the reads
// and writes that go on after interrupted calls and short counts.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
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
// Puts on the card at once all of the file system that holds the open
// folder, the bytes and names of every file on it (syncfs(2)): one flush
// where a sync of each file would be one each. The tests' hook is shown a
// sync of each file that names() gives in the folder (one gone or no
// regular file is passed by) and then of the folder: what the call puts on
// the card that a test looks for. A file system in user space, which
// syncfs(2) does not reach, has each of them synced instead. names() is
// asked only then.
using FileNames = std::function<std::vector<std::string>()>;
int SyncFileSystemOf(int folder, const FileNames& names);

// False with errno set; both go on after interrupted calls and short counts.
bool WriteAll(int fd, const void* data, size_t size);
// Reads up to size bytes, fewer only at the end of the file; -1 on error.
ssize_t ReadUpTo(int fd, void* data, size_t size);

} // namespace wince
