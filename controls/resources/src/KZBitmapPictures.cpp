// kzbitmaps: the controls' pictures, one bit a pixel. Each control has a
// normal picture, drawn below as white lines ('.') on the black ('#') of the
// theme's dark controls (the scroll bar's thumb, on a light track, is black);
// its pressed picture is the normal one inverted and its disabled picture the
// normal one with every other white pixel dropped.
#include "KZBitmaps.h"

#include "mfc/ResourceModule.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

using Rows = std::vector<std::string_view>;

// A command button's frame (OK, Next, Cancel, Back; the text sits inside).
const Rows kCommandFrame = {
    "............",
    ".##########.",
    ".##########.",
    ".##########.",
    ".##########.",
    ".##########.",
    ".##########.",
    ".##########.",
    "............",
};

const Rows kUpArrow = {
    "###.###",
    "##...##",
    "#.....#",
    ".......",
    "#######",
};

const Rows kDownArrow = {
    "#######",
    ".......",
    "#.....#",
    "##...##",
    "###.###",
};

const Rows kCheckBox = {
    "......",
    ".####.",
    ".####.",
    ".####.",
    ".####.",
    "......",
};

const Rows kHelp = {
    "#...#",
    ".###.",
    "###.#",
    "##.##",
    "#####",
    "##.##",
};

// The status button's frame around its colour swatch.
const Rows kStatusFrame = {
    "........",
    ".######.",
    ".######.",
    ".######.",
    ".######.",
    ".######.",
    "........",
};

// The scroll bar's thumb: black, as it lies on the bar's light track.
const Rows kScrollThumb = {
    "####",
    "####",
};

const Rows kListRow = {
    "#...#",
    ".###.",
    ".###.",
    ".###.",
    "#...#",
};

// The gauge's backgrounds, laid side by side over its length.
const Rows kGaugeEmpty = {
    ".#",
    "##",
};

const Rows kGaugeFull = {
    ".",
};

enum class Look { Normal, Down, Disabled };

std::string Derived(std::string_view row, int y, Look look)
{
    std::string out(row);
    for (size_t x = 0; x < out.size(); ++x) {
        const bool white = out[x] == '.';
        if (look == Look::Down) {
            out[x] = white ? '#' : '.';
        } else if (look == Look::Disabled && white && (x + static_cast<size_t>(y)) % 2 == 1) {
            out[x] = '#';
        }
    }
    return out;
}

struct Picture {
    UINT id;
    const Rows* rows;
    Look look;
};

using namespace kzbitmaps;

const Picture kPictures[] = {
    {STATUS_COLOR_NORMAL, &kStatusFrame, Look::Normal}, {STATUS_COLOR_DOWN, &kStatusFrame, Look::Down},
    {OK_NORMAL, &kCommandFrame, Look::Normal},          {OK_DOWN, &kCommandFrame, Look::Down},
    {OK_DISABLED, &kCommandFrame, Look::Disabled},      {CANCEL_NORMAL, &kCommandFrame, Look::Normal},
    {CANCEL_DOWN, &kCommandFrame, Look::Down},          {CANCEL_DISABLED, &kCommandFrame, Look::Disabled},
    {NEXT_NORMAL, &kCommandFrame, Look::Normal},        {NEXT_DOWN, &kCommandFrame, Look::Down},
    {NEXT_DISABLED, &kCommandFrame, Look::Disabled},    {BACK_NORMAL, &kCommandFrame, Look::Normal},
    {BACK_DOWN, &kCommandFrame, Look::Down},            {BACK_DISABLED, &kCommandFrame, Look::Disabled},
    {UP_NORMAL, &kUpArrow, Look::Normal},               {UP_DOWN, &kUpArrow, Look::Down},
    {UP_DISABLED, &kUpArrow, Look::Disabled},           {DOWN_NORMAL, &kDownArrow, Look::Normal},
    {DOWN_DOWN, &kDownArrow, Look::Down},               {DOWN_DISABLED, &kDownArrow, Look::Disabled},
    {CHECKBOX_NORMAL, &kCheckBox, Look::Normal},        {CHECKBOX_DOWN, &kCheckBox, Look::Down},
    {CHECKBOX_DISABLED, &kCheckBox, Look::Disabled},    {HELP_NORMAL, &kHelp, Look::Normal},
    {HELP_DOWN, &kHelp, Look::Down},                    {HELP_DISABLED, &kHelp, Look::Disabled},
    {LIST_ROW_NORMAL, &kListRow, Look::Normal},         {LIST_ROW_DOWN, &kListRow, Look::Down},
    {LIST_ROW_DISABLED, &kListRow, Look::Disabled},     {SCROLL_THUMB, &kScrollThumb, Look::Normal},
    {GAUGE_EMPTY, &kGaugeEmpty, Look::Normal},          {GAUGE_FULL, &kGaugeFull, Look::Normal},
};

// The rows of every picture, kept for the library's life: the resource
// table points into them.
std::vector<std::vector<std::string>> DrawAll()
{
    std::vector<std::vector<std::string>> all;
    for (const Picture& picture : kPictures) {
        std::vector<std::string> rows;
        for (size_t y = 0; y < picture.rows->size(); ++y) {
            rows.push_back(Derived((*picture.rows)[y], static_cast<int>(y), picture.look));
        }
        all.push_back(std::move(rows));
    }
    return all;
}

const std::vector<std::vector<std::string>> kDrawn = DrawAll();

std::vector<mfc::BitmapResource> Table()
{
    std::vector<mfc::BitmapResource> table;
    for (size_t i = 0; i < kDrawn.size(); ++i) {
        table.push_back({kPictures[i].id, std::vector<std::string_view>(kDrawn[i].begin(), kDrawn[i].end())});
    }
    return table;
}

const std::vector<mfc::BitmapResource> kBitmaps = Table();

const mfc::ResourceModule kResources{{.bitmaps = kBitmaps}};

} // namespace
