/*
 * Turns a panel code into a salted PBKDF2 text and checks an entry against a stored text. Hash
 * takes a fresh salt from NewSalt, derives the key and writes prefix, rounds, salt and key with
 * Hex. Matches compares a stored text without the prefix directly with the entry. Otherwise it
 * reads the rounds, salt and key back through Parse and FromHex, derives the entry with them, and
 * compares the two keys.
 */
#include "PasswordHash.h"

#include "wince/Utf16.h"

#include <nettle/memops.h>
#include <nettle/pbkdf2.h>

#include <array>
#include <cstdint>
#include <cwchar>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace password_hash {

namespace {

constexpr wchar_t kPrefix[] = L"$pbkdf2-sha256$";
// Each hash records its own rounds and Matches derives with those, so changing this leaves stored
// hashes checkable.
constexpr unsigned kRounds = 10000;
// Enough that a stored hash cannot make a check run for long.
constexpr unsigned kMostRounds = 1000000;
constexpr size_t kSaltSize = 16;
constexpr size_t kKeySize = 32;

using Bytes = std::vector<std::uint8_t>;

Bytes Derive(const CString& code, unsigned rounds, const Bytes& salt)
{
    // The password bytes are the code's UTF-16LE form, so a two-letter code gives four bytes.
    const std::string text = wince::ToUtf16Le(std::wstring_view(code.GetString(), code.GetLength()));
    Bytes key(kKeySize);
    pbkdf2_hmac_sha256(text.size(), reinterpret_cast<const std::uint8_t*>(text.data()), rounds, salt.size(),
                       salt.data(), key.size(), key.data());
    return key;
}

CString Hex(const Bytes& bytes)
{
    CString text;
    for (const std::uint8_t byte : bytes) {
        text.AppendFormat(L"%02x", byte);
    }
    return text;
}

std::optional<Bytes> FromHex(const std::wstring& text)
{
    // An empty or odd-length field is refused, so a parsed hash never has an empty salt or key.
    if (text.empty() || text.size() % 2 != 0) {
        return std::nullopt;
    }
    auto digit = [](wchar_t c) -> int {
        if (c >= L'0' && c <= L'9') return c - L'0';
        // Only lowercase letters are read, the form Hex writes with %02x.
        if (c >= L'a' && c <= L'f') return c - L'a' + 10;
        return -1;
    };
    Bytes bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

struct StoredHash {
    unsigned rounds;
    Bytes salt;
    Bytes key;
};

// "ROUNDS$SALT$KEY" after the prefix.
std::optional<StoredHash> Parse(const std::wstring& fields)
{
    const size_t first = fields.find(L'$');
    const size_t second = first == std::wstring::npos ? first : fields.find(L'$', first + 1);
    // first == 0 refuses empty rounds, and at most seven digits keeps the sum below unsigned
    // overflow; 9999999 passes here but fails the kMostRounds check below.
    if (second == std::wstring::npos || first == 0 || first > 7) {
        return std::nullopt;
    }
    unsigned rounds = 0;
    for (size_t i = 0; i < first; ++i) {
        if (fields[i] < L'0' || fields[i] > L'9') {
            return std::nullopt;
        }
        rounds = rounds * 10 + static_cast<unsigned>(fields[i] - L'0');
    }
    auto salt = FromHex(fields.substr(first + 1, second - first - 1));
    auto key = FromHex(fields.substr(second + 1));
    // The salt may be any non-empty even number of hex digits; only the key must be exactly
    // kKeySize bytes.
    if (rounds == 0 || rounds > kMostRounds || !salt || !key || key->size() != kKeySize) {
        return std::nullopt;
    }
    return StoredHash{rounds, std::move(*salt), std::move(*key)};
}

Bytes NewSalt()
{
    std::random_device random; // the system's entropy source
    Bytes salt(kSaltSize);
    for (std::uint8_t& byte : salt) {
        // Only the low eight bits of each draw are kept.
        byte = static_cast<std::uint8_t>(random());
    }
    return salt;
}

} // namespace

CString Hash(const CString& code)
{
    const Bytes salt = NewSalt();
    CString text;
    // For example "$pbkdf2-sha256$10000$", then 32 hex salt digits, "$" and 64 hex key digits.
    text.Format(L"%ls%u$", kPrefix, kRounds);
    return text + Hex(salt) + L"$" + Hex(Derive(code, kRounds, salt));
}

bool Matches(const CString& stored, const CString& entry)
{
    const std::wstring text(stored.GetString(), stored.GetLength());
    // rfind from position 0 matches only a prefix at the very start.
    if (text.rfind(kPrefix, 0) != 0) {
        return stored == entry;
    }
    const auto hash = Parse(text.substr(std::wcslen(kPrefix)));
    if (!hash) {
        return false;
    }
    const Bytes key = Derive(entry, hash->rounds, hash->salt);
    // memeql_sec returns nonzero when equal and takes the same time wherever the bytes differ.
    return memeql_sec(key.data(), hash->key.data(), key.size()) != 0;
}

} // namespace password_hash
