// Another program holding a named mutex, as the other program on the panel
// holds the LCD lock while it paints: a child process that takes the mutex
// and keeps it until it is told to let go, or is killed while holding it (the
// mutex is then abandoned).
#pragma once

#include <sys/types.h>

namespace testkit {

class MutexHolder {
public:
    // Returns once the child holds the mutex (Holding tells whether it could).
    explicit MutexHolder(const wchar_t* name);
    // Kills the child when it still runs.
    ~MutexHolder();
    MutexHolder(const MutexHolder&) = delete;
    MutexHolder& operator=(const MutexHolder&) = delete;

    bool Holding() const { return m_holding; }
    // The child lets go of the mutex and ends; returns once it has.
    void Release();
    // The child is killed while it holds the mutex; returns once it is gone.
    void Kill();

private:
    void Reap();

    pid_t m_child = -1;
    int m_goAhead = -1; // the child lets go once this pipe is written or closed
    bool m_holding = false;
};

// Whether another thread of this process gets the mutex at once: nobody
// keeps it.
bool FreeForAnotherThread(const wchar_t* name);

} // namespace testkit
