// The fixture of the tests that take texts through TovraControls: the UI
// harness with TovraControls' English library loaded and the panel's log
// taken. A string that no library of the resource chain holds fails the
// test, unless the test takes that line itself (TakeChainMisses).
#pragma once

#include "mfc/CString.h"
#include "testkit/UiTest.h"

#include <string_view>
#include <vector>

namespace panel_test {

class PanelTest : public testkit::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The panel's log lines of this test so far.
    const std::vector<CString>& LogLines() const { return m_log; }
    // How many lines name a string missing from the chain; they are taken
    // out of the log.
    int TakeChainMisses();

    // Drawn since the journal started, whether or not something drew over
    // part of it since.
    bool Drew(std::wstring_view text)
    {
        for (const mfc::JournalText& drawn : Journal().Drawn()) {
            if (drawn.text == text) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<CString> m_log;
};

} // namespace panel_test
