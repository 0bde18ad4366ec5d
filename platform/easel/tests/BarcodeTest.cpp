/*
 * Bar code tests: most make one bar code object through YInterface, render the current label into
 * a raster, and then read it back with the scanning helpers or measure its black dots. Others
 * check the symbology table and the encoder directly. The log collector counts the refusals that a
 * render reports.
 */
#include "TestSupport.h"
#include "easel/Barcode.h"
#include "easel/LabelRenderer.h"
#include "easel/YInterface.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using ZXing::BarcodeFormat;

class BarcodeTest : public testing::Test {
protected:
    void SetUp() override { easel_test::UseMachineFonts(); }
    void TearDown() override { easel::SetFontFileFinder(nullptr); }

    // All objects are deleted first, so each call leaves just the one bar code on the label. It is
    // selected because the properties are set on the selection.
    YDrawBarCode* Make(const wchar_t* symbology, const wchar_t* data, int xDimension = 20, float ratio = 3.0f,
                       int humanReadable = HUMANREADABLE_BELOW, int checkChar = 0)
    {
        yi.DeleteAllLabelObjects();
        auto* barcode = static_cast<YDrawBarCode*>(yi.CreateNewObject(118, CRect(500, 500, 3500, 1500), 1, 0));
        yi.SetSelectByObject(barcode, 0);
        int error = 0;
        EXPECT_TRUE(yi.SetSelectedBarcodeProperties(symbology, 0.5f, xDimension, ratio, humanReadable, checkChar, 0,
                                                    0, 0, data, &error, 0))
            << wince::Narrow(symbology);
        return barcode;
    }
    // The serial index is what a sequence field advances by. The renderer returns 0 when every
    // field printed, and 1 in the tests where a field was refused.
    int Render(int serial = 0)
    {
        easel::FieldContext context;
        context.serialIndex = serial;
        return yi.Renderer().Render(yi.CurrentLabel(), yi.GetPrinterProfile(), {}, context, raster);
    }

    YInterface yi;
    easel::Raster raster;
    easel_test::LogCollector log;
};

TEST_F(BarcodeTest, EveryNameOfTheLibraryHasASymbology)
{
    // Names match whatever their case, but not with a leading blank. A symbology can also be found
    // by its number, here 54 for QRCode.
    EXPECT_EQ(easel::Symbologies().size(), 23u);
    for (const auto& s : easel::Symbologies()) {
        EXPECT_EQ(easel::FindSymbology(s.name), &s);
    }
    EXPECT_EQ(easel::FindSymbology(L"CODE 39")->id, 5);
    EXPECT_EQ(easel::FindSymbology(L" Code 39"), nullptr);
    EXPECT_EQ(easel::FindSymbology(54)->name, std::wstring(L"QRCode"));
}

TEST_F(BarcodeTest, PrintedBarCodesScanToTheirData)
{
    struct Case {
        const wchar_t* symbology;
        const wchar_t* data;
        BarcodeFormat format;
        std::string scanned;
    };
    // Where a symbology adds a check digit, the expected scan is longer than the data: 11 UPCA
    // digits scan as 12 ending in 5, 12 EAN-13 digits scan as 13, and 7 EAN-8 digits scan as 8.
    // HIBC scans starting with a plus.
    const Case cases[] = {
        {L"Code 39", L"ABC-123", BarcodeFormat::Code39, "ABC-123"},
        {L"Code 93", L"CODE 93", BarcodeFormat::Code93, "CODE 93"},
        {L"Code 128 Auto", L"Tovra-128", BarcodeFormat::Code128, "Tovra-128"},
        {L"UPCA", L"01234567890", BarcodeFormat::UPCA, "012345678905"},
        {L"EAN/JAN-13", L"400638133393", BarcodeFormat::EAN13, "4006381333931"},
        {L"EAN/JAN-8", L"9638507", BarcodeFormat::EAN8, "96385074"},
        {L"Interleaved 2-of-5", L"12345678", BarcodeFormat::ITF, "12345678"},
        {L"Codabar", L"12345", BarcodeFormat::Codabar, "12345"},
        {L"HIBC", L"A99912345", BarcodeFormat::Code128, "+A99912345"},
        {L"QRCode", L"HELLO: WORLD 42", BarcodeFormat::QRCode, "HELLO: WORLD 42"},
        {L"Datamatrix", L"DM-0001", BarcodeFormat::DataMatrix, "DM-0001"},
        {L"Aztec", L"AZTEC 1", BarcodeFormat::Aztec, "AZTEC 1"},
        {L"PDF 417", L"PDF417 DATA", BarcodeFormat::PDF417, "PDF417 DATA"},
        {L"Maxicode", L"MAXI CODE", BarcodeFormat::MaxiCode, "MAXI CODE"},
    };
    for (const Case& c : cases) {
        Make(c.symbology, c.data);
        ASSERT_EQ(Render(), 0) << wince::Narrow(c.symbology);
        const std::string scanned = easel_test::Scan(raster, c.format);
        // A HIBC symbol ends with its own check character.
        EXPECT_EQ(scanned.substr(0, c.scanned.size()), c.scanned) << wince::Narrow(c.symbology);
    }
}

