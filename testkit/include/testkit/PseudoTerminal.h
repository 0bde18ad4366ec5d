// A pseudo-terminal of a given size for tests of the terminal front end: the
// front end takes the terminal side and the test plays the person at the
// keyboard on the other.
#pragma once

#include <string>

namespace testkit {

class PseudoTerminal {
public:
    PseudoTerminal(int rows, int columns);
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int Terminal() const { return m_terminal; }
    void Type(const std::string& keys);
    // The terminal's new size, as a window resized gives it; the program
    // is told by SIGWINCH, which the test raises.
    void Resize(int rows, int columns);
    // What the front end has written since the last call: all of it once it
    // has been quiet for 50 ms, or what came in a quarter of a second.
    std::string Screen();

private:
    int m_keyboard = -1;
    int m_terminal = -1;
};

} // namespace testkit
