#pragma once
// The stores a lobby test runs on: a temporary SQLite file, or a private
// PostgreSQL cluster shared by the suite (skipped where none can start,
// its lobby tables dropped before each test).

#include "lobby/sqlite_database.h"
#include "postgres_cluster.h"

#include <filesystem>
#include <memory>
#include <string>

enum class ELobbyBackend
{
    SQLITE,
    POSTGRES,
};

inline const char* LobbyBackendName(ELobbyBackend backend)
{
    return backend == ELobbyBackend::SQLITE ? "Sqlite" : "Postgres";
}

class CLobbyTestBackend
{
public:
    ~CLobbyTestBackend()
    {
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder);
    }

    // Null, with the reason, when the backend cannot run here.
    std::unique_ptr<CSqlDatabase> Open(ELobbyBackend backend, std::string& skipReason)
    {
        if (backend == ELobbyBackend::SQLITE)
        {
            char pattern[] = "/tmp/lobbytest.XXXXXX";
            if (mkdtemp(pattern) == nullptr)
                return skipReason = "no temporary folder", nullptr;
            m_Folder = pattern;
            return std::make_unique<CSqliteDatabase>(m_Folder + "/lobby.db");
        }
        CPostgresCluster& cluster = Cluster();
        if (!cluster.IsStarted())
            return skipReason = "PostgreSQL: " + cluster.GetSkipReason(), nullptr;
        auto database = std::make_unique<CPostgresDatabase>(cluster.GetSettings());
        const auto tables = database->Query("SELECT tablename FROM pg_tables WHERE schemaname = 'public'");
        for (const auto& row : tables.GetRows())
            database->Query("DROP TABLE IF EXISTS \"" + row.at(0) + "\"");
        return database;
    }

    static void StopCluster() { ClusterHolder().reset(); }

private:
    static std::unique_ptr<CPostgresCluster>& ClusterHolder()
    {
        static std::unique_ptr<CPostgresCluster> cluster;
        return cluster;
    }
    static CPostgresCluster& Cluster()
    {
        if (!ClusterHolder())
            ClusterHolder() = std::make_unique<CPostgresCluster>();
        return *ClusterHolder();
    }

    std::string m_Folder;
};
