#include "FileCallRecorder.h"

#include "FileBytes.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace testkit::cut {

namespace fs = std::filesystem;

namespace {

// Opens what stands at name in the folder for reading, never through a link
// nor waiting on a pipe.
int OpenToRead(int folder, const char* name)
{
    return ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// The open file opened again for reading, also when the run opened it only
// to write.
int ReopenToRead(int fd)
{
    return ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

} // namespace

FileCallRecorder::FileCallRecorder(const fs::path& card, const fs::path& keep, int n, RenameOver renameOver,
                                   Overlooked overlooked, const fs::path& recordFile, std::optional<CardRecord> carried)
    : m_card(fs::canonical(card)), m_keep(keep), m_cutAt(n), m_renameOver(renameOver),
      m_overlooked(std::move(overlooked)), m_recordFile(recordFile)
{
    const int root = ::open(m_card.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (carried) {
        m_record = std::move(*carried);
        for (const auto& [id, copy] : m_record.syncedBytes) m_touched.insert(id);
    } else {
        m_record.root = IdOf(KeyOf(root).value_or(NodeKey{}));
    }
    // Else all that stands on the card as the run begins is on it for sure.
    const FolderSeen forSure = [this](NodeId id, const Listing& listing) { m_record.synced[id] = listing; };
    Walk(root, m_record.root, {}, carried ? FolderSeen() : forSure,
         [this](NodeId id, const struct stat& st, const fs::path&) { m_atStart[id] = {st.st_size, st.st_mtim}; });
    ::close(root);
    wince::SetFileChangeHook([this](const wince::FileCall& call) { return OnCall(call); });
}

FileCallRecorder::~FileCallRecorder()
{
    wince::SetFileChangeHook({});
}

void FileCallRecorder::End()
{
    std::lock_guard lock(m_mutex);
    WriteDown();
}

void FileCallRecorder::Walk(int folder, NodeId id, const fs::path& relative, const FolderSeen& onFolder,
                            const FileSeen& onFile)
{
    const Listing listing = ListOnCard(folder);
    for (const auto& [name, entry] : listing) {
        struct stat st {};
        if (entry.kind == Kind::Folder) {
            const int below = OpenFolderIn(folder, name.c_str());
            if (below >= 0) {
                Walk(below, entry.id, relative / name, onFolder, onFile);
                ::close(below);
            }
        } else if (entry.kind == Kind::File && ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            onFile(entry.id, st, relative / name);
        }
    }
    if (onFolder) onFolder(id, listing);
}

int FileCallRecorder::OnCall(const wince::FileCall& call)
{
    using wince::FileChange;
    std::lock_guard lock(m_mutex);
    // The thread's last call is made by now.
    if (const auto pending = m_pending.find(::gettid()); pending != m_pending.end()) Resolve(pending->second);
    const bool onOpenFile = call.change == FileChange::Write || call.change == FileChange::Sync;
    const std::optional<NodeId> at = OnCard(onOpenFile ? call.fd : call.folder);
    const bool toCard = call.toFolder >= 0 && OnCard(call.toFolder);
    if (!at && !toCard) {
        return 0;
    }
    if (++m_record.calls == m_cutAt) {
        --m_record.calls;
        m_record.cutShort = true;
        WriteDown();
        ::kill(::getpid(), SIGKILL);
    }
    // A new name, or one gone or moved, is not on the card for sure until
    // its folder's sync: noted before the call touches it.
    switch (call.change) {
    case FileChange::Create:
        NoteNameChange(call.folder, call.name);
        if ((call.flags & O_TRUNC) != 0) BytesChange(call.folder, call.name);
        break;
    case FileChange::Write: BytesChange(call.fd, ""); break;
    case FileChange::Sync: Synced(call.fd, *at); break;
    case FileChange::Rename:
        NoteNameChange(call.folder, call.name, call.toFolder, call.toName);
        Renamed(call);
        break;
    case FileChange::Remove:
        NoteNameChange(call.folder, call.name);
        Gone(call.folder, call.name);
        break;
    case FileChange::Link: NoteNameChange(call.toFolder, call.toName); break;
    case FileChange::MakeFolder: NoteNameChange(call.folder, call.name); break;
    }
    // Whether a sync was made is the kit's to say: the disk need not wait.
    return call.change == FileChange::Sync ? wince::kSyncTakenAsDone : 0;
}

void FileCallRecorder::NoteNameChange(int folder, const char* name, int toFolder, const char* toName)
{
    std::vector<PendingChange>& pending = m_pending[::gettid()];
    const auto note = [&](int fd, const char* each) {
        const std::optional<NodeId> id = OnCard(fd);
        if (!id) return;
        auto same = std::find_if(pending.begin(), pending.end(),
                                 [&](const PendingChange& change) { return change.folder == *id; });
        if (same == pending.end()) {
            same = pending.insert(pending.end(), PendingChange{*id, ::fcntl(fd, F_DUPFD_CLOEXEC, 0), {}});
        }
        same->before[each] = EntryOnCard(fd, each);
    };
    note(folder, name);
    if (toFolder >= 0) note(toFolder, toName);
}

void FileCallRecorder::Resolve(std::vector<PendingChange>& pending)
{
    for (PendingChange& each : pending) {
        NameChange change;
        for (const auto& [name, before] : each.before) {
            std::optional<Entry> after = EntryOnCard(each.fd, name.c_str());
            if (after != before) change.emplace(name, std::move(after));
        }
        if (!change.empty()) m_record.changes[each.folder].push_back(std::move(change));
        if (each.fd >= 0) ::close(each.fd);
    }
    pending.clear();
}

Listing FileCallRecorder::ListOnCard(int folder)
{
    return ListFolder(folder, [this](const NodeKey& key) { return IdOf(key); });
}

std::optional<Entry> FileCallRecorder::EntryOnCard(int folder, const char* name)
{
    return EntryAt(folder, name, [this](const NodeKey& key) { return IdOf(key); });
}

std::optional<NodeId> FileCallRecorder::OnCard(int fd)
{
    const std::optional<NodeKey> key = KeyOf(fd);
    if (!key) {
        return std::nullopt;
    }
    if (const auto known = m_record.live.find(*key); known != m_record.live.end()) {
        return known->second;
    }
    // Made by the run: below the card by its path.
    const std::string path = PathOf(fd);
    if (!path.starts_with(m_card.string() + "/")) {
        return std::nullopt;
    }
    return IdOf(*key);
}

std::string FileCallRecorder::PathOf(int fd) const
{
    char path[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// The bytes that stand at name in the folder (the open file itself when name
// is empty) are about to change.
void FileCallRecorder::BytesChange(int folder, const char* name)
{
    const int fd = *name == '\0' ? ReopenToRead(folder) : OpenToRead(folder, name);
    KeepBytes(fd, false);
    if (fd >= 0) ::close(fd);
}

void FileCallRecorder::Synced(int fd, NodeId id)
{
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        m_record.synced[id] = ListOnCard(fd);
        m_record.changes.erase(id);
        return;
    }
    const int reading = ReopenToRead(fd);
    KeepBytes(reading, true);
    if (reading >= 0) ::close(reading);
}

// The bytes of the open file are on the card for sure: from now on when
// synced, else those of the file not synced yet, before they change.
void FileCallRecorder::KeepBytes(int fd, bool synced)
{
    struct stat st {};
    const std::optional<NodeKey> key = fd >= 0 ? KeyOf(fd) : std::nullopt;
    if (!key || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return;
    }
    const NodeId id = IdOf(*key);
    const bool first = !m_touched.contains(id);
    if (first) {
        LookForUnseen(id, st, PathOf(fd));
    }
    if (first || synced) {
        m_record.syncedBytes[id] = Keep(fd);
        m_touched.insert(id);
    }
}

void FileCallRecorder::Renamed(const wince::FileCall& call)
{
    const std::optional<NodeKey> moved = KeyOf(call.folder, call.name);
    const std::optional<NodeKey> over =
        (call.flags & RENAME_NOREPLACE) != 0 ? std::nullopt : KeyOf(call.toFolder, call.toName);
    if (!moved || !over || *moved == *over) {
        return;
    }
    if (m_renameOver == RenameOver::OrdersData) {
        // The renamed file's bytes reach the card with its new name, as if
        // synced now.
        const int fd = OpenToRead(call.folder, call.name);
        KeepBytes(fd, true);
        if (fd >= 0) ::close(fd);
    }
    Gone(call.toFolder, call.toName);
}

// What stands at name in the folder loses that name; gone from the card
// with its last, its bytes are kept: an entry for sure, or the first few
// changes of its folder, may still name it.
void FileCallRecorder::Gone(int folder, const char* name)
{
    struct stat st {};
    const std::optional<NodeKey> key = KeyOf(folder, name);
    if (!key || ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || (!S_ISDIR(st.st_mode) && st.st_nlink > 1)) {
        return;
    }
    const NodeId id = IdOf(*key);
    if (S_ISREG(st.st_mode)) {
        const int fd = OpenToRead(folder, name);
        if (fd >= 0 && !m_touched.contains(id)) {
            LookForUnseen(id, st, PathOf(fd));
        }
        if (fd >= 0 && !m_record.goneBytes.contains(id)) {
            m_record.goneBytes[id] = Keep(fd);
            m_record.former = m_record.goneBytes[id];
        }
        if (fd >= 0) ::close(fd);
    }
    m_record.live.erase(*key);
}

std::string FileCallRecorder::Keep(int fd)
{
    const std::string name = std::to_string(++m_record.copies);
    if (!CopyFile(fd, m_keep / name)) {
        m_record.unseen.push_back(PathOf(fd) + ": its bytes could not be kept");
    }
    return name;
}

void FileCallRecorder::LookForUnseen(NodeId id, const struct stat& st, const std::string& path)
{
    const fs::path relative = fs::path(path).lexically_relative(m_card);
    if (m_overlooked && m_overlooked(relative)) {
        return;
    }
    const auto start = m_atStart.find(id);
    if (start != m_atStart.end() ? !(start->second == Stamp{st.st_size, st.st_mtim}) : st.st_size > 0) {
        m_record.unseen.push_back(relative.string() + ": bytes written past the file layer");
    }
}

void FileCallRecorder::WriteDown()
{
    for (auto& [thread, pending] : m_pending) Resolve(pending);
    const int root = ::open(m_card.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root >= 0) {
        Walk(root, m_record.root, {}, {}, [this](NodeId id, const struct stat& st, const fs::path& relative) {
            if (!m_touched.contains(id)) LookForUnseen(id, st, (m_card / relative).string());
        });
        ::close(root);
    }
    std::ofstream out(m_recordFile, std::ios::binary | std::ios::trunc);
    Write(out, m_record);
}

} // namespace testkit::cut
