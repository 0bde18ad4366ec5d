// A translated language library of TovraII for the tests:
// libDE_TovraII.so beside the test programs. As it loads it notes the text
// of a string it does not carry, so a test sees which library was still
// loaded then.
#include "mfc/ResourceModule.h"
#include "mfc/Resources.h"

namespace {

const CString g_seenAtLoad = mfc::FindStringResource(1001).value_or(CString());

const mfc::StringResource kStrings[] = {
    {1000, L"Medium schneiden"},
    {1003, L"Druckereinstellungen"},
    {1078, L"Sprache"},
    {1276, L"Englisch"},
    {1381, L"Zoll"},
    {1600, L"Eine Schrift mit einem sehr langen Namen"},
};

// The Language row's icon (a globe in English): a "D", so that a test sees
// which library the menu took its icons from.
const mfc::BitmapResource kBitmaps[] = {
    {143,
     {"................", "................", "..#########.....", "..##......##....", "..##.......##...",
      "..##........##..", "..##........##..", "..##........##..", "..##........##..", "..##........##..",
      "..##........##..", "..##.......##...", "..##......##....", "..#########.....", "................",
      "................"}},
};

const mfc::ResourceModule kResources{{.strings = kStrings, .bitmaps = kBitmaps}};

} // namespace

extern "C" const wchar_t* TextSeenAtLoad()
{
    return g_seenAtLoad.GetString();
}
