/*
 * Keeps the figures of wars, battles, landings and province changes of a run, split into quarters,
 * mostly by comparing the game state each hour with what was noted the hour before. Start takes
 * the first snapshot and puts the record's own unit owners in place of the current ones, so that
 * landings are heard of as they happen. Landings and peaces gather in counters of the hour, which
 * RecordHour moves into the quarter's figures and clears. Start must therefore come before the
 * first RecordHour, and the hours must follow in order. Print sums the quarters into totals.
 */
#include "sim_war_record.h"

#include "ai/ai_agent.h"
#include "combat/combat.h"
#include "country/country.h"
#include "diplomacy/war.h"
#include "gamestate/game_state.h"
#include "map/province_kind.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <iterator>

namespace sim_war_record
{
// A war still fought: one with a country on each side. A peace that takes
// the only country of one side out of the war ends it, whatever the list
// of wars still holds.
bool IsFought(const CWar* war)
{
    return war != nullptr && !war->GetAttackers().empty() && !war->GetDefenders().empty();
}

// A removed node can still be linked in the list, so it is passed over. Without a manager the
// count is 0.
int CountRunningBattles(const CCombatManager* manager)
{
    int running = 0;
    if (manager != nullptr)
        for (const CList<CCombat*>::CNode* node = manager->GetBattles().GetHead(); node != nullptr;
             node = node->GetNext())
            running += node->IsRemoved() ? 0 : 1;
    return running;
}

const char* KindName(int kind)
{
    switch (kind)
    {
    case CCombat::KIND_LAND:
        return "land";
    case CCombat::KIND_NAVAL:
        return "naval";
    case CCombat::KIND_AIR:
        return "air";
    case CCombat::KIND_GROUND_BOMBING:
        return "ground bombing";
    case CCombat::KIND_LAND_BOMBING:
        return "land bombing";
    case CCombat::KIND_NAVAL_BOMBING:
        return "naval bombing";
    default:
        return "other";
    }
}
} // namespace sim_war_record

// Counts a landing only on land whose controller is an enemy of the army's owner. The call goes on
// to the base class in every case, so counting never takes the place of the game's own handling.
void CSimWarRecord::CLandingOwners::NotifyArmyDisembarking(CArmy& army, CProvince& province) const
{
    const CCountry* owner = army.GetOwner().GetCountry();
    if (IsLandProvince(province) && owner != nullptr && province.GetController().IsValid() &&
        owner->IsEnemy(province.GetController()))
    {
        // The invasion agent may finish on hearing of the landing: asked first.
        const CAIAgent* agent = army.GetAIAgent();
        const bool planned = agent != nullptr && agent->IsInvasion();
        // The set makes a province count once an hour however many armies reach it: three armies,
        // two of them into the same province, give 2 landings and 3 armies.
        if (m_Record.m_LandedThisHour.insert(province.GetProvinceID()).second)
            ++m_Record.m_LandingsThisHour;
        ++m_Record.m_ArmiesLandedThisHour;
        m_Record.m_PlannedArmiesLandedThisHour += planned ? 1 : 0;
    }
    CGameUnitOwners::NotifyArmyDisembarking(army, province);
}

// At least 1, because GetQuarter divides by it.
CSimWarRecord::CSimWarRecord(int runHours) : m_RunHours(std::max(runHours, 1)) {}

CSimWarRecord::~CSimWarRecord()
{
    // The owners set in Start belong to this record and must not stay in use after it is gone. A
    // record that was never started has nothing to put back.
    if (m_PreviousOwners != nullptr)
        SetUnitOwners(m_PreviousOwners);
}

