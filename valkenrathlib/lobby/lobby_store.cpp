// The lobby store's statements.

#include "lobby/lobby_store.h"

#include "lobby/lobby_game_info.h"
#include "lobby/sql_database.h"
#include "platform/exception.h"

#include <regex>

namespace
{
// The order is a contract with callers, who read by position: username is field 1, password 2,
// idletime 3. PrefixedDefaultUserColumns repeats this list and has to change with it.
constexpr const char* DEFAULT_USER_COLUMNS = "id, username, password, idletime, type, status";
// The positions differ from the default layout: username is field 5 here, password 6 and idletime
// 9. Code that reads a user row has to know the layout first.
constexpr const char* OTHER_USER_COLUMNS =
    "id, loggedin, started_games, joined_games, email, username, password, type, status, idletime, salt";
constexpr const char* DEFAULT_CREATED_COLUMNS = "id, name, creator, status, ladder, password, created, type";
// Without ladder and type, password moves from field 5 to 4 and created from 6 to 5.
constexpr const char* OTHER_CREATED_COLUMNS = "id, name, creator, status, password, created";
// Serves as SELECT list and as INSERT list, so its order also fixes the order of the VALUES below.
// The word user is reserved in PostgreSQL and needs the quotes; "finnished" is the column's real
// name in the schema.
constexpr const char* LADDER_COLUMNS = "\"user\", started, finnished, won, lost, draw, score";
// The schema repeats this number as the default of the score column; change both together.
constexpr int NEW_LADDER_SCORE = 1000;

// Does not double a quote inside the name. It relies on the constructor's check, after which a
// game name holds only lower-case letters, digits and underscores.
std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// The default user columns of the users table named u, the ladder columns of
// the ladder table named l.
std::string PrefixedDefaultUserColumns()
{
    std::string columns;
    // The separator is added from the second column on, which gives "u.id, u.username, ..."
    // without a leading comma.
    for (const char* column : {"id", "username", "password", "idletime", "type", "status"})
        columns += std::string(columns.empty() ? "" : ", ") + "u." + column;
    return columns;
}

// In a joined row these follow the six user columns, so the ladder's user is field 6, started 7
// and score 12.
std::string PrefixedLadderColumns()
{
    return "l.\"user\", l.started, l.finnished, l.won, l.lost, l.draw, l.score";
}
} // namespace

CQueryResult CLobbyStore::Run(const std::string& statement, const std::vector<CSqlValue>& values)
{
    // Counted before the query, so a statement that throws is counted too.
    ++m_Statements;
    return m_Database.Query(statement, values);
}

bool CLobbyStore::IsValidGameName(const std::string& game)
{
    // Built once, on the first call. The longest name allowed has 31 characters and makes a table
    // name of 8 + 31 + 6 = 45, within PostgreSQL's limit of 63 bytes. An empty name, "Chess" and
    // "2chess" fail at the first character.
    static const std::regex pattern("^[a-z][a-z0-9_]{0,30}$");
    return std::regex_match(game, pattern);
}

// Keeps a reference, so the database has to outlive the store. No statement runs here; the tables
// have to exist, through CreateSchema or from before, by the time another method is called.
CLobbyStore::CLobbyStore(CSqlDatabase& database, std::string game) : m_Database(database), m_Game(std::move(game))
{
    // Tests the member because the argument has been moved from. Table names cannot be bound as
    // parameters and are joined into the SQL text, so this check is what keeps those statements
    // well formed.
    if (!IsValidGameName(m_Game))
        throw CDatabaseException(__FILE__, __LINE__, "The game name \"" + m_Game + "\" is not valid");
}

std::string CLobbyStore::GetUsersTable() const
{
    // With the game "chess", accounts and counters share "chess_users". In the default layout
    // accounts are in "users" and the counters in a table of their own, "conclave_users".
    return IsDefaultLayout() ? Quoted("users") : GetCountingUsersTable();
}

std::string CLobbyStore::GetCreatedGamesTable() const { return Quoted("created_" + m_Game + "_games"); }

std::string CLobbyStore::GetCountingUsersTable() const { return Quoted(m_Game + "_users"); }

std::string CLobbyStore::GetUserColumns() const
{
    return IsDefaultLayout() ? DEFAULT_USER_COLUMNS : OTHER_USER_COLUMNS;
}

std::string CLobbyStore::GetCreatedColumns() const
{
    return IsDefaultLayout() ? DEFAULT_CREATED_COLUMNS : OTHER_CREATED_COLUMNS;
}

