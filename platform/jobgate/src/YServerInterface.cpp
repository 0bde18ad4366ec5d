#include "jobgate/YServerInterface.h"

#include "EngineWatch.h"
#include "HostPort.h"
#include "HostPorts.h"
#include "ServerLog.h"
#include "SpoolFile.h"
#include "SpoolRecord.h"
#include "SpooledFile.h"

#include "mfc/CWnd.h"
#include "mfc/MessageLoop.h"
#include "wince/RegularFiles.h"
#include "wince/Utf8.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

using jobgate::Counted;
using jobgate::Labels;

YServerInterface::HostJobSink& TheSink()
{
    static YServerInterface::HostJobSink sink;
    return sink;
}

std::string Bytes(std::size_t size)
{
    return Counted(size, "byte");
}

// "the host job of 120 bytes after 3 labels"
std::string JobAfterLabels(std::size_t bytes, long long labelsPrinted)
{
    return "the host job of " + Bytes(bytes) + " after " + Labels(labelsPrinted);
}

// "a, b and c", the first few of many and how many more.
std::string NamesOf(const std::vector<std::string>& names)
{
    constexpr std::size_t kNamed = 5;
    std::string text;
    const std::size_t named = std::min(names.size(), kNamed);
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    if (names.size() > named) text += " and " + std::to_string(names.size() - named) + " more";
    return text;
}

// What a block on the heap holds beyond its bytes: the allocator's header
// and rounding.
constexpr std::size_t kHeapBlockBookkeeping = 2 * alignof(std::max_align_t);

} // namespace

std::size_t YServerInterface::WaitingJobMemory(std::size_t bytes)
{
    // Its buffer, and its slot in the queue.
    return bytes + kHeapBlockBookkeeping + sizeof(TakenJob);
}

std::size_t YServerInterface::MemoryOf(const TakenJob& job)
{
    std::size_t memory = WaitingJobMemory(job.bytes.capacity());
    if (job.spooled) {
        memory += sizeof(jobgate::SpooledFile) + job.spooled->path.native().capacity() + 2 * kHeapBlockBookkeeping;
    }
    return memory;
}

void YServerInterface::SetHostJobSink(HostJobSink sink)
{
    TheSink() = std::move(sink);
}

YServerInterface::YServerInterface(platform_t platform)
    : m_platform(platform), m_engine(std::make_unique<jobgate::EngineWatch>([this] { CheckPrinter(); }))
{
}

YServerInterface::~YServerInterface()
{
    YServerInterface::StopServer();
    m_engine.reset();
    LogJobsNotPrinted();
}

