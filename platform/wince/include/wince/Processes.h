// Programs, named mutexes and events, waits, and libraries loaded by name.
#pragma once

#include "wince/WinTypes.h"

struct PROCESS_INFORMATION {
    HANDLE hProcess = nullptr;
    HANDLE hThread = nullptr;
    DWORD dwProcessId = 0;
    DWORD dwThreadId = 0;
};

constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED = 0x80;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD STILL_ACTIVE = 259;

// Starts the program at a Windows CE path of the device folder (an executable
// file there, a script that starts the Linux program for instance); the
// command line holds the arguments only, split at blanks with double quotes
// grouping, as Windows programs split theirs. Without an image name, the
// command line's first argument is the program. The program gets the device
// folder in $TOVRA_DEVICE. It runs in a process group of its own, which
// whatever it starts joins, with no input (/dev/null) and its output going
// to this program's error output, unless the creation flags hold
// wince::kTakesTheTerminal or wince::kOutliveThisProgram. It is killed when the
// thread that started it ends (for this program, the one thread that starts
// programs), so that none outlives a kill of this one; what it leaves
// running after such a kill, EndWhatAKilledRunLeft ends at the next start.
// The program runs from the very file that was looked at: one put in its
// place meanwhile is not run.
// ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND when it is missing,
// ERROR_ACCESS_DENIED when it is not executable, ERROR_REQUEST_ABORTED once a
// quit has begun. Both handles of PROCESS_INFORMATION stand for the program;
// close both.
BOOL CreateProcess(LPCWSTR imageName, LPCWSTR commandLine, void* processAttributes, void* threadAttributes,
                   BOOL inheritHandles, DWORD creationFlags, void* environment, LPCWSTR currentDirectory,
                   void* startupInfo, PROCESS_INFORMATION* info);
// STILL_ACTIVE while the program runs; a program ended by a signal gets 128
// plus the signal's number.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);

// Named mutexes are shared by every process on the same device folder; one
// whose holder dies is released by the system (the next wait gets
// WAIT_ABANDONED and owns it). Ownership is per thread and recursive.
// ERROR_ALREADY_EXISTS after CreateMutex when this process already holds a
// handle to the name; initialOwner then gives no ownership, and otherwise
// only when no other process holds the mutex. ReleaseMutex by a thread that
// does not own it fails with ERROR_NOT_OWNER.
HANDLE CreateMutex(void* attributes, BOOL initialOwner, LPCWSTR name);
BOOL ReleaseMutex(HANDLE mutex);

namespace wince {

// A creation flag of CreateProcess: the program takes this program's
// terminal while it runs, as a shell hands its terminal to the job in its
// foreground: its process group (of its own) the terminal's foreground one,
// the terminal in the mode the user gave this program (SetTerminalOfPrograms),
// this program's input and output, and the error output this program was
// started with. Its keys are its own, Ctrl+C and Ctrl+Z acting as the
// terminal's signals on it. Once it has ended, what it left in its process
// group, or in a group it gave the terminal to, is asked to end (killed half
// a second later), and this program takes the terminal back, in its own mode
// at once, what was typed and not read dropped: it was the program's. When
// it stops, this program stops too, as one job, and going on in the
// foreground hands it the terminal again; but a stop during a quit (the
// program set the terminal's mode from the background as it ended) is
// continued: the quit ends it.
inline constexpr DWORD kTakesTheTerminal = 0x80000000;
// A creation flag of CreateProcess: the program takes over from this one,
// which ends: it leads a session of its own, with no input, and neither it
// nor anything it starts is ever signalled, adopted or ended by this
// program (what the other programs left is ended before it starts). It
// writes to the error output SetStartingErrorOutput names.
inline constexpr DWORD kOutliveThisProgram = 0x40000000;

// Holds a mutex for a scope: waits for it up to the given time, counting a
// mutex that a dead holder abandoned as taken, and releases it when the
// scope ends, whichever way it is left, so that no path keeps it.
class MutexHold {
public:
    MutexHold(HANDLE mutex, DWORD milliseconds);
    ~MutexHold();
    MutexHold(const MutexHold&) = delete;
    MutexHold& operator=(const MutexHold&) = delete;

