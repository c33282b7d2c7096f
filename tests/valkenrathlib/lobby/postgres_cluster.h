/*
 * The constructor does the whole setup in order: find the server programs, make the folder, pick a
 * port, run initdb, start the server. The first step that fails stores a reason and returns, so a
 * test checks IsStarted before it uses GetSettings. Stop and Start can then break and restore the
 * server in the middle of a test. The destructor undoes what was done, judging by which strings
 * are filled.
 */
#pragma once
// A private PostgreSQL cluster for the store's tests: made in a temporary
// folder with the server's own initdb and pg_ctl, listening on a free
// loopback port, stopped and removed at the end. As root the server runs as
// the postgres user. Where it cannot start, GetSkipReason says why.

#include "lobby/postgres_database.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

class CPostgresCluster
{
public:
    CPostgresCluster()
    {
        const std::string bindir = Trimmed(Output("pg_config --bindir 2>/dev/null"));
        if (bindir.empty() || !std::filesystem::exists(bindir + "/initdb"))
        {
            m_SkipReason = "no PostgreSQL server programs (pg_config --bindir)";
            return;
        }
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/lobbypg.XXXXXX";
        if (mkdtemp(pattern) == nullptr)
        {
            m_SkipReason = "no temporary folder";
            return;
        }
        m_Folder = pattern;
        m_Port = FreePort();
        const bool root = geteuid() == 0;
        m_Prefix = root ? "runuser -u postgres -- " : "";
        // mkdtemp opens the folder to its owner alone, so without this the postgres user could not
        // put data, log or socket there.
        if (root && std::system(("chown postgres " + m_Folder).c_str()) != 0)
        {
            m_SkipReason = "cannot hand the cluster's folder to the postgres user";
            return;
        }
        const std::string data = m_Folder + "/data";
        if (Run(bindir + "/initdb -D " + data + " -A trust -U lobby -E UTF8 --locale=C --no-sync") != 0)
        {
            m_SkipReason = "initdb failed";
            return;
        }
        m_PgCtl = bindir + "/pg_ctl -D " + data;
        if (!Start())
        {
            m_SkipReason = "the server did not start (see " + m_Folder + "/log)";
            // An empty m_PgCtl tells the destructor that there is no server to stop.
            m_PgCtl.clear();
            return;
        }
        m_Started = true;
    }

    CPostgresCluster(const CPostgresCluster&) = delete;
    CPostgresCluster& operator=(const CPostgresCluster&) = delete;

    ~CPostgresCluster()
    {
        if (!m_PgCtl.empty())
            Run(m_PgCtl + " -m immediate -w stop");
        // A reason that points to the log with "see " keeps the folder, so the log can still be
        // read. Rewording that reason changes what is deleted.
        if (!m_Folder.empty() && m_SkipReason.find("see ") == std::string::npos)
        {
            std::error_code ignored;
            std::filesystem::remove_all(m_Folder, ignored);
        }
    }

    // Set once at the end of the constructor; Stop and Start leave it as it is.
    bool IsStarted() const { return m_Started; }

    // The server stops at once (its connections break) and starts again on
    // the same port and data.
    bool Stop() { return Run(m_PgCtl + " -m immediate -w stop") == 0; }
    bool Start()
    {
        const std::string options = "-p " + std::to_string(m_Port) + " -k " + m_Folder +
                                    " -c listen_addresses=127.0.0.1 -c fsync=off -c shared_buffers=8MB"
                                    " -c max_connections=10";
        // The single quotes keep the options one argument for -o. With -w pg_ctl returns once the
        // server is ready, or fails after 60 seconds.
        return Run(m_PgCtl + " -w -t 60 -l " + m_Folder + "/log -o '" + options + "' start") == 0;
    }
    const std::string& GetSkipReason() const { return m_SkipReason; }

    CPostgresDatabase::SSettings GetSettings() const
    {
        // The user is the one named to initdb with -U, and postgres is a database initdb creates.
        return {"127.0.0.1", std::to_string(m_Port), "lobby", "", "postgres"};
    }

private:
    static std::string Output(const std::string& command)
    {
        std::string text;
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        if (!pipe)
            return text;
        std::array<char, 256> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr)
            text += buffer.data();
        return text;
    }

    static std::string Trimmed(std::string text)
    {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        return text;
    }

    // Binding to port 0 lets the kernel choose, and getsockname reads the choice back. The probe
    // is closed so that the server can bind the port itself.
    static int FreePort()
    {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 54329;
        if (probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        if (probe >= 0)
            close(probe);
        return port;
    }

    // Returns 0 on success. The prefix and the redirection suit a single command, not a chain.
    int Run(const std::string& command) const
    {
        return std::system((m_Prefix + command + " >/dev/null 2>&1").c_str());
    }

    std::string m_Folder;
    std::string m_Prefix;
    std::string m_PgCtl;
    std::string m_SkipReason;
    int m_Port = 0;
    bool m_Started = false;
};
