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

struct Chain {
    // Libraries in the order they were loaded, with the order number of each.
    std::vector<std::pair<std::uint64_t, const ResourceModule*>> libraries;
    const ResourceModule* program = nullptr;
    std::map<HINSTANCE, const ResourceModule*> byHandle;
    HINSTANCE resourceHandle = nullptr; // null: the program
    std::uint64_t registrations = 0;
};

Chain& TheChain()
{
    // Never destroyed: modules leave it as they unload, also at exit.
    static Chain& chain = *new Chain;
    return chain;
}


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
    static HINSTANCE handle = dlopen(nullptr, RTLD_LAZY);
    return handle;
}

void* ProgramLinkMap()
{
    static void* map = [] {
        void* m = nullptr;
        return ProgramHandle() && dlinfo(ProgramHandle(), RTLD_DI_LINKMAP, &m) == 0 ? m : nullptr;
    }();
    return map;
}

const ResourceModule* ModuleOf(HINSTANCE handle)
{
    auto& chain = TheChain();
    if (!handle || handle == ProgramHandle()) {
        return chain.program;
    }
    auto it = chain.byHandle.find(handle);
    return it == chain.byHandle.end() ? nullptr : it->second;
}

// The modules a lookup searches, in order.
std::vector<const ResourceModule*> SearchOrder()
{
    auto& chain = TheChain();
    std::vector<const ResourceModule*> order;
    auto add = [&order](const ResourceModule* module) {
        if (module && std::find(order.begin(), order.end(), module) == order.end()) {
            order.push_back(module);
        }
    };
    add(ModuleOf(chain.resourceHandle));
    for (auto it = chain.libraries.rbegin(); it != chain.libraries.rend(); ++it) {
        add(it->second);
    }
    add(chain.program);
    return order;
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

const mfc::StringResource* FindString(UINT id)
{
    for (const ResourceModule* module : SearchOrder()) {
        if (const auto* found = FindIn(module->Tables().strings, id)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

namespace mfc {

ResourceModule::ResourceModule(ResourceTables tables) : m_tables(tables)
{
    auto& chain = TheChain();
    void* map = LinkMapOf(this);
    if (map && map == ProgramLinkMap()) {
        chain.program = this;
        return;
    }
    chain.libraries.emplace_back(++chain.registrations, this);
}

ResourceModule::~ResourceModule()
{
    auto& chain = TheChain();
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
    for (const ResourceModule* module : SearchOrder()) {
        if (const auto* found = FindIn(module->Tables().dialogs, id)) {
            return *found;
        }
    }
    return std::nullopt;
}

std::optional<Surface> FindBitmapResource(UINT id)
{
    for (const ResourceModule* module : SearchOrder()) {
        const BitmapResource* found = FindIn(module->Tables().bitmaps, id);
        if (!found) {
            continue;
        }
        int width = 0;
        for (std::string_view row : found->rows) {
            width = std::max(width, static_cast<int>(row.size()));
        }
        Surface picture(width, static_cast<int>(found->rows.size()));
        for (int y = 0; y < picture.Height(); ++y) {
            const std::string_view row = found->rows[static_cast<size_t>(y)];
            for (int x = 0; x < static_cast<int>(row.size()); ++x) {
                const char pixel = row[static_cast<size_t>(x)];
                picture.SetPixel(x, y, pixel == '#' || pixel == 'X');
            }
        }
        return picture;
    }
    return std::nullopt;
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
    TheChain().resourceHandle = module == ProgramHandle() ? nullptr : module;
}

HINSTANCE AfxLoadLibrary(LPCTSTR name)
{
    auto& chain = TheChain();
    const std::uint64_t before = chain.registrations;
    HINSTANCE module = ::LoadLibrary(name);
    if (!module) {
        return nullptr;
    }
    // The resources a library brings register while it loads.
    for (const auto& [order, resources] : chain.libraries) {
        if (order > before) {
            chain.byHandle[module] = resources;
        }
    }
    return module;
}

BOOL AfxFreeLibrary(HINSTANCE module)
{
    auto& chain = TheChain();
    if (chain.resourceHandle == module) {
        chain.resourceHandle = nullptr;
    }
    return ::FreeLibrary(module);
}

int LoadString(HINSTANCE module, UINT id, LPWSTR buffer, int size)
{
    const mfc::StringResource* found = nullptr;
    if (const ResourceModule* only = module ? ModuleOf(module) : nullptr) {
        found = FindIn(only->Tables().strings, id);
    } else {
        found = FindString(id);
    }
    if (!found || !buffer || size <= 0) {
        return 0;
    }
    const std::wstring_view text(found->text);
    const int length = std::min(static_cast<int>(text.size()), size - 1);
    std::copy_n(text.data(), length, buffer);
    buffer[length] = L'\0';
    return length;
}

BOOL CString::LoadString(UINT id)
{
    const mfc::StringResource* found = FindString(id);
    if (!found) {
        return FALSE;
    }
    *this = found->text;
    return TRUE;
}
