// The lobby server's rules on who acts on a game.

#include "lobby/metaserver_game_access.h"

#include "lobby/lobby_game_info.h"
#include "lobby/lobby_requests.h"
#include "lobby/lobby_store.h"
#include "lobby/metaserver_application.h"
#include "lobby/lobby_values.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/byte_buffer.h"

// Decides who may act on a game and what a requester gets to see of it. Each check returns false
// after it has logged the reason or handed it to the application's Refuse, so a caller only has to
// stop. A store failure counts as a no. FillStoredGame goes furthest: it checks the right, loads
// the data, takes the creator from the store and then lets ShowTo decide about the password.
bool MetaserverGameAccess::IsWithinPayloadBound(const CByteBuffer& data, int gameId)
{
    const std::size_t bound = LobbyValues::MAX_DATA_BYTES;
    if (data.GetSize() <= bound)
        return true;
    LOG(LOG_CATEGORY_METASERVER) << "The saved game of game " << gameId << " is refused: " << data.GetSize()
                                 << " bytes, over the bound of " << bound << std::endl;
    return false;
}

bool MetaserverGameAccess::IsCreator(CMetaserverApplication& application, const CVerifiedCommand& request,
                                     const CMetaserverUser& user, int gameId)
{
    std::string creator;
    try
    {
        // A failed lookup returns false without calling Refuse. Being an administrator makes no
        // difference here, as only the name is compared.
        creator = application.GetStore().GetCreatorOfGame(gameId);
    }
    catch (const CDatabaseException& exception)
    {
        LOG(LOG_CATEGORY_METASERVER) << "Failed to find the creator of game " << gameId << ": "
                                     << exception.GetText() << std::endl;
        return false;
    }
    if (creator == user.GetName())
        return true;
    application.Refuse(request, "the game " + std::to_string(gameId) + " is not its own");
    return false;
}

void MetaserverGameAccess::ShowTo(CLobbyGameInfo& game, const std::string& requester)
{
    // The verifier overwrites the password in place and depends on m_Identity, so the id must be
    // set before. A second call for the same stranger would derive a verifier from the verifier.
    if (game.m_Creator != requester)
        game.m_Password = LobbyGamePasswordVerifier(game.m_Identity, game.m_Password);
}

bool MetaserverGameAccess::FillStoredGame(CMetaserverApplication& application, const CVerifiedCommand& request,
                                          const CMetaserverUser& user, CLobbyGameInfo& game,
                                          const std::string& failure)
{
    CLobbyStore& store = application.GetStore();
    std::string creator;
    try
    {
        creator = store.GetCreatorOfGame(game.m_Identity);
        // The tests run from cheapest to dearest: IsGameUser is asked only when the user is
        // neither administrator nor creator.
        const bool mayFetch = user.IsAdministrator() || creator == user.GetName() ||
                              store.IsGameUser(game.m_Identity, user.GetId());
        if (!mayFetch)
        {
            application.Refuse(request, "the game " + std::to_string(game.m_Identity) + " is neither its own nor played");
            return false;
        }
        const CQueryResult stored = store.GetStoredGame(game.m_Identity);
        game.m_Data = std::make_unique<CByteBuffer>();
        game.m_Data->FromBase64(stored.GetField(0, 1));
    }
    catch (const CDatabaseException& exception)
    {
        LOG(LOG_CATEGORY_METASERVER) << "User " << user.GetName() << failure << game.m_Identity << std::endl
                                     << "Query: " << exception.GetText() << std::endl;
        return false;
    }
    // The record is the requester's own; its creator is the store's.
    game.m_Creator = creator;
    // ShowTo compares m_Creator with the requester, so it has to follow the assignment from the
    // store. With the name the request carried, a player could pass as the creator.
    ShowTo(game, user.GetName());
    return true;
}
