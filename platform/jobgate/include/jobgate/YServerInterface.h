// YServerInterface: the print server, which takes host jobs from the port
// that the settings select and hands them to the job road. The main window
// stops it when it goes, and suspends it while the panel prints a job of its
// own, so that no host job starts in between.
#pragma once

class YServerInterface {
public:
    YServerInterface();
    virtual ~YServerInterface();
    YServerInterface(const YServerInterface&) = delete;
    YServerInterface& operator=(const YServerInterface&) = delete;

    // Ends serving the port (starting it is the print server's own).
    virtual void StopServer();
    // Holds host jobs back until ResumeServer.
    virtual void SuspendServer();
    virtual void ResumeServer();

    bool IsSuspended() const { return m_suspended; }

protected:
    bool m_suspended = false;
};
