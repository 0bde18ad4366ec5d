// The programs that draw on the device folder's shared LCD (the panel, the
// diagnostics program beside it): each holds a shared lock on the LCD's file
// (of its open file, which no program it starts shares) while it runs, which
// the system lets go when it ends, however it ends. A program learns so when
// another stops drawing there, and draws its own screen again over what that
// one left.
#pragma once

namespace console::detail {

class LcdUsers {
public:
    // Counts this program among the users while the object lives (not at all
    // when the lock file cannot be opened).
    LcdUsers();
    ~LcdUsers();
    LcdUsers(const LcdUsers&) = delete;
    LcdUsers& operator=(const LcdUsers&) = delete;

    // Whether another program uses the LCD now.
    bool OthersUseIt() const;

private:
    int m_lock = -1;
};

} // namespace console::detail
