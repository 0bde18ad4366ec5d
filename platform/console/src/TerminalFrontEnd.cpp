#include "console/TerminalFrontEnd.h"

#include "LcdUsers.h"
#include "WriteAll.h"

#include "devices/Devices.h"
#include "mfc/MessageLoop.h"
#include "mfc/Screen.h"
#include "mfc/WinUser.h"
#include "wince/BoundedLog.h"
#include "wince/DeviceFolder.h"
#include "wince/Time.h"

#include <chrono>
#include <csignal>
#include <ctime>
#include <functional>
#include <poll.h>
#include <pthread.h>
#include <string_view>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace console {

namespace {

// How often the LCD is looked at for changes.
constexpr auto kRefreshPeriod = std::chrono::milliseconds(30);
// How long an escape waits for the rest of its sequence.
constexpr int kEscapeWaitMs = 30;
// The log of what the program reported while the LCD was shown, in the
// device folder.
constexpr const char* kReportLog = "terminal.log";
// A report this long without a line break counts as a line.
constexpr size_t kLongestReport = 4096;
// How often a program in the background looks whether it is in the
// foreground again, to read the keys once more, or its terminal gone.
constexpr auto kForegroundLook = std::chrono::milliseconds(100);

void WriteAll(int fd, const std::string& text)
{
    detail::WriteAll(fd, text.data(), text.size());
}

bool Readable(int fd, int waitMs = 0)
{
    pollfd ready{fd, POLLIN, 0};
    return ::poll(&ready, 1, waitMs) > 0;
}

std::chrono::milliseconds Now()
{
    return wince::CurrentClock().Monotonic();
}

std::tm LocalNow()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// A local time, as strftime's format writes it.
std::string LocalTime(const std::tm& local, const char* format)
{
    char text[32] = {};
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// The reports' lines, each with the time it was read.
void KeepReports(const std::vector<std::string>& lines, const std::tm& local)
{
    const std::string stamp = LocalTime(local, "%Y-%m-%d %H:%M:%S ");
    std::string text;
    for (const std::string& line : lines) text += stamp + line + '\n';
    // The log is a help, not a duty: a folder that cannot take the lines
    // drops them, without a word on the error output this log is fed from.
    wince::AppendToBoundedLog(wince::DeviceFolder() / kReportLog, text);
}

// A thread that never runs a signal handler: the drawing thread, whose
// writes a stop or a quit on another thread waits for, and which no handler
// breaks into half-way. Only a fault of its own still reaches it.
std::thread StartTakingNoSignals(std::function<void()> work)
{
    sigset_t signals;
    ::sigfillset(&signals);
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) ::sigdelset(&signals, fault);
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &signals, &before);
    std::thread thread(std::move(work));
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return thread;
}

} // namespace

TerminalFrontEnd::TerminalFrontEnd(TerminalOptions options)
    : m_options(options), m_mode(options.input, options.output), m_view(m_mode.Rows(), m_mode.Columns()),
      m_columns(m_mode.Columns())
{
    if (m_options.sharedLcd) {
        m_shared = mfc::SharedScreen::Open(mfc::SharedScreen::DefaultFile());
        if (m_shared) mfc::InstallScreen(&m_shared->Lcd());
        // What the drawing thread shows.
        m_shown = mfc::SharedScreen::Open(mfc::SharedScreen::DefaultFile());
        WatchOtherLcdUsers();
    }
    m_lcd = m_shown ? &m_shown->Lcd() : &mfc::Screen();
    // Without a terminal for its keys (nohup, a start with </dev/null) the
    // program reads none and draws nothing: it prints and serves its ports
    // until a quit signal.
    if (m_mode.IsRaw()) StartReadingKeys();
    m_releaseTimer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_releaseTimer >= 0) {
        m_releaseSource = mfc::AddInputSource(m_releaseTimer, [this] {
            std::uint64_t expirations = 0;
            (void)::read(m_releaseTimer, &expirations, sizeof expirations);
            if (m_held && Now() >= m_held->until)
                ReleaseHeldKey();
            else
                ArmRelease();
        });
    }
    m_foregroundTimer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_foregroundTimer >= 0)
        m_foregroundSource = mfc::AddInputSource(m_foregroundTimer, [this] { ResumeKeysInForeground(); });
    if (m_mode.QuitRequests() >= 0)
        m_quitSource = mfc::AddInputSource(m_mode.QuitRequests(), [this] { TakeQuitRequest(); });
    mfc::SetKeyPoller([this] {
        if (m_mode.IsRaw() && Readable(m_options.input)) ReadKeys();
        if (m_mode.QuitRequests() >= 0 && Readable(m_mode.QuitRequests())) TakeQuitRequest();
    });
    // Started in the background, it looks for the foreground (or its
    // terminal gone) from the start.
    if (!m_mode.InForeground()) PauseKeys();
    Refresh();
    if (m_mode.IsRaw()) m_drawer = StartTakingNoSignals([this] { Draw(); });
}