std::string CLobbyStore::GetAutoId() const
{
    // SERIAL is PostgreSQL's form, AUTOINCREMENT SQLite's. Both avoid giving the number of a
    // deleted row to a new one, which matters because other tables refer to games and users by
    // bare id.
    return m_Database.GetDialect() == CSqlDatabase::EDialect::POSTGRES ? "id SERIAL PRIMARY KEY"
                                                                        : "id INTEGER PRIMARY KEY AUTOINCREMENT";
}

// Can be run again at each start, since existing tables are skipped. For the same reason a column
// added here does not reach a table that already exists. No foreign keys are declared, so deleting
// a game or user row takes nothing along from the other tables.
void CLobbyStore::CreateSchema()
{
    const std::string autoId = GetAutoId();
    const std::string otherUsers = " (" + autoId +
                                   ", loggedin INTEGER NOT NULL DEFAULT 0, started_games INTEGER NOT NULL DEFAULT 0,"
                                   " joined_games INTEGER NOT NULL DEFAULT 0, email TEXT NOT NULL DEFAULT '',"
                                   " username TEXT NOT NULL UNIQUE, password TEXT NOT NULL DEFAULT '',"
                                   " type TEXT NOT NULL DEFAULT 'normal', status TEXT NOT NULL DEFAULT 'normal',"
                                   " idletime TEXT NOT NULL DEFAULT '0', salt TEXT NOT NULL DEFAULT '')";
    Run("CREATE TABLE IF NOT EXISTS \"users\" (" + autoId +
                     ", username TEXT NOT NULL UNIQUE, password TEXT NOT NULL DEFAULT '',"
                     " idletime TEXT NOT NULL DEFAULT '0', type TEXT NOT NULL DEFAULT 'normal',"
                     " status TEXT NOT NULL DEFAULT 'normal')");
    Run("CREATE TABLE IF NOT EXISTS \"created_conclave_games\" (" + autoId +
                     ", name TEXT NOT NULL DEFAULT '', creator TEXT NOT NULL DEFAULT '',"
                     " status TEXT NOT NULL DEFAULT 'created', ladder INTEGER NOT NULL DEFAULT 0,"
                     " password TEXT NOT NULL DEFAULT '', created TEXT NOT NULL DEFAULT '',"
                     " type TEXT NOT NULL DEFAULT 'CONCLAVE_NORMAL')");
    // Needed in both layouts: the counters of the default one, the accounts of the other.
    Run("CREATE TABLE IF NOT EXISTS " + GetCountingUsersTable() + otherUsers);
    // The default layout's created-games table has been made above under its literal name.
    if (!IsDefaultLayout())
        Run("CREATE TABLE IF NOT EXISTS " + GetCreatedGamesTable() + " (" + autoId +
                         ", name TEXT NOT NULL DEFAULT '', creator TEXT NOT NULL DEFAULT '',"
                         " status TEXT NOT NULL DEFAULT 'created', password TEXT NOT NULL DEFAULT '',"
                         " created TEXT NOT NULL DEFAULT '')");
    // The id is not generated here: StoreGame supplies the id of the created game, in either
    // layout.
    Run("CREATE TABLE IF NOT EXISTS \"conclave_stored_games\" (id INTEGER PRIMARY KEY,"
                     " games TEXT NOT NULL DEFAULT '')");
    Run("CREATE TABLE IF NOT EXISTS \"users_in_conclavegames\" (\"user\" INTEGER NOT NULL,"
                     " game INTEGER NOT NULL, PRIMARY KEY (\"user\", game))");
    // The inserts in this class name every column, so these defaults apply only to rows added in
    // another way.
    Run("CREATE TABLE IF NOT EXISTS \"conclave_ladder\" (\"user\" INTEGER PRIMARY KEY,"
                     " started INTEGER NOT NULL DEFAULT 0, finnished INTEGER NOT NULL DEFAULT 0,"
                     " won INTEGER NOT NULL DEFAULT 0, lost INTEGER NOT NULL DEFAULT 0,"
                     " draw INTEGER NOT NULL DEFAULT 0, score INTEGER NOT NULL DEFAULT 1000)");
}

// The user starts logged out, with idletime '0' and status normal. The hash is stored as given. A
// name already taken violates the UNIQUE constraint, and the statement throws.
void CLobbyStore::AddUser(const std::string& name, const std::string& passwordHash, const std::string& type)
{
    Run("INSERT INTO " + GetUsersTable() + " (username, password, idletime, type, status)" +
                         " VALUES ($1, $2, '0', $3, 'normal')",
                     {name, passwordHash, type});
}

