#include "jobgate/YServerInterface.h"

#include "HostPort.h"
#include "HostPorts.h"
#include "ServerLog.h"
#include "SpoolFile.h"

#include "mfc/CWnd.h"
#include "wince/Utf8.h"

#include <utility>

namespace {

YServerInterface::HostJobSink& TheSink()
{
    static YServerInterface::HostJobSink sink;
    return sink;
}

} // namespace

void YServerInterface::SetHostJobSink(HostJobSink sink)
{
    TheSink() = std::move(sink);
}

YServerInterface::YServerInterface(platform_t platform) : m_platform(platform) {}

YServerInterface::~YServerInterface()
{
    YServerInterface::StopServer();
    // Jobs taken wait across a restart of the server, not beyond its end.
    if (!m_waiting.empty()) {
        jobgate::LogServer("the print server ended with " + std::to_string(m_waiting.size()) +
                           " host jobs waiting for the printer; they were not printed");
    }
}

bool YServerInterface::StartServer(connection_t connection, const CString& port, DWORD baudRate,
                                   const CString& options, CWnd* window, UINT messageId, int* cutSetting)
{
    StopServer();
    m_connection = connection;
    m_port = port;
    m_baudRate = baudRate;
    m_options = options;
    m_pWindow = window;
    m_nMessageId = messageId;
    m_cutSetting = cutSetting;
    m_started = ServePort();
    return m_started;
}

bool YServerInterface::ServePort()
{
    jobgate::PortEvents events{[this] { JobStarted(); },
                               [this](std::optional<jobgate::HostJob> job) { JobEnded(std::move(job)); },
                               [this] { return m_maxJobBytes; },
                               [this](std::size_t bytes) { return WhyNotKept(bytes); }};
    const std::wstring port(m_port.GetString());
    if (m_connection == CONNECTION_SPOOL_FILE) {
        m_spoolFile = std::make_unique<jobgate::SpoolFile>(std::move(events));
        if (m_spoolFile->Watch(port)) return true;
        m_spoolFile.reset();
        return false;
    }
    const std::optional<int> tcpPort = jobgate::HostTcpPort(port);
    if (!tcpPort) {
        jobgate::LogServer("\"" + wince::ToUtf8(port) + "\" is no host port of this printer");
        return false;
    }
    m_hostPort = std::make_unique<jobgate::HostPort>(std::move(events));
    if (m_hostPort->Listen(wince::ToUtf8(port), *tcpPort)) return true;
    m_hostPort.reset();
    return false;
}

void YServerInterface::StopServer()
{
    m_hostPort.reset();
    m_spoolFile.reset();
    m_started = false;
    m_suspended = false;
}

void YServerInterface::SuspendServer()
{
    m_suspended = true;
    ApplyHolds();
}

void YServerInterface::ResumeServer()
{
    m_suspended = false;
    ApplyHolds();
}

void YServerInterface::ApplyHolds()
{
    if (m_hostPort) m_hostPort->Hold(m_suspended);
    // A spooled job waits in its file while the printer cannot print.
    if (m_spoolFile) m_spoolFile->Hold(m_suspended || m_printerStoppedBy != 0);
}

void YServerInterface::HaveFirmwareError(bool cancelled, int code)
{
    m_lastCancelled = cancelled;
    m_lastErrorCode = code;
    if (cancelled && code != 0) {
        // A condition that cancels jobs: the printer cannot print until it is dealt with.
        if (m_printerStoppedBy == 0) {
            jobgate::LogServer("the printer reported condition " + std::to_string(code) +
                               "; host jobs wait until it is dealt with");
        }
        m_printerStoppedBy = code;
        ApplyHolds();
    } else if (code == 0 && m_printerStoppedBy != 0) {
        m_printerStoppedBy = 0;
        HandOnWaitingJobs();
        ApplyHolds();
    }
}

std::string YServerInterface::WhyNotKept(std::size_t bytes) const
{
    if (m_printerStoppedBy == 0 && m_waiting.empty()) {
        return {};
    }
    if (m_waitingBytes + bytes <= m_maxJobBytes) {
        return {};
    }
    return "the printer cannot print (condition " + std::to_string(m_printerStoppedBy) + ") and " +
           std::to_string(m_waitingBytes) + " bytes of host jobs wait already; the job was refused";
}

void YServerInterface::HandOnWaitingJobs()
{
    while (m_printerStoppedBy == 0 && !m_waiting.empty()) {
        jobgate::HostJob job = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_waitingBytes -= job.size();
        HandOn(job);
    }
}

int YServerInterface::ListeningPort() const
{
    return m_hostPort ? m_hostPort->TcpPort() : 0;
}

void YServerInterface::JobStarted()
{
    Post(SERVER_MSG_HOST_JOB_STARTED);
}

void YServerInterface::JobEnded(std::optional<std::vector<BYTE>> job)
{
    if (!job || job->empty()) {
        Post(SERVER_MSG_HOST_JOB_ENDED);
        return;
    }
    if (m_printerStoppedBy != 0 || !m_waiting.empty()) {
        // Kept, as a printer buffers a job, and handed on once the condition
        // is dealt with; jobs keep their order.
        jobgate::LogServer("a host job of " + std::to_string(job->size()) + " bytes waits for the printer");
        m_waitingBytes += job->size();
        m_waiting.push_back(std::move(*job));
        return;
    }
    HandOn(*job);
}

void YServerInterface::HandOn(const std::vector<BYTE>& job)
{
    if (const HostJobSink& sink = TheSink()) {
        sink(job.data(), static_cast<int>(job.size()));
    } else {
        jobgate::LogServer("no job intake is set; a host job of " + std::to_string(job.size()) +
                           " bytes was not printed");
    }
    Post(SERVER_MSG_HOST_JOB_ENDED);
}

void YServerInterface::Post(WPARAM code)
{
    if (m_pWindow && m_pWindow->GetSafeHwnd()) {
        m_pWindow->PostMessage(m_nMessageId, code, 0);
    }
}
