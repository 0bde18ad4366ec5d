/*
 * Reads what a folder tree holds through descriptor-relative calls and keeps it in a CardRecord:
 * listings at sync, the name changes since, byte copies, and a map from each node's device, inode
 * and birth time to a small NodeId. Write and Read carry a record as text, one tagged line per
 * item, with every name, link target or byte copy length-prefixed so it may hold spaces and
 * newlines. Read takes the tagged lines in any order and succeeds only at "end".
 */
#include "CardRecord.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace testkit::cut {

namespace {

Kind KindOf(mode_t mode)
{
    return S_ISREG(mode) ? Kind::File : S_ISDIR(mode) ? Kind::Folder : S_ISLNK(mode) ? Kind::Link : Kind::Other;
}

// A text of any bytes as its length and the bytes: "5:a b\n".
void WriteText(std::ostream& out, const std::string& text)
{
    out << text.size() << ':' << text;
}

void WriteEntry(std::ostream& out, const Entry& entry)
{
    out << ' ' << entry.id << ' ' << static_cast<int>(entry.kind) << ' ';
    WriteText(out, entry.target);
}

// Reads what WriteText wrote: the length, a colon, then exactly that many bytes, whitespace
// included. A missing colon or a length above 1 MiB fails before any memory is sized for it.
bool ReadText(std::istream& in, std::string& text)
{
    size_t size = 0;
    char colon = 0;
    if (!(in >> size >> colon) || colon != ':' || size > (1u << 20)) return false;
    text.resize(size);
    return static_cast<bool>(in.read(text.data(), static_cast<std::streamsize>(size)));
}

bool ReadEntry(std::istream& in, Entry& entry)
{
    int kind = 0;
    if (!(in >> entry.id >> kind) || !ReadText(in, entry.target)) return false;
    entry.kind = static_cast<Kind>(kind);
    return true;
}

} // namespace

std::optional<NodeKey> KeyOf(int fd, const char* name)
{
    struct statx st {};
    // An empty name stats fd itself (AT_EMPTY_PATH); a link is never followed, so a link's own
    // node is keyed.
    const int flags = AT_SYMLINK_NOFOLLOW | (*name == '\0' ? AT_EMPTY_PATH : 0);
    if (::statx(fd, name, flags, STATX_INO | STATX_BTIME, &st) != 0) return std::nullopt;
    // Birth time in nanoseconds, e.g. 2 s and 5 ns give 2000000005; 0 when the filesystem reports
    // none. A new node at an inode number a removed node had can thus get another key.
    const long long born = (st.stx_mask & STATX_BTIME) != 0
                               ? static_cast<long long>(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec
                               : 0;
    return NodeKey{static_cast<dev_t>(::makedev(st.stx_dev_major, st.stx_dev_minor)), static_cast<ino_t>(st.stx_ino),
                   born};
}

NodeId CardRecord::IdOf(const NodeKey& key)
{
    // A key seen first takes next and next moves on; a key seen again keeps its id, so ids stay
    // stable for the life of the record.
    const auto [at, added] = live.try_emplace(key, next);
    if (added) ++next;
    return at->second;
}

std::optional<Entry> EntryAt(int folder, const char* name, const IdOfKey& idOf)
{
    struct stat st {};
    const std::optional<NodeKey> key = KeyOf(folder, name);
    // A name removed between the two calls, or one that cannot be stat'ed, yields no entry.
    if (!key || ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    Entry entry{idOf(*key), KindOf(st.st_mode), {}};
    if (entry.kind == Kind::Link) {
        char target[4096];
        // readlinkat adds no terminating null, so its returned count sets the length; a failure
        // leaves the target empty.
        const ssize_t n = ::readlinkat(folder, name, target, sizeof target);
        entry.target.assign(target, n > 0 ? static_cast<size_t>(n) : 0);
    }
    return entry;
}

Listing ListFolder(int folder, const IdOfKey& idOf)
{
    Listing listing;
    // fdopendir takes over the descriptor it is given and closedir closes it, so a fresh one is
    // opened on "." and the caller's folder descriptor stays open.
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0) ::close(fd);
        return listing;
    }
    while (const dirent* each = ::readdir(dir)) {
        const char* name = each->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        // Names that vanish while the folder is read are left out.
        if (std::optional<Entry> entry = EntryAt(folder, name, idOf)) listing.emplace(name, std::move(*entry));
    }
    ::closedir(dir);
    return listing;
}

