// A host port served as a TCP port on 127.0.0.1: one connection at a time
// (the others wait, as on a serial line), each connection one host job,
// gathered until the host closes it or sends nothing for the idle time-out.
// A connection that breaks, grows past the largest job or cannot be kept is
// dropped whole (reset, so the host sees it), so nothing of it reaches the
// next job.
#pragma once

#include "PortEvents.h"

#include <chrono>
#include <string>
#include <vector>

namespace jobgate {

class HostPort {
public:
    explicit HostPort(PortEvents events);
    ~HostPort();
    HostPort(const HostPort&) = delete;
    HostPort& operator=(const HostPort&) = delete;

    // Listens on 127.0.0.1:tcpPort (0: a free port); false, with a log line,
    // when it cannot (the port is in use).
    bool Listen(const std::string& name, int tcpPort);
    // The port listened on.
    int TcpPort() const { return m_tcpPort; }
    // While held, nothing is accepted or read.
    void Hold(bool held);

private:
    void Accept();
    void Read();
    // Ends the connection; the job goes on whole, or is dropped with why.
    void EndConnection(std::string dropReason);
    // A host that sends nothing for the time-out gives the port up.
    void RestartIdleTimer();
    void IdleTimeUp();
    // Waits on the listener between connections, on the connection during one.
    void WatchSockets();
    void UnwatchSockets();

    PortEvents m_events;
    std::string m_name;
    int m_tcpPort = 0;
    int m_listener = -1;
    int m_connection = -1;
    int m_source = 0;
    int m_idleTimer = -1;
    int m_timerSource = 0;
    std::chrono::seconds m_idleTimeout{0};
    bool m_held = false;
    bool m_jobStarted = false;
    HostJob m_job;
    std::vector<BYTE> m_readBuffer;
};

} // namespace jobgate
