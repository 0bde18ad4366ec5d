// The ZPL bar-code commands: the bar-code command each field gives (name,
// data, x, y, height, rotation, interpretation line, its place, module width,
// ratio, check digit), the ^BY defaults and the error reports.
#include "ZplParserFixture.h"

#include <gtest/gtest.h>

namespace {

// Fresh label data: height 600, orientation N, module width and ratio "0"
// until a ^BY.
INSTANTIATE_TEST_SUITE_P(
    BarcodeFields, ZplJobs,
    ::testing::Values(
        JobCase{"^FO10,10^BCN,100,Y,N,N^FD12345^FS", {"9|Code 128 Auto|12345|10|10|100|0|T|BOTTOM|0|0|F"}},
        JobCase{"^FO0,0^BCR,80,N,Y,Y^FD1^FS", {"9|Code 128 Auto|1|0|0|80|270|F|TOP|0|0|T"}},
        JobCase{"^FO0,0^BCB^FD1^FS^FO0,0^BCI^FD1^FS^FO0,0^BCn^FD1^FS",
                {"9|Code 128 Auto|1|0|0|600|90|T|BOTTOM|0|0|F", "9|Code 128 Auto|1|0|0|600|180|T|BOTTOM|0|0|F",
                 "9|Code 128 Auto|1|0|0|600|0|T|BOTTOM|0|0|F"}},
        // Code 39 and Codabar carry the check digit second: it moves last.
        JobCase{"^FO0,0^B3N,Y,50^FDABC^FS", {"9|Code 39|ABC|0|0|50|0|T|BOTTOM|0|0|T"}},
        JobCase{"^FO0,0^BKN,Y,80,N,Y^FDA1B^FS", {"9|Codabar|A1B|0|0|80|0|F|TOP|0|0|T"}},
        JobCase{"^FO0,0^B2N,70,N^FD1234^FS", {"9|Interleaved 2-of-5|1234|0|0|70|0|F|BOTTOM|0|0|F"}},
        JobCase{"^FO0,0^BUN,70^FD12345678901^FS", {"9|UPCA|12345678901|0|0|70|0|T|BOTTOM|0|0|T"}},
        // EAN and the like never ask for a check digit.
        JobCase{"^FO0,0^BEN,70,Y,Y^FD123456789012^FS", {"9|EAN/JAN-13|123456789012|0|0|70|0|T|TOP|0|0|F"}},
        JobCase{"^FO0,0^B8^FD1234567^FS", {"9|EAN/JAN-8|1234567|0|0|600|0|T|BOTTOM|0|0|F"}},
        JobCase{"^FO0,0^BZN,40^FD12345^FS", {"9|Postnet|12345|0|0|40|0|T|BOTTOM|0|0|F"}},
        JobCase{"^FO0,0^B4N,40^FDAB^FS", {"9|Code 49|AB|0|0|40|0|T|BOTTOM|0|0|F"}},
        JobCase{"^FO0,0^BFN,8^FDAB^FS", {"9|Micro 417|AB|0|0|8|0|T|BOTTOM|0|0|F"}},
        // MSI and Plessey: height third, then the interpretation line and
        // its place; the check digit is their second option.
        JobCase{"^FO0,0^BMN^FD123^FS", {"9|MSI Plessey|123|0|0|600|0|T|BOTTOM|0|0|F"}},
        JobCase{"^FO0,0^BMN,B,80,N,Y^FD123^FS", {"9|MSI Plessey|123|0|0|80|0|F|TOP|0|0|T"}},
        JobCase{"^FO0,0^BPN^FD123^FS", {"9|MSI Plessey|123|0|0|600|0|T|BOTTOM|0|0|T"}},
        JobCase{"^FO0,0^BPN,N,70,Y,Y^FD123^FS", {"9|MSI Plessey|123|0|0|70|0|T|TOP|0|0|F"}},
        // Two-dimensional codes: fixed heights, their own options.
        JobCase{"^FO0,0^BQN,2,5^FDQA,0123^FS", {"9|QRCode|0123|0|0|300|0|F|BOTTOM|0|0|F"}},
        JobCase{"^FO0,0^B0N,5^FDX^FS^FO0,0^BCN,90^FDY^FS",
                {"9|Aztec|X|0|0|600|0|F|BOTTOM|0|0|F", "9|Code 128 Auto|Y|0|0|90|0|T|BOTTOM|0|0|F"}},
        JobCase{"^FO0,0^BXN,10,200^FDDM^FS", {"9|Datamatrix|DM|0|0|10|0|F|BOTTOM|0|0|F"}},
        // Options taken as written: what they leave out gets the defaults.
        JobCase{"^FO0,0^BAN^FDA93^FS", {"9|Code 93|A93|0|0|600|0|T|BOTTOM|0|0|F"}},
        JobCase{"^FO0,0^BA,,N,,Y,EXTRA^FDA93^FS", {"9|Code 93|A93|0|0|600|0|F|BOTTOM|0|0|T"}},
        JobCase{"^FO0,0^BO^FDAZ^FS", {"9|Aztec|AZ|0|0|600|0|T|BOTTOM|0|0|F"}},
        JobCase{"^FO0,0^B7N,12,3^FDP^FS", {"9|PDF 417|P|0|0|12|0|F|BOTTOM|0|0|F"}},
        JobCase{"^FO0,0^B9N,40^FD1234567^FS", {"9|UPCE2|1234567|0|0|40|0|T|BOTTOM|0|0|F"}},
        // The extension takes five digits past thirteen characters.
        JobCase{"^FO0,0^BS^FD1234567890123^FS^FO0,0^BS^FD12345678901234^FS",
                {"9|UPCE2|1234567890123|0|0|600|0|T|BOTTOM|0|0|F", "9|UPCE5|12345678901234|0|0|600|0|T|BOTTOM|0|0|F"}}));

TEST_F(ZplParserFixture, QrCodeDataLoseTheirModeSwitches)
{
    const struct {
        const char* data;
        const char* content;
    } cases[] = {
        {"QA,0123", "0123"},           {"HA,HTTPS://X.Y/A", "HTTPS://X.Y/A"}, {"LM,NABC", "ABC"},
        {"MM,AHELLO", "HELLO"},        {"QM,B0005HELLO", "HELLO"},           {"QA,", ""},
        {"NO SWITCHES", "NO SWITCHES"}, {"QX,ABC", "QX,ABC"},                {"QM,Z1", "QM,Z1"},
        {"QM,B12", "QM,B12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(std::string("^FO0,0^BQ^FD") + c.data + "^FS"),
                  (Commands{std::string("9|QRCode|") + c.content + "|0|0|300|0|F|BOTTOM|0|0|F"}))
            << c.data;
    }
}

TEST_F(ZplParserFixture, FieldDefaultsSetModuleWidthRatioAndHeight)
{
    EXPECT_EQ(Parse("^BY3,2.5,80^FO0,0^BC^FD1^FS^FWR^FO0,0^B3^FD2^FS"),
              (Commands{"9|Code 128 Auto|1|0|0|80|0|T|BOTTOM|20|2.5|F", "9|Code 39|2|0|0|80|270|T|BOTTOM|20|2.5|F"}));
    // Refused silently: two decimal points, a module width that is no whole
    // number.
    Parse("^BY2,2.5.1^BY2.5^BYx,3,10");
    EXPECT_EQ(m_data.GetBarcodeModuleWidth(), CString(L"3"));
    EXPECT_EQ(m_data.GetBarcodeRatio(), CString(L"2.5"));
    EXPECT_EQ(m_data.GetBarcodeHeight(), CString(L"80"));
    EXPECT_EQ(Parse("^BY1,2,3,4"), (Commands{"37|Incorrect Number of Parameters for BARCODE FIELD DEFAULT"}));
    // Missing entries keep what the last ^BY set.
    Parse("^BY,,120");
    EXPECT_EQ(Parse("^FO0,0^BCN^FD1^FS"), (Commands{"9|Code 128 Auto|1|0|0|120|0|T|BOTTOM|20|2.5|F"}));
}

TEST_F(ZplParserFixture, AWiderModulePrintsWiderNeverNarrowerThanAsked)
{
    // The bars come in steps of a hundredth of an inch, from one to eight.
    const struct {
        int dpi;
        std::vector<int> scale;
    } cases[] = {
        {203, {10, 10, 20, 20, 30, 30, 40, 40, 50, 50}},
        {300, {10, 10, 10, 20, 20, 20, 30, 30, 30, 40}},
        {600, {10, 10, 10, 10, 10, 10, 20, 20, 20, 20}},
    };
    for (const auto& c : cases) {
        for (int module = 1; module <= 10; ++module) {
            Parse("^BY" + std::to_string(module), c.dpi);
            EXPECT_EQ(m_data.Density, CString(std::to_wstring(c.scale[module - 1])))
                << module << " dots at " << c.dpi << " dpi";
        }
    }
    for (const char* module : {"0", "-3"}) {
        Parse(std::string("^BY") + module);
        EXPECT_EQ(m_data.Density, CString(L"10")) << module;
    }
    Parse("^BY99");
    EXPECT_EQ(m_data.Density, CString(L"80"));
}

TEST_F(ZplParserFixture, ABarcodeWithoutOriginEndsTheRun)
{
    const struct {
        const char* command;
        const char* log;
        const char* report;
    } cases[] = {
        {"^BC", "ERROR CREATING FIELD DATA, NO FIELD ORIGIN DEFINED FOR BARCODE CODE 128", nullptr},
        {"^B0", "ERROR CREATING BARCODE, NO FIELD ORIGIN DEFINED FOR BARCODE AZTEC", nullptr},
        {"^BO", "ERROR CREATING BARCODE, NO FIELD ORIGIN DEFINED FOR BARCODE AZTEC", nullptr},
        {"^B7", "ERROR CREATING FIELD DATA, NO FIELD ORIGIN DEFINED FOR BARCODE PDF417",
         "ERROR CREATING FIELD DATA, NO FIELD ORIGIN DEFINED"},
        {"^BP", "ERROR CREATING FIELD DATA, NO FIELD ORIGIN DEFINED FOR BARCODE _PLESSEY", nullptr},
        {"^BS", "ERROR CREATING FIELD DATA, NO FIELD ORIGIN DEFINED FOR BARCODE _UPC_EAN_EXTENSIONS", nullptr},
        {"^B2", "ERROR CREATING FIELD DATA, NO FIELD ORIGIN DEFINED FOR BARCODE INTERLEAVED 2 OF 5", nullptr},
    };
    std::vector<std::string> logged;
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(std::string("^XA") + c.command + "^FD1^FS^XZ"),
                  (Commands{"1", std::string("37|") + (c.report ? c.report : c.log)}))
            << c.command;
        logged.push_back(c.log);
    }
    EXPECT_EQ(LogLines(), logged);
}

