#pragma once
// The lobby server program as a test's child on loopback, on an SQLite store
// in a folder of its own: its configuration with the channels "GENERAL" and
// "Other", the users its administration tool makes, and the store read
// back. The test defines KORVANE_LOBBY_PATH and KORVANE_LOBBY_ADMIN_PATH.

#include "files/version.h"
#include "lobby/query_result.h"
#include "lobby/sqlite_database.h"
#include "support/child_process.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class CLobbyServerChild
{
public:
    CLobbyServerChild(std::filesystem::path folder, int port) : m_Folder(std::move(folder)), m_Port(port) {}

    // The version record clients of the server must carry.
    static std::string VersionRecord(const CVersion& version)
    {
        return "version = { executable = " + std::to_string(version.GetExecutable()) +
               " data = " + std::to_string(version.GetData()) + " name = \"" + version.GetName() + "\" }";
    }
    void WriteConfiguration(const std::string& extra) const
    {
        std::ofstream(m_Folder / "lobby.conf")
            << "port = " << m_Port << "\nlisten = \"127.0.0.1\"\nidle_timeout = 60\n"
            << "channellist = { channel = { name = \"GENERAL\" } channel = { name = \"Other\" } }\n"
            << extra << "\n";
    }
    // A configuration of the caller's own, as it stands.
    void WriteConfigurationText(const std::string& text) const { std::ofstream(m_Folder / "lobby.conf") << text; }
    bool AddUser(const std::string& name, const std::string& password) const
    {
        std::ofstream(m_Folder / "input") << password << "\n";
        CChildProcess admin("'" KORVANE_LOBBY_ADMIN_PATH "' --config '" + (m_Folder / "lobby.conf").string() +
                                "' add-user " + name + " < '" + (m_Folder / "input").string() + "'",
                            m_Folder / "admin.out");
        return admin.Wait() == 0;
    }
    // Started and listening, within a minute.
    bool Start()
    {
        m_Server = std::make_unique<CChildProcess>(
            "'" KORVANE_LOBBY_PATH "' --config '" + (m_Folder / "lobby.conf").string() + "'", m_Folder / "server.out");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Output().find("listening") == std::string::npos)
        {
            if (std::chrono::steady_clock::now() > deadline || m_Server->HasExited())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    // Stopped at once, without logging anyone out.
    void Kill() { m_Server.reset(); }
    std::string Output() const
    {
        std::ifstream file(m_Folder / "server.out");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::vector<std::vector<std::string>> Query(const std::string& statement) const
    {
        CSqliteDatabase database((m_Folder / "lobby.db").string());
        return database.Query(statement).GetRows();
    }

private:
    std::filesystem::path m_Folder;
    int m_Port;
    std::unique_ptr<CChildProcess> m_Server;
};
