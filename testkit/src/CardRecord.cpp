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

bool ReadText(std::istream& in, std::string& text)
{
    size_t size = 0;
    char colon = 0;
    if (!(in >> size >> colon) || colon != ':' || size > (1u << 20)) return false;
    text.resize(size);
    return static_cast<bool>(in.read(text.data(), static_cast<std::streamsize>(size)));
}

} // namespace

std::optional<NodeKey> KeyOf(int fd, const char* name)
{
    struct statx st {};
    const int flags = AT_SYMLINK_NOFOLLOW | (*name == '\0' ? AT_EMPTY_PATH : 0);
    if (::statx(fd, name, flags, STATX_INO | STATX_BTIME, &st) != 0) return std::nullopt;
    const long long born = (st.stx_mask & STATX_BTIME) != 0
                               ? static_cast<long long>(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec
                               : 0;
    return NodeKey{static_cast<dev_t>(::makedev(st.stx_dev_major, st.stx_dev_minor)), static_cast<ino_t>(st.stx_ino),
                   born};
}

NodeId CardRecord::IdOf(const NodeKey& key)
{
    const auto [at, added] = live.try_emplace(key, next);
    if (added) ++next;
    return at->second;
}

Listing ListFolder(int folder, const std::function<NodeId(const NodeKey&)>& idOf)
{
    Listing listing;
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0) ::close(fd);
        return listing;
    }
    while (const dirent* each = ::readdir(dir)) {
        const char* name = each->d_name;
        struct stat st {};
        const std::optional<NodeKey> key = KeyOf(folder, name);
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 || !key ||
            ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        Entry entry{idOf(*key), KindOf(st.st_mode), {}};
        if (entry.kind == Kind::Link) {
            char target[4096];
            const ssize_t n = ::readlinkat(folder, name, target, sizeof target);
            entry.target.assign(target, n > 0 ? static_cast<size_t>(n) : 0);
        }
        listing.emplace(name, std::move(entry));
    }
    ::closedir(dir);
    return listing;
}

int OpenFolderIn(int folder, const char* name)
{
    return ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

void Write(std::ostream& out, const CardRecord& record)
{
    out << "record " << record.root << ' ' << record.next << ' ' << record.calls << ' ' << record.cutShort << '\n';
    for (const auto& [id, listing] : record.synced) {
        out << "folder " << id << ' ' << listing.size() << '\n';
        for (const auto& [name, entry] : listing) {
            WriteText(out, name);
            out << ' ' << entry.id << ' ' << static_cast<int>(entry.kind) << ' ';
            WriteText(out, entry.target);
            out << '\n';
        }
    }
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
    out << "end\n";
}

bool Read(std::istream& in, CardRecord& record)
{
    std::string tag;
    if (!(in >> tag >> record.root >> record.next >> record.calls >> record.cutShort) || tag != "record") return false;
    while (in >> tag) {
        NodeId id = 0;
        if (tag == "end") return true;
        if (tag == "folder") {
            size_t count = 0;
            in >> id >> count;
            Listing& listing = record.synced[id];
            for (size_t i = 0; i < count && in; ++i) {
                std::string name;
                Entry entry;
                int kind = 0;
                if (ReadText(in, name) && in >> entry.id >> kind && ReadText(in, entry.target)) {
                    entry.kind = static_cast<Kind>(kind);
                    listing.emplace(std::move(name), std::move(entry));
                }
            }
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
