// A translated language library of TovraII for the tests:
// libFR_TovraII.so beside the test programs.
#include "mfc/ResourceModule.h"

namespace {

const mfc::StringResource kStrings[] = {
    {1000, L"Couper le support"},
    {1001, L"Infos d'état"},
};

const mfc::ResourceModule kResources{{.strings = kStrings}};

} // namespace
