/*
 * Starts a child program, follows it by its process id and collects its exit status; also splits
 * command lines into argument lists. Status checks go through Reap, and once it sets m_Ended no
 * further wait or kill uses the id, which the system may by then have given to another process.
 * Nothing here locks, so calls on one object must not overlap.
 */
#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <thread>
#include <utility>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

CProcess::~CProcess() = default;

void CNullProcess::Terminate()
{
}

bool CNullProcess::IsRunning()
{
    return false;
}

CLinuxProcess::CLinuxProcess(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments[0].empty())
        return;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The spawn call finds the end of the list by this null pointer.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return;
    // Only the standard streams are handed down.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = -1;
    const int result = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // On failure the fields keep their defaults, so the object reads as ended with exit code -1.
    if (result != 0)
        return;
    m_Pid = pid;
    m_Ended = false;
}

CLinuxProcess::~CLinuxProcess()
{
    if (m_Ended)
        return;
    Reap(false);
    if (m_Ended)
        return;
    // The child goes on; a waiter collects its status when it ends, so it never
    // lingers as a zombie.
    const pid_t pid = m_Pid;
    // The id is captured by value because the object is gone while the thread still waits.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
    }).detach();
}

void CLinuxProcess::Terminate()
{
    if (!IsRunning())
        return;
    kill(m_Pid, SIGKILL);
    // Blocks until the kill has taken effect; the exit code is then normally 128 + 9 = 137.
    Reap(true);
}

bool CLinuxProcess::IsRunning()
{
    if (!m_Ended)
        Reap(false);
    return !m_Ended;
}

int CLinuxProcess::GetExitCode()
{
    IsRunning();
    return m_ExitCode;
}

void CLinuxProcess::Reap(bool block)
{
    int status = 0;
    pid_t result;
    do
        result = waitpid(m_Pid, &status, block ? 0 : WNOHANG);
    while (result < 0 && errno == EINTR);
    // Zero comes only from the non-blocking call and means the child still runs.
    if (result == 0)
        return;
    m_Ended = true;
    if (result < 0)
        return;
    if (WIFEXITED(status))
        m_ExitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        m_ExitCode = 128 + WTERMSIG(status);
}

std::vector<std::string> SplitCommandLine(const std::string& commandLine)
{
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (const char c : commandLine)
    {
        // A quote opens an argument even with nothing inside: a "b c"d "" gives a, b cd and an
        // empty argument.
        if (c == '"')
        {
            quoted = !quoted;
            inArgument = true;
        }
        else if (!quoted && (c == ' ' || c == '\t'))
        {
            if (inArgument)
                arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
        }
        else
        {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.push_back(std::move(current));
    return arguments;
}