TerminalFrontEnd::~TerminalFrontEnd()
{
    {
        std::lock_guard lock(m_stopMutex);
        m_stop = true;
    }
    m_stopChanged.notify_all();
    if (m_drawer.joinable()) m_drawer.join();
    Refresh();
    if (!m_partialReport.empty()) KeepReports({m_partialReport}, LocalNow());
    mfc::SetKeyPoller(nullptr);
    if (m_quitSource >= 0) mfc::RemoveInputSource(m_quitSource);
    if (m_releaseSource >= 0) mfc::RemoveInputSource(m_releaseSource);
    if (m_keySource >= 0) mfc::RemoveInputSource(m_keySource);
    if (m_foregroundSource >= 0) mfc::RemoveInputSource(m_foregroundSource);
    if (m_releaseTimer >= 0) ::close(m_releaseTimer);
    if (m_foregroundTimer >= 0) ::close(m_foregroundTimer);
    if (m_othersLeftSource >= 0) mfc::RemoveInputSource(m_othersLeftSource);
    if (m_othersLeft >= 0) ::close(m_othersLeft);
    // Leaves the cursor under the status line, for whatever comes next (not
    // on the shell's screen, which a program in the background never shows).
    if (m_mode.IsRaw() && m_mode.InItsMode())
        WriteAll(m_options.output, "\x1b[" + std::to_string(m_view.RowBelow()) + ";1H");
    m_shown.reset();
    m_shared.reset(); // takes itself out as the LCD
}

// Another program that draws on the shared LCD (the diagnostics program run
// beside this one) leaves its last screen there when it ends: this program
// then paints its own again, without waiting for a key.
void TerminalFrontEnd::WatchOtherLcdUsers()
{
    m_lcdUsers = std::make_unique<detail::LcdUsers>();
    m_othersLeft = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_othersLeft < 0) return;
    m_othersLeftSource = mfc::AddInputSource(m_othersLeft, [this] {
        std::uint64_t count = 0;
        (void)::read(m_othersLeft, &count, sizeof count);
        mfc::RepaintEverything();
    });
}

// On the drawing thread: tells the loop once the other users have gone.
void TerminalFrontEnd::LookForOtherLcdUsers()
{
    if (!m_lcdUsers || m_othersLeft < 0) return;
    const bool othersNow = m_lcdUsers->OthersUseIt();
    if (m_othersUsedTheLcd && !othersNow) {
        const std::uint64_t one = 1;
        (void)!::write(m_othersLeft, &one, sizeof one);
    }
    m_othersUsedTheLcd = othersNow;
}

void TerminalFrontEnd::Draw()
{
    std::unique_lock lock(m_stopMutex);
    while (!m_stopChanged.wait_for(lock, kRefreshPeriod, [this] { return m_stop; })) {
        lock.unlock();
        Refresh();
        lock.lock();
    }
}

