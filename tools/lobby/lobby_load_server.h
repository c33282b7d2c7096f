#pragma once
// The lobby server as the load tool's child: written a configuration,
// started from its program, watched through /proc and stopped by its pid
// alone.

#include <string>
#include <sys/types.h>

class CLoadServer
{
public:
    CLoadServer(std::string program, std::string folder, int port);
    // Stops the child when it still runs.
    ~CLoadServer();
    CLoadServer(const CLoadServer&) = delete;
    CLoadServer& operator=(const CLoadServer&) = delete;

    // Starts it and waits until it listens; false (with the reason) otherwise.
    bool Start(std::string& error);
    // SIGTERM to the child, then its exit code.
    int Stop();
    // A value of /proc/<pid>/status in kB ("VmRSS", "VmHWM"); -1 when unknown.
    long ReadStatusKilobytes(const std::string& key) const;
    std::string ReadOutput() const;
    std::string ReadErrors() const;

private:
    std::string ReadFile(const std::string& name) const;

    std::string m_Program;
    std::string m_Folder;
    int m_Port;
    pid_t m_Pid = -1;
};
