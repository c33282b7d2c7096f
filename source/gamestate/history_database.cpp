// The history database: its singleton, clearing, and the moves of the world
// between dates.

#include "gamestate/history_database.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "institutions/leader.h"
#include "persistence/keywords.h"
#include "map/area_group.h"
#include "platform/log.h"
#include "rules/defines.h"

#include <algorithm>

namespace
{
// The holder may be empty: GetInstance fills it on demand, and ReleaseInstance leaves it empty
// again.
std::unique_ptr<CHistoryDataBase>& Instance()
{
    static std::unique_ptr<CHistoryDataBase> instance;
    return instance;
}
} // namespace

CHistoryDataBase::~CHistoryDataBase()
{
    // Clear leaves the leaders and their histories in place, so destruction needs the second step
    // as well.
    Clear();
    DeleteLeaders();
}

CHistoryDataBase& CHistoryDataBase::GetInstance()
{
    if (!Instance())
        Instance() = std::make_unique<CHistoryDataBase>();
    return *Instance();
}

void CHistoryDataBase::SetInstance(std::unique_ptr<CHistoryDataBase> database)
{
    // The database held until now is destroyed by the assignment. Passing null makes the next
    // GetInstance create a new one.
    Instance() = std::move(database);
}

std::unique_ptr<CHistoryDataBase> CHistoryDataBase::ReleaseInstance()
{
    return std::move(Instance());
}

void CHistoryDataBase::Clear()
{
    m_ProvinceHistories.clear();
    m_CountryHistories.clear();
    // Only the contents are emptied. The CScenarioHistory objects stay, so references from
    // GetScenarioHistory remain valid.
    for (auto& [scenario, overrides] : m_ScenarioHistories)
    {
        overrides->m_CountryOverrides.clear();
        overrides->m_ProvinceOverrides.clear();
    }
    m_AppliedScenario = nullptr;
    // Replaced rather than reset to null, because Execute uses it without a check.
    m_DiplomaticHistory = std::make_unique<CDiplomaticHistory>();
    // The index first: it lists the entries the wars own.
    m_WarIndex.Clear();
    m_ActiveWars.clear();
    m_InactiveWars.clear();
}

void CHistoryDataBase::DeleteLeaders()
{
    // Countries must let go of a leader, in their list and in their pool, before the records are
    // cleared. A leader whose tag has no country skips this step but is still cleared below.
    for (SHistoricalLeader& leader : m_Leaders)
        if (CCountry* country = leader.m_Leader->GetCountry().GetCountry())
        {
            country->RemoveLeader(*leader.m_Leader);
            country->RemoveFromLeaderPool(*leader.m_Leader);
        }
    m_LeaderHistories.clear();
    m_Leaders.clear();
}

CScenarioHistory& CHistoryDataBase::GetScenarioHistory(const CScenario* scenario)
{
    for (auto& [key, overrides] : m_ScenarioHistories)
        if (key == scenario)
            return *overrides;
    // Each history has its own allocation, so a returned reference survives when this vector
    // grows.
    m_ScenarioHistories.emplace_back(scenario, std::make_unique<CScenarioHistory>());
    return *m_ScenarioHistories.back().second;
}

CProvinceHistory* CHistoryDataBase::GetProvinceHistory(int id) const
{
    // Null has two causes: an id outside the vector, or an empty slot within it. Callers must
    // check for it.
    if (id < 0 || id >= static_cast<int>(m_ProvinceHistories.size()))
        return nullptr;
    return m_ProvinceHistories[static_cast<std::size_t>(id)].get();
}

CCountryHistory* CHistoryDataBase::GetCountryHistory(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_CountryHistories.size()))
        return nullptr;
    return m_CountryHistories[static_cast<std::size_t>(index)].get();
}

