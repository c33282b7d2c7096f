// The load tool's lobby server child.

#include "lobby_load_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

CLoadServer::CLoadServer(std::string program, std::string folder, int port, std::string storeLines)
    : m_Program(std::move(program)), m_Folder(std::move(folder)), m_Port(port), m_StoreLines(std::move(storeLines))
{
}

CLoadServer::~CLoadServer()
{
    if (m_Pid > 0)
        Stop();
}

bool CLoadServer::Start(std::string& error)
{
    const std::string configuration = m_Folder + "/lobby.conf";
    std::ofstream(configuration) << "port = " << m_Port << "\nlisten = \"127.0.0.1\"\nidle_timeout = 60\n"
                                 << (m_StoreLines.empty() ? "database = \"lobby.db\"\n" : m_StoreLines)
                                 << "channellist = { channel = { name = \"GENERAL\" } }\n";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (m_Folder + "/server.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, (m_Folder + "/server.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> words{m_Program, "--config", configuration};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&m_Pid, m_Program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        m_Pid = -1;
        error = "cannot start " + m_Program;
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    while (ReadErrors().find("listening") == std::string::npos)
    {
        int status = 0;
        if (waitpid(m_Pid, &status, WNOHANG) == m_Pid)
        {
            m_Pid = -1;
            error = "the server ended: " + ReadErrors();
            return false;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30))
        {
            error = "the server did not listen within 30 s";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

int CLoadServer::Stop()
{
    if (m_Pid <= 0)
        return -1;
    kill(m_Pid, SIGTERM);
    int status = 0;
    const pid_t ended = waitpid(m_Pid, &status, 0);
    m_Pid = -1;
    if (ended <= 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void CLoadServer::Kill()
{
    if (m_Pid <= 0)
        return;
    kill(m_Pid, SIGKILL);
    int status = 0;
    waitpid(m_Pid, &status, 0);
    m_Pid = -1;
}

long CLoadServer::ReadStatusKilobytes(const std::string& key) const
{
    if (m_Pid <= 0)
        return -1;
    std::ifstream status("/proc/" + std::to_string(m_Pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    return -1;
}

std::string CLoadServer::ReadFile(const std::string& name) const
{
    std::ifstream file(m_Folder + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string CLoadServer::ReadOutput() const { return ReadFile("server.out"); }

std::string CLoadServer::ReadErrors() const { return ReadFile("server.err"); }
