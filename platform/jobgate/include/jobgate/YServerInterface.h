// YServerInterface: the print server, which takes host jobs from the port
// that the settings select and hands them to the job road. The main window
// stops it when it goes, and suspends it while the panel prints a job of its
// own, so that no host job starts in between.
//
// The printer's host ports are TCP ports on 127.0.0.1 here: "COM3:" (the USB
// device port) and "COM2:" (the serial port), numbered in "hostports.ini" of
// the device folder (COM3 = 9100, COM2 = 9101 when it names none; 0 lets the
// system choose). The spool file ("\SD\Store\ktrdata.prn") is taken whenever
// a host closes it, and once at start. Connections are served one after
// another, as a serial port would; each connection, like the spool file, is
// one host job, handed whole to the job sink once the host has closed it (or
// has sent nothing for the idle time-out of "hostports.ini"). The
// server posts its status codes to the window it was started with: 3 as a
// host job begins, and for each 3 a 4 once the port has done receiving that
// job, whether it is handed on, waits for the printer or is dropped. A spool
// file is taken as its host closes it: moved aside to a name of the
// server's own in its folder ("ktrdata.prn.job-000042"), recorded as taken
// in the folder's record ("ktrdata.prn.taken"), where its job stays until
// the job road is done with it (it printed, the panel cancelled it);
// whatever the host writes next at the spool file's name is a new job. A
// quit, a kill, a power cut or a failing engine leaves taken files for the
// next start, which prints them, oldest first, each from the label after
// the last one of it on the card; one done with never prints again.
//
// A host job leaves the server only once the panel has begun it: the server
// hands on one job at a time, and only while the engine can print (it asks
// the engine, whatever the panel's dialogs say); the job road tells it what
// became of that job: run, cancelled at the panel (never printed again), or
// not begun (the printer could not print as it came, or the program quits),
// which goes back to the head of the queue and waits again. Jobs waiting
// behind the one in flight that hold the largest job's bytes keep the port
// from taking more until they go on.
//
// One thread: the server waits on its sockets through the message loop.
#pragma once

#include "mfc/CString.h"
#include "wince/WinTypes.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CWnd;

namespace jobgate {
class EngineWatch;
class HostPort;
class SpoolFile;
struct SpooledFile;
} // namespace jobgate

// The system the server runs on.
enum platform_t : int { PLATFORM_PC = 0, PLATFORM_ARM = 2 };

// Which port a server serves.
enum connection_t : int { CONNECTION_SERIAL = 1, CONNECTION_USB = 2, CONNECTION_SPOOL_FILE = 4 };

// Status codes of the script message that the server posts.
constexpr WPARAM SERVER_MSG_HOST_JOB_STARTED = 3;
constexpr WPARAM SERVER_MSG_HOST_JOB_ENDED = 4;

class YServerInterface {
public:
    // The server's number for a host job it hands on; never 0, which stands
    // for a job of the panel's own.
    using HostJobId = DWORD;
    static constexpr HostJobId kNoHostJob = 0;

    // Where every host job goes, whole, with its number: the program's entry
    // sets it to the job intake. True when the job is queued for the job
    // road, which then tells the server by that number what became of it
    // (JobDone); false when it will not run it, with why in notTaken for the
    // server's log (no complete job in a language it knows, one it could not
    // hand over, ...). A job that comes while no sink is set is dropped with
    // a log line.
    using HostJobSink = std::function<bool(const BYTE* data, int length, HostJobId job, CString& notTaken)>;
    static void SetHostJobSink(HostJobSink sink);

    // The largest host job taken; a connection or spool file that grows past
    // it is dropped (the connection closed) with a line in the server's log.
    static constexpr std::size_t kDefaultMaxJobBytes = 16 * 1024 * 1024;

    explicit YServerInterface(platform_t platform = PLATFORM_ARM);
    virtual ~YServerInterface();
    YServerInterface(const YServerInterface&) = delete;
    YServerInterface& operator=(const YServerInterface&) = delete;

    // The "software  /  firmware" text the host may ask for.
    void SetVersionString(const CString& version) { m_version = version; }
    const CString& VersionString() const { return m_version; }