COrvDate CHistoryDataBase::FindActivationDate(const CLeaderHistory& history)
{
    // Entries stand in date order, so the first rank entry found is the earliest. A history
    // without one yields 1.1.1, which makes the leader active on any later day.
    for (const std::unique_ptr<CHistoryEntry>& entry : history.GetEntries())
        if (entry->GetType() == TOKEN_rank)
            return entry->GetDate();
    return COrvDate("1.1.1");
}

COrvDate CHistoryDataBase::GetActivationDate(const CLeader& leader) const
{
    const auto it = m_LeaderHistories.find(&leader);
    return it != m_LeaderHistories.end() ? it->second.m_Activation : COrvDate("1.1.1");
}

void CHistoryDataBase::MarkActiveLeaders(const COrvDate& today) const
{
    // This only switches leaders on. One whose date lies after today keeps the state it had.
    for (const SHistoricalLeader& leader : m_Leaders)
        if (GetActivationDate(*leader.m_Leader) <= today)
            leader.m_Leader->SetActive(true);
}

CLeaderHistory* CHistoryDataBase::GetLeaderHistory(const CLeader& leader) const
{
    const auto it = m_LeaderHistories.find(&leader);
    return it != m_LeaderHistories.end() ? it->second.m_History : nullptr;
}

void CHistoryDataBase::Execute(const COrvDate& from, const COrvDate& to, CScenarioHistory* overrides)
{
    // Equal dates move nothing and go straight to rebuilding the area groups.
    if (from != to)
    {
        LOG(LOG_CATEGORY_GAME) << "Executing History from " << from.ToString() << " to  " << to.ToString()
                               << std::endl;
        const bool forward = from < to;
        const auto provinceOverrides = [&] {
            if (overrides != nullptr)
                for (const std::unique_ptr<CProvinceHistory>& history : overrides->m_ProvinceOverrides)
                    history->ExecuteBetween(from, to);
        };
        // Overrides go on top of the base histories, so they are applied last and undone first. If
        // the base sets a value to A and the override sets it to B, going forward ends at B; going
        // back restores A first, and then what stood before A.
        if (!forward)
            provinceOverrides();
        for (const std::unique_ptr<CProvinceHistory>& history : m_ProvinceHistories)
            if (history)
                history->ExecuteBetween(from, to);
        if (forward)
            provinceOverrides();
        ExecuteCountries(forward, from, to, overrides);
        m_DiplomaticHistory->ExecuteBetween(from, to);
        m_WarIndex.ExecuteBetween(from, to);
        // Wars may have gained or lost their sides in the step before, so they are sorted only
        // after it.
        SortWars();
    }
    // The entries changed controllers without rebuilding the groups; they are
    // rebuilt even when nothing moved.
    RebuildAreaGroups();
}

void CHistoryDataBase::ExecuteCountries(bool forward, const COrvDate& from, const COrvDate& to,
                                        CScenarioHistory* overrides)
{
    for (const std::unique_ptr<CCountryHistory>& history : m_CountryHistories)
    {
        if (!history)
            continue;
        CCountryHistory* override = nullptr;
        // The first override for the same country is used and any further one is ignored.
        if (overrides != nullptr)
            for (const std::unique_ptr<CCountryHistory>& candidate : overrides->m_CountryOverrides)
                if (candidate->GetCountry() == history->GetCountry())
                {
                    override = candidate.get();
                    break;
                }
        if (!forward && override != nullptr)
            override->ExecuteBetween(from, to);
        history->ExecuteBetween(from, to);
        if (forward && override != nullptr)
            override->ExecuteBetween(from, to);
        // A copy: a history entry may change the country's leaders.
        const std::vector<CLeader*> leaders = history->GetCountry()->GetLeaderPool();
        // Leader histories follow their country's in both directions. Leaders without a history
        // are passed over.
        for (const CLeader* leader : leaders)
            if (CLeaderHistory* leaderHistory = GetLeaderHistory(*leader))
                leaderHistory->ExecuteBetween(from, to);
    }
}

