// korvane-lobby --config FILE: the lobby server. Serves lobby clients on the
// configured port until SIGINT or SIGTERM, on its SQLite or PostgreSQL store.

#include "lobby/lobby_store.h"
#include "lobby/metaserver_application.h"
#include "lobby/metaserver_channel.h"
#include "lobby/metaserver_configuration.h"
#include "lobby/metaserver_loop.h"
#include "lobby/sql_database.h"
#include "net/network_settings.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "stderr_logger.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>

namespace
{
volatile std::sig_atomic_t s_Stopping = 0;

void OnStopSignal(int) { s_Stopping = 1; }

void InstallStopSignals()
{
    struct sigaction action{};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

CMetaserverApplication::SSettings ApplicationSettings(const CMetaserverConfiguration& configuration)
{
    CMetaserverApplication::SSettings settings;
    settings.m_MessageOfTheDay = configuration.m_MessageOfTheDay;
    settings.m_IdleTimeout = std::chrono::seconds(std::max(1, configuration.m_IdleTimeoutSeconds));
    settings.m_ChannelLimit = std::max(0, configuration.m_ChannelLimit);
    settings.m_LoginTimeout = std::chrono::seconds(configuration.m_LoginTimeoutSeconds);
    return settings;
}

int Serve(const CMetaserverConfiguration& configuration)
{
    if (!CLobbyStore::IsValidGameName(configuration.m_Game))
    {
        std::cerr << "korvane-lobby: the game name \"" << configuration.m_Game
                  << "\" is not valid (a lower-case letter, then lower-case letters, digits and _)" << std::endl;
        return 1;
    }
    if (configuration.UsesPostgres() && configuration.m_Password == CMetaserverConfiguration::DEFAULT_PASSWORD)
        LOG(LOG_CATEGORY_METASERVER) << "Warning: the database password is the built-in default" << std::endl;
    const std::unique_ptr<CSqlDatabase> database = OpenLobbyDatabase(configuration.GetDatabaseSettings());
    CSqlDatabase::SetInstance(database.get());
    CLobbyStore store(*database, configuration.m_Game);
    store.CreateSchema();
    store.SetNobodyLoggedIn();
    // A run that was killed left its announced games behind.
    const int closed = store.RemoveAllCreatedGames();
    if (closed > 0)
        LOG(LOG_CATEGORY_METASERVER) << "Closed " << closed << " games that an earlier run left created" << std::endl;
    CMetaserverApplication application(store, ApplicationSettings(configuration));
    for (const CMetaserverChannel& channel : configuration.m_Channels)
        application.AddChannel(std::make_unique<CMetaserverChannel>(channel));
    {
        CMetaserverLoop loop(application, configuration.m_Listen, configuration.m_Port, configuration.m_Version);
        if (loop.HasFailed())
        {
            std::cerr << "korvane-lobby: cannot listen on " << configuration.m_Listen << " port "
                      << configuration.m_Port << std::endl;
            return 1;
        }
        LOG(LOG_CATEGORY_METASERVER) << "Lobby server " << configuration.m_Name << " listening on port "
                                     << configuration.m_Port << std::endl;
        while (s_Stopping == 0)
            loop.Turn();
        loop.PrintStatistics(std::cout);
    }
    CSqlDatabase::SetInstance(nullptr);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--config") != 0)
    {
        std::cerr << "usage: korvane-lobby --config FILE" << std::endl;
        return 2;
    }
    SetLogger(new CStderrLogger);
    InstallStopSignals();
    CMetaserverConfiguration configuration;
    if (!configuration.ReadFile(argv[2]))
    {
        std::cerr << "korvane-lobby: cannot read " << argv[2] << std::endl;
        return 1;
    }
    if (!configuration.GetErrors().empty())
    {
        for (const std::string& error : configuration.GetErrors())
            std::cerr << "korvane-lobby: " << error << std::endl;
        std::cerr << "korvane-lobby: not started: the configuration has errors" << std::endl;
        return 1;
    }
    SNetworkSettings::Get().m_MetaServerPeersPerAddress = configuration.m_ConnectionsPerAddress;
    try
    {
        return Serve(configuration);
    }
    catch (const CDatabaseException& exception)
    {
        std::cerr << "korvane-lobby: " << exception.GetText() << std::endl;
        return 1;
    }
}
