#pragma once
// The lobby's tables and one named operation per statement. The configured
// game name picks the layout: the default name the default tables (users,
// created_conclave_games), any other name "<game>_users" and
// "created_<game>_games" with the other layout's columns. Every SELECT names
// its columns in the tables' order, so callers read rows by position; every
// value is a bound parameter. A failing statement throws CDatabaseException.

#include "lobby/query_result.h"
#include "lobby/sql_database.h"

#include <cstdint>
#include <vector>

#include <string>

class CLobbyGameInfo;

class CLobbyStore
{
public:
    static constexpr const char* DEFAULT_GAME = "conclave";

    // A lower-case letter, then up to 30 lower-case letters, digits and "_".
    static bool IsValidGameName(const std::string& game);

    // Throws CDatabaseException for a game name that is not valid.
    CLobbyStore(CSqlDatabase& database, std::string game);

    bool IsDefaultLayout() const { return m_Game == DEFAULT_GAME; }
    const std::string& GetGame() const { return m_Game; }

    // Makes every table that is missing: those of the default layout, the
    // game-named users table (the login counter in the default layout) and,
    // for another game, its created-games table.
    void CreateSchema();

    // Users. The row of the layout's users table: id, username, password,
    // idletime, type, status in the default layout; id, loggedin,
    // started_games, joined_games, email, username, password, type, status,
    // idletime, salt in the other.
    void AddUser(const std::string& name, const std::string& passwordHash, const std::string& type);
    CQueryResult FindUser(const std::string& name);
    void SetLoggedIn(const std::string& name, bool loggedIn);
    // Nobody is logged in: every idle time 0.
    void SetNobodyLoggedIn();
    void SetPassword(const std::string& name, const std::string& passwordHash);
    // Every user row, in ascending id order.
    CQueryResult GetAllUsers();
    // The default layout's user row, then the user's ladder row (user,
    // started, finnished, won, lost, draw, score) and the number of ladder
    // rows of a higher score; no row without a ladder row.
    CQueryResult FindRankedUser(const std::string& name);
    void SetUserStatus(const std::string& name, const std::string& status);
    // One more login in the game-named users table, in both layouts.
    void CountLogin(const std::string& name);

    // Created games: id, name, creator, status, ladder, password, created,
    // type (the other layout has no ladder and no type).
    // Inserts the game with state "created" and answers its new id.
    int AddCreatedGame(const CLobbyGameInfo& game, const std::string& created);
    // The creator's games in ascending id order.
    CQueryResult GetGamesOfCreator(const std::string& creator);
    CQueryResult GetCreatedGame(int id);
    void SetGameStatus(int id, const std::string& status);
    void SetGameStatusOfCreator(const std::string& creator, const std::string& from, const std::string& to);
    void RemoveCreatedGamesOf(const std::string& creator);
    void DeleteCreatedGame(int id);
    // Every game still "created" (announced, never launched) goes with its
    // stored game, as the end of its creator's session takes it; answers how
    // many went.
    int RemoveAllCreatedGames();
    // The creator's games of the state in ascending id order; a type other
    // than empty (default layout only) keeps the games of that type.
    CQueryResult GetGamesOfCreatorIn(const std::string& creator, const std::string& status,
                                     const std::string& type = std::string());
    // Creator and id of every default-layout game the user is in.
    CQueryResult GetGamesOfPlayer(int userId);

    // The creator in the created-games table of the default layout's name,
    // which a change of owner and a user's games read in both layouts; empty
    // for no row.
    std::string GetCreatorOfFixedGame(int id);
    std::string GetCreatorOfGame(int id);
    // Every game of the creator in that table, in ascending id order.
    CQueryResult GetFixedGamesOfCreator(const std::string& creator);
    void SetFixedGameCreator(int id, const std::string& creator);

    // Stored games: one row per game id, replaced when it exists.
    void StoreGame(int id, const std::string& base64);
    // Changes the stored game only when there is one.
    void UpdateStoredGame(int id, const std::string& base64);
    CQueryResult GetStoredGame(int id);
    void DeleteStoredGame(int id);

    // Users in games: a pair is stored once; adding it again throws.
    void ClearGameUsers(int gameId);
    void AddGameUser(int userId, int gameId);
    bool IsGameUser(int gameId, int userId);
    // Id and name of each of the game's users, in the order of their rows.
    CQueryResult GetGameUsers(int gameId);

    // The other layout's counts of a user's started and joined games.
    void CountStartedGame(int userId);
    void CountJoinedGame(int userId);

    // The default layout's user row of the name in the "users" table.
    CQueryResult FindFixedUser(const std::string& name);

    // The ladder: a first start makes the row (user, 1, 0, 0, 0, 0, 1000).
    void CountLadderStart(int userId);
    // The user's ladder row (user, started, finnished, won, lost, draw, score).
    CQueryResult GetLadderRow(int userId);
    // Writes the counted results; a user without a row gets one as at a
    // first start.
    void SetLadderResults(int userId, int finished, int won, int draw, int lost);
    void SetLadderScore(int userId, int score);
    // Users joined with their ladder rows, best score first.
    CQueryResult GetLadder(int limit);

    // The statements run since the store was made.
    std::uint64_t GetStatementCount() const { return m_Statements; }

    // The quoted table names of the layout.
    std::string GetUsersTable() const;
    std::string GetCreatedGamesTable() const;
    std::string GetCountingUsersTable() const;

private:
    std::string GetUserColumns() const;
    std::string GetCreatedColumns() const;
    std::string GetAutoId() const;
    CQueryResult Run(const std::string& statement, const std::vector<CSqlValue>& values = {});

    CSqlDatabase& m_Database;
    std::string m_Game;
    std::uint64_t m_Statements = 0;
};