CQueryResult CLobbyStore::FindUser(const std::string& name)
{
    // At most one row, as usernames are unique; an unknown name gives no rows rather than an
    // error.
    return Run("SELECT " + GetUserColumns() + " FROM " + GetUsersTable() + " WHERE username = $1",
                            {name});
}

// The flag lives in idletime, a text column, as "1" or "0". The column loggedin is not this flag
// but the count that CountLogin raises.
void CLobbyStore::SetLoggedIn(const std::string& name, bool loggedIn)
{
    Run("UPDATE " + GetUsersTable() + " SET idletime = $1 WHERE username = $2",
                     {loggedIn ? "1" : "0", name});
}

void CLobbyStore::SetNobodyLoggedIn()
{
    // There is no WHERE, so the whole table is reset in one statement.
    Run("UPDATE " + GetUsersTable() + " SET idletime = $1", {"0"});
}

void CLobbyStore::SetPassword(const std::string& name, const std::string& passwordHash)
{
    Run("UPDATE " + GetUsersTable() + " SET password = $1 WHERE username = $2", {passwordHash, name});
}

CQueryResult CLobbyStore::GetAllUsers()
{
    return Run("SELECT " + GetUserColumns() + " FROM " + GetUsersTable() + " ORDER BY id");
}

CQueryResult CLobbyStore::FindRankedUser(const std::string& name)
{
    // The last field, 13, counts the strictly higher scores, so ties share a number: scores 1200,
    // 1000, 1000 and 900 give 0, 1, 1 and 3. A place that starts at 1 is this count plus one. The
    // tables are fixed ones, whatever the layout.
    return Run("SELECT " + PrefixedDefaultUserColumns() + ", " + PrefixedLadderColumns() +
                                ", (SELECT COUNT(*) FROM \"conclave_ladder\" h WHERE h.score > l.score)"
                                " FROM \"users\" u JOIN \"conclave_ladder\" l ON l.\"user\" = u.id"
                                " WHERE u.username = $1",
                            {name});
}

void CLobbyStore::SetUserStatus(const std::string& name, const std::string& status)
{
    Run("UPDATE " + GetUsersTable() + " SET status = $1 WHERE username = $2", {status, name});
}

void CLobbyStore::CountLogin(const std::string& name)
{
    // The addition is done by the database, so no value read earlier can overwrite another count.
    // A name without a row changes nothing and raises no error.
    Run("UPDATE " + GetCountingUsersTable() + " SET loggedin = loggedin + 1 WHERE username = $1", {name});
}

int CLobbyStore::AddCreatedGame(const CLobbyGameInfo& game, const std::string& created)
{
    const std::string table = GetCreatedGamesTable();
    // The other layout has no columns for ladder and type, so those two values are dropped. The
    // parameter numbers shift with the columns: the password is $4 in the first statement and $3
    // in the second. RETURNING hands back the id from the insert itself, without a second query.
    const CQueryResult result =
        IsDefaultLayout()
            ? Run("INSERT INTO " + table +
                                   " (name, creator, status, ladder, password, created, type)"
                                   " VALUES ($1, $2, 'created', $3, $4, $5, $6) RETURNING id",
                               {game.m_Name, game.m_Creator, game.m_Ladder ? 1 : 0, game.m_Password, created,
                                LobbyGameTypeText(game.m_Type)})
            : Run("INSERT INTO " + table +
                                   " (name, creator, status, password, created)"
                                   " VALUES ($1, $2, 'created', $3, $4) RETURNING id",
                               {game.m_Name, game.m_Creator, game.m_Password, created});
    return LobbyValues::ToInt(result.GetField(0, 0));
}

CQueryResult CLobbyStore::GetGamesOfCreator(const std::string& creator)
{
    return Run("SELECT " + GetCreatedColumns() + " FROM " + GetCreatedGamesTable() +
                                " WHERE creator = $1 ORDER BY id",
                            {creator});
}

CQueryResult CLobbyStore::GetCreatedGame(int id)
{
    return Run("SELECT " + GetCreatedColumns() + " FROM " + GetCreatedGamesTable() + " WHERE id = $1",
                            {id});
}

void CLobbyStore::SetGameStatus(int id, const std::string& status)
{
    Run("UPDATE " + GetCreatedGamesTable() + " SET status = $1 WHERE id = $2", {status, id});
}

void CLobbyStore::SetGameStatusOfCreator(const std::string& creator, const std::string& from, const std::string& to)
{
    // Bound in the order of the SQL, not of the arguments: the new status comes first and the old
    // one last.
    Run("UPDATE " + GetCreatedGamesTable() + " SET status = $1 WHERE creator = $2 AND status = $3",
                     {to, creator, from});
}

