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
                               [this] { return m_maxJobBytes; }};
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
    Hold(true);
}

void YServerInterface::ResumeServer()
{
    m_suspended = false;
    Hold(false);
}

void YServerInterface::Hold(bool held)
{
    if (m_hostPort) m_hostPort->Hold(held);
    if (m_spoolFile) m_spoolFile->Hold(held);
}

void YServerInterface::HaveFirmwareError(bool cancelled, int code)
{
    m_lastCancelled = cancelled;
    m_lastErrorCode = code;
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
    if (job && !job->empty()) {
        if (const HostJobSink& sink = TheSink()) {
            sink(job->data(), static_cast<int>(job->size()));
        } else {
            jobgate::LogServer("no job intake is set; a host job of " + std::to_string(job->size()) +
                               " bytes was not printed");
        }
    }
    Post(SERVER_MSG_HOST_JOB_ENDED);
}

void YServerInterface::Post(WPARAM code)
{
    if (m_pWindow && m_pWindow->GetSafeHwnd()) {
        m_pWindow->PostMessage(m_nMessageId, code, 0);
    }
}
