// The JPL bar-code command: symbology names from the types, readable text,
// the values each type reads, check characters, the bar height a QR code
// takes over, and lines refused.
#include "JplParserFixture.h"

#include <gtest/gtest.h>

namespace {

// In dots unless the case says otherwise; a fresh label data has x
// dimension and ratio "0" and no check character.
INSTANTIATE_TEST_SUITE_P(
    Barcodes, JplLines,
    ::testing::Values(
        LineCase{"m d\nB 10,10,0,CODE128,100,10,3;12345", {"9|Code 128 Auto|12345|10|10|100|0|T|BOTTOM|10|3|F"}},
        // A type in lower case has no readable text.
        LineCase{"m d\nB 10,10,0,code128,100,10,3;12345", {"9|Code 128 Auto|12345|10|10|100|0|F|BOTTOM|10|3|F"}},
        LineCase{"m d\nB 10,10,0,ean-13,100,10,3;1234567", {"9|EAN/JAN-13|1234567|10|10|100|0|F|BOTTOM|10|3|F"}},
        LineCase{"m d\nB 10,10,0,UCC128,100,10,3;00123", {"9|UCC128|00123|10|10|100|0|T|BOTTOM|10|3|T"}},
        LineCase{"m d\nB 10,10,0,RSS14,100,10,3;1", {"9|Code 39|1|10|10|100|0|T|BOTTOM|10|3|F"}},
        LineCase{"m d\nB 10,10,0,NOSUCHCODE,100,10,3;1", {"9|Code 39|1|10|10|100|0|T|BOTTOM|10|3|F"}},
        // The first row that matches decides, also for a name of a later row.
        LineCase{"m d\nB 10,10,0,EAN-13 ADDON2,100,10,3;1", {"9|Code 39|1|10|10|100|0|T|BOTTOM|10|3|F"}},
        LineCase{"m d\nB 10,10,90,2 of 5 interleaved,80,20,2;1234", {"9|Interleaved 2-of-5|1234|10|10|80|90|F|BOTTOM|20|2|F"}},
        // "+" after the first letter sets the check character, with MOD on.
        LineCase{"m d\nB 10,10,0,CODE39+MOD43,100,10,3;ABC", {"9|Code 39|ABC|10|10|100|0|T|BOTTOM|10|3|T"}},
        LineCase{"m d\nB 10,10,0,code39+MOD43,100,10,3;ABC", {"9|Code 39|ABC|10|10|100|0|F|BOTTOM|10|3|T"}},
        LineCase{"m d\nB 10,10,0,+CODE39MOD,100,10,3;ABC", {"9|Code 39|ABC|10|10|100|0|T|BOTTOM|10|3|F"}},
        // Matrix codes: Aztec and Data Matrix read the x dimension only and
        // are 10 units high; a QR code reads nothing and takes 300 dots.
        LineCase{"m d\nB 10,10,0,AZTEC,10;data", {"9|Aztec|data|10|10|10|0|T|BOTTOM|10|0|F"}},
        LineCase{"B 10,10,0,DATAMATRIX,0.5;DM", {"9|Datamatrix|DM|118|118|118|0|T|BOTTOM|19|0|F"}},
        LineCase{"B 10,10,0,QRCODE;hello", {"9|QRCode|hello|118|118|300|0|T|BOTTOM|0|0|F"}},
        LineCase{"m d\nB 10,10,0,qrcode,100,10,3;hello", {"9|QRCode|hello|10|10|100|0|F|BOTTOM|10|3|F"}},
        LineCase{"m d\nB 1,1,0,CODE128,80,10,3;1\nB 1,1,0,QRCODE;q",
                 {"9|Code 128 Auto|1|1|1|80|0|T|BOTTOM|10|3|F", "9|QRCode|q|1|1|80|0|T|BOTTOM|10|3|F"}},
        // Millimetres: the x dimension in mils.
        LineCase{"B 10,10,0,CODE128,10,0.25,2.5;1", {"9|Code 128 Auto|1|118|118|118|0|T|BOTTOM|9|2.5|F"}},
        LineCase{"m d\nB:ID;10,10,0,CODE128,100,10,3;1", {"9|Code 128 Auto|1|10|10|100|0|T|BOTTOM|10|3|F"}},
        // The data follows the values after a semicolon, whole, whatever
        // separators it holds; values past those the type reads are passed over.
        LineCase{"m d\nB 10,10,0,QRCODE;HTTPS://X.EXAMPLE/A,B;C", {"9|QRCode|HTTPS://X.EXAMPLE/A,B;C|10|10|300|0|T|BOTTOM|0|0|F"}},
        LineCase{"m d\nB 10,10,0,CODE128,100,10,3,9;12345", {"9|Code 128 Auto|12345|10|10|100|0|T|BOTTOM|10|3|F"}},
        LineCase{"m d\nB 10,10,0,CODE39,100,10,3;[ZIP CODE]", {"9|Code 39|12345|10|10|100|0|T|BOTTOM|10|3|F"}},
        LineCase{"m d\nB 10,10,0,CODE39,100,10,3,X", {"9|Code 39|X|10|10|100|0|T|BOTTOM|10|3|F"}},
        // The data follows every value its type reads.
        LineCase{"B 10,10,0,CODE128;1", {}, {"Too few values: B 10,10,0,CODE128;1"}},
        LineCase{"B 10,10,0,CODE128,100,10,3", {}, {"Too few values: B 10,10,0,CODE128,100,10,3"}},
        LineCase{"B 10,10,0,AZTEC;x", {}, {"Too few values: B 10,10,0,AZTEC;x"}},
        LineCase{"B 10,10,0,QRCODE", {}, {"Too few values: B 10,10,0,QRCODE"}},
        LineCase{"B 10,10,0,CODE128,0,10,3;1", {}, {"Bar code not drawn, its height is not above 0 dots: B 10,10,0,CODE128,0,10,3;1"}},
        LineCase{"B 10,10,0,CODE128,0.01,10,3;1",
                 {},
                 {"Bar code not drawn, its height is not above 0 dots: B 10,10,0,CODE128,0.01,10,3;1"}}));

class JplBarcode : public JplParserFixture {};

TEST_F(JplBarcode, SettingsCarryOverToLaterBarCodesAndJobs)
{
    EXPECT_EQ(Parse({"m d", "J", "B 1,1,0,CODE39+MOD,50,20,2;A", "B 1,1,0,CODE128,60,30,2.5;1",
                     "B 1,1,0,AZTEC,40;z", "B 1,1,0,QRCODE;q", "B 1,1,0,CODE128,0,30,2.5;refused", "B 1,1,0,QRCODE;r"}),
              (Commands{"1", "9|Code 39|A|1|1|50|0|T|BOTTOM|20|2|T", "9|Code 128 Auto|1|1|1|60|0|T|BOTTOM|30|2.5|T",
                        "9|Aztec|z|1|1|10|0|T|BOTTOM|40|2.5|T", "9|QRCode|q|1|1|10|0|T|BOTTOM|40|2.5|T",
                        "9|QRCode|r|1|1|10|0|T|BOTTOM|40|2.5|T", "2", "5"}));
    // The next job keeps the x dimension, ratio and check character; a "+"
    // without MOD turns the check character off.
    EXPECT_EQ(Parse({"m d", "J", "B 1,1,0,QRCODE;q", "B 1,1,0,CODE39+,50,20,2;A", "B 1,1,0,CODE39,50,20,2;A",
                     "B 1,1,0,UCC128,50,20,2;1"}),
              (Commands{"1", "9|QRCode|q|1|1|300|0|T|BOTTOM|40|2.5|T", "9|Code 39|A|1|1|50|0|T|BOTTOM|20|2|F",
                        "9|Code 39|A|1|1|50|0|T|BOTTOM|20|2|F", "9|UCC128|1|1|1|50|0|T|BOTTOM|20|2|T", "2", "5"}));
    EXPECT_EQ(m_data.CheckCharacter, CString(L"T"));
}

} // namespace
