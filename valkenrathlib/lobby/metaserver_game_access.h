#pragma once
// Who may act on a game of the lobby's store, and what a requester is shown
// of one: the creator sees its password, anyone else its verifier.

#include <string>

class CByteBuffer;
class CLobbyGameInfo;
class CMetaserverApplication;
class CMetaserverUser;
class CVerifiedCommand;

namespace MetaserverGameAccess
{
// Saved-game data no larger than the lobby's data bound; a larger one is
// refused with a log line.
bool IsWithinPayloadBound(const CByteBuffer& data, int gameId);
// The user created the game of the id (the store's creator column); a
// request of anyone else is refused with a log line.
bool IsCreator(CMetaserverApplication& application, const CVerifiedCommand& request, const CMetaserverUser& user,
               int gameId);
// The requester sees the password of its own game only.
void ShowTo(CLobbyGameInfo& game, const std::string& requester);
// Attaches the stored data of the record's game, shown to the user, when
// the user created it, plays in it or is an administrator; false (refused or
// a failed statement, logged with the failure's text) otherwise.
bool FillStoredGame(CMetaserverApplication& application, const CVerifiedCommand& request,
                    const CMetaserverUser& user, CLobbyGameInfo& game, const std::string& failure);
} // namespace MetaserverGameAccess
