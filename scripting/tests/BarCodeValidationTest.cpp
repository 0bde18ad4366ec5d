// Bar-code data validation: each symbology's character set, and the fixed
// lengths of UPC and EAN with their log notices.
#include "CSessionManager.h"
#include "DeviceFolderFixture.h"

#include "wince/CodePage.h"

#include <cwctype>
#include <string>
#include <vector>

namespace {

// Exposes CSessionManager's protected validators through using-declarations, so the tests can take
// their member pointers.
class Validators : public CSessionManager {
public:
    Validators() : CSessionManager(nullptr) {}
    using CSessionManager::ValidateBarCode;
    using CSessionManager::ValidateBarcode_Aztec;
    using CSessionManager::ValidateBarcode_Codabar;
    using CSessionManager::ValidateBarcode_Code128;
    using CSessionManager::ValidateBarcode_Code16K;
    using CSessionManager::ValidateBarcode_Code39;
    using CSessionManager::ValidateBarcode_Code417;
    using CSessionManager::ValidateBarcode_Code49;
    using CSessionManager::ValidateBarcode_Code93;
    using CSessionManager::ValidateBarcode_CodeMSI;
    using CSessionManager::ValidateBarcode_Datamatrix;
    using CSessionManager::ValidateBarcode_EAN13;
    using CSessionManager::ValidateBarcode_EAN8;
    using CSessionManager::ValidateBarcode_HIBC;
    using CSessionManager::ValidateBarcode_I2OF5;
    using CSessionManager::ValidateBarcode_Maxicode;
    using CSessionManager::ValidateBarcode_Micro417;
    using CSessionManager::ValidateBarcode_Postbar;
    using CSessionManager::ValidateBarcode_Postnet;
    using CSessionManager::ValidateBarcode_QRCode;
    using CSessionManager::ValidateBarcode_UCC128;
    using CSessionManager::ValidateBarcode_UPCA;
    using CSessionManager::ValidateBarcode_UPCE2;
    using CSessionManager::ValidateBarcode_UPCE5;
};

using Validator = bool (CSessionManager::*)(CString&);

// Each set extends the one before: B adds ! and ', and C adds : to B.
const std::wstring kSetA = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.$/+% ";
const std::wstring kSetB = kSetA + L"!'";
const std::wstring kSetC = kSetB + L":";
const std::wstring kDigits = L"0123456789";

class BarCodeValidation : public DeviceFolderFixture {
protected:
    void SetUp() override
    {
        DeviceFolderFixture::SetUp();
        validators = std::make_unique<Validators>();
    }
    void TearDown() override
    {
        validators.reset();
        DeviceFolderFixture::TearDown();
    }

    // Calls the chosen validator on the fixture's one session object. The validator may change
    // data in place.
    bool Validate(Validator validator, CString& data) { return (validators.get()->*validator)(data); }

    // The session log's lines, without their time stamps.
    static std::vector<std::string> Notices()
    {
        std::vector<std::string> lines;
        const std::string text = ReadLog(SESSION_ERROR_LOG_NAME);
        // Each line is taken to end in CRLF and to open with a 23-character time stamp, which
        // substr skips.
        for (size_t start = 0; start < text.size();) {
            const size_t end = text.find("\r\n", start);
            lines.push_back(text.substr(start + 23, end - start - 23));
            start = end + 2;
        }
        return lines;
    }

    std::unique_ptr<Validators> validators;
};

// Checks every character validator against its set, with data built so that a single character
// decides the result.
TEST_F(BarCodeValidation, EachSymbologyTakesTheCharactersOfItsSet)
{
    const struct {
        const char* symbology;
        Validator validator;
        const std::wstring* set;   // null: every text
    } cases[] = {
        {"Code 39", &Validators::ValidateBarcode_Code39, &kSetA},
        {"Code 49", &Validators::ValidateBarcode_Code49, &kSetB},
        {"Code 16K", &Validators::ValidateBarcode_Code16K, &kSetB},
        {"PDF 417", &Validators::ValidateBarcode_Code417, &kSetB},
        {"Micro 417", &Validators::ValidateBarcode_Micro417, &kSetB},
        {"Interleaved 2-of-5", &Validators::ValidateBarcode_I2OF5, &kDigits},
        {"Code 128 Auto", &Validators::ValidateBarcode_Code128, &kSetA},
        {"Code 93", &Validators::ValidateBarcode_Code93, &kSetA},
        {"MSI Plessey", &Validators::ValidateBarcode_CodeMSI, &kSetA},
        {"Codabar", &Validators::ValidateBarcode_Codabar, &kSetA},
        {"UCC128", &Validators::ValidateBarcode_UCC128, &kSetA},
        {"HIBC", &Validators::ValidateBarcode_HIBC, &kSetA},
        {"Aztec", &Validators::ValidateBarcode_Aztec, &kSetA},
        {"Datamatrix", &Validators::ValidateBarcode_Datamatrix, &kSetA},
        {"QRCode", &Validators::ValidateBarcode_QRCode, &kSetC},
        {"Postnet", &Validators::ValidateBarcode_Postnet, &kSetB},
        {"Postbar", &Validators::ValidateBarcode_Postbar, &kSetB},
        {"Maxicode", &Validators::ValidateBarcode_Maxicode, nullptr},
    };
    // Characters inside one set or another, and outside all of them: an
    // accented letter has no upper-case form in a set either.
    const std::wstring probes = std::wstring(L"!':*_#@a\u00e9\u00c9\t") + L'\0';
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbology);
        // A null set (Maxicode) gives an empty set, so the second case below checks the empty text
        // again.
        const std::wstring set = c.set ? *c.set : std::wstring();
        // Empty data, the whole set, and letters in lower case, which pass
        // where the set holds the capitals and keep their case.
        const bool lettersPass = c.set != &kDigits;
        for (const auto& [text, valid] : {std::pair{std::wstring(), true}, {set, true}, {L"abcxyz", lettersPass}}) {
            CString data(text);
            EXPECT_EQ(Validate(c.validator, data), valid) << wince::Narrow(text);
            EXPECT_EQ(data, CString(text)) << "the data are not changed";
        }
        for (wchar_t probe : probes) {
            // The probe sits between two digits, as in "0*1", so only the probe can make the data
            // fail.
            CString data = CString(L"0") + CString(probe, 1) + L"1";
            // For example, 'a' is expected to pass as 'A', while 'é' fails because 'É' is in no
            // set. The null character fails wherever a set exists.
            const bool inSet = !c.set || (probe != L'\0' && set.find(std::towupper(probe)) != std::wstring::npos);
            EXPECT_EQ(Validate(c.validator, data), inSet) << "character " << int(probe);
        }
    }
    // Odd and even lengths alike.
    CString digits = L"12345";
    EXPECT_TRUE(validators->ValidateBarcode_I2OF5(digits));
    // The general test stops at the first character not allowed.
    CString mixed = L"AB*CD";
    EXPECT_FALSE(validators->ValidateBarCode(mixed, L"ABCD"));
    // None of these validations writes a notice to the session log.
    EXPECT_TRUE(Notices().empty());
}

