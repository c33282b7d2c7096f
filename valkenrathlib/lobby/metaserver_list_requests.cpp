// What the lobby server answers to the requests for its lists.

#include "lobby/lobby_answers.h"
#include "lobby/lobby_game_info.h"
#include "lobby/lobby_requests.h"
#include "lobby/lobby_store.h"
#include "lobby/lobby_user_info.h"
#include "lobby/lobby_user_rows.h"
#include "lobby/metaserver_application.h"
#include "platform/exception.h"
#include "platform/log.h"

namespace
{
// Answers the requests for channels, games, users and the ladder. CLobbyRequest::Execute admits
// the request, builds a short-lived CListAnswer around it and picks one of its methods by the
// request's kind. That method gathers its rows from the store or the application, turns them into
// records and posts one reply to the address and port of the request. A database failure on the
// way is logged, and that list is then not sent.
constexpr int LADDER_LENGTH = 20;
constexpr int SAVED_STATE = 3;
constexpr int FINISHED_STATE = 2;

using CGames = std::vector<std::unique_ptr<CLobbyGameInfo>>;

// The pointers are borrowed: games must stay alive and keep its records for as long as they are
// used.
std::vector<const CLobbyGameInfo*> Pointers(const CGames& games)
{
    std::vector<const CLobbyGameInfo*> pointers;
    for (const auto& game : games)
        pointers.push_back(game.get());
    return pointers;
}

// A created-games row of the other layout: id, name, creator, status,
// password, created.
std::unique_ptr<CLobbyGameInfo> OtherLayoutGameFromRow(const CQueryResult::CRow& row)
{
    auto game = std::make_unique<CLobbyGameInfo>();
    // A row that is too short gives empty text instead of a read past its end: with three columns,
    // the password and the date are read as empty. Column 3 is skipped, as AppendGames sets the
    // status.
    const auto column = [&row](std::size_t at) { return at < row.size() ? row[at] : std::string(); };
    game->m_Identity = LobbyValues::ToInt(column(0));
    game->m_Name = column(1);
    game->m_Creator = column(2);
    game->m_Ladder = false;
    game->m_Password = column(4);
    game->m_DateTime = LobbyValues::ParseDateTime(column(5));
    game->m_Type = CLobbyGameInfo::TYPE_NORMAL;
    return game;
}

void AppendGames(const CQueryResult& rows, bool defaultLayout, int state, CGames& games)
{
    for (const CQueryResult::CRow& row : rows.GetRows())
    {
        // Both kinds of row end up as the same record, so the callers need not know the layout.
        // Address, port and status are then set here, whatever the row held.
        games.push_back(defaultLayout ? CLobbyGameInfo::FromRow(row) : OtherLayoutGameFromRow(row));
        games.back()->m_Address = 0;
        games.back()->m_Port = 0;
        games.back()->m_Status = state;
    }
}

// Holds only references to the application, the store, the user and the request, so it must not
// outlive the Execute that creates it.
class CListAnswer
{
public:
    CListAnswer(CMetaserverApplication& application, const CMetaserverUser& user, const CCommand& request)
        : m_Application(application), m_Store(application.GetStore()), m_User(user), m_Request(request)
    {
    }

    void Channels() const
    {
        Answer(std::make_unique<CChannelListReply>(Address(), Port(), m_Application.GetChannels()));
    }

    // Another user's game shows the verifier of its password, never the password.
    void AnnouncedGames() const
    {
        Answer(std::make_unique<CGameListReply>(Address(), Port(), m_Application.GetGamesShownTo(m_User.GetName()), 1));
    }

    void Users() const
    {
        std::vector<CLobbyUserInfo> users;
        // The result is kept in a named variable so that its rows live through the whole loop.
        const CQueryResult rows = m_Store.GetAllUsers();
        for (const CQueryResult::CRow& row : rows.GetRows())
            users.push_back(LobbyUserFromRow(row, m_Store.IsDefaultLayout()));
        Answer(std::make_unique<CAllUserList>(Address(), Port(), std::move(users), 0));
    }