void TerminalFrontEnd::Refresh()
{
    if (!m_mode.IsRaw()) return;
    std::lock_guard lock(m_drawing);
    TakeReports();
    LookForOtherLcdUsers();
    m_mode.TakeBackInForeground();
    // Stopped, in the background or handed to a program it started, the
    // terminal is another's until this program has taken it back.
    if (!m_mode.InItsMode()) {
        m_view.Invalidate();
        return;
    }
    // After a stop the shell had the terminal: drawn whole, as after a resize.
    if (TerminalMode::DrawWhole()) {
        m_columns = m_mode.Columns();
        m_view.Resize(m_mode.Rows(), m_columns);
        m_reportChanged = true;
    }
    if (m_reportChanged) {
        m_view.SetStatus(StatusLine(m_lastReport, m_columns, m_lastReportTime));
        m_reportChanged = false;
    }
    m_view.SetDimmed(!devices::Display().State().backlight);
    const std::string update = m_view.Update(*m_lcd);
    if (!update.empty()) m_mode.Draw(update);
}

// What the program wrote to its error output since the last time: each
// whole line goes to the log, and the last one to the status line.
void TerminalFrontEnd::TakeReports()
{
    if (m_mode.Reports() < 0) return;
    char buffer[4096];
    ssize_t count = 0;
    // A program that never stops reporting is read on at the next refresh.
    for (int reads = 0; reads < 64 && (count = ::read(m_mode.Reports(), buffer, sizeof buffer)) > 0; ++reads)
        m_partialReport.append(buffer, static_cast<size_t>(count));
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = 0; (end = m_partialReport.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string_view line(m_partialReport.data() + start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
    }
    m_partialReport.erase(0, start);
    if (m_partialReport.size() >= kLongestReport) lines.push_back(std::exchange(m_partialReport, {}));
    if (lines.empty()) return;
    const std::tm now = LocalNow();
    KeepReports(lines, now);
    m_lastReport = lines.back();
    m_lastReportTime = LocalTime(now, "%H:%M:%S");
    m_reportChanged = true;
}

// One key, read a byte at a time: what was typed after it stays in the
// terminal until the loop has handled it, as a shell's line editor leaves
// it, so that a key that starts a program (Return on USB Diagnostics) leaves
// the keys after it to that program. What is read cannot be handed back.
void TerminalFrontEnd::ReadKeys()
{
    if (m_terminalGone) return;
    if (!m_mode.InForeground()) {
        if (m_mode.Gone())
            TerminalGone();
        else
            PauseKeys();
        return;
    }
    std::vector<TerminalKey> keys;
    do {
        char byte = 0;
        if (::read(m_options.input, &byte, 1) != 1) {
            TerminalGone();
            return;
        }
        keys = m_decoder.Feed(std::string_view(&byte, 1));
    } while (keys.empty() && m_decoder.Pending() && Readable(m_options.input, kEscapeWaitMs));
    if (keys.empty() && m_decoder.Pending()) keys = m_decoder.Flush();
    for (const TerminalKey& key : keys) Post(key);
}

// In the background the keys typed are the shell's, and a read would stop
// the program: the terminal is not read until the program is in the
// foreground again, looked at every kForegroundLook.
void TerminalFrontEnd::PauseKeys()
{
    if (m_keySource < 0 || m_foregroundTimer < 0) return;
    StopReadingKeys();
    m_keysPaused = true;
    const auto look = std::chrono::duration_cast<std::chrono::nanoseconds>(kForegroundLook).count();
    const timespec every{0, static_cast<long>(look)};
    const itimerspec spec{every, every};
    ::timerfd_settime(m_foregroundTimer, 0, &spec, nullptr);
}

void TerminalFrontEnd::ResumeKeysInForeground()
{
    std::uint64_t expirations = 0;
    (void)::read(m_foregroundTimer, &expirations, sizeof expirations);
    if (!m_keysPaused) return;
    if (m_mode.Gone()) {
        TerminalGone();
        return;
    }
    if (!m_mode.InForeground()) return;
    StopForegroundLooks();
    StartReadingKeys();
}

void TerminalFrontEnd::StopForegroundLooks()
{
    const itimerspec stop{};
    if (m_foregroundTimer >= 0) ::timerfd_settime(m_foregroundTimer, 0, &stop, nullptr);
    m_keysPaused = false;
}

void TerminalFrontEnd::StartReadingKeys()
{
    m_keySource = mfc::AddInputSource(m_options.input, [this] { ReadKeys(); });
}

void TerminalFrontEnd::StopReadingKeys()
{
    if (m_keySource >= 0) mfc::RemoveInputSource(m_keySource);
    m_keySource = -1;
}

// The terminal has gone for good, in the foreground or the background:
// nothing more can be typed or shown. The program ends as a hang-up ends it
// (it may have been sent none: a job the shell let go, or a shell that ended
// with the program in the background), unless it was started ignoring
// hang-ups (nohup): then it runs on without its terminal.
void TerminalFrontEnd::TerminalGone()
{
    m_terminalGone = true;
    StopReadingKeys();
    StopForegroundLooks();
    if (m_mode.HangUpIgnored()) return;
    if (m_mode.QuitRequests() >= 0)
        ::kill(::getpid(), SIGHUP);
    else
        PostQuitMessage(0);
}

// A signal asked the program to end: it quits as Esc quits it.
void TerminalFrontEnd::TakeQuitRequest()
{
    char signals[16];
    while (::read(m_mode.QuitRequests(), signals, sizeof signals) > 0) {
    }
    PostQuitMessage(0);
}

void TerminalFrontEnd::Post(const TerminalKey& key)
{
    switch (key.kind) {
    case TerminalKey::Kind::Quit:
    case TerminalKey::Kind::Interrupt:
        // Esc, and Ctrl+C, which the raw mode brings as a key: the program's
        // own quit.
        PostQuitMessage(0);
        break;
    case TerminalKey::Kind::Suspend:
        // As the terminal's suspend key: the job stops, the terminal given
        // back to the shell, and fg brings it back whole.
        ::kill(0, SIGTSTP);
        break;
    case TerminalKey::Kind::Char:
        mfc::PostChar(key.ch);
        break;
    case TerminalKey::Kind::Key:
        PressKey(key.key, key.modifiers);
        break;
    }
}

// The terminal sends a held key again and again: the first time a key-down,
// then repeats while it keeps coming, and a key-up once it stops.
void TerminalFrontEnd::PressKey(UINT key, unsigned modifiers)
{
    const bool repeat = m_held && m_held->key == key && m_held->modifiers == modifiers;
    if (!repeat) {
        ReleaseHeldKey();
        m_held = HeldKey{key, modifiers};
    }
    mfc::PostKeyDown(key, modifiers, repeat);
    m_held->until = Now() + kKeyReleaseAfter;
    mfc::HoldKey(key, m_held->until);
    ArmRelease();
}

void TerminalFrontEnd::ReleaseHeldKey()
{
    if (!m_held) return;
    mfc::PostKeyUp(m_held->key, m_held->modifiers);
    mfc::HoldKey(m_held->key, std::chrono::milliseconds(0));
    m_held.reset();
}

void TerminalFrontEnd::ArmRelease()
{
    if (m_releaseTimer < 0 || !m_held) return;
    const auto left = std::max(m_held->until - Now(), std::chrono::milliseconds(1));
    itimerspec spec{};
    spec.it_value.tv_sec = left.count() / 1000;
    spec.it_value.tv_nsec = (left.count() % 1000) * 1000000;
    ::timerfd_settime(m_releaseTimer, 0, &spec, nullptr);
}

} // namespace console
