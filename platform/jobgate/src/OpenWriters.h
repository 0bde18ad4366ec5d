// Whether another process still has a taken file open to write, asked of the
// kernel: it grants a read lease only while no descriptor of the file is open
// to write, in whatever process or PID namespace, at a cost that does not
// grow with the processes running. It grants leases to the file's owner and
// to a process with CAP_LEASE, on a local file system.
#pragma once

namespace jobgate {

enum class Writers { None, Some, CannotTell };

// A read lease on a file opened read-only, held while the file is read and
// let go when it goes. Should a writer open the file meanwhile, the kernel
// breaks the lease (the program ignores the signal that says so) and holds
// the writer's open until it is let go.
class ReadLease {
public:
    explicit ReadLease(int fd);
    ~ReadLease();
    ReadLease(const ReadLease&) = delete;
    ReadLease& operator=(const ReadLease&) = delete;

    // Writers as the lease was asked for; CannotTell with why, an errno,
    // when the kernel grants none (not the file's owner, no CAP_LEASE, a
    // file system without leases).
    Writers WhenTaken() const { return m_writers; }
    int WhyNot() const { return m_why; }
    // Whether a writer opened the file since: what was read may be short.
    bool Broken() const;

private:
    int m_fd;
    Writers m_writers = Writers::CannotTell;
    int m_why = 0;
};

} // namespace jobgate