void CSimWarRecord::Start(const CGameState& state)
{
    for (const CWar* war : state.GetActiveWars())
        if (sim_war_record::IsFought(war))
            m_ActiveWars.insert(war->GetName());
    // Two sets with different tasks: the active wars show which have ended since the last hour,
    // the known ones keep a war from being counted as started twice. Wars already over are known
    // too. Both go by name, so wars of the same name count as one.
    m_KnownWars = m_ActiveWars;
    for (const CWar* war : state.GetPreviousWars())
        if (war != nullptr)
            m_KnownWars.insert(war->GetName());
    m_Controllers.clear();
    // A missing province still takes a slot, so that an index means the same province here as in
    // the state's list.
    for (const CProvince* province : state.GetProvinces())
        m_Controllers.push_back(province != nullptr ? province->GetController() : CCountryTag());
    TakeOwners(state);
    const CCombatManager* manager = CCombatManager::GetCurrent();
    m_BattlesRunningAtQuarterStart = sim_war_record::CountRunningBattles(manager);
    m_BattlesRunningAtLastHour = m_BattlesRunningAtQuarterStart;
    if (manager != nullptr)
    {
        // Called for its marks, not its result: battles already in the history count as seen, and
        // the kinds tallied on the way are cleared again.
        CountBattlesEnded(*manager);
        std::fill(std::begin(m_BattlesFoughtByKind), std::end(m_BattlesFoughtByKind), 0);
    }
    m_PreviousOwners = &GetUnitOwners();
    SetUnitOwners(&m_Owners);
}

int CSimWarRecord::GetQuarter(int hourOfRun) const
{
    // Hours count from 1. If QUARTERS is 4, a run of 100 hours puts hour 25 in quarter 0 (24 * 4 /
    // 100) and hour 26 in quarter 1 (25 * 4 / 100). The wide type keeps the product from
    // overflowing, and hours beyond the run stay in the last quarter.
    const long long quarter = static_cast<long long>(std::max(hourOfRun - 1, 0)) * QUARTERS / m_RunHours;
    return static_cast<int>(std::min<long long>(quarter, QUARTERS - 1));
}

void CSimWarRecord::RecordHour(const CGameState& state, int hourOfRun)
{
    const int quarter = GetQuarter(hourOfRun);
    const CCombatManager* manager = CCombatManager::GetCurrent();
    if (quarter != m_LastQuarter)
    {
        m_LastQuarter = quarter;
        // The count from the end of the hour before is the one at the quarter's start; battles
        // begun in this hour belong to the new quarter.
        m_BattlesRunningAtQuarterStart = m_BattlesRunningAtLastHour;
    }
    SFigures& figures = m_Quarters[quarter];
    RecordWars(state, figures);
    if (manager != nullptr)
    {
        const int ended = CountBattlesEnded(*manager);
        figures.m_BattlesFought += ended;
    }
    // Also renews the owners that NotePeace compares with, so that a province that changed owner
    // by other means is not put down to a peace of a later hour.
    RecordControllersAndOwners(state, figures);
    figures.m_Landings += m_LandingsThisHour;
    figures.m_ArmiesLanded += m_ArmiesLandedThisHour;
    figures.m_PlannedArmiesLanded += m_PlannedArmiesLandedThisHour;
    m_LandedThisHour.clear();
    m_LandingsThisHour = 0;
    m_ArmiesLandedThisHour = 0;
    m_PlannedArmiesLandedThisHour = 0;
    // Started in the quarter: those that ended in it and those running at
    // its end, less those that were running at its start.
    m_BattlesRunningAtLastHour = sim_war_record::CountRunningBattles(manager);
    // Set anew each hour, not added up: with 3 running at the quarter's start, 5 fought since and
    // 4 running now, 6 were started.
    figures.m_BattlesStarted = figures.m_BattlesFought + m_BattlesRunningAtLastHour - m_BattlesRunningAtQuarterStart;
    figures.m_EndDate = state.GetDate().ToString();
}

void CSimWarRecord::TakeOwners(const CGameState& state)
{
    m_ProvinceOwners.clear();
    for (const CProvince* province : state.GetProvinces())
        m_ProvinceOwners.push_back(province != nullptr ? province->GetOwner() : CCountryTag());
}

// Counts the provinces whose owner differs from the snapshot at the moment of the call, so the
// peace must have handed them over by then. The snapshot is updated on the way, so a second peace
// in the same hour counts only its own changes.
void CSimWarRecord::NotePeace(const CGameState& state)
{
    ++m_PeacesThisHour;
    const std::vector<CProvince*>& provinces = state.GetProvinces();
    m_ProvinceOwners.resize(provinces.size());
    for (std::size_t index = 0; index < provinces.size(); ++index)
    {
        const CCountryTag owner = provinces[index] != nullptr ? provinces[index]->GetOwner() : CCountryTag();
        if (owner != m_ProvinceOwners[index])
        {
            ++m_ProvincesByPeaceThisHour;
            m_ProvinceOwners[index] = owner;
        }
    }
}

