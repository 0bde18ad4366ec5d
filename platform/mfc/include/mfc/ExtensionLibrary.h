// The entry point of an MFC extension library: what it does as the process
// takes it up and as it lets it go. A library's start-up may read the device
// folder (its language library is named by a registry value), which main
// chooses only after the program's libraries have loaded; so a library
// declares one ExtensionLibrary, and its attach runs when the program starts
// its application (RunApplication, or AttachExtensionLibraries where there is
// none, as in a test), in the order the libraries loaded, or at once for a
// library loaded after that. Its detach runs as the library unloads, once it
// was attached.
#pragma once

#include <functional>

namespace mfc {

class ExtensionLibrary {
public:
    ExtensionLibrary(std::function<void()> attach, std::function<void()> detach);
    ~ExtensionLibrary();
    ExtensionLibrary(const ExtensionLibrary&) = delete;
    ExtensionLibrary& operator=(const ExtensionLibrary&) = delete;

private:
    friend void AttachExtensionLibraries();
    void Attach();

    std::function<void()> m_attach;
    std::function<void()> m_detach;
    bool m_attached = false;
};

// Attaches every library not attached yet; from then on a library attaches as
// it loads. Later calls attach nothing more.
void AttachExtensionLibraries();

} // namespace mfc