void CLobbyStore::RemoveCreatedGamesOf(const std::string& creator)
{
    // Games in another state stay. Stored games are not touched, unlike in RemoveAllCreatedGames.
    Run("DELETE FROM " + GetCreatedGamesTable() + " WHERE creator = $1 AND status = 'created'",
                     {creator});
}

int CLobbyStore::RemoveAllCreatedGames()
{
    // The ids are read first, because once the rows are gone nothing tells which stored games
    // belonged to them. Three such games take 1 + 3 * 2 = 7 statements.
    const CQueryResult created =
        Run("SELECT id FROM " + GetCreatedGamesTable() + " WHERE status = 'created' ORDER BY id");
    for (std::size_t row = 0; row < created.GetRowCount(); ++row)
    {
        const std::string& id = created.GetField(row, 0);
        Run("DELETE FROM " + GetCreatedGamesTable() + " WHERE id = $1", {id});
        Run("DELETE FROM \"conclave_stored_games\" WHERE id = $1", {id});
    }
    return static_cast<int>(created.GetRowCount());
}

void CLobbyStore::DeleteCreatedGame(int id)
{
    // Removes this row only; DeleteStoredGame and ClearGameUsers remove what else is kept under
    // the id.
    Run("DELETE FROM " + GetCreatedGamesTable() + " WHERE id = $1", {id});
}

CQueryResult CLobbyStore::GetGamesOfCreatorIn(const std::string& creator, const std::string& status,
                                              const std::string& type)
{
    const std::string select =
        "SELECT " + GetCreatedColumns() + " FROM " + GetCreatedGamesTable() + " WHERE creator = $1 AND status = $2";
    // The other layout's table has no type column, so there the type is ignored; naming it would
    // make the statement fail.
    if (type.empty() || !IsDefaultLayout())
        return Run(select + " ORDER BY id", {creator, status});
    return Run(select + " AND type = $3 ORDER BY id", {creator, status, type});
}

CQueryResult CLobbyStore::GetGamesOfPlayer(int userId)
{
    // The creator is field 0 and the id field 1, the reverse of the usual order. A pair whose game
    // row is gone drops out of the join.
    return Run("SELECT g.creator, g.id FROM \"created_conclave_games\" g"
                            " JOIN \"users_in_conclavegames\" p ON p.game = g.id WHERE p.\"user\" = $1 ORDER BY g.id",
                            {userId});
}

std::string CLobbyStore::GetCreatorOfFixedGame(int id)
{
    // Reads the fixed table in both layouts. For the game "chess", id 5 here and id 5 in
    // GetCreatorOfGame are rows of two different tables.
    return Run("SELECT creator FROM \"created_conclave_games\" WHERE id = $1", {id}).GetField(0, 0);
}

std::string CLobbyStore::GetCreatorOfGame(int id)
{
    return Run("SELECT creator FROM " + GetCreatedGamesTable() + " WHERE id = $1", {id}).GetField(0, 0);
}

CQueryResult CLobbyStore::GetFixedGamesOfCreator(const std::string& creator)
{
    // The default columns even when another game is configured, so these rows have eight fields
    // and not the six of GetGamesOfCreator.
    return Run("SELECT " + std::string(DEFAULT_CREATED_COLUMNS) +
                   " FROM \"created_conclave_games\" WHERE creator = $1 ORDER BY id",
               {creator});
}

void CLobbyStore::SetFixedGameCreator(int id, const std::string& creator)
{
    Run("UPDATE \"created_conclave_games\" SET creator = $1 WHERE id = $2", {creator, id});
}

void CLobbyStore::StoreGame(int id, const std::string& base64)
{
    // Inserts or replaces in one statement, so callers need not ask first whether the row exists;
    // excluded is the row that could not be inserted.
    Run("INSERT INTO \"conclave_stored_games\" (id, games) VALUES ($1, $2)"
                     " ON CONFLICT (id) DO UPDATE SET games = excluded.games",
                     {id, base64});
}

void CLobbyStore::UpdateStoredGame(int id, const std::string& base64)
{
    Run("UPDATE \"conclave_stored_games\" SET games = $1 WHERE id = $2", {base64, id});
}

CQueryResult CLobbyStore::GetStoredGame(int id)
{
    return Run("SELECT id, games FROM \"conclave_stored_games\" WHERE id = $1", {id});
}

void CLobbyStore::DeleteStoredGame(int id)
{
    Run("DELETE FROM \"conclave_stored_games\" WHERE id = $1", {id});
}

