// The one registry of a device folder: every manager of the process reads and
// writes it, and both programs share it through one file in the folder.
#pragma once

#include "RegistryTree.h"

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace keystore {

class Registry {
public:
    static constexpr const char* kFileName = "registry.txt";

    // The registry of the device folder in use; each folder keeps one for the
    // life of the process.
    static Registry& Current();

    explicit Registry(std::filesystem::path deviceFolder);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // A value written by this process, saved or not, else the file's value.
    // The file is read again first when another program has replaced it.
    std::optional<Value> Get(std::wstring_view keyPath, std::wstring_view name);
    void Set(std::wstring_view keyPath, std::wstring_view name, Value value);
    // Whether the key exists, in the file or among this process's writes.
    bool HasKey(std::wstring_view keyPath);
    // The key and the keys below it as this process sees them: the file's
    // values with this process's writes over them.
    RegistryTree Subtree(std::wstring_view keyPath);
    // Replaces the file with the values on disk and every write made here;
    // false (and a log line) when it could not, the writes then stay pending.
    bool Save();

private:
    // What stat says of the file, enough to notice that it was replaced.
    struct FileIdentity {
        enum class State { Missing, Present, Unknown } state = State::Missing;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::timespec modified{};
        bool operator==(const FileIdentity& other) const;
    };
    static FileIdentity IdentityOf(int fd);
    FileIdentity StatFile() const;

    void Refresh();
    bool Load(const FileIdentity& found);
    bool SetAside(const std::string& reason, const FileIdentity& read);
    bool KeepUnreadable(const std::string& reason);
    bool WriteFile(const std::string& text);
    bool LockFile();
    void TellRefusal(const std::string& line);
    void UnlockFile();
    void HoldFile(int fd, const FileIdentity& identity);

    std::mutex m_mutex;
    std::filesystem::path m_folder;
    std::filesystem::path m_file;
    RegistryTree m_saved;   // the file as last read or written
    RegistryTree m_unsaved; // writes of this process since its last save
    std::optional<FileIdentity> m_seen;
    // The file last read stays open, so that its inode number cannot come
    // back for a new file and hide a change.
    int m_heldFd = -1;
    int m_lockFd = -1;
    bool m_corruptKept = false; // a bad file could not be set aside: never replace it
    bool m_leftoversCleared = false; // of saves killed before: once a process
    std::string m_unreadable;   // why the file could not be read last; empty when it could
    std::string m_refusalTold;  // the refused save last logged, until a save goes through
};

} // namespace keystore
