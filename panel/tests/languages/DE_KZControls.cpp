// A translated language library of KZControls for the tests:
// libDE_KZControls.so beside the test programs.
#include "mfc/ResourceModule.h"

namespace {

const mfc::StringResource kStrings[] = {
    {6181, L"Sonntag,Montag,Dienstag,Mittwoch,Donnerstag,Freitag,Samstag"},
};

const mfc::ResourceModule kResources{{.strings = kStrings}};

} // namespace
