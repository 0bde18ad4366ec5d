/*
 * Keeps one process-wide chain of resource modules and answers string, dialog and bitmap lookups
 * from it. Each ResourceModule joins the chain when constructed, as the program's module if it
 * lives in the main executable or else as a library with a rising order number, and leaves when
 * destroyed. A lookup asks the module of the current resource handle first, then the libraries
 * (newest first), then the program. AfxLoadLibrary ties the modules registered during a load to
 * the returned handle. Every change a lookup could see bumps a counter, so callers can tell when
 * cached results are stale.
 */
#include "mfc/Resources.h"

#include "mfc/ResourceModule.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace {

using mfc::ResourceModule;

// byHandle maps a handle from AfxLoadLibrary to the module that registered while it loaded;
// registrations supplies the rising order numbers.
struct Chain {
    // Libraries in the order they were loaded, with the order number of each.
    std::vector<std::pair<std::uint64_t, const ResourceModule*>> libraries;
    const ResourceModule* program = nullptr;
    std::map<HINSTANCE, const ResourceModule*> byHandle;
    HINSTANCE resourceHandle = nullptr; // null: the program
    std::uint64_t registrations = 0;
    // Every change of what a lookup can find (see ResourceChainChanges).
    std::uint64_t changes = 0;
};

// A function-local static is built on first use, so module constructors that run during static
// initialization still find the chain.
Chain& TheChain()
{
    // Never destroyed: modules leave it as they unload, also at exit.
    static Chain& chain = *new Chain;
    return chain;
}


// Link map of the shared object that holds the address, or null if dladdr1 cannot place it.
void* LinkMapOf(const void* address)
{
    Dl_info info;
    void* map = nullptr;
    if (dladdr1(address, &info, &map, RTLD_DL_LINKMAP) == 0) {
        return nullptr;
    }
    return map;
}

HINSTANCE ProgramHandle()
{
    // dlopen of null names the main program; the handle is fetched once and reused.
    static HINSTANCE handle = dlopen(nullptr, RTLD_LAZY);
    return handle;
}

void* ProgramLinkMap()
{
    // Null if the program handle is missing or dlinfo fails; a module whose link map is null then
    // registers as a library.
    static void* map = [] {
        void* m = nullptr;
        return ProgramHandle() && dlinfo(ProgramHandle(), RTLD_DI_LINKMAP, &m) == 0 ? m : nullptr;
    }();
    return map;
}

// Both null and the program handle mean the program's module, which may itself be null; a handle
// never seen gives null.
const ResourceModule* ModuleOf(HINSTANCE handle)
{
    auto& chain = TheChain();
    if (!handle || handle == ProgramHandle()) {
        return chain.program;
    }
    auto it = chain.byHandle.find(handle);
    return it == chain.byHandle.end() ? nullptr : it->second;
}

template <class Entry>
const Entry* FindIn(std::span<const Entry> entries, UINT id)
{
    for (const Entry& entry : entries) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

// The first entry of the id that the modules a lookup searches have, asking
// them in order: the resource handle's, the libraries (the one loaded last
// first), the program's. Walks the chain in place: strings are looked up by
// the hundred at start-up.
template <class Entry>
const Entry* SearchChain(std::span<const Entry> mfc::ResourceTables::*table, UINT id)
{
    auto& chain = TheChain();
    const ResourceModule* first = ModuleOf(chain.resourceHandle);
    if (first) {
        if (const Entry* found = FindIn(first->Tables().*table, id)) {
            return found;
        }
    }
    for (auto it = chain.libraries.rbegin(); it != chain.libraries.rend(); ++it) {
        // The resource handle's module was already searched; skipping it here and below avoids
        // asking it twice.
        if (it->second != first) {
            if (const Entry* found = FindIn(it->second->Tables().*table, id)) {
                return found;
            }
        }
    }
    if (chain.program && chain.program != first) {
        return FindIn(chain.program->Tables().*table, id);
    }
    return nullptr;
}

const mfc::StringResource* FindString(UINT id)
{
    return SearchChain(&mfc::ResourceTables::strings, id);
}

} // namespace

