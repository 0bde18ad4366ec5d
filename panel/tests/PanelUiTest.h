// The fixture of the panel's dialog tests: TovraControls' English library
// on the UI harness, with the panel font that the main program sets at
// start-up (Arial, 14 pixels, bold).
#pragma once

#include "PanelTest.h"
#include "TovraSupport.h"

#include <cstring>

class PanelUiTest : public panel_test::PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        TovraSupport::setTovraFont(PanelFont());
    }

    static LOGFONTW PanelFont()
    {
        LOGFONTW font{};
        font.lfHeight = 14;
        font.lfWeight = 700;
        font.lfCharSet = 1;
        std::wcscpy(font.lfFaceName, L"Arial");
        return font;
    }

    bool Black(int x, int y) { return Lcd().GetPixel(x, y); }
};
