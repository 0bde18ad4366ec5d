#include "HostPort.h"

#include "HostPorts.h"
#include "ServerLog.h"

#include "mfc/MessageLoop.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

namespace jobgate {

namespace {

// Room for every host that connects while one is served.
constexpr int kBacklog = 128;
constexpr size_t kReadChunk = 64 * 1024;

std::string Why()
{
    return std::strerror(errno);
}

// A port that cannot be listened on (another program holds it) is also said
// on the error output, which the panel shows on its status line: once a run
// for each port, however often the server starts again.
void TellCannotListen(const std::string& name, int tcpPort, const std::string& why)
{
    static std::set<std::pair<std::string, int>> told;
    if (!told.emplace(name, tcpPort).second) return;
    // The file that names another port first: a status line cut to the
    // terminal's width still shows it.
    std::fprintf(stderr, "print server: hostports.ini: %s cannot listen on port %d: %s\n", name.c_str(), tcpPort,
                 why.c_str());
}

} // namespace

HostPort::HostPort(PortEvents events) : m_events(std::move(events)), m_readBuffer(kReadChunk) {}

HostPort::~HostPort()
{
    if (m_connection >= 0) {
        EndConnection("the server stopped");
    }
    UnwatchSockets();
    if (m_listener >= 0) {
        close(m_listener);
    }
    if (m_idleTimer >= 0) {
        close(m_idleTimer);
    }
}

bool HostPort::Listen(const std::string& name, int tcpPort)
{
    m_name = name;
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listener < 0) {
        LogServer(name + " no socket: " + Why());
        return false;
    }
    const int on = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Host data is outside input: only this machine may send it.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(tcpPort));
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, kBacklog) != 0) {
        const std::string why = Why();
        LogServer(name + " cannot listen on 127.0.0.1:" + std::to_string(tcpPort) + ": " + why +
                  "; host jobs cannot reach the printer");
        TellCannotListen(name, tcpPort, why);
        close(m_listener);
        m_listener = -1;
        return false;
    }
    socklen_t length = sizeof address;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_tcpPort = ntohs(address.sin_port);
    LogLinesLeftOut();
    m_idleTimeout = HostIdleTimeout();
    m_idleTimer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_idleTimer < 0) {
        LogServer(name + " no timer for silent hosts: " + Why());
        close(m_listener);
        m_listener = -1;
        return false;
    }
    LogServer(name + " listening on 127.0.0.1:" + std::to_string(m_tcpPort));
    WatchSockets();
    return true;
}

void HostPort::Hold(bool held)
{
    if (held == m_held) return;
    m_held = held;
    if (held) {
        UnwatchSockets();
    } else {
        WatchSockets();
    }
}

void HostPort::WatchSockets()
{
    UnwatchSockets();
    if (m_held) return;
    if (m_connection >= 0) {
        m_source = mfc::AddInputSource(m_connection, [this] { Read(); });
        // Timed afresh: a hold is the panel's wait, not the host's silence.
        RestartIdleTimer();
        m_timerSource = mfc::AddInputSource(m_idleTimer, [this] { IdleTimeUp(); });
    } else if (m_listener >= 0) {
        m_source = mfc::AddInputSource(m_listener, [this] { Accept(); });
    }
}

void HostPort::UnwatchSockets()
{
    if (m_source != 0) {
        mfc::RemoveInputSource(m_source);
        m_source = 0;
    }
    if (m_timerSource != 0) {
        mfc::RemoveInputSource(m_timerSource);
        m_timerSource = 0;
    }
}

void HostPort::RestartIdleTimer()
{
    itimerspec due{};
    due.it_value.tv_sec = static_cast<time_t>(m_idleTimeout.count());
    timerfd_settime(m_idleTimer, 0, &due, nullptr);
}

void HostPort::IdleTimeUp()
{
    std::uint64_t expirations = 0;
    if (read(m_idleTimer, &expirations, sizeof expirations) != sizeof expirations) {
        return; // rearmed meanwhile
    }
    // What a host sent before it fell silent is its job: nothing is lost.
    LogServer(m_name + " the host sent nothing for " + std::to_string(m_idleTimeout.count()) +
              " s; the connection was closed" +
              (m_job.empty() ? std::string(" and the next host is served")
                             : ", and the " + std::to_string(m_job.size()) + " bytes it sent are its job"));
    EndConnection({});
}

void HostPort::Accept()
{
    const int connection = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (connection < 0) {
        return; // the host gave up meanwhile; the next one is still waiting
    }
    m_connection = connection;
    m_jobStarted = false;
    WatchSockets();
}

void HostPort::Read()
{
    // Read into the port's own buffer, and only what came is added to the
    // job: a job holds its bytes, not a read buffer's room.
    const size_t room = m_events.maxJobBytes() - std::min(m_job.size(), m_events.maxJobBytes());
    // One byte more than the room, to see a job that is too large.
    const ssize_t got = recv(m_connection, m_readBuffer.data(), std::min(kReadChunk, room + 1), 0);
    const size_t kept = std::min(static_cast<size_t>(std::max<ssize_t>(got, 0)), room);
    m_job.insert(m_job.end(), m_readBuffer.begin(), m_readBuffer.begin() + static_cast<std::ptrdiff_t>(kept));
    if (got < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
        EndConnection("the connection broke (" + Why() + ")");
        return;
    }
    if (got == 0) {
        EndConnection({});
        return;
    }
    RestartIdleTimer();
    if (!m_jobStarted) {
        m_jobStarted = true;
        m_events.started();
    }
    if (static_cast<size_t>(got) > room) {
        EndConnection("the job is larger than the " + std::to_string(m_events.maxJobBytes()) +
                      " bytes a host job may hold");
    }
}

void HostPort::EndConnection(std::string dropReason)
{
    UnwatchSockets();
    if (dropReason.empty() && !m_job.empty()) {
        // Refused before the close, so that the host sees it was not taken.
        dropReason = m_events.refusal(m_job.size());
    }
    if (!dropReason.empty()) {
        LogServer(m_name + " " + dropReason + "; " + std::to_string(m_job.size()) +
                  " bytes of the host job were not printed");
        // A reset tells the host that its job was not taken.
        const linger reset{1, 0};
        setsockopt(m_connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
    close(m_connection);
    m_connection = -1;
    std::optional<HostJob> job;
    if (dropReason.empty()) {
        job = std::exchange(m_job, {});
    }
    HostJob().swap(m_job);
    const bool started = std::exchange(m_jobStarted, false);
    WatchSockets();
    if (started) {
        m_events.ended(std::move(job), nullptr);
    }
}

} // namespace jobgate
