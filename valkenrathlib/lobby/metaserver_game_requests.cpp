// What the lobby server does with the requests that announce, join, launch
// and hand over games. Every one passes the check of its session first; the
// requests that act on a game act only for its creator (or, where said, its
// players or an administrator).

#include "lobby/lobby_answers.h"
#include "lobby/lobby_game_info.h"
#include "lobby/lobby_password.h"
#include "lobby/lobby_requests.h"
#include "lobby/lobby_store.h"
#include "lobby/metaserver_application.h"
#include "lobby/metaserver_game_access.h"
#include "net/network_settings.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/byte_buffer.h"

#include <algorithm>
#include <ctime>

namespace
{
// Handles the life of a game from its announcement to a change of owner. Each Execute finds the
// application, has the request admitted and returns at once when there is no user. Announced games
// live in the application, which finds them by their creator's name, while the store keeps the
// lasting record under a numeric id. Launching ties the two together: it needs the sender's
// announced game and the matching id, writes to the store and only then reports success. The
// store's layout decides which status text, player records and counters are written.
constexpr const char* RUNNING_IN_LOBBY = "RUNNING_LOBBY";
constexpr const char* RUNNING = "RUNNING";
constexpr int LAUNCHED_STATE = 1;

LobbyValues::SDateTime NowInUtc()
{
    // The struct tm counts years from 1900 and months from 0, so tm_year 125 and tm_mon 0 become
    // 2025 and 1. Seconds are dropped. gmtime_r fills the local struct, so no static buffer is
    // shared.
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min};
}

// The game as the server keeps it: the sender is its creator and, for now,
// nobody plays; it is reached at the request's address on the game port.
std::unique_ptr<CLobbyGameInfo> AnnouncedGameOf(const CLobbyGameInfo& sent, const CMetaserverUser& creator,
                                                std::uint32_t address)
{
    // The copy leaves the request's record untouched. Fields not overwritten below, such as the
    // name, keep what the sender gave, so a new field the server must control needs its own line
    // here.
    auto game = std::make_unique<CLobbyGameInfo>(sent);
    game->m_Creator = creator.GetName();
    game->m_Users.clear();
    game->m_Data.reset();
    game->m_Status = 0;
    game->m_Address = address;
    game->m_Port = SNetworkSettings::GAME_PORT;
    return game;
}

// Stores the announced game; false (logged) when the store fails.
bool StoreAnnouncedGame(CLobbyStore& store, CLobbyGameInfo& game)
{
    // The time is set first because the same value is formatted for the store and stays in the
    // record.
    game.m_DateTime = NowInUtc();
    try
    {
        // The id comes from the store, so the record has its final id only after this call
        // succeeds.
        game.m_Identity = store.AddCreatedGame(game, LobbyValues::FormatDateTime(game.m_DateTime));
        return true;
    }
    catch (const CDatabaseException& exception)
    {
        LOG(LOG_CATEGORY_METASERVER) << "Failed to store the game " << game.m_Name << " of " << game.m_Creator << ": "
                                     << exception.GetText() << std::endl;
        return false;
    }
}

// The users of the game that are logged in, in its order.
std::vector<const CMetaserverUser*> LoggedInPlayers(const CMetaserverApplication& application,
                                                    const std::vector<std::string>& names)
{
    std::vector<const CMetaserverUser*> players;
    // A name without a logged-in user is left out, so the result can be shorter than the list of
    // names, or empty.
    for (const std::string& name : names)
        if (const CMetaserverUser* player = application.FindUser(name))
            players.push_back(player);
    return players;
}

// The other layout counts the host's started game and everyone else's joined game.
void CountStartsInUsers(CLobbyStore& store, const std::vector<const CMetaserverUser*>& players,
                        const std::string& host)
{
    for (const CMetaserverUser* player : players)
    {
        // With host A and players A, B and C, A gets one started game and B and C one joined game
        // each. A host who is not among the players gets nothing counted.
        if (player->GetName() == host)
            store.CountStartedGame(player->GetId());
        else
            store.CountJoinedGame(player->GetId());
    }
}

