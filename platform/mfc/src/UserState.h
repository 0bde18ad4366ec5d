// What the message loop tells the cursor state.
#pragma once

namespace mfc::detail {

// Arrow cursor, display count 0: a clean start.
void ResetUserState();

} // namespace mfc::detail
