// Mutexes. A named one is shared by every process on the same device folder
// through a lock file under "<device>/.locks" held with flock, which the
// system lets go when its holder dies. The file holds the holder's process id
// while it is owned, so the next owner can tell that the last one died
// without releasing it (WAIT_ABANDONED). Within a process, ownership is per
// thread and recursive; all handles of one process to one name share it.
#include "wince/Processes.h"

#include "FileErrors.h"
#include "HandleTable.h"
#include "PathText.h"
#include "wince/DeviceFolder.h"
#include "wince/Errors.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

using namespace wince;
namespace fs = std::filesystem;

namespace {

using Steady = std::chrono::steady_clock;

class MutexState {
public:
    // lockFile is -1 for a mutex of this process only.
    explicit MutexState(int lockFile) : m_lockFile(lockFile), m_openedBy(::getpid()) {}
    ~MutexState()
    {
        if (m_lockFile >= 0) {
            ::close(m_lockFile);
        }
    }
    MutexState(const MutexState&) = delete;
    MutexState& operator=(const MutexState&) = delete;

    pid_t openedBy() const { return m_openedBy; }

    unsigned long Timeouts()
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_timeouts.find(std::this_thread::get_id());
        return found == m_timeouts.end() ? 0 : found->second;
    }

    DWORD Wait(DWORD milliseconds)
    {
        const DWORD result = Take(milliseconds);
        if (result == WAIT_TIMEOUT) {
            std::lock_guard lock(m_mutex);
            ++m_timeouts[std::this_thread::get_id()];
        }
        return result;
    }

private:
    DWORD Take(DWORD milliseconds)
    {
        const bool forever = milliseconds == INFINITE;
        const auto deadline = Steady::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
        const auto self = std::this_thread::get_id();
        std::unique_lock lock(m_mutex);
        if (m_owner == self) {
            ++m_count;
            return WAIT_OBJECT_0;
        }
        // First among the threads of this process, then against the others.
        const auto free = [this] { return m_owner == std::thread::id() && !m_contending; };
        if (forever) {
            m_changed.wait(lock, free);
        } else if (!m_changed.wait_until(lock, deadline, free)) {
            return WAIT_TIMEOUT;
        }
        bool abandoned = false;
        if (m_lockFile >= 0) {
            m_contending = true;
            lock.unlock();
            const bool locked = LockFile(forever, deadline);
            abandoned = locked && TakeOverLockFile();
            lock.lock();
            m_contending = false;
            if (!locked) {
                m_changed.notify_all();
                return WAIT_TIMEOUT;
            }
        }
        m_owner = self;
        m_count = 1;
        return abandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
    }

public:
    bool Release()
    {
        std::lock_guard lock(m_mutex);
        if (m_owner != std::this_thread::get_id()) {
            return Fail(ERROR_NOT_OWNER);
        }
        if (--m_count > 0) {
            return true;
        }
        if (m_lockFile >= 0) {
            // An empty file tells the next owner that this one let go.
            (void)::ftruncate(m_lockFile, 0);
            ::flock(m_lockFile, LOCK_UN);
        }
        m_owner = std::thread::id();
        m_changed.notify_all();
        return true;
    }

private:
    bool LockFile(bool forever, Steady::time_point deadline)
    {
        auto step = std::chrono::milliseconds(1);
        for (;;) {
            if (::flock(m_lockFile, forever ? LOCK_EX : LOCK_EX | LOCK_NB) == 0) {
                return true;
            }
            if (errno == EINTR) {
                continue;
            }
            const auto now = Steady::now();
            if (errno != EWOULDBLOCK || now >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::min<Steady::duration>(step, deadline - now));
            step = std::min(step * 2, std::chrono::milliseconds(10));
        }
    }

    // Writes this process's id into the lock file; true when the file still
    // held the id of a holder that never released it.
    bool TakeOverLockFile()
    {
        char previous[32];
        const bool abandoned = ::pread(m_lockFile, previous, sizeof previous, 0) > 0;
        const std::string id = std::to_string(::getpid()) + "\n";
        (void)::ftruncate(m_lockFile, 0);
        (void)::pwrite(m_lockFile, id.data(), id.size(), 0);
        return abandoned;
    }

