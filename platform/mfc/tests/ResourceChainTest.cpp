/*
 * Checks the order in which string, bitmap and dialog resources are looked up: the program's own
 * module first, then a language library loaded and made the resource handle, searched ahead of the
 * program. Text loads an id into a string preset to "unchanged", so a failed lookup shows as that
 * preset. TearDown sets the resource handle back to the instance handle, so a library chosen in
 * one test does not steer lookups in the next. The expected library strings are those of the
 * language resource module.
 */
#include "TestResources.h"

#include "mfc/CBitmap.h"
#include "mfc/Resources.h"
#include "wince/Errors.h"

#include <gtest/gtest.h>

namespace {

CString Text(UINT id)
{
    CString text(L"unchanged");
    text.LoadString(id);
    return text;
}

class ResourceChain : public ::testing::Test {
protected:
    void TearDown() override { AfxSetResourceHandle(AfxGetInstanceHandle()); }
};

TEST_F(ResourceChain, TheProgramsOwnResourcesAreFoundById)
{
    EXPECT_EQ(Text(kProgramString), L"Ready");
    // 4242 is not a resource id anywhere, and a failed load leaves the string as it was.
    EXPECT_EQ(Text(4242), L"unchanged") << "a missing id changed the string";
    CString missing;
    EXPECT_FALSE(missing.LoadString(4242));

    CBitmap arrow;
    ASSERT_TRUE(arrow.LoadBitmap(kArrowBitmap));
    EXPECT_EQ(arrow.GetSize(), CSize(4, 5));
    // Pixels are read as booleans from the bitmap's surface: (3, 0) and (1, 2) set, (2, 0) clear.
    const mfc::Surface& pixels = *arrow.GetSurface();
    EXPECT_TRUE(pixels.GetPixel(3, 0));
    EXPECT_FALSE(pixels.GetPixel(2, 0));
    EXPECT_TRUE(pixels.GetPixel(1, 2));
    EXPECT_FALSE(CBitmap().LoadBitmap(4242));

    const auto dialog = mfc::FindDialogTemplate(kControlsDialog);
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->controls.size(), 3u);
    EXPECT_EQ(dialog->controls[1].id, 4010);
    // The library's dialog is not found while only the program is on the chain.
    EXPECT_FALSE(mfc::FindDialogTemplate(kLibraryDialog));
}

TEST_F(ResourceChain, AMissingLanguageLibraryLeavesTheProgramsStrings)
{
    SetLastError(0);
    // A library that cannot be found gives null and ERROR_MOD_NOT_FOUND, and the resource handle
    // stays on the program.
    EXPECT_EQ(AfxLoadLibrary(L"XX_MfcTestResources.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
    EXPECT_EQ(Text(kProgramString), L"Ready");
    EXPECT_EQ(Text(kLibraryOnlyString), L"unchanged");
}

TEST_F(ResourceChain, TheResourceHandleIsSearchedFirstAndThenTheProgram)
{
    HINSTANCE library = AfxLoadLibrary(L"EN_MfcTestResources.dll");
    ASSERT_NE(library, nullptr);
    AfxSetResourceHandle(library);
    EXPECT_EQ(AfxGetResourceHandle(), library);
    // The library's copy of a string overrides the program's, while a string only the program has
    // is still found further down the chain.
    EXPECT_EQ(Text(kProgramString), L"Bereit");
    EXPECT_EQ(Text(kLibraryOnlyString), L"Only the library has this");
    EXPECT_EQ(Text(kProgramOnlyString), L"Only the program has this");
    EXPECT_TRUE(mfc::FindDialogTemplate(kLibraryDialog));

    wchar_t buffer[4];
    // A buffer of 4 takes at most 3 characters and the terminator, so the return is 3 and the text
    // is cut.
    EXPECT_EQ(LoadString(library, kProgramString, buffer, 4), 3);
    EXPECT_STREQ(buffer, L"Ber");
    EXPECT_EQ(LoadString(library, kProgramOnlyString, buffer, 4), 0) << "a module's own lookup searched the chain";

    // Freeing the library that is the resource handle puts the handle back on the program.
    EXPECT_TRUE(AfxFreeLibrary(library));
    EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
    EXPECT_EQ(Text(kProgramString), L"Ready");
    EXPECT_EQ(Text(kLibraryOnlyString), L"unchanged");
}

TEST_F(ResourceChain, ALibraryLoadedByNameJoinsTheChainAfterTheResourceHandle)
{
    // Loaded with plain LoadLibrary and a lower-case name, the library is not made the resource
    // handle; it is only searched after it.
    HMODULE library = LoadLibrary(L"en_mfctestresources.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(Text(kLibraryOnlyString), L"Only the library has this");
    EXPECT_EQ(Text(kProgramString), L"Ready") << "the chain came before the resource handle";
    FreeLibrary(library);
    EXPECT_EQ(Text(kLibraryOnlyString), L"unchanged");
}

} // namespace