namespace mfc {

// A module whose link map is the program's becomes chain.program; any other gets the next order
// number, e.g. the third registration is stored with order 3.
ResourceModule::ResourceModule(ResourceTables tables) : m_tables(tables)
{
    auto& chain = TheChain();
    void* map = LinkMapOf(this);
    if (map && map == ProgramLinkMap()) {
        chain.program = this;
        ++chain.changes;
        return;
    }
    chain.libraries.emplace_back(++chain.registrations, this);
    ++chain.changes;
}

// Removes the module from every place it is held and drops a resource handle that named it, so
// lookups fall back to the rest of the chain.
ResourceModule::~ResourceModule()
{
    auto& chain = TheChain();
    ++chain.changes;
    if (chain.program == this) {
        chain.program = nullptr;
    }
    std::erase_if(chain.libraries, [this](const auto& entry) { return entry.second == this; });
    for (auto it = chain.byHandle.begin(); it != chain.byHandle.end();) {
        if (it->second == this) {
            if (chain.resourceHandle == it->first) {
                chain.resourceHandle = nullptr;
            }
            it = chain.byHandle.erase(it);
        } else {
            ++it;
        }
    }
}

std::optional<CString> FindStringResource(UINT id)
{
    const StringResource* found = FindString(id);
    if (!found) {
        return std::nullopt;
    }
    return CString(found->text);
}

std::optional<DialogTemplate> FindDialogTemplate(UINT id)
{
    if (const auto* found = SearchChain(&mfc::ResourceTables::dialogs, id)) {
        return *found;
    }
    return std::nullopt;
}

std::uint64_t ResourceChainChanges()
{
    return TheChain().changes;
}

// The width is the longest row; shorter rows stay white on the right. Pixel x sets bit 7 - x % 8
// of byte x / 8: x = 10 sets 0x20 in byte 1.
std::optional<Surface> FindBitmapResource(UINT id)
{
    const BitmapResource* found = SearchChain(&mfc::ResourceTables::bitmaps, id);
    if (!found) {
        return std::nullopt;
    }
    int width = 0;
    for (std::string_view row : found->rows) {
        width = std::max(width, static_cast<int>(row.size()));
    }
    // A new surface is white and nobody watches it: the black bits are set
    // straight into its rows.
    Surface picture(width, static_cast<int>(found->rows.size()));
    for (int y = 0; y < picture.Height(); ++y) {
        const std::string_view row = found->rows[static_cast<size_t>(y)];
        std::uint8_t* bits = picture.Row(y);
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            if (row[static_cast<size_t>(x)] == '#' || row[static_cast<size_t>(x)] == 'X') {
                bits[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
            }
        }
    }
    return picture;
}

} // namespace mfc

HINSTANCE AfxGetInstanceHandle()
{
    return ProgramHandle();
}

HINSTANCE AfxGetResourceHandle()
{
    auto& chain = TheChain();
    return chain.resourceHandle ? chain.resourceHandle : ProgramHandle();
}

void AfxSetResourceHandle(HINSTANCE module)
{
    auto& chain = TheChain();
    // Storing the program's handle as null keeps one spelling for "the program", matching
    // ModuleOf.
    chain.resourceHandle = module == ProgramHandle() ? nullptr : module;
    ++chain.changes;
}

HINSTANCE AfxLoadLibrary(LPCTSTR name)
{
    auto& chain = TheChain();
    // Libraries registered after this count belong to this load; if several do, the one registered
    // last wins the handle.
    const std::uint64_t before = chain.registrations;
    HINSTANCE module = ::LoadLibrary(name);
    if (!module) {
        return nullptr;
    }
    // The resources a library brings register while it loads.
    for (const auto& [order, resources] : chain.libraries) {
        if (order > before) {
            chain.byHandle[module] = resources;
            ++chain.changes;
        }
    }
    return module;
}

BOOL AfxFreeLibrary(HINSTANCE module)
{
    auto& chain = TheChain();
    // Cleared before freeing so no lookup goes through a handle whose modules are about to unload.
    if (chain.resourceHandle == module) {
        chain.resourceHandle = nullptr;
        ++chain.changes;
    }
    return ::FreeLibrary(module);
}

int LoadString(HINSTANCE module, UINT id, LPWSTR buffer, int size)
{
    const mfc::StringResource* found = nullptr;
    // A known module is searched alone; null or an unknown handle searches the whole chain.
    if (const ResourceModule* only = module ? ModuleOf(module) : nullptr) {
        found = FindIn(only->Tables().strings, id);
    } else {
        found = FindString(id);
    }
    if (!found || !buffer || size <= 0) {
        return 0;
    }
    const std::wstring_view text(found->text);
    // Copies at most size - 1 characters and always terminates: with size 4, "Hello" becomes "Hel"
    // and 3 is returned.
    const int length = std::min(static_cast<int>(text.size()), size - 1);
    std::copy_n(text.data(), length, buffer);
    buffer[length] = L'\0';
    return length;
}

BOOL CString::LoadString(UINT id)
{
    // Searches the whole chain and leaves the string unchanged on a miss.
    const mfc::StringResource* found = FindString(id);
    if (!found) {
        return FALSE;
    }
    *this = found->text;
    return TRUE;
}