    const int m_lockFile;
    const pid_t m_openedBy;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread::id m_owner;
    unsigned m_count = 0;
    bool m_contending = false;
    std::map<std::thread::id, unsigned long> m_timeouts; // waits timed out, by thread
};

class MutexObject : public KernelObject {
public:
    explicit MutexObject(std::shared_ptr<MutexState> state) : m_state(std::move(state)) {}
    DWORD Wait(DWORD milliseconds) override { return m_state->Wait(milliseconds); }
    bool Release() { return m_state->Release(); }

private:
    std::shared_ptr<MutexState> m_state;
};

// The lock file's name: letters, digits, "-" and "_" as they are, every
// other character as "%" and its hexadecimal code. Mutex names are case
// sensitive, as the system's are.
std::string LockFileName(std::wstring_view name)
{
    std::string file;
    for (wchar_t ch : name) {
        if ((ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9') || ch == L'-' ||
            ch == L'_') {
            file += static_cast<char>(ch);
        } else {
            char code[12];
            std::snprintf(code, sizeof code, "%%%X", static_cast<unsigned>(ch));
            file += code;
        }
    }
    return file + ".lock";
}

std::mutex g_namedMutex;
std::map<fs::path, std::weak_ptr<MutexState>>& NamedMutexes()
{
    static std::map<fs::path, std::weak_ptr<MutexState>> mutexes;
    return mutexes;
}

// The state of the named mutex this process has open, or a new one on its
// lock file; null with the last-error code set when the file cannot be made.
std::shared_ptr<MutexState> OpenNamedMutex(std::wstring_view name, bool& existed)
{
    const std::string fileName = LockFileName(name);
    if (fileName.size() > 250) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    const fs::path folder = DeviceFolder() / ".locks";
    const fs::path path = folder / fileName;
    std::lock_guard lock(g_namedMutex);
    // A state inherited through fork is not this process's: its lock file
    // description is shared with the parent.
    auto state = NamedMutexes()[path].lock();
    existed = state && state->openedBy() == ::getpid();
    if (existed) {
        return state;
    }
    // A file or a link in place of the folder or of a lock file is set aside:
    // without the lock no LCD would ever be painted.
    const int fd = MakeOwnFolder(folder) ? OpenOwnFile(path, O_RDWR | O_CREAT) : -1;
    if (fd < 0) {
        SetLastError(ErrorFromErrno(errno, path));
        return nullptr;
    }
    state = std::make_shared<MutexState>(fd);
    NamedMutexes()[path] = state;
    return state;
}

} // namespace

HANDLE CreateMutex(void*, BOOL initialOwner, LPCWSTR name)
{
    bool existed = false;
    const bool named = name && *name;
    auto state = named ? OpenNamedMutex(name, existed) : std::make_shared<MutexState>(-1);
    if (!state) {
        return nullptr;
    }
    auto mutex = std::make_shared<MutexObject>(std::move(state));
    if (initialOwner && !existed) {
        mutex->Wait(0); // owned unless another process holds it
    }
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return AddHandle(std::move(mutex));
}

unsigned long wince::NamedMutexTimeouts(LPCWSTR name)
{
    if (!name || !*name) {
        return 0;
    }
    const fs::path path = DeviceFolder() / ".locks" / LockFileName(name);
    std::shared_ptr<MutexState> state;
    {
        std::lock_guard lock(g_namedMutex);
        const auto found = NamedMutexes().find(path);
        if (found != NamedMutexes().end()) {
            state = found->second.lock();
        }
    }
    return state && state->openedBy() == ::getpid() ? state->Timeouts() : 0;
}

BOOL ReleaseMutex(HANDLE mutex)
{
    const auto object = FindHandleOf<MutexObject>(mutex);
    return object && object->Release() ? TRUE : FALSE;
}

wince::MutexHold::MutexHold(HANDLE mutex, DWORD milliseconds) : m_mutex(mutex)
{
    const DWORD result = mutex ? WaitForSingleObject(mutex, milliseconds) : WAIT_FAILED;
    m_held = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

wince::MutexHold::~MutexHold()
{
    if (m_held) {
        ReleaseMutex(m_mutex);
    }
}
