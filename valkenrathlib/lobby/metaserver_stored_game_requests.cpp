// What the lobby server answers to the requests for a user's games and for a
// stored game.

#include "lobby/lobby_answers.h"
#include "lobby/lobby_game_info.h"
#include "lobby/lobby_requests.h"
#include "lobby/lobby_store.h"
#include "lobby/metaserver_application.h"
#include "lobby/metaserver_game_access.h"
#include "platform/exception.h"
#include "platform/log.h"

namespace
{
constexpr int USERS_GAMES_LIST = 2;
} // namespace

// A refused request, a failed query and an empty list all end without a reply.
void CRequestUsersGames::Execute()
{
    CMetaserverApplication* application = CMetaserverApplication::Find();
    CMetaserverUser* user = application == nullptr ? nullptr : application->Admit(*this);
    if (user == nullptr)
        return;
    CQueryResult rows;
    try
    {
        rows = application->GetStore().GetFixedGamesOfCreator(m_Name);
    }
    catch (const CDatabaseException& exception)
    {
        LOG(LOG_CATEGORY_METASERVER) << "User " << user->GetName() << "failed get games of " << m_Name << std::endl
                                     << "Query: " << exception.GetText() << std::endl;
        return;
    }
    if (rows.GetRowCount() == 0)
        return;
    // The first vector owns the games and the second points into them for the reply. Growing the
    // first moves only its owning pointers, so the addresses in listed stay valid.
    std::vector<std::unique_ptr<CLobbyGameInfo>> games;
    std::vector<const CLobbyGameInfo*> listed;
    // Walks the rows backwards: rows 1, 2, 3 are listed as 3, 2, 1.
    for (auto row = rows.GetRows().rbegin(); row != rows.GetRows().rend(); ++row)
    {
        games.push_back(CLobbyGameInfo::FromRow(*row));
        // Adapts each game to the user who asked, not to the creator named in m_Name, before it is
        // listed.
        MetaserverGameAccess::ShowTo(*games.back(), user->GetName());
        listed.push_back(games.back().get());
    }
    application->Post(std::make_unique<CGameListReply>(GetTargetAddress(), GetTargetPort(), listed, USERS_GAMES_LIST));
}

void CRequestGame::Execute()
{
    CMetaserverApplication* application = CMetaserverApplication::Find();
    CMetaserverUser* user = application == nullptr ? nullptr : application->Admit(*this);
    if (user == nullptr)
        return;
    // Works on a copy, so the request's own m_Game stays as received; the copy is sent only when
    // FillStoredGame succeeds.
    CLobbyGameInfo shown = m_Game;
    if (MetaserverGameAccess::FillStoredGame(*application, *this, *user, shown, "Failed to collect game "))
        application->Post(std::make_unique<CSendGame>(GetTargetAddress(), GetTargetPort(), shown));
}
