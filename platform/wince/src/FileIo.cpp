#include "FileIo.h"

#include "ContentDigest.h"

#include "wince/FileChangeHook.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace wince {

namespace {

FileChangeHook& Hook()
{
    static FileChangeHook hook;
    return hook;
}

// What the hook says of a call: made, failed (errno set) or, for a sync,
// taken as done.
enum class Answer { Make, Fail, TakeAsDone };
Answer AnswerTo(const FileCall& call)
{
    const FileChangeHook& hook = Hook();
    const int answer = hook ? hook(call) : 0;
    if (answer == kSyncTakenAsDone && call.change == FileChange::Sync) {
        return Answer::TakeAsDone;
    }
    if (answer > 0) {
        errno = answer;
        return Answer::Fail;
    }
    return Answer::Make;
}

// Whether the call may go on; false with errno set when the hook fails it.
bool MayChange(const FileCall& call)
{
    return AnswerTo(call) == Answer::Make;
}

// A call on an entry of an open folder, and one on an open file.
FileCall EntryCall(FileChange change, int dir, const char* name, int flags = 0)
{
    return {.change = change, .folder = dir, .name = name, .flags = flags};
}
FileCall OpenFileCall(FileChange change, int fd)
{
    return {.change = change, .fd = fd};
}

} // namespace

bool AllDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

void SetFileChangeHook(FileChangeHook hook)
{
    Hook() = std::move(hook);
}

int CreateAt(int dir, const char* name, int flags, mode_t mode)
{
    return MayChange(EntryCall(FileChange::Create, dir, name, flags)) ? ::openat(dir, name, flags, mode) : -1;
}

int RenameAt(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    const FileCall call{.change = FileChange::Rename, .folder = fromDir, .name = from, .toFolder = toDir,
                        .toName = to, .flags = static_cast<int>(flags)};
    if (!MayChange(call)) {
        return -1;
    }
    return flags == 0 ? ::renameat(fromDir, from, toDir, to) : ::renameat2(fromDir, from, toDir, to, flags);
}

int LinkAt(int fromDir, const char* from, int toDir, const char* to)
{
    const FileCall call{.change = FileChange::Link, .folder = fromDir, .name = from, .toFolder = toDir, .toName = to};
    return MayChange(call) ? ::linkat(fromDir, from, toDir, to, 0) : -1;
}

int RemoveAt(int dir, const char* name, int flags)
{
    return MayChange(EntryCall(FileChange::Remove, dir, name, flags)) ? ::unlinkat(dir, name, flags) : -1;
}

int MakeFolderAt(int dir, const char* name, mode_t mode)
{
    return MayChange(EntryCall(FileChange::MakeFolder, dir, name)) ? ::mkdirat(dir, name, mode) : -1;
}

int TruncateTo(int fd, off_t size)
{
    return MayChange(OpenFileCall(FileChange::Write, fd)) ? ::ftruncate(fd, size) : -1;
}

int SyncToDisk(int fd)
{
    switch (AnswerTo(OpenFileCall(FileChange::Sync, fd))) {
    case Answer::Make: return ::fsync(fd);
    case Answer::TakeAsDone: return 0;
    case Answer::Fail: break;
    }
    return -1;
}

