// The fixture of the dialog tests: the panel's texts (PanelTest) and the
// shared font the main program sets at start-up, Arial of 14 pixels, bold.
#pragma once

#include "PanelTest.h"
#include "TovraSupport.h"

#include <cwchar>

class PanelDialogTest : public panel_test::PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        LOGFONTW font{};
        font.lfHeight = 14;
        font.lfWeight = 700;
        font.lfCharSet = 1;
        std::wcscpy(font.lfFaceName, L"Arial");
        TovraSupport::setTovraFont(font);
    }
};