    void OwnSavedGames() const
    {
        CGames games;
        // Saved games come first in the reply. The default layout adds the finished games of the
        // second query behind them, and the state numbers 3 and 2 tell the two groups apart.
        AppendGames(m_Store.GetGamesOfCreatorIn(m_User.GetName(), "SAVED"), m_Store.IsDefaultLayout(), SAVED_STATE,
                    games);
        if (m_Store.IsDefaultLayout())
            AppendGames(m_Store.GetGamesOfCreatorIn(m_User.GetName(), "FINNISHED", "CONCLAVE_TOURNY"), true,
                        FINISHED_STATE, games);
        // games owns the records and stays alive until Answer has returned; Pointers only borrows
        // them.
        Answer(std::make_unique<CGameListReply>(Address(), Port(), Pointers(games), 0));
    }

    void JoinedGames() const
    {
        std::vector<const CLobbyGameInfo*> games;
        const CQueryResult rows = m_Store.GetGamesOfPlayer(m_User.GetId());
        for (const CQueryResult::CRow& row : rows.GetRows())
        {
            // The row holds the creator's name and the game's id. A row with fewer than two
            // columns counts as no game.
            const CLobbyGameInfo* game = row.size() < 2 ? nullptr : m_Application.FindGame(row[0]);
            // The name alone could find a later game of the same creator. If the row says anna and
            // 7 while anna now has game 9 announced, the row is left out.
            if (game != nullptr && game->m_Identity == LobbyValues::ToInt(row[1]))
                games.push_back(game);
        }
        Answer(std::make_unique<CGameListReply>(Address(), Port(), std::move(games), 0));
    }

    void Ladder() const
    {
        std::vector<CLobbyUserInfo> users;
        const CQueryResult rows = m_Store.GetLadder(LADDER_LENGTH);
        for (const CQueryResult::CRow& row : rows.GetRows())
        {
            users.push_back(LobbyUserFromRow(row, true));
            FillLadderNumbers(users.back(), row);
            // The rank is the place in the result: the user is already in the list, so the first
            // one gets 1. It is therefore only as right as the order of the store's rows.
            users.back().m_Rank = static_cast<int>(users.size());
        }
        Answer(std::make_unique<CAllUserList>(Address(), Port(), std::move(users), 1));
    }

private:
    std::uint32_t Address() const { return m_Request.GetTargetAddress(); }
    std::uint16_t Port() const { return m_Request.GetTargetPort(); }
    void Answer(std::unique_ptr<CCommand> answer) const { m_Application.Post(std::move(answer)); }

    CMetaserverApplication& m_Application;
    CLobbyStore& m_Store;
    const CMetaserverUser& m_User;
    const CCommand& m_Request;
};

const char* FailureText(int kind)
{
    switch (kind)
    {
    case CLobbyRequest::USERS: return "Failed to get userlist";
    case CLobbyRequest::OWN_SAVED_GAMES: return "Failed own games request";
    case CLobbyRequest::JOINED_GAMES: return "Failed to find users games";
    // Kinds without a case of their own share the ladder's text.
    default: return "Failed to get ladder";
    }
}
} // namespace

void CLobbyRequest::Execute()
{
    CMetaserverApplication* application = CMetaserverApplication::Find();
    const CMetaserverUser* user = application == nullptr ? nullptr : application->Admit(*this);
    if (user == nullptr)
        return;
    // Built only after the null test, because it takes references. A user that is not null means
    // the application was found too.
    const CListAnswer answer(*application, *user, *this);
    // Only database errors are handled here; another exception passes on to the caller.
    try
    {
        switch (m_Kind)
        {
        case CHANNELS: answer.Channels(); return;
        case GAMES: answer.AnnouncedGames(); return;
        case USERS: answer.Users(); return;
        case OWN_SAVED_GAMES: answer.OwnSavedGames(); return;
        case JOINED_GAMES: answer.JoinedGames(); return;
        case LADDER: answer.Ladder(); return;
        default: return;
        }
    }
    catch (const CDatabaseException& exception)
    {
        LOG(LOG_CATEGORY_METASERVER) << FailureText(m_Kind) << ": " << exception.GetText() << std::endl;
    }
}
