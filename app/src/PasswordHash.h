// Panel codes kept as salted hashes: PBKDF2 with HMAC-SHA-256 over the code's
// UTF-16LE bytes, stored as "$pbkdf2-sha256$ROUNDS$SALT$KEY" (hex). A code
// stored in the clear by an older program is of arrow letters only, so the
// two forms never meet.
#pragma once

#include "mfc/CString.h"

namespace password_hash {

// A new random salt each time.
CString Hash(const CString& code);

// Whether the entry is the code that stored stands for: a hash of it or,
// stored in the clear, the code itself. A hash that does not read matches
// nothing.
bool Matches(const CString& stored, const CString& entry);

} // namespace password_hash
