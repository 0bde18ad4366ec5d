/*
 * Lets a test see a named mutex held by another process. The constructor forks a child that takes
 * the mutex, answers 'y' or 'n' on one pipe, then blocks on a second pipe until the parent closes
 * its end. Release closes that end and reaps the child, which lets go of the mutex first. Kill
 * sends SIGKILL before doing the same, and FreeForAnotherThread probes the mutex from a fresh
 * thread.
 */
#include "testkit/MutexHolder.h"

#include "wince/Files.h"
#include "wince/Processes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace testkit {

namespace {

// The child: takes the mutex, says whether it has it, waits for the word to
// let go, and ends without running the test program's exit handlers.
[[noreturn]] void HoldInChild(const wchar_t* name, int ready, int goAhead)
{
    const HANDLE mutex = CreateMutex(nullptr, FALSE, name);
    const DWORD taken = mutex ? WaitForSingleObject(mutex, INFINITE) : WAIT_FAILED;
    const char answer = taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED ? 'y' : 'n';
    (void)::write(ready, &answer, 1);
    char word;
    (void)::read(goAhead, &word, 1);
    if (answer == 'y') {
        ReleaseMutex(mutex);
    }
    ::_exit(0);
}

} // namespace

MutexHolder::MutexHolder(const wchar_t* name)
{
    int ready[2];
    int goAhead[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(goAhead, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipes for the holding program";
        return;
    }
    m_child = ::fork();
    // The child drops the pipe ends it does not use: while goAhead[1] stayed open here, its own
    // read on goAhead[0] could never see end of file.
    if (m_child == 0) {
        ::close(ready[0]);
        ::close(goAhead[1]);
        HoldInChild(name, ready[1], goAhead[0]);
    }
    ::close(ready[1]);
    ::close(goAhead[0]);
    m_goAhead = goAhead[1];
    char answer = 'n';
    // False when fork failed or when the child ended before answering, as read then returns 0.
    m_holding = m_child > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
    if (!m_holding) {
        ADD_FAILURE() << "the holding program did not get the mutex";
    }
}

MutexHolder::~MutexHolder()
{
    Kill();
}

void MutexHolder::Release()
{
    if (m_goAhead >= 0) {
        ::close(m_goAhead);
        m_goAhead = -1;
    }
    Reap();
}

void MutexHolder::Kill()
{
    if (m_child > 0) {
        ::kill(m_child, SIGKILL);
    }
    Release();
}

void MutexHolder::Reap()
{
    if (m_child > 0) {
        ::waitpid(m_child, nullptr, 0);
        m_child = -1;
    }
    m_holding = false;
}

bool FreeForAnotherThread(const wchar_t* name)
{
    const HANDLE mutex = CreateMutex(nullptr, FALSE, name);
    DWORD taken = WAIT_FAILED;
    std::thread([&] {
        taken = WaitForSingleObject(mutex, 0);
        if (taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED) {
            ReleaseMutex(mutex);
        }
    }).join();
    CloseHandle(mutex);
    // An abandoned mutex counts as not free, though the probe takes it and releases it.
    return taken == WAIT_OBJECT_0;
}

} // namespace testkit