// Run this before filling a game's user list anew, since AddGameUser throws for a pair that is
// still there.
void CLobbyStore::ClearGameUsers(int gameId)
{
    Run("DELETE FROM \"users_in_conclavegames\" WHERE game = $1", {gameId});
}

void CLobbyStore::AddGameUser(int userId, int gameId)
{
    Run("INSERT INTO \"users_in_conclavegames\" (\"user\", game) VALUES ($1, $2)", {userId, gameId});
}

// Takes the game first and the user second, the reverse of AddGameUser. Both are int, so swapped
// arguments compile and ask about another pair.
bool CLobbyStore::IsGameUser(int gameId, int userId)
{
    return Run("SELECT \"user\" FROM \"users_in_conclavegames\" WHERE game = $1 AND \"user\" = $2", {gameId, userId})
               .GetRowCount() > 0;
}

CQueryResult CLobbyStore::GetGameUsers(int gameId)
{
    // Names come from "users" in both layouts; a pair whose user has no row there is left out.
    return Run("SELECT u.id, u.username FROM \"users\" u JOIN \"users_in_conclavegames\" p ON p.\"user\" = u.id"
               " WHERE p.game = $1 ORDER BY u.id",
               {gameId});
}

// The id must be one of the counting table. In the other layout that is the id FindUser gives; in
// the default layout "conclave_users" numbers its rows apart from "users".
void CLobbyStore::CountStartedGame(int userId)
{
    Run("UPDATE " + GetCountingUsersTable() + " SET started_games = started_games + 1 WHERE id = $1", {userId});
}

void CLobbyStore::CountJoinedGame(int userId)
{
    Run("UPDATE " + GetCountingUsersTable() + " SET joined_games = joined_games + 1 WHERE id = $1", {userId});
}

CQueryResult CLobbyStore::FindFixedUser(const std::string& name)
{
    return Run("SELECT " + std::string(DEFAULT_USER_COLUMNS) + " FROM \"users\" WHERE username = $1", {name});
}

CQueryResult CLobbyStore::GetLadderRow(int userId)
{
    return Run("SELECT " + std::string(LADDER_COLUMNS) + " FROM \"conclave_ladder\" WHERE \"user\" = $1", {userId});
}

void CLobbyStore::SetLadderResults(int userId, int finished, int won, int draw, int lost)
{
    // Lost comes before draw in the columns but after it in the arguments, hence the order of the
    // bound values. SetLadderResults(7, 6, 3, 1, 2) makes the new row (7, 1, 6, 3, 2, 1, 1000). An
    // existing row has its results replaced, not added to, and keeps its started count and score.
    Run("INSERT INTO \"conclave_ladder\" (" + std::string(LADDER_COLUMNS) +
            ") VALUES ($1, 1, $2, $3, $4, $5, $6)"
            " ON CONFLICT (\"user\") DO UPDATE SET finnished = excluded.finnished, won = excluded.won,"
            " lost = excluded.lost, draw = excluded.draw",
        {userId, finished, won, lost, draw, NEW_LADDER_SCORE});
}

void CLobbyStore::SetLadderScore(int userId, int score)
{
    // Changes nothing for a user without a ladder row, so CountLadderStart or SetLadderResults has
    // to come first.
    Run("UPDATE \"conclave_ladder\" SET score = $1 WHERE \"user\" = $2", {score, userId});
}

void CLobbyStore::CountLadderStart(int userId)
{
    // A second start only raises started from 1 to 2 and leaves results and score alone. The table
    // name before started is needed because PostgreSQL finds the bare column ambiguous between the
    // stored row and excluded.
    Run("INSERT INTO \"conclave_ladder\" (" + std::string(LADDER_COLUMNS) +
                         ") VALUES ($1, 1, 0, 0, 0, 0, $2)"
                         " ON CONFLICT (\"user\") DO UPDATE SET started = \"conclave_ladder\".started + 1",
                     {userId, NEW_LADDER_SCORE});
}

CQueryResult CLobbyStore::GetLadder(int limit)
{
    // Equal scores are ordered by user id, which keeps the order, and the cut made by the limit,
    // the same from call to call. The rows have 13 fields, without the count that FindRankedUser
    // adds.
    return Run("SELECT " + PrefixedDefaultUserColumns() + ", " + PrefixedLadderColumns() +
                                " FROM \"users\" u JOIN \"conclave_ladder\" l ON l.\"user\" = u.id"
                                " ORDER BY l.score DESC, u.id LIMIT $1",
                            {limit});
}
