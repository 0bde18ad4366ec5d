// A translated language library of TovraControls for the tests:
// libDE_TovraControls.so beside the test programs.
#include "mfc/ResourceModule.h"

namespace {

const mfc::StringResource kStrings[] = {
    {1500, L"Bereit"},
    {1501, L"Drucken..."},
};

const mfc::ResourceModule kResources{{.strings = kStrings}};

} // namespace