    // Serves port (a host port name, or the spool file's Windows CE path for
    // CONNECTION_SPOOL_FILE) and posts status codes to window with
    // messageId. The cut setting is read through its address while the
    // server runs. False, with a line in the log, when the port cannot be
    // served (a TCP port in use, a spool folder that cannot be watched).
    virtual bool StartServer(connection_t connection, const CString& port, DWORD baudRate, const CString& options,
                             CWnd* window, UINT messageId, int* cutSetting);
    // Ends serving the port; a host job under way is dropped. It can be
    // started again.
    virtual void StopServer();
    // Holds host jobs back (nothing is read) until ResumeServer.
    virtual void SuspendServer();
    virtual void ResumeServer();
    // The panel reports a printer message code and whether it cancels jobs;
    // code 0 when it has dealt with one (a dialog closed, a host job ended).
    // Either is a cue to ask the engine again: host jobs wait while the
    // engine cannot print, in order, and are handed on once it can; one that
    // does not fit beside those waiting (the largest job's bytes in all) is
    // refused meanwhile, so that its host sees it, and logged.
    virtual void HaveFirmwareError(bool cancelled, int code);

    // What became of a host job the job road was handed: it ran to its end,
    // the panel ended it before its end (a condition, the Menu key, Quit at
    // the resume question, a quit of the program: it is never printed
    // again), the engine failed it (the card full, a request refused: a
    // spool file's job waits in its file for the next start, which goes on
    // after its labels printed; a port's is not printed), or the panel did
    // not begin it (the printer could not print as it came, or the program
    // was quitting): it waits again, first in line. A job is done with only
    // once its labels are on the card.
    enum class HostJobEnd { Ran, Cancelled, EngineFailed, NotBegun };
    // The job road is done with a job (the number the sink was given with
    // it; kNoHostJob, a job of the panel's own, tells nothing), how many
    // labels of it printed, and for a job the engine failed the engine's
    // reason. The line it wrote in the server's log of that end, if any.
    std::string JobDone(HostJobId job, HostJobEnd end, long long labelsPrinted = 0,
                        const std::string& engineReason = {});

    // The labels of a job handed on that an earlier run printed (a spool
    // file's job that a kill, a power cut or the engine cut off): the job
    // road goes on after them, and counts only its own in JobDone.
    long long LabelsPrintedBefore(HostJobId job) const;
    // The engine printed a label of the job handed on, with its number in
    // the engine's Output/: the first of a spool file's job is recorded
    // before the job's labels are committed, so that the next start after a
    // kill or a power cut knows how far the job got.
    void LabelPrinted(HostJobId job, DWORD engineLabel);

    bool IsStarted() const { return m_started; }
    bool IsSuspended() const { return m_suspended; }
    platform_t Platform() const { return m_platform; }
    connection_t Connection() const { return m_connection; }
    const CString& Port() const { return m_port; }
    DWORD BaudRate() const { return m_baudRate; }
    // The TCP port in use on 127.0.0.1; 0 when no host port is served.
    int ListeningPort() const;
    // The cut setting as the panel has it now; -1 when none was given.
    int CutSetting() const { return m_cutSetting ? *m_cutSetting : -1; }
    bool LastJobCancelled() const { return m_lastCancelled; }
    int LastFirmwareError() const { return m_lastErrorCode; }
    // Host jobs waiting for the printer, the memory they hold, and whether
    // one handed on has not yet been run to its end by the job road.
    std::size_t WaitingJobs() const { return m_waiting.size(); }
    std::size_t WaitingBytes() const { return m_waitingBytes; }
    bool JobHandedOn() const { return m_handedOn.has_value(); }

    // What a job of so many bytes holds in memory while it waits, as the
    // limit counts it: its bytes, and its place in line (a spool file's job
    // a little more, for its file).
    static std::size_t WaitingJobMemory(std::size_t bytes);

