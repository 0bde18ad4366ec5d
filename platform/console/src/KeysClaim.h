// The terminal's keys, claimed by a program that reads them in a terminal
// another program holds (the diagnostics program started from the panel):
// while the claim is held, the program that started it reads no key of the
// terminal. A lock on a file of the device folder, which the system lets go
// when its holder ends, however it ends.
#pragma once

namespace console::detail {

class KeysClaim {
public:
    // Claims the keys while the object lives (nothing when the lock file
    // cannot be opened: the keys are then left unclaimed).
    KeysClaim();
    ~KeysClaim();
    KeysClaim(const KeysClaim&) = delete;
    KeysClaim& operator=(const KeysClaim&) = delete;

    // Whether a claim is held now by anyone but the caller.
    static bool HeldElsewhere();

private:
    int m_lock = -1;
};

} // namespace console::detail