TEST_F(BarcodeTest, GS1DataScanWithTheirIdentifier)
{
    Make(L"UCC128", L"0109501101020917");
    ASSERT_EQ(Render(), 0);
    const std::string scanned = easel_test::Scan(raster, BarcodeFormat::Code128);
    // Only the presence of the digits, identifier 01 included, is required, whatever else the
    // reader puts around them.
    EXPECT_NE(scanned.find("0109501101020917"), std::string::npos) << scanned;
}

TEST_F(BarcodeTest, SymbologiesNoReaderKnowsStillDrawTheirBars)
{
    for (const auto& [symbology, data] : {std::pair{L"Code 49", L"CODE49"}, {L"Code 16K", L"CODE16K"},
                                          {L"Micro 417", L"MICRO"}, {L"MSI Plessey", L"123456"},
                                          {L"Postnet", L"12345"}, {L"Postbar", L"ABC123"},
                                          {L"UPCE2", L"0123456789012"}, {L"UPCE5", L"0123456789012345"},
                                          {L"Maxicode", L"maxi code: any text!"}}) {
        Make(symbology, data);
        ASSERT_EQ(Render(), 0) << wince::Narrow(symbology);
        const auto box = easel_test::BlackBox(raster);
        EXPECT_FALSE(box.Empty()) << wince::Narrow(symbology);
        // No reader knows these symbologies, so the test asks only for drawn dots that start
        // within a dot of x 102, and afterwards for an empty log.
        EXPECT_NEAR(box.x0, 102, 1) << wince::Narrow(symbology);
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(BarcodeTest, WideBarsFollowTheRatioAndTheXDimensionScales)
{
    const auto widthOf = [&](int xDimension, float ratio) {
        Make(L"Code 39", L"RATIO", xDimension, ratio, HUMANREADABLE_NONE);
        Render();
        const auto box = easel_test::BlackBox(raster);
        EXPECT_EQ(easel_test::Scan(raster, BarcodeFormat::Code39), "RATIO");
        return box.x1 - box.x0;
    };
    // Seven characters of three wide and six narrow elements each.
    const int narrow2 = widthOf(20, 2.0f), narrow3 = widthOf(20, 3.0f), wider = widthOf(30, 2.0f);
    // Raising the ratio from 2 to 3 widens each of the 21 wide elements by one narrow width, so 84
    // extra dots mean a 4-dot narrow element at x dimension 20.
    EXPECT_EQ(narrow3 - narrow2, 7 * 3 * 4);
    // An x dimension of 30 instead of 20 scales the whole symbol by three halves, within two dots.
    EXPECT_NEAR(wider, narrow2 * 3 / 2, 2);
}

TEST_F(BarcodeTest, HumanReadableTextGoesUnderOrOverTheBars)
{
    Make(L"Code 128 Auto", L"12345678", 20, 3.0f, HUMANREADABLE_NONE);
    Render();
    const auto bare = easel_test::BlackBox(raster);
    EXPECT_EQ(bare.y1 - bare.y0, 102) << "half an inch of bars";
    Make(L"Code 128 Auto", L"12345678", 20, 3.0f, HUMANREADABLE_BELOW);
    Render();
    const auto below = easel_test::BlackBox(raster);
    EXPECT_GT(below.y1, bare.y1 + 10);
    EXPECT_TRUE(raster.Get(bare.x0, bare.y0)) << "bars still start at the top";
    Make(L"Code 128 Auto", L"12345678", 20, 3.0f, HUMANREADABLE_ABOVE);
    Render();
    // Text above leaves the dot two rows under the bare symbol's top corner white, yet the bars
    // still scan.
    EXPECT_FALSE(raster.Get(bare.x0, bare.y0 + 2)) << "text above pushes the bars down";
    EXPECT_EQ(easel_test::Scan(raster, BarcodeFormat::Code128), "12345678");
}

TEST_F(BarcodeTest, DataASymbologyCannotEncodeAtPrintTimeAreRefused)
{
    // MSI Plessey takes digits only, so the sequence value LOT8 at serial 1 is refused. The render
    // returns 1, prints no dot at all, and logs one line naming both the symbology and the value.
    YDrawBarCode* barcode = Make(L"MSI Plessey", L"100");
    yi.SetSelectedDataSourceType(DATASOURCE_SEQUENCE);
    yi.SetSelectedSequence(L"LOT7", 3, 1, 1, L"", L"", L"");
    EXPECT_EQ(easel::LabelRenderer::FieldValue(*barcode, {1}), CString(L"LOT8"));
    EXPECT_EQ(Render(1), 1);
    EXPECT_EQ(raster.CountBlack(), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Has(L"MSI Plessey"));
    EXPECT_TRUE(log.Has(L"LOT8"));
}

TEST_F(BarcodeTest, EncoderRefusalsByLength)
{
    const auto* ean13 = easel::FindSymbology(L"EAN/JAN-13");
    easel::EncodedSymbol symbol;
    std::wstring error;
    // Five digits are refused with a message containing 12. Thirteen digits, check digit included,
    // are accepted.
    EXPECT_FALSE(easel::EncodeBarcode(*ean13, L"12345", false, symbol, error));
    EXPECT_NE(error.find(L"12"), std::wstring::npos);
    EXPECT_TRUE(easel::EncodeBarcode(*ean13, L"4006381333931", false, symbol, error)) << "with its check digit";
    EXPECT_FALSE(easel::EncodeBarcode(*easel::FindSymbology(L"QRCode"), std::wstring(8000, L'A'), false, symbol, error))
        << "too long for any QR code";
}

TEST_F(BarcodeTest, EachSymbologyEncodesAsMuchAsItHoldsAndRefusesMoreBeforeEncoding)
{
    // The densest data of each symbology at its most; UPC and EAN with their
    // check digits and add-ons.
    const std::map<std::wstring, std::wstring> longest = {
        {L"UPCA", L"012345678905"},        {L"EAN/JAN-13", L"4006381333931"},
        {L"EAN/JAN-8", L"96385074"},       {L"UPCE2", L"01234567890512"},
        {L"UPCE5", L"01234567890512345"},
    };
    for (const easel::Symbology& s : easel::Symbologies()) {
        SCOPED_TRACE(wince::Narrow(s.name));
        const auto fixed = longest.find(s.name);
        const std::wstring data = fixed != longest.end() ? fixed->second : std::wstring(size_t(s.maxLength), L'1');
        ASSERT_EQ(data.size(), size_t(s.maxLength));
        easel::EncodedSymbol symbol;
        std::wstring error;
        EXPECT_TRUE(easel::EncodeBarcode(s, data, false, symbol, error)) << wince::Narrow(error);
        if (fixed == longest.end()) {
            EXPECT_FALSE(easel::EncodeBarcode(s, data + L"1", false, symbol, error));
            EXPECT_EQ(error, L"longer than the " + std::to_wstring(s.maxLength) + L" characters the symbol holds");
        }
    }
}

TEST_F(BarcodeTest, TheLongestDataPrintAndScan)
{
    const struct {
        const wchar_t* symbology;
        BarcodeFormat format;
    } cases[] = {{L"QRCode", BarcodeFormat::QRCode}, {L"Datamatrix", BarcodeFormat::DataMatrix}};
    for (const auto& c : cases) {
        // The most each symbology holds, written in sevens, must print and scan back whole, not
        // just encode.
        const std::string data(size_t(easel::FindSymbology(c.symbology)->maxLength), '7');
        Make(c.symbology, CString(std::wstring(data.begin(), data.end())), 20, 3.0f, HUMANREADABLE_NONE);
        ASSERT_EQ(Render(), 0) << wince::Narrow(c.symbology);
        EXPECT_EQ(easel_test::Scan(raster, c.format), data) << wince::Narrow(c.symbology);
    }
}

TEST_F(BarcodeTest, ARefusedFieldOfAMegabyteIsQuotedInAFewHundredCharacters)
{
    YDrawBarCode* barcode = Make(L"Code 39", L"A");
    yi.SetSelectedDataSourceType(DATASOURCE_SEQUENCE);
    // The prefix of 1 << 20 P's before the value 1 makes a 1048577-character field. The log must
    // quote only its start and its length, in under 400 characters, and the object's own data
    // stays A.
    yi.SetSelectedSequence(L"1", 1, 1, 1, CString(std::wstring(1 << 20, L'P')), L"", L"");
    EXPECT_EQ(Render(), 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_LT(log.lines[0].size(), 400u);
    EXPECT_NE(log.lines[0].find(L"PPP...\" (1048577 characters)"), std::wstring::npos) << wince::Narrow(log.lines[0]);
    EXPECT_EQ(barcode->m_strData, CString(L"A"));
}

} // namespace
