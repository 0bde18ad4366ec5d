// A new start's drawing of a text in a face, for the tests that change font
// files under a running program: font_drawing_program DEVICE OUT FACE SIZE...
// writes OUT/lcd-SIZE and OUT/label-SIZE (FontDrawing.h) for each size.
#include "FontDrawing.h"

#include "wince/DeviceFolder.h"
#include "wince/Utf8.h"

#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 5) {
        return 2;
    }
    wince::SetDeviceFolder(argv[1]);
    const std::filesystem::path out = argv[2];
    const std::wstring face = wince::FromUtf8(argv[3]);
    font_drawing::LabelText label(face);
    for (int i = 4; i < argc; ++i) {
        const int size = std::stoi(argv[i]);
        std::ofstream(out / ("lcd-" + std::to_string(size)), std::ios::binary)
            << font_drawing::LcdFont(face, size).Draw();
        std::ofstream(out / ("label-" + std::to_string(size)), std::ios::binary) << label.Print(size, true);
    }
    return 0;
}