namespace {

// Files synced side by side, so that the disk takes their flushes together.
constexpr size_t kSyncLanes = 8;

// Whether the open folder lies on a card's file system of its own, which a
// syncfs(2) puts on the card whole: not the root's, which other work shares,
// nor one in user space (FUSE passes a syncfs on to no server but a
// virtual machine's).
bool OnACardOfItsOwn(int folder)
{
    struct statfs fs {};
    struct stat here {};
    struct stat root {};
    return ::fstatfs(folder, &fs) == 0 && fs.f_type != FUSE_SUPER_MAGIC && ::fstat(folder, &here) == 0 &&
           LookUp("/", root) && here.st_dev != root.st_dev;
}

// The named file of the open folder synced, or, when the whole file system
// is synced after, only shown to the hook as synced (toMake set when the
// hook lets it go on, not taking it as done); 0 or an errno. One gone or no
// regular file is passed by.
int SyncFileIn(int folder, const std::string& name, bool showOnly, std::atomic<bool>& toMake)
{
    const int fd = OpenRegularFileIn(folder, name.c_str(), O_RDONLY);
    if (fd < 0) {
        return errno == ENOENT || IsNoRegularFile(errno) ? 0 : errno;
    }
    int error = 0;
    if (!showOnly) {
        error = SyncToDisk(fd) == 0 ? 0 : errno;
    } else if (const Answer answer = AnswerTo(OpenFileCall(FileChange::Sync, fd)); answer == Answer::Fail) {
        error = errno;
    } else if (answer == Answer::Make) {
        toMake = true;
    }
    ::close(fd);
    return error;
}

} // namespace

int SyncFilesIn(int folder, const std::vector<std::string>& names)
{
    const bool wholeFileSystem = OnACardOfItsOwn(folder);
    if (wholeFileSystem && !Hook()) {
        return ::syncfs(folder);
    }
    std::atomic<size_t> next{0};
    std::atomic<int> failure{0};
    std::atomic<bool> toMake{false};
    const auto lane = [&] {
        for (size_t i = next++; i < names.size() && failure == 0; i = next++) {
            int none = 0;
            if (const int error = SyncFileIn(folder, names[i], wholeFileSystem, toMake); error != 0) {
                failure.compare_exchange_strong(none, error);
            }
        }
    };
    // Only syncs of their own need lanes; the hook is shown the others in turn.
    const size_t lanesWanted = wholeFileSystem ? 1 : std::min(kSyncLanes, names.size());
    std::vector<std::thread> lanes;
    for (size_t more = 1; more < lanesWanted; ++more) {
        try {
            lanes.emplace_back(lane);
        } catch (const std::system_error&) {
            break; // no thread to be had: the lanes there take the rest
        }
    }
    lane();
    for (std::thread& each : lanes) each.join();
    if (failure != 0) {
        errno = failure;
        return -1;
    }
    if (!wholeFileSystem) {
        return SyncToDisk(folder);
    }
    switch (AnswerTo(OpenFileCall(FileChange::Sync, folder))) {
    case Answer::Make: return ::syncfs(folder);
    case Answer::TakeAsDone: return toMake ? ::syncfs(folder) : 0;
    case Answer::Fail: break;
    }
    return -1;
}

