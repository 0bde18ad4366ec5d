/*
 * Supplies the test program's bitmap resources: the printer icon, kept as rows of text, is
 * registered under kPrinterIcon in a static ResourceModule, so rows built with that icon id can
 * show it.
 */
#include "MenuResources.h"

#include "mfc/ResourceModule.h"

namespace menu_test {

// A function-local static built on the first call; its string_views refer to literals, so the
// returned rows stay valid for the program's whole run.
const std::vector<std::string_view>& PrinterIconArt()
{
    static const std::vector<std::string_view> art{
        "................", "....########....", "....#......#....", "....#.####.#....",
        "....#......#....", "..############..", ".#............#.", ".#..........###.",
        ".#............#.", ".##############.", "..#..........#..", "..#.########.#..",
        "..#..........#..", "..############..", "................", "................",
    };
    return art;
}

namespace {

const mfc::BitmapResource kBitmaps[] = {{kPrinterIcon, PrinterIconArt()}};
const mfc::ResourceModule kResources{{.bitmaps = kBitmaps}};

} // namespace
} // namespace menu_test