void CSimWarRecord::RecordWars(const CGameState& state, SFigures& figures)
{
    // A war that both began and ended since the last hour is in neither set and leaves no trace in
    // the figures.
    std::set<std::string> active;
    for (const CWar* war : state.GetActiveWars())
        if (sim_war_record::IsFought(war))
            active.insert(war->GetName());
    for (const std::string& name : active)
        if (m_KnownWars.insert(name).second)
            ++figures.m_WarsStarted;
    int ended = 0;
    for (const std::string& name : m_ActiveWars)
        ended += active.count(name) == 0 ? 1 : 0;
    figures.m_WarsEnded += ended;
    // A war that ended in an hour of peaces ended by one of them.
    figures.m_WarsEndedByPeace += std::min(ended, m_PeacesThisHour);
    figures.m_Peaces += m_PeacesThisHour;
    figures.m_ProvincesByPeace += m_ProvincesByPeaceThisHour;
    m_PeacesThisHour = 0;
    m_ProvincesByPeaceThisHour = 0;
    m_ActiveWars = std::move(active);
}

// Returns how many battles ended since the last call and moves the marks on. With hour 100 as the
// latest and 2 of its entries seen, a history ending 100, 100, 100, 101, 101, 102 gives 3 later
// ones and 1 more of hour 100, so 4; the marks become hour 102 with 1 seen.
int CSimWarRecord::CountBattlesEnded(const CCombatManager& manager)
{
    // Entries join the history's tail dated at their end, and leave from its
    // head: the new ones are those after the latest hour counted, and those
    // of that hour beyond the ones already counted.
    int later = 0;
    int atLastHour = 0;
    int tailHour = -1;
    int atTailHour = 0;
    for (const CList<CCombatHistoryEntry*>::CNode* node = manager.GetHistory().GetEntries().GetTail(); node != nullptr;
         node = node->GetPrev())
    {
        if (node->IsRemoved())
            continue;
        const CCombatHistoryEntry& entry = *node->GetValue();
        const int hour = entry.GetEndDate().GetHours();
        // The walk runs from the newest entry back, so everything beyond this one is older and was
        // counted before.
        if (hour < m_LastBattleEndHour)
            break;
        if (tailHour < 0)
            tailHour = hour;
        atTailHour += hour == tailHour ? 1 : 0;
        if (hour > m_LastBattleEndHour)
        {
            ++later;
            const int kind = entry.GetKind();
            // A kind outside the slots goes to slot 0, so that the kinds still add up to the
            // battles fought.
            ++m_BattlesFoughtByKind[kind >= 0 && kind < KIND_SLOTS ? kind : 0];
        }
        else
            ++atLastHour;
    }
    int ended = later;
    // Entries of that hour may have left the head since, which makes the number found smaller than
    // the number seen; the comparison keeps that from lowering the result.
    if (m_LastBattleEndHour >= 0 && atLastHour > m_BattlesSeenAtLastEndHour)
    {
        ended += atLastHour - m_BattlesSeenAtLastEndHour;
        // Which of that hour's entries are the new ones does not matter for
        // the kinds' sums beyond the count: the newest of the hour are taken.
        int extra = atLastHour - m_BattlesSeenAtLastEndHour;
        for (const CList<CCombatHistoryEntry*>::CNode* node = manager.GetHistory().GetEntries().GetTail();
             node != nullptr && extra > 0; node = node->GetPrev())
            if (!node->IsRemoved() && node->GetValue()->GetEndDate().GetHours() == m_LastBattleEndHour)
            {
                const int kind = node->GetValue()->GetKind();
                ++m_BattlesFoughtByKind[kind >= 0 && kind < KIND_SLOTS ? kind : 0];
                --extra;
            }
    }
    // With no entry as late as the last mark, the old marks stay. Otherwise the count is replaced,
    // since the walk has met every remaining entry of the newest hour.
    if (tailHour >= 0)
    {
        m_LastBattleEndHour = tailHour;
        m_BattlesSeenAtLastEndHour = atTailHour;
    }
    return ended;
}

