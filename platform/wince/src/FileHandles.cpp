// CreateFile and the calls on its handles, for files of the device folder and
// for registered devices ("PRN1:").
#include "wince/Files.h"

#include "DeviceHandles.h"
#include "FileErrors.h"
#include "FileIo.h"
#include "HandleTable.h"
#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

using namespace wince;

namespace {

// Owns the descriptor and closes it when the last reference goes; it cannot be copied, so the
// descriptor is closed once.
class FileObject : public KernelObject {
public:
    explicit FileObject(int fd) : m_fd(fd) {}
    ~FileObject() override { ::close(m_fd); }
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Calls the driver's Close when the handle goes, pairing the successful Open made in OpenDevice.
class DeviceObject : public KernelObject {
public:
    explicit DeviceObject(std::shared_ptr<DeviceDriver> driver) : m_driver(std::move(driver)) {}
    ~DeviceObject() override { m_driver->Close(); }
    DeviceObject(const DeviceObject&) = delete;
    DeviceObject& operator=(const DeviceObject&) = delete;
    DeviceDriver& driver() const { return *m_driver; }
    const std::shared_ptr<DeviceDriver>& shared() const { return m_driver; }

private:
    std::shared_ptr<DeviceDriver> m_driver;
};

// A device name is one name ending in ":" ("PRN1:"), with or without a
// leading "\".
bool IsDeviceName(std::wstring_view name)
{
    // Only backslashes are dropped. "\\PRN1:" and "A:" are device names; ":" is too short, and
    // "dir\\PRN1:" has an inner backslash, so neither is.
    while (!name.empty() && name.front() == L'\\') {
        name.remove_prefix(1);
    }
    return name.size() >= 2 && name.back() == L':' && name.find_first_of(L"\\/") == std::wstring_view::npos;
}

HANDLE OpenDevice(std::wstring_view name)
{
    auto driver = FindDevice(name);
    if (!driver) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // The code is cleared before Open, so a driver that fails sets its own code; one that sets
    // none leaves ERROR_SUCCESS.
    SetLastError(ERROR_SUCCESS);
    if (!driver->Open()) {
        return INVALID_HANDLE_VALUE;
    }
    // The handle object is made only after Open succeeds, so its destructor's Close always follows
    // a successful Open.
    return AddHandle(std::make_shared<DeviceObject>(std::move(driver)));
}

int OpenFlags(DWORD access, bool truncates)
{
    const bool reads = (access & GENERIC_READ) != 0;
    // Truncating needs write access: TRUNCATE_EXISTING with only GENERIC_READ gives O_RDWR. With
    // neither flag the file opens O_RDONLY.
    const bool writes = (access & GENERIC_WRITE) != 0 || truncates;
    return (reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY) | O_CLOEXEC;
}

// Opens path for a creation disposition; existed tells whether the file was
// there before. -1 with the last-error code set on failure. Only a regular
// file opens; one written is reached through no link, one read as
// LinksForReading says.
int OpenForDisposition(const std::filesystem::path& path, DWORD access, DWORD creation, bool& existed)
{
    existed = false;
    const bool truncates = creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING;
    const int flags = OpenFlags(access, truncates);
    // Every disposition but OPEN_EXISTING may create or truncate, so it counts as writing and
    // refuses links. OPEN_ALWAYS with GENERIC_READ opens O_RDONLY but still refuses a link.
    const bool writes = (flags & (O_WRONLY | O_RDWR)) != 0 || creation != OPEN_EXISTING;
    const Links links = writes ? Links::Refuse : LinksForReading(path);
    const auto openFile = [&](int more) { return OpenRegularFile(path, flags | more, links); };
    int fd = -1;
    switch (creation) {
    case CREATE_NEW:
        fd = openFile(O_CREAT | O_EXCL);
        if (fd < 0) {
            // An existing file under CREATE_NEW gives ERROR_FILE_EXISTS, not ERROR_ALREADY_EXISTS.
            SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(errno, path));
        }
        return fd;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS:
        // The exclusive create comes first so that existed is known exactly: only EEXIST leads to
        // opening the existing file, which CREATE_ALWAYS truncates.
        fd = openFile(O_CREAT | O_EXCL);
        if (fd < 0 && errno == EEXIST) {
            existed = true;
            fd = openFile(truncates ? O_TRUNC : 0);
        }
        break;
    case OPEN_EXISTING:
    case TRUNCATE_EXISTING:
        // existed is set before the open is tried; the caller reads it only when a descriptor
        // comes back.
        existed = true;
        fd = openFile(truncates ? O_TRUNC : 0);
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (fd < 0) {
        SetLastError(ErrorFromErrno(errno, path));
    }
    return fd;
}

} // namespace

HANDLE CreateFile(LPCWSTR path, DWORD access, DWORD, void*, DWORD creation, DWORD, HANDLE)
{
    // Device names skip path mapping; a null path reaches MapCallPath, which sets
    // ERROR_PATH_NOT_FOUND.
    if (path && IsDeviceName(path)) {
        return OpenDevice(path);
    }
    const auto mapped = MapCallPath(path);
    if (!mapped) {
        return INVALID_HANDLE_VALUE;
    }
    struct stat st {};
    // For these two dispositions a folder is refused before any open; the other dispositions reach
    // the fstat check after the open.
    if ((creation == OPEN_EXISTING || creation == OPEN_ALWAYS) && LookUp(*mapped, st) && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return INVALID_HANDLE_VALUE;
    }
    bool existed = false;
    const int fd = OpenForDisposition(*mapped, access, creation, existed);
    if (fd < 0) {
        return INVALID_HANDLE_VALUE;
    }
    // Checks what was actually opened; the descriptor is closed here because no handle owns it
    // yet.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    const bool reportsExisting = creation == CREATE_ALWAYS || creation == OPEN_ALWAYS;
    // ERROR_ALREADY_EXISTS with a valid handle only for CREATE_ALWAYS or OPEN_ALWAYS on a file
    // that was already there.
    SetLastError(reportsExisting && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return AddHandle(std::make_shared<FileObject>(fd));
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void*)
{
    // Zeroed first, so it reads 0 on every failure path.
    if (read) {
        *read = 0;
    }
    const auto object = FindHandle(file);
    if (!object) {
        return FALSE;
    }
    // A null buffer is accepted only for a read of zero bytes.
    if (!buffer && toRead > 0) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    DWORD done = 0;
    if (const auto* device = dynamic_cast<DeviceObject*>(object.get())) {
        if (!device->driver().Read(buffer, toRead, &done)) {
            return FALSE;
        }
    } else if (const auto* f = dynamic_cast<FileObject*>(object.get())) {
        // ReadUpTo keeps reading until toRead bytes or the end of the file, so a short count means
        // end of file; at the end the result is TRUE with 0 bytes.
        const ssize_t n = ReadUpTo(f->fd(), buffer, toRead);
        if (n < 0) {
            return Fail(ErrorFromErrno(errno));
        }
        // n never exceeds toRead, so it fits a DWORD.
        done = static_cast<DWORD>(n);
    } else {
        // Other kernel objects, such as events, give ERROR_INVALID_HANDLE.
        return Fail(ERROR_INVALID_HANDLE);
    }
    if (read) {
        *read = done;
    }
    return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written, void*)
{
    if (written) {
        *written = 0;
    }
    const auto object = FindHandle(file);
    if (!object) {
        return FALSE;
    }
    if (!buffer && toWrite > 0) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    DWORD done = 0;
    if (const auto* device = dynamic_cast<DeviceObject*>(object.get())) {
        if (!device->driver().Write(buffer, toWrite, &done)) {
            return FALSE;
        }
    } else if (const auto* f = dynamic_cast<FileObject*>(object.get())) {
        // WriteAll writes every byte or fails; on failure *written stays 0, even if part was
        // written.
        if (!WriteAll(f->fd(), buffer, toWrite)) {
            return Fail(ErrorFromErrno(errno));
        }
        done = toWrite;
    } else {
        return Fail(ERROR_INVALID_HANDLE);
    }
    if (written) {
        *written = done;
    }
    return TRUE;
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh)
{
    // Only file handles; a device handle gives INVALID_FILE_SIZE. A code is set only when fstat
    // fails.
    const auto object = FindHandleOf<FileObject>(file);
    struct stat st {};
    if (!object || ::fstat(object->fd(), &st) != 0) {
        if (object) {
            SetLastError(ErrorFromErrno(errno));
        }
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<ULONGLONG>(st.st_size);
    if (sizeHigh) {
        *sizeHigh = static_cast<DWORD>(size >> 32);
    }
    // INVALID_FILE_SIZE is also a valid low part; callers tell by the error.
    SetLastError(ERROR_SUCCESS);
    // A size of 0x140000000 gives a high part of 1 and a low part of 0x40000000.
    return static_cast<DWORD>(size & 0xFFFFFFFF);
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method)
{
    const auto object = FindHandleOf<FileObject>(file);
    if (!object) {
        return INVALID_SET_FILE_POINTER;
    }
    const int whence = method == FILE_BEGIN     ? SEEK_SET
                       : method == FILE_CURRENT ? SEEK_CUR
                       : method == FILE_END     ? SEEK_END
                                                : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // With a high part the distance is 64 bits; without, a signed 32.
    const off_t offset =
        distanceHigh
            ? static_cast<off_t>((static_cast<ULONGLONG>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                 static_cast<DWORD>(distance))
            : static_cast<off_t>(distance);
    // With a high part of -1 and a distance of -10, the offset is 0xFFFFFFFFFFFFFFF6, which is
    // -10; without a high part, -10 is sign-extended.
    const off_t position = ::lseek(object->fd(), offset, whence);
    if (position < 0) {
        // An EINVAL from lseek, such as a seek to before the start, becomes ERROR_NEGATIVE_SEEK; a
        // bad method was already refused above.
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    const auto result = static_cast<ULONGLONG>(position);
    // Without distanceHigh, the high bits of a position at or beyond 4 GiB are not returned.
    if (distanceHigh) {
        *distanceHigh = static_cast<LONG>(result >> 32);
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(result & 0xFFFFFFFF);
}

BOOL SetEndOfFile(HANDLE file)
{
    const auto object = FindHandleOf<FileObject>(file);
    if (!object) {
        return FALSE;
    }
    // The file is cut or extended to the current position; TruncateTo is shown to the change hook
    // first.
    const off_t position = ::lseek(object->fd(), 0, SEEK_CUR);
    if (position < 0 || TruncateTo(object->fd(), position) != 0) {
        return Fail(ErrorFromErrno(errno));
    }
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file)
{
    const auto object = FindHandle(file);
    if (!object) {
        return FALSE;
    }
    if (const auto* f = dynamic_cast<FileObject*>(object.get())) {
        return SyncToDisk(f->fd()) == 0 ? TRUE : Fail(ErrorFromErrno(errno));
    }
    // A device has nothing to flush and gives TRUE; any other object gives ERROR_INVALID_HANDLE.
    return dynamic_cast<DeviceObject*>(object.get()) ? TRUE : Fail(ERROR_INVALID_HANDLE);
}

std::shared_ptr<DeviceDriver> wince::DriverOfHandle(HANDLE device)
{
    // Any handle that is not an open device gives null.
    const auto object = FindHandleOf<DeviceObject>(device);
    return object ? object->shared() : nullptr;
}

BOOL DeviceIoControl(HANDLE device, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned,
                     void*)
{
    if (returned) {
        *returned = 0;
    }
    const auto object = FindHandle(device);
    if (!object) {
        return FALSE;
    }
    const auto* open = dynamic_cast<DeviceObject*>(object.get());
    // A file handle gives ERROR_NOT_SUPPORTED, not an invalid-handle error.
    if (!open) {
        return Fail(ERROR_NOT_SUPPORTED);
    }
    // The driver sets its own last-error code and *returned.
    return open->driver().IoControl(code, in, inSize, out, outSize, returned) ? TRUE : FALSE;
}