// The default layout's players of the game and, on the ladder, their starts.
// A failing ladder statement throws.
void RecordPlayers(CLobbyStore& store, const CLobbyGameInfo& game,
                   const std::vector<const CMetaserverUser*>& players)
{
    // Failing to clear the old players is only logged, and the new ones are added all the same.
    try
    {
        store.ClearGameUsers(game.m_Identity);
    }
    catch (const CDatabaseException& exception)
    {
        LOG(LOG_CATEGORY_METASERVER) << "Failed to remove users from game." << std::endl
                                     << exception.GetText() << std::endl;
    }
    for (const CMetaserverUser* player : players)
    {
        // Each player has an own try, so one failed insert does not keep the others out. The
        // ladder start below is still counted for that player.
        try
        {
            store.AddGameUser(player->GetId(), game.m_Identity);
        }
        catch (const CDatabaseException&)
        {
            LOG(LOG_CATEGORY_METASERVER) << "Failed to store user in game. User allready in." << std::endl;
        }
        if (!game.m_Ladder)
            continue;
        try
        {
            store.CountLadderStart(player->GetId());
        }
        catch (const CDatabaseException&)
        {
            LOG(LOG_CATEGORY_METASERVER) << "Failed to enter user " << player->GetName() << " in game "
                                         << game.m_Identity << std::endl;
            // The rethrow reaches the catch in CLaunchGame::Execute, which ends the launch before
            // CGameLaunched is posted. Players later in the list are then not recorded.
            throw;
        }
    }
}
} // namespace

void CAnnounceGame::Execute()
{
    CMetaserverApplication* application = CMetaserverApplication::Find();
    // A missing application also gives a null user, so the one test of user below covers both, and
    // application may be used after it.
    CMetaserverUser* user = application == nullptr ? nullptr : application->Admit(*this);
    if (user == nullptr || GetGame() == nullptr)
        return;
    std::unique_ptr<CLobbyGameInfo> game = AnnouncedGameOf(*GetGame(), *user, GetTargetAddress());
    // Storing comes before AddGame: when it fails, the game is never announced. Without m_Store
    // the store is not touched and no CAnnounceDone is posted.
    if (m_Store && !StoreAnnouncedGame(application->GetStore(), *game))
        return;
    // The reference is taken before the move, because the pointer is null afterwards. It relies on
    // the application keeping this same object alive.
    CLobbyGameInfo& announced = *game;
    application->AddGame(std::move(game));
    user->EnterGame(announced);
    // The answer is built from the record after StoreAnnouncedGame has set its id, so the sender
    // learns the id that a later launch must name.
    if (m_Store)
        application->Post(std::make_unique<CAnnounceDone>(GetTargetAddress(), GetTargetPort(), announced));
    LOG(LOG_CATEGORY_METASERVER) << announced.m_Creator << " creates game " << announced.m_Name << " with id "
                                 << announced.m_Identity << std::endl;
}

void CRemoveGame::Execute()
{
    CMetaserverApplication* application = CMetaserverApplication::Find();
    if (application == nullptr || application->Admit(*this) == nullptr)
        return;
    if (application->FindGame(m_Creator) != nullptr)
        application->RemoveGamesCreatedBy(m_Creator);
    else
        LOG(LOG_CATEGORY_METASERVER) << "Warning: Tried to remove non existand game " << m_Creator << std::endl;
}

void CJoinGame::Execute()
{
    CMetaserverApplication* application = CMetaserverApplication::Find();
    CMetaserverUser* user = application == nullptr ? nullptr : application->Admit(*this);
    if (user == nullptr)
        return;
    CLobbyGameInfo* game = application->FindGame(m_Game);
    if (game == nullptr)
    {
        LOG(LOG_CATEGORY_METASERVER) << "Warning: Atempt to join non-existant game " << m_Game << std::endl;
        return;
    }
    // Leaving is handled before the password test, so a player needs no password to go.
    if (!m_Enter)
    {
        game->RemovePlayer(user->GetName());
        return;
    }
    // The test also precedes the look at the player list, so a repeated join with a wrong password
    // is refused too.
    if (!LobbyPassword::EqualInConstantTime(m_GamePassword, game->m_Password))
    {
        application->Refuse(*this, "a wrong password of the game of " + m_Game);
        return;
    }
    // A user already in the list is not entered again, which keeps a repeated join from adding the
    // name twice.
    if (std::find(game->m_Users.begin(), game->m_Users.end(), user->GetName()) == game->m_Users.end())
        user->EnterGame(*game);
}

