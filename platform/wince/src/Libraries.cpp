// Libraries by their Windows name: "X.dll" is the shared library "libX.so",
// looked for beside the running program first, then where the dynamic loader
// looks. A name with a folder in it is refused, so no library is loaded from
// a path that data chose.
#include "wince/Processes.h"

#include "FileErrors.h"
#include "FolderEntries.h"
#include "PathText.h"
#include "wince/CodePage.h"
#include "wince/Errors.h"
#include "wince/NoCase.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>

using namespace wince;
namespace fs = std::filesystem;

namespace {

std::mutex g_modulesMutex;
// The libraries LoadLibrary handed out, with how many times each. Never
// destroyed: a library's own static destructors may free libraries at exit.
std::map<void*, int>& Modules()
{
    static std::map<void*, int>& modules = *new std::map<void*, int>;
    return modules;
}

bool IsLoaded(HMODULE module)
{
    std::lock_guard lock(g_modulesMutex);
    return Modules().count(module) > 0;
}

std::optional<std::string> LinuxLibraryName(std::wstring_view name)
{
    if (name.empty() || name.find_first_of(L"\\/") != std::wstring_view::npos ||
        name.find(L"..") != std::wstring_view::npos) {
        return std::nullopt;
    }
    if (name.size() > 4 && EqualNoCase(name.substr(name.size() - 4), L".dll")) {
        name.remove_suffix(4);
    }
    return "lib" + ToUtf8(name) + ".so";
}

// The running program's folder, which stays where it is for the run.
const fs::path& ProgramFolder()
{
    static const fs::path folder = [] {
        std::error_code error;
        return fs::read_symlink("/proc/self/exe", error).parent_path();
    }();
    return folder;
}

// The library file in the program's folder, its name matched without regard
// to case as Windows matches library names.
std::optional<fs::path> FindBesideProgram(const std::string& fileName)
{
    const fs::path& folder = ProgramFolder();
    struct stat st {};
    if (::stat((folder / fileName).c_str(), &st) == 0) {
        return folder / fileName;
    }
    std::optional<fs::path> found;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        const std::wstring wanted = FoldCase(FromUtf8(fileName));
        ForEachEntry(dir, [&](const char* name) {
            if (!found && FoldCase(FromUtf8(name)) == wanted) {
                found = folder / name;
            }
        });
        ::close(dir);
    }
    return found;
}

} // namespace

HMODULE LoadLibrary(LPCWSTR name)
{
    const auto fileName = LinuxLibraryName(name ? name : L"");
    if (!fileName) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* module = nullptr;
    if (const auto beside = FindBesideProgram(*fileName)) {
        module = ::dlopen(beside->c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            std::cerr << "LoadLibrary: " << ::dlerror() << '\n'; // there, but it does not load
        }
    } else {
        module = ::dlopen(fileName->c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!module) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard lock(g_modulesMutex);
    ++Modules()[module];
    return module;
}

BOOL FreeLibrary(HMODULE module)
{
    {
        std::lock_guard lock(g_modulesMutex);
        const auto it = Modules().find(module);
        if (it == Modules().end()) {
            return Fail(ERROR_INVALID_HANDLE);
        }
        if (--it->second == 0) {
            Modules().erase(it);
        }
    }
    ::dlclose(module);
    return TRUE;
}

void* GetProcAddress(HMODULE module, LPCWSTR name)
{
    if (!IsLoaded(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* address = name ? ::dlsym(module, Narrow(name).c_str()) : nullptr;
    if (!address) {
        SetLastError(ERROR_PROC_NOT_FOUND);
    }
    return address;
}

DWORD GetModuleFileName(HMODULE module, LPWSTR fileName, DWORD size)
{
    std::wstring name;
    if (!module) {
        name = FromUtf8(fs::read_symlink("/proc/self/exe").filename().string()) + L".exe";
    } else {
        link_map* map = nullptr;
        if (!IsLoaded(module) || ::dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        std::string file = fs::path(map->l_name).filename().string();
        if (file.starts_with("lib") && file.ends_with(".so")) {
            file = file.substr(3, file.size() - 6);
        }
        name = FromUtf8(file) + L".dll";
    }
    const std::wstring path = L"\\Windows\\" + name;
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const size_t copied = std::min<size_t>(path.size(), size - 1);
    path.copy(fileName, copied);
    fileName[copied] = L'\0';
    if (copied < path.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(copied);
}

