/*
 * A fixture that gathers every panel log line of a test into m_log and starts each test with
 * TovraControls' English library loaded; at the end it fails the test once for each resource-chain
 * miss still in the log.
 */
#include "PanelTest.h"

#include "PanelLog.h"
#include "TovraControlsLanguage.h"
#include "wince/Utf8.h"

#include <algorithm>

namespace panel_test {

namespace {

bool IsChainMiss(const CString& line)
{
    return line.Find(L"on no library of the resource chain") >= 0;
}

} // namespace

void PanelTest::SetUp()
{
    UiTest::SetUp();
    SetPanelLogSink([this](const CString& line) { m_log.push_back(line); });
    TovraControlsLoadLanguageDLL(L"EN_");
}

void PanelTest::TearDown()
{
    // Lines that TakeChainMisses already removed no longer count here.
    for (const CString& line : m_log) {
        if (IsChainMiss(line)) {
            ADD_FAILURE() << wince::ToUtf8(line.GetString());
        }
    }
    SetPanelLogSink(nullptr);
    UiTest::TearDown();
}

int PanelTest::TakeChainMisses()
{
    const auto misses = std::count_if(m_log.begin(), m_log.end(), IsChainMiss);
    std::erase_if(m_log, IsChainMiss);
    return static_cast<int>(misses);
}

} // namespace panel_test
