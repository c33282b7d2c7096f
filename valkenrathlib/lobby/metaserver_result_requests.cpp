// What the lobby server does with a game's state report: the state goes to
// the store and to the announced game, and a finished game's result counts
// once into the ladder rows of its players and, on the ladder, waits to be
// rated.

#include "lobby/ladder_calculator.h"
#include "lobby/lobby_game_info.h"
#include "lobby/lobby_requests.h"
#include "lobby/lobby_store.h"
#include "lobby/metaserver_application.h"
#include "lobby/metaserver_game_access.h"
#include "platform/exception.h"
#include "platform/log.h"

#include <algorithm>

namespace
{
// Only a report with this status goes on to counting; a report with another status ends once its
// state is handled.
constexpr int FINISHED_STATE = 2;

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The outcome of a finished game, counted into the players' ladder rows.
class CResultCount
{
public:
    // Keeps references to both arguments, so the store and the report must outlive this object.
    CResultCount(CLobbyStore& store, const CUpdateGameStatus& report) : m_Store(store), m_Report(report) {}

    // Counts every player; false (logged) when a statement failed.
    bool Count(const CQueryResult& players)
    {
        // Gathered while counting, because LogStrangers later compares the names in the report
        // with those who really played.
        std::vector<std::string> names;
        for (const CQueryResult::CRow& row : players.GetRows())
        {
            names.push_back(row.at(1));
            // Column 0 of a player's row is the id and column 1 the name. The first failure ends
            // the count, and Execute then queues no calculation.
            if (!CountPlayer(LobbyValues::ToInt(row.at(0)), row.at(1)))
                return false;
        }
        LogStrangers(names);
        return true;
    }

    // Call it after Count, which fills the members passed here. A draw between ids 7 and 9 gives
    // winner -1, no losers and the drawers 7 and 9.
    std::unique_ptr<CLadderCalculator> MakeCalculator() const
    {
        return std::make_unique<CLadderCalculator>(m_Winner, m_Losers, m_Drawers);
    }

private:
    // Reads the ladder row, raises the numbers in memory and writes them back in one call. With 10
    // games, 4 won, 5 lost and 1 drawn, a winner's row becomes 11, 5, 5 and 1. The ids collected
    // on the way are what MakeCalculator hands over.
    bool CountPlayer(int id, const std::string& name)
    {
        try
        {
            const CQueryResult ladder = m_Store.GetLadderRow(id);
            // A missing row or column reads as an empty text, not as an access out of range,
            // because GetField checks both.
            const auto column = [&ladder](std::size_t at) { return LobbyValues::ToInt(ladder.GetField(0, at)); };
            int won = column(3);
            int lost = column(4);
            int draw = column(5);
            // An empty winner name means that nobody won, so it must not match a player.
            const bool isWinner = !m_Report.m_Winner.empty() && name == m_Report.m_Winner;
            if (isWinner)
            {
                ++won;
                m_Winner = id;
            }
            // Each time the name appears in m_Drawn it adds one draw and one entry in m_Drawers;
            // zero leaves both as they were.
            const auto draws = std::count(m_Report.m_Drawn.begin(), m_Report.m_Drawn.end(), name);
            draw += static_cast<int>(draws);
            m_Drawers.insert(m_Drawers.end(), static_cast<std::size_t>(draws), id);
            // Losing is what remains: the report names no losers. With winner A and nobody drawn,
            // players B and C both get a loss.
            if (!isWinner && draws == 0)
            {
                ++lost;
                m_Losers.push_back(id);
            }
            // The drawn games go before the lost ones here, unlike the column order of the row
            // read above (won 3, lost 4, drawn 5).
            m_Store.SetLadderResults(id, column(2) + 1, won, draw, lost);
            return true;
        }
        catch (const CDatabaseException& exception)
        {
            LOG(LOG_CATEGORY_METASERVER) << "Failed to enter user " << name << " in game " << m_Report.m_GameId
                                         << std::endl
                                         << "Query: " << exception.GetText() << std::endl;
            return false;
        }
    }