std::string MakeWorkingName(std::string_view name, std::string_view tag)
{
    static std::atomic<unsigned> counter{0};
    return "." + std::string(name) + std::string(tag) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

std::optional<WorkingName> ParseWorkingName(std::string_view entry, std::string_view tag)
{
    const size_t counter = entry.rfind('-');
    const size_t at = counter == std::string_view::npos ? counter : entry.rfind(tag, counter);
    if (entry.size() < 2 || entry[0] != '.' || at == std::string_view::npos || at < 2 ||
        at + tag.size() >= counter) {
        return std::nullopt;
    }
    const std::string_view pid = entry.substr(at + tag.size(), counter - at - tag.size());
    const std::string_view count = entry.substr(counter + 1);
    if (!AllDigits(pid) || pid.size() > 9 || !AllDigits(count) || count.size() > 9) {
        return std::nullopt;
    }
    return WorkingName{std::string(entry.substr(1, at - 1)), static_cast<pid_t>(std::stol(std::string(pid))),
                       std::stoul(std::string(count))};
}

bool WriteAll(int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        if (!MayChange(OpenFileCall(FileChange::Write, fd))) {
            return false;
        }
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

ssize_t ReadUpTo(int fd, void* data, size_t size)
{
    auto* bytes = static_cast<char*>(data);
    size_t total = 0;
    while (total < size) {
        const ssize_t n = ::read(fd, bytes + total, size - total);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (n == 0) {
            break;
        }
        total += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(total);
}

bool ReadAll(int fd, std::string& bytes, std::uintmax_t limit, bool& overLimit)
{
    bytes.clear();
    // A file's bytes land in place, not copied along as the string grows
    // (a size that no string could take is left to the reads).
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<unsigned long long>(st.st_size) < bytes.max_size() / 2) {
        bytes.reserve(static_cast<size_t>(st.st_size));
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ReadUpTo(fd, buffer, sizeof buffer);
        if (n < 0) {
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > limit) {
            overLimit = true;
            return false;
        }
        if (static_cast<size_t>(n) < sizeof buffer) {
            return true;
        }
    }
}

ReadEnd ReadInPieces(int fd, const Piece& piece)
{
    static constexpr size_t kPiece = 65536;
    std::vector<char> buffer(kPiece);
    off_t at = 0;
    for (bool atEnd = false; !atEnd;) {
        // The next run of data, up to the hole after it; a file system that
        // cannot tell holes has data up to the end.
        off_t data = ::lseek(fd, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO) {
            break; // nothing but a hole up to the end
        }
        data = data < 0 ? at : data;
        off_t hole = ::lseek(fd, data, SEEK_HOLE);
        hole = hole < data ? std::numeric_limits<off_t>::max() : hole;
        if (::lseek(fd, data, SEEK_SET) < 0) {
            return ReadEnd::ReadFailed;
        }
        for (off_t position = data; position < hole && !atEnd;) {
            const auto want = static_cast<size_t>(std::min<off_t>(kPiece, hole - position));
            const ssize_t n = ReadUpTo(fd, buffer.data(), want);
            if (n < 0) {
                return ReadEnd::ReadFailed;
            }
            if (n > 0 && !piece(static_cast<std::uint64_t>(position), buffer.data(), static_cast<size_t>(n))) {
                return ReadEnd::Stopped;
            }
            position += n;
            atEnd = static_cast<size_t>(n) < want;
        }
        at = hole;
    }
    return ReadEnd::Ended;
}

CopyEnd CopyPieces(int from, int to, const PieceDone& pieceDone, ContentDigest* digest)
{
    std::uint64_t copied = 0;
    const auto carryOn = [&] { return !pieceDone || pieceDone(copied); };
    if (!carryOn()) {
        errno = ECANCELED;
        return CopyEnd::Stopped;
    }
    bool writeFailed = false;
    std::uint64_t writeAt = 0;
    const ReadEnd read = ReadInPieces(from, [&](std::uint64_t offset, const char* bytes, size_t count) {
        writeFailed = (offset != writeAt && ::lseek(to, static_cast<off_t>(offset), SEEK_SET) < 0) ||
                      !WriteAll(to, bytes, count);
        if (writeFailed) {
            return false;
        }
        writeAt = offset + count;
        if (digest) {
            digest->AddAt(offset, bytes, count);
        }
        copied += count;
        return carryOn();
    });
    if (read != ReadEnd::Ended) {
        if (read == ReadEnd::Stopped && !writeFailed) {
            errno = ECANCELED;
        }
        return writeFailed ? CopyEnd::WriteFailed : read == ReadEnd::Stopped ? CopyEnd::Stopped : CopyEnd::ReadFailed;
    }
    // A hole at the end is a length, not bytes.
    struct stat st {};
    if (::fstat(from, &st) != 0) {
        return CopyEnd::ReadFailed;
    }
    struct stat written {};
    if (::fstat(to, &written) != 0 || written.st_size < st.st_size) {
        if (TruncateTo(to, st.st_size) != 0) {
            return CopyEnd::WriteFailed;
        }
    }
    return ::fchmod(to, st.st_mode & 07777) == 0 ? CopyEnd::Copied : CopyEnd::WriteFailed;
}

} // namespace wince
