#pragma once
// The lobby server as the load tool's child: written a configuration,
// started from its program, watched through /proc and stopped by its pid
// alone.

#include <string>
#include <sys/types.h>

class CLoadServer
{
public:
    // The store's lines of the configuration ("backend = ..."); empty: the
    // SQLite file lobby.db in the folder.
    CLoadServer(std::string program, std::string folder, int port, std::string storeLines = {});
    // Stops the child when it still runs.
    ~CLoadServer();
    CLoadServer(const CLoadServer&) = delete;
    CLoadServer& operator=(const CLoadServer&) = delete;

    // Starts it and waits until it listens; false (with the reason) otherwise.
    bool Start(std::string& error);
    // SIGTERM to the child, then its exit code.
    int Stop();
    // SIGKILL to the child, which ends without a word.
    void Kill();
    pid_t GetPid() const { return m_Pid; }
    // A value of /proc/<pid>/status in kB ("VmRSS", "VmHWM"); -1 when unknown.
    long ReadStatusKilobytes(const std::string& key) const;
    std::string ReadOutput() const;
    std::string ReadErrors() const;

private:
    std::string ReadFile(const std::string& name) const;

    std::string m_Program;
    std::string m_Folder;
    int m_Port;
    std::string m_StoreLines;
    pid_t m_Pid = -1;
};