    // A winner or drawer who did not play counts for nothing.
    void LogStrangers(const std::vector<std::string>& players) const
    {
        // A copy, so that the winner can be appended without changing the report.
        std::vector<std::string> named = m_Report.m_Drawn;
        if (!m_Report.m_Winner.empty())
            named.push_back(m_Report.m_Winner);
        for (const std::string& name : named)
            if (!Contains(players, name))
                LOG(LOG_CATEGORY_METASERVER) << "The result of game " << m_Report.m_GameId << " names " << name
                                             << ", who did not play: ignored" << std::endl;
    }

    CLobbyStore& m_Store;
    const CUpdateGameStatus& m_Report;
    // Stays -1 when no player matched the reported winner.
    std::int32_t m_Winner = -1;
    std::vector<std::int32_t> m_Drawers;
    std::vector<std::int32_t> m_Losers;
};

// Writes the reported state and keeps the row's state before it; false
// (logged) when a statement failed.
bool WriteState(CMetaserverApplication& application, const CUpdateGameStatus& report, const std::string& text,
                std::string& before)
{
    CLobbyStore& store = application.GetStore();
    try
    {
        // Must be read before SetGameStatus overwrites it: Execute compares it to tell a first
        // finish from a repeated one. A game without a row gives an empty text.
        before = store.GetCreatedGame(report.m_GameId).GetField(0, 3);
        store.SetGameStatus(report.m_GameId, text);
        // The announced game is found through its creator and may be absent; then the store alone
        // holds the new state.
        if (CLobbyGameInfo* game = application.FindGame(store.GetCreatorOfGame(report.m_GameId)))
            game->m_Status = report.m_Status;
        return true;
    }
    catch (const CDatabaseException& exception)
    {
        LOG(LOG_CATEGORY_METASERVER) << "Failed to store game." << std::endl
                                     << "Query: " << exception.GetText() << std::endl;
        return false;
    }
}

// Column 4 of the created game's row marks a ladder game when it is not 0. The layout is tested
// first, so other layouts skip the query. A failing statement throws to the caller.
bool IsLadderGame(CLobbyStore& store, int gameId)
{
    return store.IsDefaultLayout() && LobbyValues::ToInt(store.GetCreatedGame(gameId).GetField(0, 4)) != 0;
}
} // namespace

void CUpdateGameStatus::Execute()
{
    CMetaserverApplication* application = CMetaserverApplication::Find();
    CMetaserverUser* user = application == nullptr ? nullptr : application->Admit(*this);
    // Only the creator of the game may report its state; anyone else's report ends here, before
    // anything is written.
    if (user == nullptr || !MetaserverGameAccess::IsCreator(*application, *this, *user, m_GameId))
        return;
    LOG(LOG_CATEGORY_METASERVER) << "Changing state..." << std::endl;
    const std::string text = LobbyGameStatusText(m_Status);
    std::string before;
    // A status without a text is logged and not stored, so the row keeps its old state and before
    // stays empty.
    if (text.empty())
        LOG(LOG_CATEGORY_METASERVER) << "Failed to store game. Gamewithout proper status. ID: " << m_GameId
                                     << std::endl;
    else if (!WriteState(*application, *this, text, before))
        return;
    if (m_Status != FINISHED_STATE)
        return;
    // Keeps a repeated report from counting twice. The first finish finds another state in before
    // and goes on; the second finds the finished text, which the first one wrote, and stops.
    if (before == LobbyGameStatusText(FINISHED_STATE))
    {
        LOG(LOG_CATEGORY_METASERVER) << "Game " << m_GameId << " was counted when it finished" << std::endl;
        return;
    }
    CLobbyStore& store = application->GetStore();
    CResultCount result(store, *this);
    // Covers the list of players and the ladder test, which can throw; CountPlayer catches its own
    // failures and reports them as false.
    try
    {
        if (!result.Count(store.GetGameUsers(m_GameId)))
            return;
        if (IsLadderGame(store, m_GameId))
            application->QueueLadderCalculation(result.MakeCalculator());
    }
    catch (const CDatabaseException& exception)
    {
        LOG(LOG_CATEGORY_METASERVER) << "Failed find users." << std::endl
                                     << "Query: " << exception.GetText() << std::endl;
    }
}
