// korvane-lobby-admin --config FILE COMMAND: looks after the lobby store's
// users. Passwords are read from the standard input, never from the command
// line, and stored as the hash of their MD5 digest.
//
//   add-user NAME [--type normal|admin|quorvex]   set-password NAME
//   ban NAME   unban NAME   list   migrate-passwords

#include "lobby/lobby_password.h"
#include "lobby/lobby_store.h"
#include "lobby/lobby_user_rows.h"
#include "lobby/lobby_values.h"
#include "lobby/metaserver_configuration.h"
#include "lobby/sql_database.h"
#include "maths/md5.h"
#include "platform/exception.h"
#include "stderr_logger.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* USAGE = "usage: korvane-lobby-admin --config FILE add-user NAME [--type normal|admin|quorvex] |"
                    " set-password NAME | ban NAME | unban NAME | list | migrate-passwords";

int Fail(const std::string& text)
{
    std::cerr << "korvane-lobby-admin: " << text << std::endl;
    return 1;
}


// The first line of the standard input, which holds the password.
bool ReadPassword(std::string& password)
{
    if (!std::getline(std::cin, password))
        return false;
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    return !password.empty();
}

bool IsBareDigest(const std::string& text)
{
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

class CAdmin
{
public:
    explicit CAdmin(CLobbyStore& store) : m_Store(store), m_Columns(SUserColumns::Of(store.IsDefaultLayout())) {}

    int AddUser(const std::string& name, const std::string& type)
    {
        if (type != "normal" && type != "admin" && type != "quorvex")
            return Fail("the type is normal, admin or quorvex");
        std::string password;
        if (!ReadPassword(password))
            return Fail("no password on the standard input");
        m_Store.AddUser(name, LobbyPassword::Hash(MD5::HexDigestOf(password)), type);
        std::cout << "Added " << name << std::endl;
        return 0;
    }

    int SetPassword(const std::string& name)
    {
        if (!Exists(name))
            return Fail("no user " + name);
        std::string password;
        if (!ReadPassword(password))
            return Fail("no password on the standard input");
        m_Store.SetPassword(name, LobbyPassword::Hash(MD5::HexDigestOf(password)));
        std::cout << "Set the password of " << name << std::endl;
        return 0;
    }

    int SetStatus(const std::string& name, bool ban)
    {
        if (!Exists(name))
            return Fail("no user " + name);
        m_Store.SetUserStatus(name, ban ? "ban" : "normal");
        std::cout << (ban ? "Banned " : "Let in ") << name << std::endl;
        return 0;
    }

    int List()
    {
        const CQueryResult rows = m_Store.GetAllUsers();
        for (const auto& row : rows.GetRows())
            std::cout << row[0] << ' ' << LobbyValues::Printable(row[m_Columns.m_Name]) << " type=" << row[m_Columns.m_Type]
                      << " status=" << row[m_Columns.m_Status] << " idletime=" << row[m_Columns.m_IdleTime]
                      << (LobbyPassword::IsHash(row[m_Columns.m_Password]) ? "" : " password=legacy") << std::endl;
        return 0;
    }

    // Clear-text and bare-digest passwords become hashes; a salted digest
    // cannot, and its user is listed for a new password.
    int MigratePasswords()
    {
        int migrated = 0;
        const CQueryResult rows = m_Store.GetAllUsers();
        for (const auto& row : rows.GetRows())
        {
            const std::string& stored = row[m_Columns.m_Password];
            if (LobbyPassword::IsHash(stored))
                continue;
            if (m_Columns.m_Salt >= 0 && !row[static_cast<std::size_t>(m_Columns.m_Salt)].empty())
            {
                std::cout << "Needs a new password (salted): " << LobbyValues::Printable(row[m_Columns.m_Name]) << std::endl;
                continue;
            }
            const std::string digest = IsBareDigest(stored) ? stored : MD5::HexDigestOf(stored);
            m_Store.SetPassword(row[m_Columns.m_Name], LobbyPassword::Hash(digest));
            ++migrated;
        }
        std::cout << "Migrated " << migrated << " passwords" << std::endl;
        return 0;
    }

private:
    bool Exists(const std::string& name) { return m_Store.FindUser(name).GetRowCount() > 0; }

    CLobbyStore& m_Store;
    SUserColumns m_Columns;
};

int Run(CAdmin& admin, const std::vector<std::string>& words)
{
    const std::string& command = words[0];
    const bool takesName = command == "add-user" || command == "set-password" || command == "ban" || command == "unban";
    if (takesName && words.size() >= 2)
        if (const std::string fault = LobbyValues::UserNameFault(words[1]); !fault.empty())
            return Fail("\"" + LobbyValues::Printable(words[1]) + "\" is refused: " + fault);
    const bool named = words.size() >= 2;
    if (command == "add-user" && named && words.size() == 2)
        return admin.AddUser(words[1], "normal");
    if (command == "add-user" && named && words.size() == 4 && words[2] == "--type")
        return admin.AddUser(words[1], words[3]);
    if (command == "set-password" && named && words.size() == 2)
        return admin.SetPassword(words[1]);
    if ((command == "ban" || command == "unban") && named && words.size() == 2)
        return admin.SetStatus(words[1], command == "ban");
    if (command == "list" && words.size() == 1)
        return admin.List();
    if (command == "migrate-passwords" && words.size() == 1)
        return admin.MigratePasswords();
    std::cerr << USAGE << std::endl;
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || std::string(argv[1]) != "--config")
    {
        std::cerr << USAGE << std::endl;
        return 2;
    }
    SetLogger(new CStderrLogger);
    CMetaserverConfiguration configuration;
    if (!configuration.ReadFile(argv[2]))
        return Fail(std::string("cannot read ") + argv[2]);
    for (const std::string& error : configuration.GetErrors())
        Fail(error);
    if (!configuration.GetErrors().empty())
        return Fail("the configuration has errors");
    if (!CLobbyStore::IsValidGameName(configuration.m_Game))
        return Fail("the game name \"" + configuration.m_Game + "\" is not valid");
    try
    {
        const std::unique_ptr<CSqlDatabase> database = OpenLobbyDatabase(configuration.GetDatabaseSettings());
        CLobbyStore store(*database, configuration.m_Game);
        store.CreateSchema();
        CAdmin admin(store);
        return Run(admin, std::vector<std::string>(argv + 3, argv + argc));
    }
    catch (const CDatabaseException& exception)
    {
        return Fail(exception.GetText());
    }
}
