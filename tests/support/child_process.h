#pragma once
// A program that a test starts, with its output in a file: the test records
// its pid, waits for it, and stops it (by that pid alone) when the test ends
// with the program still running. And the readers of the headless driver's
// "key: value" output.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

// The path of the running test program, which a test starts again as a peer.
inline std::string OwnProgram()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

class CChildProcess
{
public:
    // Runs the command line (its words quoted by the caller) through the
    // shell, which execs it, with stdout and stderr into the output file.
    CChildProcess(const std::string& commandLine, const std::filesystem::path& output)
    {
        const std::string command = "exec " + commandLine + " > '" + output.string() + "' 2>&1";
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        if (posix_spawn(&m_Pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            m_Pid = -1;
    }
    ~CChildProcess()
    {
        if (m_Pid > 0 && !m_Exit)
        {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // The exit code; -1 for a program that did not exit by itself.
    int Wait()
    {
        if (!m_Exit && m_Pid > 0)
        {
            int status = 0;
            waitpid(m_Pid, &status, 0);
            m_Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return m_Exit.value_or(-1);
    }
    // Whether the program has ended, without waiting; its exit code in Wait.
    bool HasExited()
    {
        if (!m_Exit && m_Pid > 0)
        {
            int status = 0;
            if (waitpid(m_Pid, &status, WNOHANG) == m_Pid)
                m_Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return m_Exit.has_value() || m_Pid <= 0;
    }
    // Asks the program to end.
    void Terminate() const
    {
        if (m_Pid > 0 && !m_Exit)
            kill(m_Pid, SIGTERM);
    }
    pid_t GetPid() const { return m_Pid; }

private:
    pid_t m_Pid = -1;
    std::optional<int> m_Exit;
};

inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// A state hash as the driver prints it: 16 hexadecimal digits.
inline std::string FormatHash(std::uint64_t hash)
{
    char text[24];
    std::snprintf(text, sizeof(text), "%016" PRIx64, hash);
    return text;
}

// The value of the output's line "key: value", empty when none.
inline std::string OutputValue(const std::string& output, const std::string& key)
{
    for (const std::string& line : SplitLines(output))
        if (line.rfind(key + ": ", 0) == 0)
            return line.substr(key.size() + 2);
    return std::string();
}

// A saved game without its player line, which differs between machines.
inline std::string SaveWithoutPlayer(const std::string& save)
{
    return std::regex_replace(save, std::regex("\nplayer=\"[^\"]*\"\n"), "\n");
}
