// Bar-code data validation: each symbology's data are tested against its
// character set, or brought to the fixed length of UPC and EAN and tested for
// digits, before a bar code is made.
#include "CSessionManager.h"

namespace {

// The characters a symbology takes, looked up in their upper-case form.
const wchar_t kSetA[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.$/+% ";
// Set A with the exclamation mark and apostrophe added.
const wchar_t kSetB[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.$/+% !'";
// Set B with the colon added.
const wchar_t kSetC[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.$/+%: !'";
// Used for the digit-only symbologies and, after ValidateFixedLength has padded or cut the data,
// for UPC and EAN.
const wchar_t kDigits[] = L"0123456789";

} // namespace

// Each character is upper-cased before the lookup, so lower-case letters pass a set that lists
// only capitals: "abc" passes Code 39. Empty data pass. The first character missing from allowed
// fails the whole text, and data itself is not changed here.
bool CSessionManager::ValidateBarCode(CString& data, const CString& allowed)
{
    for (int i = 0; i < data.GetLength(); ++i) {
        CString character(data.GetAt(i));
        character.MakeUpper();
        // By character, so that a NUL in the data is not taken for an empty text.
        if (allowed.Find(character.GetAt(0)) < 0) {
            return false;
        }
    }
    return true;
}

// Changes data in place to exactly length characters before the digit test. For UPCA (11), "12345"
// becomes "00000012345", and a 13-character text keeps its first 11. The notice is logged even
// when the result then fails, and data already of the right length logs nothing.
bool CSessionManager::ValidateFixedLength(CString& data, int length, const wchar_t* name)
{
    CString notice;
    if (data.GetLength() > length) {
        data = data.Left(length);
        notice.Format(L"Invalid length for Barcode %s, Longer then %d characters, will be truncated", name, length);
    } else if (data.GetLength() < length) {
        // Zeros go in front, so the given digits keep their place at the end.
        data = CString(L'0', length - data.GetLength()) + data;
        notice.Format(L"Invalid length for Barcode %s, less than %d Characters, will be padded with 0", name, length);
    }
    if (!notice.IsEmpty()) {
        Log(notice);
    }
    return ValidateBarCode(data, kDigits);
}

// Each validator below only picks a character set or a fixed length, and several symbologies share
// one.
bool CSessionManager::ValidateBarcode_Code39(CString& data)
{
    return ValidateBarCode(data, kSetA);
}

bool CSessionManager::ValidateBarcode_Code49(CString& data)
{
    return ValidateBarCode(data, kSetB);
}

bool CSessionManager::ValidateBarcode_Code16K(CString& data)
{
    return ValidateBarCode(data, kSetB);
}

bool CSessionManager::ValidateBarcode_Code417(CString& data)
{
    return ValidateBarCode(data, kSetB);
}

bool CSessionManager::ValidateBarcode_Micro417(CString& data)
{
    return ValidateBarCode(data, kSetB);
}

// The fixed-length validators may lengthen or shorten the caller's data, and the caller encodes
// that changed text.
bool CSessionManager::ValidateBarcode_UPCA(CString& data)
{
    return ValidateFixedLength(data, 11, L"UPCA");
}

bool CSessionManager::ValidateBarcode_EAN13(CString& data)
{
    return ValidateFixedLength(data, 12, L"EAN13");
}

bool CSessionManager::ValidateBarcode_EAN8(CString& data)
{
    return ValidateFixedLength(data, 7, L"EAN8");
}

bool CSessionManager::ValidateBarcode_I2OF5(CString& data)
{
    return ValidateBarCode(data, kDigits);
}

bool CSessionManager::ValidateBarcode_Code128(CString& data)
{
    return ValidateBarCode(data, kSetA);
}

bool CSessionManager::ValidateBarcode_Code93(CString& data)
{
    return ValidateBarCode(data, kSetA);
}

bool CSessionManager::ValidateBarcode_CodeMSI(CString& data)
{
    return ValidateBarCode(data, kSetA);
}

bool CSessionManager::ValidateBarcode_Codabar(CString& data)
{
    return ValidateBarCode(data, kSetA);
}

bool CSessionManager::ValidateBarcode_UCC128(CString& data)
{
    return ValidateBarCode(data, kSetA);
}

bool CSessionManager::ValidateBarcode_HIBC(CString& data)
{
    return ValidateBarCode(data, kSetA);
}

bool CSessionManager::ValidateBarcode_Aztec(CString& data)
{
    return ValidateBarCode(data, kSetA);
}

bool CSessionManager::ValidateBarcode_Datamatrix(CString& data)
{
    return ValidateBarCode(data, kSetA);
}

bool CSessionManager::ValidateBarcode_QRCode(CString& data)
{
    return ValidateBarCode(data, kSetC);
}

bool CSessionManager::ValidateBarcode_Postnet(CString& data)
{
    return ValidateBarCode(data, kSetB);
}

bool CSessionManager::ValidateBarcode_UPCE2(CString& data)
{
    return ValidateFixedLength(data, 13, L"UPCE2");
}

bool CSessionManager::ValidateBarcode_UPCE5(CString& data)
{
    return ValidateFixedLength(data, 16, L"UPCE5");
}

// Takes any data, empty included, and logs nothing.
bool CSessionManager::ValidateBarcode_Maxicode(CString&)
{
    return true;
}

bool CSessionManager::ValidateBarcode_Postbar(CString& data)
{
    return ValidateBarCode(data, kSetB);
}
