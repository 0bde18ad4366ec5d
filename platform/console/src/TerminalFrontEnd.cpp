#include "console/TerminalFrontEnd.h"

#include "WriteAll.h"

#include "mfc/MessageLoop.h"
#include "mfc/Screen.h"
#include "mfc/WinUser.h"

#include <csignal>
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace console {

namespace {

// How often the LCD is looked at for changes.
constexpr auto kRefreshPeriod = std::chrono::milliseconds(30);
// A longer pause means this program was held up (waiting for the program it
// started, which drew on the same terminal): the terminal is drawn afresh.
constexpr auto kHeldUp = std::chrono::milliseconds(300);
// How long an escape waits for the rest of its sequence.
constexpr int kEscapeWaitMs = 30;

volatile sig_atomic_t g_resized = 0;

void OnResize(int)
{
    g_resized = 1;
}

void WriteAll(int fd, const std::string& text)
{
    detail::WriteAll(fd, text.data(), text.size());
}

int StartTicker()
{
    const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) return -1;
    const auto period = std::chrono::duration_cast<std::chrono::nanoseconds>(kRefreshPeriod).count();
    itimerspec spec{};
    spec.it_interval.tv_nsec = period;
    spec.it_value.tv_nsec = period;
    ::timerfd_settime(fd, 0, &spec, nullptr);
    return fd;
}

} // namespace

TerminalFrontEnd::TerminalFrontEnd(TerminalOptions options)
    : m_options(options), m_mode(options.input, options.output), m_view(ShapeForRows(m_mode.Rows()))
{
    if (m_options.sharedLcd) {
        m_shared = mfc::SharedScreen::Open(mfc::SharedScreen::DefaultFile());
        if (m_shared) mfc::InstallScreen(&m_shared->Lcd());
    }
    std::signal(SIGWINCH, OnResize);
    m_keySource = mfc::AddInputSource(m_options.input, [this] { ReadKeys(); });
    m_ticker = StartTicker();
    if (m_ticker >= 0) {
        m_tickSource = mfc::AddInputSource(m_ticker, [this] {
            std::uint64_t ticks = 0;
            (void)::read(m_ticker, &ticks, sizeof ticks);
            Refresh();
        });
    }
    m_lastRefresh = std::chrono::steady_clock::now();
    Refresh();
}

TerminalFrontEnd::~TerminalFrontEnd()
{
    Refresh();
    if (m_tickSource >= 0) mfc::RemoveInputSource(m_tickSource);
    if (m_keySource >= 0) mfc::RemoveInputSource(m_keySource);
    if (m_ticker >= 0) ::close(m_ticker);
    // Leaves the cursor under the help line, for whatever comes next.
    WriteAll(m_options.output, "\x1b[" + std::to_string(m_view.RowBelow()) + ";1H");
    m_shared.reset(); // takes itself out as the LCD
}

void TerminalFrontEnd::Refresh()
{
    const auto now = std::chrono::steady_clock::now();
    if (g_resized) {
        g_resized = 0;
        m_view.SetShape(ShapeForRows(m_mode.Rows()));
        m_view.Invalidate();
    }
    if (now - m_lastRefresh > kHeldUp) m_view.Invalidate();
    m_lastRefresh = now;
    const std::string update = m_view.Update(mfc::Screen());
    if (!update.empty()) WriteAll(m_options.output, update);
}

void TerminalFrontEnd::ReadKeys()
{
    char buffer[256];
    const ssize_t count = ::read(m_options.input, buffer, sizeof buffer);
    if (count <= 0) {
        // The terminal is gone: nothing more can be typed, so the program ends.
        if (m_keySource >= 0) mfc::RemoveInputSource(m_keySource);
        m_keySource = -1;
        PostQuitMessage(0);
        return;
    }
    for (PanelKey key : m_decoder.Feed(std::string_view(buffer, static_cast<size_t>(count)))) Post(key);
    if (m_decoder.Pending()) {
        pollfd more{m_options.input, POLLIN, 0};
        if (::poll(&more, 1, kEscapeWaitMs) <= 0)
            for (PanelKey key : m_decoder.Flush()) Post(key);
    }
}

void TerminalFrontEnd::Post(PanelKey key)
{
    if (key == PanelKey::Quit) {
        PostQuitMessage(0);
        return;
    }
    // By PanelKey: the keypad's keys (Menu comes as a system key).
    constexpr UINT kKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RETURN, VK_MENU};
    mfc::PostKeyPress(kKeys[static_cast<int>(key)]);
}

} // namespace console