void CHistoryDataBase::MoveToDate(const COrvDate& target, const COrvDate& current)
{
    const COrvDate start = CDefines::GetInstance().GetStartDate();
    COrvDate date = current;
    if (m_AppliedScenario != nullptr)
    {
        // What was applied with a scenario's overrides must be undone with the same ones, even if
        // another scenario is selected by now.
        Execute(date, start, &GetScenarioHistory(m_AppliedScenario));
        m_AppliedScenario = nullptr;
        date = start;
    }
    const CScenario* scenario = nullptr;
    if (CCurrentGameState* state = CCurrentGameState::Peek())
        scenario = state->GetScenario();
    CScenarioHistory* overrides = nullptr;
    if (scenario != nullptr)
    {
        overrides = &GetScenarioHistory(scenario);
        // With a scenario, the world first returns to the start date, so that its overrides run
        // over the whole span from there.
        if (date > start)
        {
            Execute(date, start, nullptr);
            date = start;
        }
    }
    else if (date > target)
    {
        // Going back without a scenario undoes everything to the start and then replays. With a
        // start in 1936, a move from 1940 to 1938 runs 1940 to 1936, then 1936 to 1938.
        Execute(date, start, nullptr);
        date = start;
    }
    Execute(date, target, overrides);
    // Remembered only after a forward move, because only then are there overrides for the next
    // call to undo.
    m_AppliedScenario = target > date ? scenario : nullptr;
}

void CHistoryDataBase::SortWars()
{
    // Counted before any war is moved in. With 2 active wars and 1 inactive war that now has both
    // sides, the list grows to 3, but the second loop checks only the first 2.
    const std::size_t active = m_ActiveWars.size();
    for (auto it = m_InactiveWars.begin(); it != m_InactiveWars.end();)
    {
        if (!(*it)->GetAttackers().empty() && !(*it)->GetDefenders().empty())
        {
            m_ActiveWars.push_back(std::move(*it));
            it = m_InactiveWars.erase(it);
        }
        else
            ++it;
    }
    // Only the wars that were active before: those just moved stand after them.
    auto it = m_ActiveWars.begin();
    for (std::size_t checked = 0; checked < active; ++checked)
    {
        if ((*it)->GetAttackers().empty() || (*it)->GetDefenders().empty())
        {
            m_InactiveWars.push_back(std::move(*it));
            it = m_ActiveWars.erase(it);
        }
        else
            ++it;
    }
}

void CHistoryDataBase::MoveHistoryToGameState(const COrvDate& date)
{
    CGameState& state = CCurrentGameState::Get();
    m_DiplomaticHistory->MoveEntriesUpTo(date, state.GetDiplomacy().GetHistory());
    std::vector<std::unique_ptr<CWar>> previous;
    for (auto it = m_InactiveWars.begin(); it != m_InactiveWars.end();)
    {
        // Inactive wars that start after the date stay in the database.
        if ((*it)->GetStartDate() <= date)
        {
            previous.push_back(std::move(*it));
            it = m_InactiveWars.erase(it);
        }
        else
            ++it;
    }
    // These plain pointers are gathered while both lists still own their wars, since release()
    // empties the owners further down.
    std::vector<const CWar*> handed;
    for (const auto& list : {&previous, &m_ActiveWars})
        for (const std::unique_ptr<CWar>& war : *list)
            handed.push_back(war.get());
    // The index forgets the entries before the future ones are deleted.
    m_WarIndex.RemoveEntriesOf(handed);
    for (std::unique_ptr<CWar>& war : previous)
        state.AddPreviousWar(war.release());
    for (std::unique_ptr<CWar>& war : m_ActiveWars)
    {
        // Entries are cut while the database still owns the war, before the game state receives
        // it.
        war->RemoveFutureHistory();
        state.AddActiveWar(war.release());
    }
    // After release() the list holds only null pointers, which SortWars would dereference if they
    // stayed.
    m_ActiveWars.clear();
}