Listing Changed(Listing listing, const std::vector<NameChange>& changes)
{
    // Changes apply in order, so a later change to a name wins: a present entry sets it, an empty
    // one removes it. E.g. {a: entry} then {a: none} leaves no a.
    for (const NameChange& change : changes) {
        for (const auto& [name, entry] : change) {
            if (entry) {
                listing[name] = *entry;
            } else {
                listing.erase(name);
            }
        }
    }
    return listing;
}

int OpenFolderIn(int folder, const char* name)
{
    // With O_NOFOLLOW, a link standing at name fails to open instead of leading elsewhere.
    return ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

void Write(std::ostream& out, const CardRecord& record)
{
    // The header line comes first; Read expects its fields in this order.
    out << "record " << record.root << ' ' << record.next << ' ' << record.copies << ' ' << record.calls << ' '
        << record.cutShort << ' ';
    WriteText(out, record.former);
    out << '\n';
    for (const auto& [id, listing] : record.synced) {
        out << "folder " << id << ' ' << listing.size() << '\n';
        for (const auto& [name, entry] : listing) {
            WriteText(out, name);
            WriteEntry(out, entry);
            out << '\n';
        }
    }
    for (const auto& [id, changes] : record.changes) {
        for (const NameChange& change : changes) {
            // Each change is its own line, so Read appends them back in the same order.
            out << "change " << id << ' ' << change.size() << '\n';
            for (const auto& [name, entry] : change) {
                WriteText(out, name);
                // Written as 0 or 1; ReadChange reads it back as a bool.
                out << ' ' << entry.has_value();
                if (entry) WriteEntry(out, *entry);
                out << '\n';
            }
        }
    }
    // One loop writes both copy maps, tagged bytes and gone.
    for (const auto& [tag, copies] : {std::pair{"bytes", &record.syncedBytes}, std::pair{"gone", &record.goneBytes}}) {
        for (const auto& [id, copy] : *copies) {
            out << tag << ' ' << id << ' ';
            WriteText(out, copy);
            out << '\n';
        }
    }
    for (const auto& [key, id] : record.live) {
        out << "live " << id << ' ' << key.device << ' ' << key.inode << ' ' << key.born << '\n';
    }
    for (const std::string& change : record.unseen) {
        out << "unseen ";
        WriteText(out, change);
        out << '\n';
    }
    // Read succeeds only on reaching this line.
    out << "end\n";
}

namespace {

void ReadListing(std::istream& in, Listing& listing)
{
    size_t count = 0;
    in >> count;
    // Stops early once the stream fails; an entry that fails to read is dropped, and Read then
    // sees the failed stream.
    for (size_t i = 0; i < count && in; ++i) {
        std::string name;
        Entry entry;
        if (ReadText(in, name) && ReadEntry(in, entry)) listing.emplace(std::move(name), std::move(entry));
    }
}

void ReadChange(std::istream& in, NameChange& change)
{
    size_t count = 0;
    in >> count;
    for (size_t i = 0; i < count && in; ++i) {
        std::string name;
        bool stands = false;
        Entry entry;
        if (ReadText(in, name) && in >> stands && (!stands || ReadEntry(in, entry))) {
            change.emplace(std::move(name), stands ? std::optional<Entry>(std::move(entry)) : std::nullopt);
        }
    }
}

} // namespace

// Reading into a record that already holds listings adds to them; a name already listed keeps its
// old entry, since emplace does not overwrite.
bool Read(std::istream& in, CardRecord& record)
{
    std::string tag;
    if (!(in >> tag >> record.root >> record.next >> record.copies >> record.calls >> record.cutShort) ||
        tag != "record" || !ReadText(in, record.former)) {
        return false;
    }
    while (in >> tag) {
        NodeId id = 0;
        // True only at end; an unknown tag, a failed stream or input that ends before end give
        // false, leaving record partly filled.
        if (tag == "end") return true;
        if (tag == "folder") {
            if (in >> id) ReadListing(in, record.synced[id]);
        } else if (tag == "change") {
            if (in >> id) ReadChange(in, record.changes[id].emplace_back());
        } else if (tag == "bytes" || tag == "gone") {
            std::string copy;
            if (in >> id && ReadText(in, copy)) (tag == "bytes" ? record.syncedBytes : record.goneBytes)[id] = copy;
        } else if (tag == "live") {
            NodeKey key;
            if (in >> id >> key.device >> key.inode >> key.born) record.live[key] = id;
        } else if (tag == "unseen") {
            std::string change;
            if (ReadText(in, change)) record.unseen.push_back(change);
        } else {
            return false;
        }
        if (!in) return false;
    }
    return false;
}

} // namespace testkit::cut
