#pragma once
// A game as the lobby knows it: announced by its creator, joined by users,
// launched with its saved game, listed to clients. Also the conversions
// between the store's texts and the record's state and type numbers, and the
// record made from a row of the created-games table.

#include "lobby/lobby_values.h"
#include "persistence/persistent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CByteBuffer;

class CLobbyGameInfo : public CPersistent
{
public:
    static constexpr int TYPE_NORMAL = 1;
    static constexpr int TYPE_TOURNAMENT = 3;

    CLobbyGameInfo();
    // Every member, with a byte buffer of its own for the stored data.
    CLobbyGameInfo(const CLobbyGameInfo& other);
    CLobbyGameInfo& operator=(const CLobbyGameInfo& other);
    ~CLobbyGameInfo() override;

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Whether a value read broke a bound (the command holding it is refused).
    bool IsOutOfBounds() const { return m_OutOfBounds; }

    // A created-games row of the default layout, read by position.
    static std::unique_ptr<CLobbyGameInfo> FromRow(const std::vector<std::string>& row);
    // Takes the first occurrence of the name out of the user names.
    void RemovePlayer(const std::string& name);

    bool operator==(const CLobbyGameInfo& other) const;

    std::vector<std::string> m_Users;
    std::unique_ptr<CByteBuffer> m_Data;
    int m_Status = 0;
    int m_Type = 0;
    std::uint32_t m_Address = 0;
    int m_Port = 0;
    std::string m_Name;
    std::string m_Creator;
    int m_Identity = 0;
    bool m_Ladder = true;
    std::string m_Password;
    LobbyValues::SDateTime m_DateTime;

private:
    bool m_OutOfBounds = false;
};

// The store's game state texts: "NEW" to "PUBL_SAVED_LOBBY" for 0 to 5, the
// empty text for any other number; any text not listed reads as 0.
std::string LobbyGameStatusText(int status);
int LobbyGameStatusFromText(const std::string& text);
// "CONCLAVE_TOURNY" for a tournament, "CONCLAVE_NORMAL" for every other type;
// reading gives 3 for exactly the tournament text and 1 for any other.
std::string LobbyGameTypeText(int type);
int LobbyGameTypeFromText(const std::string& text);
// What a client other than the creator sees in place of a game's password:
// the hex MD5 digest of the game id, ":" and the password; empty for an open
// game. A client checks what its player typed against it.
std::string LobbyGamePasswordVerifier(int gameId, const std::string& password);
