#pragma once
// The load tool's store: a temporary SQLite file, or a schema of its own in
// a PostgreSQL database, with the users it drives, and a dump of what the
// server left in it, free of ids, times and login flags, so that two runs,
// or a run before and after a kill, compare line by line.

#include <memory>
#include <string>
#include <vector>

class CSqlDatabase;

struct SLoadStore
{
    // Empty: the SQLite file.
    std::string m_PostgresInfo;
    std::string m_SqlitePath;
    // The schema the run's tables live in on PostgreSQL.
    std::string m_Schema;

    bool IsPostgres() const { return !m_PostgresInfo.empty(); }
    // The connection string that puts the server's statements into the schema.
    std::string GetServerInfo() const;
};

namespace LobbyLoadStore
{
std::unique_ptr<CSqlDatabase> Open(const SLoadStore& store);
// Users "load<i>" with the password "pw<i>", hashed at the lowest cost; the
// first one an administrator when asked. On PostgreSQL the schema is made
// first.
void MakeUsers(const SLoadStore& store, int count, bool firstIsAdministrator);
std::vector<std::string> Dump(const SLoadStore& store);
// The PostgreSQL schema goes with its tables; nothing on SQLite.
void Drop(const SLoadStore& store);
} // namespace LobbyLoadStore