TEST_F(ZplParserFixture, BarcodeDataNeedTheirBarcodeCommandInTheSameField)
{
    // The announced bar code outlives ^FS, but its field does not.
    EXPECT_EQ(Parse("^XA^FO0,0^BCN,100^FS^FO0,0^FD123^FS^XZ"),
              (Commands{"1", "37|ERROR CREATING BARCODE, NO FIELD ORIGIN DEFINED"}));
    // A refused bar-code command announces nothing.
    EXPECT_EQ(Parse("^FO0,0^BCN,100,Y,N,N,N,X^FD1^FS^FO0,0^BCN,1.5^FD2^FS"),
              (Commands{"37|Incorrect Number of Parameters for BAR CODE", "37|ERROR CREATING FIELD DATA, NO FONT DEFINED: 1",
                        "37|ERROR CREATING FIELD DATA, NO FONT DEFINED: 2"}));
    EXPECT_EQ(Parse("^FO0,0^BMN,A,1,2,3,4,5^FS^FO0,0^BPN,Y,1,2,3,4^FS^FO0,0^BQN,1,2,3,4,5^FS"),
              (Commands{"37|Incorrect Number of Parameters for MSI BAR CODE",
                        "37|Incorrect Number of Parameters for PLESSEY BAR CODE",
                        "37|Incorrect Number of Parameters for QRCODE BAR CODE"}));
}

} // namespace