    bool Held() const { return m_held; }
    explicit operator bool() const { return m_held; }

private:
    HANDLE m_mutex;
    bool m_held;
};

// How many waits of the calling thread on the named mutex timed out so far
// (0 for a name this process never opened): a window that skipped its paint
// because another program held the LCD lock shows here.
unsigned long NamedMutexTimeouts(LPCWSTR name);
// Programs this process started that have not been seen to end yet.
int RunningPrograms();
// The error output this program was started with, while its own is a pipe
// it reads (which ends with it): the programs let go (kOutliveThisProgram),
// which go on after this program, and a program that takes the terminal
// write there; -1 for this program's own. The descriptor stays this
// program's.
void SetStartingErrorOutput(int fd);

// The terminal this program holds, which a program started with
// kTakesTheTerminal takes over; stepAside runs just before such a program
// starts, and leaves the terminal in the mode the user gave this program,
// this program's screen put away; takeBack, on the thread that saw the
// program end, puts this program's mode and screen back where its process
// group has the terminal, dropping what was typed and not read. -1 (the
// default): none to hand over.
void SetTerminalOfPrograms(int fd, void (*stepAside)(), void (*takeBack)());
// Whether a program holds the terminal (or is about to): this program then
// neither reads nor draws there.
bool AProgramHoldsTheTerminal();
// For this program's own stop (SIGTSTP): while a program holds the
// terminal, the stop is passed to it, as the terminal's suspend key would
// pass it, and this program stops once that program has (true); false when
// this program is to stop itself. Safe in a signal handler.
bool ForwardStopToTheTerminalsProgram();
// While a program holds the terminal and this program is in the terminal's
// foreground (a shell's fg), hands the terminal back to it in the mode it
// left it in; true while a program holds it, so that this program does not
// take it. GoOnWithTheTerminalsProgram is the same for going on after a
// stop (SIGCONT). Safe in a signal handler.
bool GiveTheTerminalBackToItsProgram();
bool GoOnWithTheTerminalsProgram();
// Sends the signal to every process that the programs this process started
// are or left behind, as the process table shows them now (this process
// adopts what they orphan), but for those let go (kOutliveThisProgram). Safe
// in a signal handler: a program stopped, continued or ended by a signal
// takes them along. This process forks nothing but the programs it starts.
void SignalRunningPrograms(int signal);
// A quit has begun: every program started and what it left is sent SIGTERM,
// and what is still there half a second later is killed, by whatever waits
// for a program meanwhile (WaitForSingleObject) or by EndRunningPrograms.
// No program starts after it. Safe in a signal handler.
void QuitRunningPrograms();
// Whether a quit has begun: a program waited for meanwhile was ended by it,
// whatever its exit code says.
bool QuitBegun();
// For tests: a quit forgotten, so that programs start again.
void ForgetQuit();
// Begins a quit, waits for the programs to end until half a second after it
// began, and kills what is left, so that nothing started from this one
// outlives it (but what was let go). Safe in a signal handler; it also runs
// at exit.
void EndRunningPrograms();
// How many programs this process started have ended so far.
unsigned long EndedPrograms();

// What the programs of an earlier run on this device folder left running,
// when that run was killed before it could end them (kill -9): each process
// that carries that run's mark in its environment (every program of a run
// but one let go carries it, and passes it on to what it starts) is asked
// to end, and killed half a second later. Never by a process id, which the
// system may have given to another since; a process that took the mark out
// of its environment is not found. Call it once the device folder is this
// run's alone (its lock taken), before anything touches the card.
void EndWhatAKilledRunLeft();

// Set in the environment of the programs started while this program runs
// headless; a program of the panel started without options of its own then
// runs headless too.
inline constexpr const char* kHeadlessVariable = "TOVRA_HEADLESS";
// While set (from a key script), every program started runs headless: its
// input is /dev/null, its output goes to this program's error output, and
// it finds $TOVRA_HEADLESS set; otherwise that variable is taken out of its
// environment.
void SetProgramsHeadless(bool headless);

} // namespace wince

// Events are shared by name within this process only.
HANDLE CreateEvent(void* attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Waits on a process, mutex or event handle, in real time whatever clock is
// installed. WAIT_FAILED with ERROR_INVALID_HANDLE on any other handle. A
// wait on a program ends half a second after a quit has begun at the latest
// (QuitRunningPrograms): the programs are then killed.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// Libraries by their Windows name: "EN_TovraControls.dll" finds
// libEN_TovraControls.so beside the program (letter case aside), else on the
// loader's path. ERROR_MOD_NOT_FOUND when missing, and for a name with a
// folder or ".." in it. GetProcAddress: ERROR_PROC_NOT_FOUND.
using HMODULE = void*;
using HINSTANCE = void*;
HMODULE LoadLibrary(LPCWSTR name);
BOOL FreeLibrary(HMODULE module);
void* GetProcAddress(HMODULE module, LPCWSTR name);
// The Windows CE path of the program (module null) or of a library that
// LoadLibrary loaded: the program folder "\Windows" and the Windows name
// ("\Windows\TovraII.exe", "\Windows\EN_TovraControls.dll"). Copies at most
// size - 1 characters and a zero; answers the characters copied, size with
// ERROR_INSUFFICIENT_BUFFER when the path was cut, 0 for an unknown module.
DWORD GetModuleFileName(HMODULE module, LPWSTR fileName, DWORD size);

DWORD GetCurrentProcessId();
