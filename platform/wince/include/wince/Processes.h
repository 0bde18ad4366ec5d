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
// command line is split at blanks into its arguments.
BOOL CreateProcess(LPCWSTR imageName, LPCWSTR commandLine, void* processAttributes, void* threadAttributes,
                   BOOL inheritHandles, DWORD creationFlags, void* environment, LPCWSTR currentDirectory,
                   void* startupInfo, PROCESS_INFORMATION* info);
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);

// Named mutexes are shared by every process on the same device folder; one
// whose holder dies is released by the system (the next wait gets
// WAIT_ABANDONED and owns it). ERROR_ALREADY_EXISTS after CreateMutex when
// this process already holds a handle to the name.
HANDLE CreateMutex(void* attributes, BOOL initialOwner, LPCWSTR name);
BOOL ReleaseMutex(HANDLE mutex);

HANDLE CreateEvent(void* attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Waits on a process, mutex or event handle.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// Libraries by their Windows name: "EN_TovraControls.dll" finds
// libEN_TovraControls.so beside the program. ERROR_MOD_NOT_FOUND when missing.
using HMODULE = void*;
using HINSTANCE = void*;
HMODULE LoadLibrary(LPCWSTR name);
BOOL FreeLibrary(HMODULE module);
void* GetProcAddress(HMODULE module, LPCWSTR name);