void YServerInterface::LogJobsNotPrinted() const
{
    // Jobs taken wait across a restart of the server, not beyond its end;
    // those of the spool file wait in their files for the next start.
    std::size_t unprinted = 0;
    const auto count = [&](const TakenJob& job) { unprinted += job.spooled ? 0 : 1; };
    if (m_handedOn) count(m_handedOn->job);
    for (const TakenJob& job : m_waiting) count(job);
    if (unprinted != 0) {
        jobgate::LogServer("the print server ended with " + Counted(unprinted, "host job") +
                           " that the printer had not taken; " +
                           (unprinted == 1 ? "it was" : "they were") + " not printed");
    }
    if (m_spoolName.empty()) return;
    // Those the record holds as taken and not done with, whose files are
    // there; a job printed whose file could not be removed is no such job.
    std::set<std::string> files;
    wince::ForEachNameIn(m_spoolFolder, [&](int folder, const char* name) {
        struct stat st {};
        if (fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) files.insert(name);
    });
    std::vector<std::string> waiting;
    std::vector<std::string> inPart;
    for (const auto& [number, job] : jobgate::ReadRecordedJobs(m_spoolFolder, m_spoolName)) {
        const std::string name = jobgate::TakenName(m_spoolName, number);
        if (!job.taken || job.ended || !files.contains(name)) continue;
        const long long printed = jobgate::LabelsPrinted(job);
        if (printed == 0) {
            waiting.push_back(name);
        } else {
            inPart.push_back(name + " (" + Labels(printed) + " printed; it goes on from label " +
                             std::to_string(printed + 1) + ")");
        }
    }
    if (!waiting.empty()) {
        jobgate::LogServer("the print server ended with " + Counted(waiting.size(), "spool file job") +
                           " not printed; " + (waiting.size() == 1 ? "it waits in " : "they wait in ") +
                           NamesOf(waiting) + " for the next start");
    }
    if (!inPart.empty()) {
        jobgate::LogServer("the print server ended with " + Counted(inPart.size(), "spool file job") +
                           " printed in part; " + (inPart.size() == 1 ? "it waits in " : "they wait in ") +
                           NamesOf(inPart) + " for the next start");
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
    // Whether the printer can print decides whether the spool file's jobs are read at once.
    const std::optional<devices::RasterPrintState> state = m_engine->State();
    NotePrinter(state ? static_cast<int>(state->stoppedBy) : 0);
    m_started = ServePort();
    return m_started;
}

bool YServerInterface::ServePort()
{
    jobgate::PortEvents events{[this] { JobStarted(); },
                               [this](std::optional<jobgate::HostJob> job,
                                      std::shared_ptr<const jobgate::SpooledFile> spooled) {
                                   JobEnded(std::move(job), std::move(spooled));
                               },
                               [this](unsigned long number) { return Holds(number); },
                               [this] { return m_maxJobBytes; },
                               [this](std::size_t bytes) { return WhyNotKept(bytes); }};
    const std::wstring port(m_port.GetString());
    if (m_connection == CONNECTION_SPOOL_FILE) {
        if (const std::optional<jobgate::SpoolPlace> place = jobgate::SpoolPlaceOf(port)) {
            m_spoolFolder = place->folder;
            m_spoolName = place->name;
        }
        m_spoolFile = std::make_unique<jobgate::SpoolFile>(std::move(events));
        m_spoolFile->Hold(SpoolFileHeld());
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
    if (m_hostPort->Listen(wince::ToUtf8(port), *tcpPort)) {
        m_hostPort->Hold(PortHeld());
        return true;
    }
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

bool YServerInterface::PortHeld() const
{
    // Behind the job in flight, jobs waiting that hold the largest job's
    // bytes keep the port from taking more until they go on: hosts wait, as
    // on a serial line, and do not fill the memory meanwhile.
    return m_suspended || (m_printerStoppedBy == 0 && m_waitingBytes >= m_maxJobBytes);
}

bool YServerInterface::SpoolFileHeld() const
{
    // Spooled jobs wait in their files, and are read one at a time, as the
    // one before has gone on and the printer can print.
    return PortHeld() || m_printerStoppedBy != 0 || m_handedOn || !m_waiting.empty();
}

void YServerInterface::ApplyHolds()
{
    if (m_hostPort) m_hostPort->Hold(PortHeld());
    if (m_spoolFile) m_spoolFile->Hold(SpoolFileHeld());
}

void YServerInterface::HaveFirmwareError(bool cancelled, int code)
{
    m_lastCancelled = cancelled;
    m_lastErrorCode = code;
    // Neither a closed dialog nor another host's end means that the printer
    // can print: the engine says so.
    CheckPrinter();
}

void YServerInterface::CheckPrinter()
{
    // The engine reports while it is asked: that report is a second look.
    if (m_checking) {
        m_checkAgain = true;
        return;
    }
    m_checking = true;
    do {
        m_checkAgain = false;
        const std::optional<devices::RasterPrintState> state = m_engine->State();
        NotePrinter(state ? static_cast<int>(state->stoppedBy) : 0);
        HandOnNext();
        ApplyHolds();
    } while (m_checkAgain);
    m_checking = false;
}

void YServerInterface::NotePrinter(int stoppedBy)
{
    if (stoppedBy == m_printerStoppedBy) return;
    if (stoppedBy != 0 && m_printerStoppedBy == 0) {
        jobgate::LogServer("the printer reported condition " + std::to_string(stoppedBy) +
                           "; host jobs wait until it can print again");
    } else if (stoppedBy == 0) {
        std::string line = "the printer can print again";
        if (m_waiting.size() == 1) {
            line += "; 1 host job waiting is handed on";
        } else if (m_waiting.size() > 1) {
            line += "; " + std::to_string(m_waiting.size()) + " host jobs waiting are handed on, one after another";
        }
        jobgate::LogServer(line);
    }
    m_printerStoppedBy = stoppedBy;
}

std::string YServerInterface::WhyNotKept(std::size_t bytes) const
{
    // Only while the printer cannot print do jobs pile up without end. One
    // job always waits, as a printer buffers the largest job it takes.
    if (m_printerStoppedBy == 0 || m_waiting.empty() || m_waitingBytes + WaitingJobMemory(bytes) <= m_maxJobBytes) {
        return {};
    }
    return "the printer cannot print (condition " + std::to_string(m_printerStoppedBy) + ") and " +
           Bytes(m_waitingBytes) + " of host jobs wait already; the job was refused";
}

void YServerInterface::HandOnNext()
{
    // One at a time: the next goes once the job road is done with the last
    // (at once when it did not take the last as a job). Once the program
    // quits, none goes: a job begun then would only end at once, and what
    // waits is counted at the server's end as not printed.
    while (!m_handedOn && m_printerStoppedBy == 0 && !m_waiting.empty() && !mfc::QuitPending()) {
        HandOn(TakeNextWaiting());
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

void YServerInterface::JobEnded(std::optional<std::vector<BYTE>> job,
                                std::shared_ptr<const jobgate::SpooledFile> spooled)
{
    if (job && !job->empty()) {
        if (m_printerStoppedBy != 0) {
            // Kept, as a printer buffers a job; jobs keep their order.
            jobgate::LogServer("a host job of " + Bytes(job->size()) + " waits for the printer (condition " +
                               std::to_string(m_printerStoppedBy) + ")");
        }
        Wait(TakenJob{std::move(*job), std::move(spooled)});
        // Held at once: the spool file reads no more while one waits, also
        // when this comes as the engine is asked already.
        ApplyHolds();
        CheckPrinter();
    }
    // The port has done receiving, whether the job went on, waits or was
    // dropped: the panel leaves the host job's page and takes Menu again
    // while jobs wait. Posted after the job road's own message when the job
    // went on at once.
    Post(SERVER_MSG_HOST_JOB_ENDED);
}

void YServerInterface::HandOn(TakenJob job)
{
    const HostJobSink& sink = TheSink();
    if (!sink) {
        jobgate::LogServer("no job intake is set; a host job of " + Bytes(job.bytes.size()) + " was not printed");
        Finish(job, "not printed");
        return;
    }
    const std::size_t size = job.bytes.size();
    // Numbered anew for each hand-on, 0 left out: the job road names the job
    // it runs by this number, whatever it made of the bytes.
    if (++m_lastHostJob == kNoHostJob) ++m_lastHostJob;
    m_handedOn = HandedOn{m_lastHostJob, std::move(job)};
    CString notTaken;
    if (!sink(m_handedOn->job.bytes.data(), static_cast<int>(size), m_handedOn->id, notTaken)) {
        const std::string why = notTaken.IsEmpty() ? "it gave no reason" : wince::ToUtf8(notTaken.GetString());
        const std::string in = m_handedOn->job.spooled ? " in " + m_handedOn->job.spooled->path.filename().string() : "";
        jobgate::LogServer("the job intake did not take the host job of " + Bytes(size) + in + " (" + why +
                           "); it was not printed");
        const HandedOn refused = std::move(*m_handedOn);
        m_handedOn.reset();
        Finish(refused.job, "not printed");
    }
}

void YServerInterface::Finish(const TakenJob& job, const std::string& what, bool onTheCardFirst)
{
    if (!job.spooled) return;
    const jobgate::SpooledFile& spooled = *job.spooled;
    const std::string name = spooled.path.filename().string();
    if (!spooled.record->Ended(spooled.number, onTheCardFirst)) {
        jobgate::LogServer("spool file " + name + ": its end (" + what + ") cannot be recorded (" +
                           std::strerror(errno) + ")");
    }
    if (jobgate::RemoveSpooled(spooled) != jobgate::SpoolRemoval::Failed) return;
    // Recorded as done, it is not printed again, now or at a later start.
    jobgate::LogServer("spool file " + name + ": " + what + "; the file cannot be removed (" + std::strerror(errno) +
                       "), and is left as it is, done with: it is not printed again");
    m_spoolKept.insert(spooled.number);
}

std::string YServerInterface::EngineFailed(const TakenJob& job, long long labelsPrinted, const std::string& reason)
{
    const long long printed = labelsPrinted + (job.spooled ? job.spooled->labelsBefore : 0);
    std::string line = "the printer failed " + JobAfterLabels(job.bytes.size(), printed) + " (" +
                       (reason.empty() ? "the engine gave no reason" : reason) + "); ";
    if (job.spooled) {
        // Neither printed whole nor lost: the next start goes on after the
        // labels printed, as the panel cannot tell when the engine is back.
        m_spoolKept.insert(job.spooled->number);
        job.spooled->record->LabelsDone(job.spooled->number, printed);
        line += "it waits in " + job.spooled->path.filename().string() + " for the next start, which " +
                (printed == 0 ? std::string("prints it") : "goes on from label " + std::to_string(printed + 1));
    } else {
        line += printed == 0 ? "it was not printed" : "the rest of it was not printed";
    }
    jobgate::LogServer(line);
    return line;
}

long long YServerInterface::LabelsPrintedBefore(HostJobId job) const
{
    if (!m_handedOn || m_handedOn->id != job || !m_handedOn->job.spooled) return 0;
    return m_handedOn->job.spooled->labelsBefore;
}

void YServerInterface::LabelPrinted(HostJobId job, DWORD engineLabel)
{
    if (!m_handedOn || m_handedOn->id != job || !m_handedOn->job.spooled || m_handedOn->firstLabelRecorded) return;
    m_handedOn->firstLabelRecorded = true;
    const jobgate::SpooledFile& spooled = *m_handedOn->job.spooled;
    if (!spooled.record->LabelsFrom(spooled.number, spooled.labelsBefore, engineLabel)) {
        jobgate::LogServer("spool file " + spooled.path.filename().string() +
                           ": how far its job prints cannot be recorded (" + std::strerror(errno) +
                           "); a kill before its end prints it again from label " +
                           std::to_string(spooled.labelsBefore + 1));
    }
}

bool YServerInterface::Holds(unsigned long spooledNumber) const
{
    const auto same = [&](const TakenJob& job) { return job.spooled && job.spooled->number == spooledNumber; };
    return (m_handedOn && same(m_handedOn->job)) || std::any_of(m_waiting.begin(), m_waiting.end(), same) ||
           m_spoolKept.contains(spooledNumber);
}

std::string YServerInterface::JobDone(HostJobId job, HostJobEnd end, long long labelsPrinted,
                                      const std::string& engineReason)
{
    if (!m_handedOn || job != m_handedOn->id) return {}; // a job of the panel's own
    // The engine is asked while the job is still the one handed on: it may
    // report as it answers, and a report that lets the spool file go must
    // find the job still the server's, so that no later job of the spool
    // file is read before it waits again.
    std::string line = end == HostJobEnd::NotBegun ? NotBegunLine(m_handedOn->job) : std::string();
    HandedOn done = std::move(*m_handedOn);
    m_handedOn.reset();
    const long long before = done.job.spooled ? done.job.spooled->labelsBefore : 0;
    switch (end) {
    case HostJobEnd::Ran:
        Finish(done.job, "printed, " + Labels(before + labelsPrinted));
        break;
    case HostJobEnd::Cancelled:
        // The panel said so: whatever the engine made of its labels, it is
        // not printed again, also after a power cut.
        line = "the panel cancelled " + JobAfterLabels(done.job.bytes.size(), before + labelsPrinted) +
               "; it is not printed again";
        jobgate::LogServer(line);
        Finish(done.job, "cancelled", true);
        break;
    case HostJobEnd::EngineFailed:
        line = EngineFailed(done.job, labelsPrinted, engineReason);
        break;
    case HostJobEnd::NotBegun:
        if (!line.empty()) jobgate::LogServer(line);
        WaitAgain(std::move(done.job));
        break;
    }
    CheckPrinter();
    return line;
}

std::string YServerInterface::NotBegunLine(const TakenJob& job)
{
    // Once the program quits, the server's end counts it among the jobs not
    // printed.
    if (mfc::QuitPending()) return {};
    const std::optional<devices::RasterPrintState> state = m_engine->State();
    const int stoppedBy = state ? static_cast<int>(state->stoppedBy) : 0;
    return "the panel did not begin the host job of " + Bytes(job.bytes.size()) +
           (stoppedBy != 0 ? ", as the printer cannot print (condition " + std::to_string(stoppedBy) + ")"
                           : std::string()) +
           "; it waits again, first in line";
}

void YServerInterface::Wait(TakenJob job)
{
    // A job gathered in pieces has room to spare: it waits in a buffer of its
    // own size, and the limit counts what that holds.
    job.bytes.shrink_to_fit();
    m_waitingBytes += MemoryOf(job);
    m_waiting.push_back(std::move(job));
}

void YServerInterface::WaitAgain(TakenJob job)
{
    m_waitingBytes += MemoryOf(job);
    m_waiting.push_front(std::move(job));
}

YServerInterface::TakenJob YServerInterface::TakeNextWaiting()
{
    TakenJob job = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_waitingBytes -= MemoryOf(job);
    return job;
}

void YServerInterface::Post(WPARAM code)
{
    if (m_pWindow && m_pWindow->GetSafeHwnd()) {
        m_pWindow->PostMessage(m_nMessageId, code, 0);
    }
}