// One walk over the provinces, each asked a few provinces ahead of its turn.
void CSimWarRecord::RecordControllersAndOwners(const CGameState& state, SFigures& figures)
{
    constexpr std::size_t AHEAD = 16;
    const std::vector<CProvince*>& provinces = state.GetProvinces();
    m_Controllers.resize(provinces.size());
    m_ProvinceOwners.resize(provinces.size());
    for (std::size_t index = 0; index < provinces.size(); ++index)
    {
        // The prefetch is only a hint to the cache and changes no result. It needs GetOwner to
        // return a reference, as the address of the stored owner is taken.
        if (index + AHEAD < provinces.size() && provinces[index + AHEAD] != nullptr)
            __builtin_prefetch(&provinces[index + AHEAD]->GetOwner());
        const CProvince* province = provinces[index];
        const CCountryTag controller = province != nullptr ? province->GetController() : CCountryTag();
        // Only the state at the hour's end is compared: a province taken and retaken within the
        // hour counts as no change, and one that passed through two hands as one.
        if (controller != m_Controllers[index])
        {
            ++figures.m_ControllerChanges;
            m_Controllers[index] = controller;
        }
        m_ProvinceOwners[index] = province != nullptr ? province->GetOwner() : CCountryTag();
    }
}

void CSimWarRecord::Print(std::FILE* out) const
{
    SFigures total;
    for (const SFigures& quarter : m_Quarters)
    {
        total.m_WarsStarted += quarter.m_WarsStarted;
        total.m_WarsEnded += quarter.m_WarsEnded;
        total.m_WarsEndedByPeace += quarter.m_WarsEndedByPeace;
        total.m_Peaces += quarter.m_Peaces;
        total.m_ProvincesByPeace += quarter.m_ProvincesByPeace;
        total.m_BattlesStarted += quarter.m_BattlesStarted;
        total.m_BattlesFought += quarter.m_BattlesFought;
        total.m_ControllerChanges += quarter.m_ControllerChanges;
        total.m_Landings += quarter.m_Landings;
        total.m_ArmiesLanded += quarter.m_ArmiesLanded;
        total.m_PlannedArmiesLanded += quarter.m_PlannedArmiesLanded;
    }
    std::fprintf(out, "wars started: %d\n", total.m_WarsStarted);
    std::fprintf(out, "wars ended: %d\n", total.m_WarsEnded);
    std::fprintf(out, "wars ended by peace: %d\n", total.m_WarsEndedByPeace);
    std::fprintf(out, "peaces accepted: %d\n", total.m_Peaces);
    std::fprintf(out, "provinces changed hands by peace: %d\n", total.m_ProvincesByPeace);
    std::fprintf(out, "battles started: %d\n", total.m_BattlesStarted);
    std::string kinds;
    // The first kind opens the bracket and the print below closes it, giving for example " (land
    // 2, air 1)"; with no battles the bare number is printed.
    for (int kind = 0; kind < KIND_SLOTS; ++kind)
        if (m_BattlesFoughtByKind[kind] > 0)
            kinds += std::string(kinds.empty() ? " (" : ", ") + sim_war_record::KindName(kind) + " " +
                     std::to_string(m_BattlesFoughtByKind[kind]);
    std::fprintf(out, "battles fought: %d%s\n", total.m_BattlesFought, kinds.empty() ? "" : (kinds + ")").c_str());
    std::fprintf(out, "province controller changes: %d\n", total.m_ControllerChanges);
    std::fprintf(out, "invasions landed: %d (armies %d, of them %d by invasion plans)\n", total.m_Landings,
                 total.m_ArmiesLanded, total.m_PlannedArmiesLanded);
    for (int quarter = 0; quarter < QUARTERS; ++quarter)
    {
        const SFigures& figures = m_Quarters[quarter];
        // No hour was recorded in this quarter. A run of 2 hours with QUARTERS as 4 fills only
        // quarters 0 and 2, printed as 1 and 3.
        if (figures.m_EndDate.empty())
            continue;
        std::fprintf(out,
                     "quarter %d to %s: wars started %d, ended %d, by peace %d; battles started %d, fought %d; "
                     "controller changes %d; provinces by peace %d; invasions landed %d\n",
                     quarter + 1, figures.m_EndDate.c_str(), figures.m_WarsStarted, figures.m_WarsEnded,
                     figures.m_WarsEndedByPeace, figures.m_BattlesStarted, figures.m_BattlesFought,
                     figures.m_ControllerChanges, figures.m_ProvincesByPeace, figures.m_Landings);
    }
}