// Each validator fixes the data to its length: 11 for UPCA, 12 for EAN13, 7 for EAN8, 13 for UPCE2
// and 16 for UPCE5. Short data gets leading zeros and long data is cut at the end, with one notice
// logged when the length changes; then the data is checked for digits. For example, "123" becomes
// "00000000123".
TEST_F(BarCodeValidation, UpcAndEanDataArePaddedOrCutToTheirLengthThenTestedForDigits)
{
    const struct {
        Validator validator;
        const wchar_t* data;
        const wchar_t* result;
        bool valid;
        const char* notice;
    } cases[] = {
        {&Validators::ValidateBarcode_UPCA, L"123", L"00000000123", true,
         "Invalid length for Barcode UPCA, less than 11 Characters, will be padded with 0"},
        {&Validators::ValidateBarcode_UPCA, L"12345678901234", L"12345678901", true,
         "Invalid length for Barcode UPCA, Longer then 11 characters, will be truncated"},
        {&Validators::ValidateBarcode_UPCA, L"01234567890", L"01234567890", true, nullptr},
        {&Validators::ValidateBarcode_UPCA, L"12a", L"0000000012a", false,
         "Invalid length for Barcode UPCA, less than 11 Characters, will be padded with 0"},
        {&Validators::ValidateBarcode_UPCA, L"1234567890x", L"1234567890x", false, nullptr},
        {&Validators::ValidateBarcode_EAN13, L"", L"000000000000", true,
         "Invalid length for Barcode EAN13, less than 12 Characters, will be padded with 0"},
        {&Validators::ValidateBarcode_EAN13, L"4006381333931", L"400638133393", true,
         "Invalid length for Barcode EAN13, Longer then 12 characters, will be truncated"},
        // Cut first, so that a letter past the length is not tested.
        {&Validators::ValidateBarcode_EAN8, L"1234567X", L"1234567", true,
         "Invalid length for Barcode EAN8, Longer then 7 characters, will be truncated"},
        {&Validators::ValidateBarcode_EAN8, L"12", L"0000012", true,
         "Invalid length for Barcode EAN8, less than 7 Characters, will be padded with 0"},
        {&Validators::ValidateBarcode_UPCE2, L"1", L"0000000000001", true,
         "Invalid length for Barcode UPCE2, less than 13 Characters, will be padded with 0"},
        {&Validators::ValidateBarcode_UPCE2, L"12345678901234", L"1234567890123", true,
         "Invalid length for Barcode UPCE2, Longer then 13 characters, will be truncated"},
        {&Validators::ValidateBarcode_UPCE5, L"0123456789012345", L"0123456789012345", true, nullptr},
        {&Validators::ValidateBarcode_UPCE5, L"1 2", L"00000000000001 2", false,
         "Invalid length for Barcode UPCE5, less than 16 Characters, will be padded with 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wince::Narrow(c.data));
        // Deleting the log first lets each case see only its own notice.
        DeleteFile((std::wstring(L"\\SD\\Store\\Logging\\") + SESSION_ERROR_LOG_NAME).c_str());
        CString data = c.data;
        EXPECT_EQ(Validate(c.validator, data), c.valid);
        EXPECT_EQ(data, CString(c.result));
        // Data already at its length, such as "01234567890", logs nothing, even when it then fails
        // the digit check.
        EXPECT_EQ(Notices(), c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
    }
}

} // namespace
