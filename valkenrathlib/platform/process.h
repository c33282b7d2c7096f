#pragma once
// Child processes started by the system: the interface, the inert process of the
// default system, and the Linux process started without a shell.

#include <string>
#include <sys/types.h>
#include <vector>

class CProcess
{
public:
    virtual ~CProcess();
    // Ends the child when it still runs.
    virtual void Terminate() = 0;
    virtual bool IsRunning() = 0;
};

// Never running.
class CNullProcess : public CProcess
{
public:
    void Terminate() override;
    bool IsRunning() override;
};

// Started with posix_spawnp: arguments[0] is the program (looked up on PATH when it
// holds no '/'), and every argument reaches it unchanged, without a shell. The
// child gets the parent's environment, folder and standard streams, and no other
// open files. Destroying the object leaves a running child running; it is reaped
// when it ends.
class CLinuxProcess : public CProcess
{
public:
    explicit CLinuxProcess(const std::vector<std::string>& arguments);
    ~CLinuxProcess() override;
    CLinuxProcess(const CLinuxProcess&) = delete;
    CLinuxProcess& operator=(const CLinuxProcess&) = delete;

    void Terminate() override;
    bool IsRunning() override;
    // The child's exit status once it has ended: the exit code, or 128 + the signal
    // that ended it; -1 while it runs or when it never started.
    int GetExitCode();

private:
    void Reap(bool block);

    pid_t m_Pid = -1;
    bool m_Ended = true;
    int m_ExitCode = -1;
};

// Splits a command line into arguments at blanks and tabs; double quotes group
// text with blanks into one argument and are removed. Nothing else is special.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);