void CLaunchGame::Execute()
{
    CMetaserverApplication* application = CMetaserverApplication::Find();
    CMetaserverUser* user = application == nullptr ? nullptr : application->Admit(*this);
    if (user == nullptr)
        return;
    CLobbyGameInfo* game = application->FindGame(user->GetName());
    // The game is looked up by the sender's own name, so nobody can launch another's game. The id
    // must match as well: if the sender has announced game 9, a launch of game 8 is refused.
    if (game == nullptr || game->m_Identity != m_GameId)
        return application->Refuse(*this, "the game " + std::to_string(m_GameId) + " is not its announced game");
    // The size is checked before the first statement, so an oversized payload leaves the store
    // unchanged. A launch without data passes.
    if (m_Data && !MetaserverGameAccess::IsWithinPayloadBound(*m_Data, m_GameId))
        return;
    CLobbyStore& store = application->GetStore();
    // The players are collected while the game still exists, since the branch for the other layout
    // removes it.
    const std::vector<const CMetaserverUser*> players = LoggedInPlayers(*application, game->m_Users);
    try
    {
        // Only the default layout stores the payload; the other one ignores it.
        if (store.IsDefaultLayout() && m_Data)
            store.StoreGame(m_GameId, m_Data->ToBase64());
        store.SetGameStatus(m_GameId, store.IsDefaultLayout() ? RUNNING_IN_LOBBY : RUNNING);
        if (store.IsDefaultLayout())
        {
            // In the default layout the game stays with the application and carries its launched
            // state there. In the other layout it is removed instead.
            game->m_Status = LAUNCHED_STATE;
            RecordPlayers(store, *game, players);
        }
        else
        {
            CountStartsInUsers(store, players, user->GetName());
            // The removal comes last, and game is not used after it, because the pointer may no
            // longer refer to a live record.
            application->RemoveGamesCreatedBy(user->GetName());
        }
    }
    catch (const CDatabaseException& exception)
    {
        LOG(LOG_CATEGORY_METASERVER) << "Failed to store game, game not launched." << std::endl
                                     << "Query: " << exception.GetText() << std::endl;
        return;
    }
    // Reached only when no statement above has let an exception through, so the sender is never
    // told of a launch that was broken off.
    application->Post(std::make_unique<CGameLaunched>(GetTargetAddress(), GetTargetPort()));
}

void CUpdateGame::Execute()
{
    CMetaserverApplication* application = CMetaserverApplication::Find();
    CMetaserverUser* user = application == nullptr ? nullptr : application->Admit(*this);
    // IsCreator refuses or logs by itself, so nothing more is said here. It runs only for an
    // admitted user.
    if (user == nullptr || !MetaserverGameAccess::IsCreator(*application, *this, *user, m_GameId))
        return;
    // A request without data is treated as an empty buffer, which passes the bound and is written
    // like any other update.
    const CByteBuffer empty;
    const CByteBuffer& data = m_Data ? *m_Data : empty;
    if (!MetaserverGameAccess::IsWithinPayloadBound(data, m_GameId))
        return;
    LOG(LOG_CATEGORY_METASERVER) << "Storing update." << std::endl;
    try
    {
        application->GetStore().UpdateStoredGame(m_GameId, data.ToBase64());
    }
    catch (const CDatabaseException& exception)
    {
        LOG(LOG_CATEGORY_METASERVER) << "Failed to store game. " << exception.GetText() << std::endl;
    }
}

void CRequestStartOwn::Execute()
{
    CMetaserverApplication* application = CMetaserverApplication::Find();
    CMetaserverUser* user = application == nullptr ? nullptr : application->Admit(*this);
    if (user == nullptr)
        return;
    // FillStoredGame changes the creator, the data and possibly the password, so it works on a
    // copy and the request keeps what was sent.
    CLobbyGameInfo shown = m_Game;
    if (!MetaserverGameAccess::FillStoredGame(*application, *this, *user, shown, "Failed to start own game "))
        return;
    application->Post(std::make_unique<CStartOwn>(GetTargetAddress(), GetTargetPort(), shown));
}

void CChangeOwner::Execute()
{
    CMetaserverApplication* application = CMetaserverApplication::Find();
    CMetaserverUser* user = application == nullptr ? nullptr : application->Admit(*this);
    if (user == nullptr)
        return;
    CLobbyStore& store = application->GetStore();
    const int id = static_cast<int>(m_GameId);
    try
    {
        // For an administrator the creator is not even looked up. Anyone else must be the creator
        // the store names.
        if (!user->IsAdministrator() && store.GetCreatorOfFixedGame(id) != user->GetName())
            return application->Refuse(*this, "the game " + std::to_string(id) + " is not its own");
        const CQueryResult owner = store.FindFixedUser(m_NewOwner);
        // An unknown new owner ends the request with nothing changed.
        if (owner.GetRowCount() == 0)
            return;
        const int ownerId = LobbyValues::ToInt(owner.GetField(0, 0));
        const std::string& type = owner.GetField(0, 4);
        // Unless the requester is an administrator, the new owner must play in the game or be of
        // one of the two types. IsGameUser is thus asked about the new owner, not the requester.
        // When none of this holds, the creator stays as it was.
        const bool mayOwn = user->IsAdministrator() || store.IsGameUser(id, ownerId) || type == "quorvex" ||
                            type == "administrator";
        if (mayOwn)
            store.SetFixedGameCreator(id, m_NewOwner);
    }
    catch (const CDatabaseException& exception)
    {
        LOG(LOG_CATEGORY_METASERVER) << "User " << user->GetName() << "failed to set gameowner to " << m_NewOwner
                                     << std::endl
                                     << "Query: " << exception.GetText() << std::endl;
    }
}
