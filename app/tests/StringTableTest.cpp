// TovraII's own strings beside those of TovraControls' English library, as
// the main program's pages take them.
#include "PanelTest.h"
#include "TovraSupport.h"

#include "mfc/Resources.h"

#include <gtest/gtest.h>

namespace {

class StringTable : public panel_test::PanelTest {
protected:
    // The text of id in one module only; empty when that module lacks it.
    static CString Own(HINSTANCE module, UINT id)
    {
        wchar_t buffer[512];
        return LoadString(module, id, buffer, 512) > 0 ? CString(buffer) : CString();
    }
};

TEST_F(StringTable, EachIdHasOneText)
{
    const HINSTANCE program = AfxGetInstanceHandle();
    HINSTANCE english = AfxLoadLibrary(L"EN_TovraControls.dll");
    ASSERT_NE(english, nullptr);
    int own = 0;
    for (UINT id = 1000; id <= 2212; ++id) {
        const bool inProgram = !Own(program, id).IsEmpty();
        own += inProgram ? 1 : 0;
        EXPECT_FALSE(inProgram && !Own(english, id).IsEmpty()) << "string " << id << " is in both tables";
    }
    EXPECT_GE(own, 300);
    for (UINT id = 1500; id <= 1523; ++id) {
        EXPECT_TRUE(Own(program, id).IsEmpty()) << "string " << id << " belongs to TovraControls";
        EXPECT_FALSE(Own(english, id).IsEmpty()) << "string " << id;
    }
    AfxFreeLibrary(english);
}

TEST_F(StringTable, TextsAreTheSystemsOwn)
{
    struct Case {
        UINT id;
        const wchar_t* text;
    };
    const Case cases[] = {
        {1013, L"Passwords don't match."},
        {1080, L"Date & Time"},
        {1280, L"Français - EU (FR)"},
        {1332, L"Românã (RO)"},
        {1359, L"Español - América Latina (MX)"},
        {1476, L"Exit ="},
        {1514, L"= Quit"}, // from TovraControls' library, through the chain
        {1600, L"Arial"},
        {1601, L"14"},
        {1602, L"700"},
        {2095, L"Save canceled. Values revert to previous settings."},
        {2201, L"Importing font… please wait."},
        {2210, L"Please wait…"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TovraSupport::getLoadStringResource(c.id), c.text) << "string " << c.id;
    }
}

// The date page takes a month's name from 1250 + 2 x month and the model its
// short name from 1251 + 2 x month.
TEST_F(StringTable, MonthsAlternateNameAndShortName)
{
    const HINSTANCE program = AfxGetInstanceHandle();
    EXPECT_EQ(Own(program, 1250), L"January");
    EXPECT_EQ(Own(program, 1272), L"December");
    for (UINT month = 0; month < 12; ++month) {
        const CString name = Own(program, 1250 + 2 * month);
        EXPECT_EQ(Own(program, 1251 + 2 * month), name.Left(3)) << "month " << month + 1;
    }
}

} // namespace
