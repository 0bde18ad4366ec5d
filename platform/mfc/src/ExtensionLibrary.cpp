#include "mfc/ExtensionLibrary.h"

#include <algorithm>
#include <vector>

namespace mfc {

namespace {

struct Libraries {
    std::vector<ExtensionLibrary*> waiting; // in the order they loaded
    bool started = false;
};

Libraries& TheLibraries()
{
    // Never destroyed: libraries leave it as they unload, also at exit.
    static Libraries& libraries = *new Libraries;
    return libraries;
}

} // namespace

ExtensionLibrary::ExtensionLibrary(std::function<void()> attach, std::function<void()> detach)
    : m_attach(std::move(attach)), m_detach(std::move(detach))
{
    Libraries& libraries = TheLibraries();
    if (libraries.started) {
        Attach();
    } else {
        libraries.waiting.push_back(this);
    }
}

ExtensionLibrary::~ExtensionLibrary()
{
    std::erase(TheLibraries().waiting, this);
    if (m_attached && m_detach) {
        m_detach();
    }
}

void ExtensionLibrary::Attach()
{
    m_attached = true;
    if (m_attach) {
        m_attach();
    }
}

void AttachExtensionLibraries()
{
    Libraries& libraries = TheLibraries();
    libraries.started = true;
    // An attach may load further libraries; those attach as they load.
    while (!libraries.waiting.empty()) {
        ExtensionLibrary* library = libraries.waiting.front();
        libraries.waiting.erase(libraries.waiting.begin());
        library->Attach();
    }
}

} // namespace mfc
