// TovraSupport: strings by id, the shared font and the devices.
#include "PanelTest.h"
#include "TovraSupport.h"

#include "wince/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>

namespace {

using panel_test::PanelTest;

class Support : public PanelTest {};

TEST_F(Support, AStringMissingFromTheChainIsLoggedAndNeverEmpty)
{
    // An id in the chain comes back with no miss counted; an unknown id gives the fallback text
    // and counts one miss.
    EXPECT_EQ(TovraSupport::getLoadStringResource(1511), L"Resume job or\r\nquit printing?");
    EXPECT_EQ(TakeChainMisses(), 0);
    EXPECT_EQ(TovraSupport::getLoadStringResource(4242), L"Menu Not Found");
    EXPECT_EQ(TakeChainMisses(), 1);
}

TEST_F(Support, TheSharedFontKeepsAFaceOf31Characters)
{
    LOGFONTW full;
    // emptyLOGFonts leaves the weight at 0.
    TovraSupport::emptyLOGFonts(full);
    EXPECT_EQ(full.lfWeight, 0);
    full.lfHeight = 14;
    full.lfWeight = FW_BOLD;
    std::fill(full.lfFaceName, full.lfFaceName + LF_FACESIZE, L'A'); // no terminating zero
    LOGFONTW copy;
    // Height and weight carry over; the unterminated face is cut to LF_FACESIZE - 1 characters and
    // ends in a zero.
    TovraSupport::copyLOGFonts(full, copy);
    EXPECT_EQ(copy.lfHeight, 14);
    EXPECT_EQ(copy.lfWeight, FW_BOLD);
    EXPECT_EQ(std::wcslen(copy.lfFaceName), static_cast<size_t>(LF_FACESIZE - 1));

    LOGFONTW arial;
    TovraSupport::emptyLOGFonts(arial);
    arial.lfHeight = 14;
    arial.lfWeight = FW_BOLD;
    std::wcscpy(arial.lfFaceName, L"Arial");
    // createTovraFont builds the shared font from the face set here; with a null CFont it answers
    // false.
    TovraSupport::setTovraFont(arial);
    CFont shared;
    ASSERT_TRUE(TovraSupport::createTovraFont(&shared, nullptr));
    LOGFONTW made;
    shared.GetLogFont(&made);
    EXPECT_STREQ(made.lfFaceName, L"Arial");
    EXPECT_EQ(made.lfHeight, 14);
    EXPECT_FALSE(TovraSupport::createTovraFont(nullptr, &arial));
}

TEST_F(Support, TheDevicesOpenOnFirstUse)
{
    // PRN opens the printer once and hands back the same handle each time; getPRNHandle gives a
    // separate handle, which the caller closes.
    const HANDLE printer = TovraSupport::PRN();
    ASSERT_NE(printer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(TovraSupport::PRN(), printer) << "opened once";
    EXPECT_NE(TovraSupport::KBD(), INVALID_HANDLE_VALUE);
    EXPECT_NE(TovraSupport::DSP(), nullptr);

    HANDLE own = INVALID_HANDLE_VALUE;
    ASSERT_TRUE(TovraSupport::getPRNHandle(own));
    EXPECT_NE(own, printer);
    EXPECT_TRUE(CloseHandle(own));
}

} // namespace