    void SetMaxJobBytes(std::size_t bytes) { m_maxJobBytes = bytes; }
    std::size_t MaxJobBytes() const { return m_maxJobBytes; }

protected:
    bool m_suspended = false;

private:
    // A host job taken: its bytes, and for a job of the spool file the file
    // it stays in until it is done with.
    struct TakenJob {
        std::vector<BYTE> bytes;
        std::shared_ptr<const jobgate::SpooledFile> spooled;
    };
    // The host job handed on last, until the job road is done with it.
    struct HandedOn {
        HostJobId id = kNoHostJob;
        TakenJob job;
        bool firstLabelRecorded = false;
    };

    // What the port reports: a job's first bytes, then the job whole (or
    // nothing, when it was dropped).
    void JobStarted();
    void JobEnded(std::optional<std::vector<BYTE>> job, std::shared_ptr<const jobgate::SpooledFile> spooled);
    // Asks the engine whether it can print; then holds the spool file or
    // lets it go, and hands on the next waiting job when it can.
    void CheckPrinter();
    void NotePrinter(int stoppedBy);
    void HandOnNext();
    // To the job sink.
    void HandOn(TakenJob job);
    // Queues a job to wait, last in line or (one that the engine did not
    // take) first, and takes the next off; the memory they hold is counted.
    void Wait(TakenJob job);
    void WaitAgain(TakenJob job);
    TakenJob TakeNextWaiting();
    static std::size_t MemoryOf(const TakenJob& job);
    // The log line of a job the panel did not begin, with what stops the
    // printer; none once the program quits. It asks the engine.
    std::string NotBegunLine(const TakenJob& job);
    // A job is done with (what: "printed", "cancelled", ...): its end is
    // recorded (on the card first when a power cut must not undo it) and its
    // spool file goes; one that cannot go is logged and never read again.
    void Finish(const TakenJob& job, const std::string& what, bool onTheCardFirst = false);
    // The engine failed the job: a spool file's job waits in its file for
    // the next start. The line logged.
    std::string EngineFailed(const TakenJob& job, long long labelsPrinted, const std::string& reason);
    // Whether the taken spool file of that number is the server's already:
    // its job waits or is under way, or it is not read again while the
    // server runs.
    bool Holds(unsigned long spooledNumber) const;
    // At the server's end: the jobs not printed, those in their spool files
    // apart, which wait there for the next start.
    void LogJobsNotPrinted() const;
    // Why a whole job cannot be taken now; empty when it can.
    std::string WhyNotKept(std::size_t bytes) const;
    void Post(WPARAM code);
    bool ServePort();
    // Holds the port back while suspended or while the jobs waiting hold the
    // largest job's bytes (the spool file also while the printer cannot print
    // or another job is handed on or waits).
    bool PortHeld() const;
    bool SpoolFileHeld() const;
    void ApplyHolds();

    platform_t m_platform;
    connection_t m_connection = CONNECTION_USB;
    CString m_port;
    DWORD m_baudRate = 0;
    CString m_options;
    CWnd* m_pWindow = nullptr;
    UINT m_nMessageId = 0;
    int* m_cutSetting = nullptr;
    CString m_version;
    bool m_started = false;
    bool m_lastCancelled = false;
    int m_lastErrorCode = 0;
    std::size_t m_maxJobBytes = kDefaultMaxJobBytes;
    // The code of the condition that keeps the printer from printing, as the
    // engine reported it last; 0 none.
    int m_printerStoppedBy = 0;
    std::deque<TakenJob> m_waiting;
    // What the jobs waiting hold in memory, as the limit counts it.
    std::size_t m_waitingBytes = 0;
    HostJobId m_lastHostJob = kNoHostJob;
    std::optional<HandedOn> m_handedOn;
    // Taken spool files not read again while the server runs: done with and
    // not removed, or failed by the engine (they wait for the next start).
    std::set<unsigned long> m_spoolKept;
    // Where the spool file is served (once it is), for the server's end.
    std::filesystem::path m_spoolFolder;
    std::string m_spoolName;
    // CheckPrinter runs, and was asked for again meanwhile (the engine
    // reports while it is asked).
    bool m_checking = false;
    bool m_checkAgain = false;
    std::unique_ptr<jobgate::EngineWatch> m_engine;
    std::unique_ptr<jobgate::HostPort> m_hostPort;
    std::unique_ptr<jobgate::SpoolFile> m_spoolFile;
};
