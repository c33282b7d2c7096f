// What a country's later hours read, for the state hash: its economy and
// goods, manpower and leadership, politics, modifiers, research, espionage,
// relations, convoys and theatres. Its units are hashed each on their own.

#include "country/country.h"

#include "ai/ai_strategy.h"
#include "country/convoy.h"
#include "country/distribute_leadership.h"
#include "country/distribution_setting.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/diplomatic_action.h"
#include "institutions/faction.h"
#include "institutions/government.h"
#include "institutions/ideology.h"
#include "institutions/law.h"
#include "institutions/leader.h"
#include "institutions/trait_gain_tracker.h"
#include "institutions/minister.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "maths/state_hash.h"
#include "script/active_mission.h"
#include "script/mission.h"
#include "rules/flags_hash.h"
#include "rules/static_modifier.h"
#include "rules/value_records.h"
#include "units/construction.h"
#include "units/deployment.h"
#include "units/military_construction.h"
#include "units/theatre.h"
#include "units/traits.h"
#include "units/unit.h"

#include <array>

namespace
{
// The values go in by index, from 0 up to the count; the count itself is not added. HashPolitics
// uses this for organization and popularity alike.
void HashIdeologyData(CStateHash& hash, const CIdeologyData& data)
{
    for (int i = 0; i < data.GetCount(); ++i)
        hash.AddFixed(data.GetValueAt(i));
}

// Each impact gives its date in hours and then its value, in list order, so two impacts of equal
// size on different days still feed different numbers. HashEconomy runs this once for each of its
// three impact lists.
void HashImpacts(CStateHash& hash, const CStrategicImpactList& list)
{
    for (const SStrategicImpact& impact : list.GetImpacts())
    {
        hash.AddInt(impact.m_Date.GetHours());
        hash.AddFixed(impact.m_Value);
    }
}
// The level, priority, points and last change, then each mission's priority.
void HashSpyPresence(CStateHash& hash, const CSpyPresence& presence)
{
    // The four values named here fill slots 0 to 3. The remaining SPYMISSION_MAX slots start at
    // zero and are filled by the loop below.
    std::array<int, 4 + SPYMISSION_MAX> values{presence.GetLevel().GetRaw(), presence.GetPriority(),
                                               presence.GetCovertPoints().GetRaw(),
                                               presence.GetLastMissionChangeDate().GetHours()};
    // Mission 0 lands in slot 4, mission 1 in slot 5 and so on. A value added to the front of the
    // array must move this offset and the array's size along with it.
    for (int mission = 0; mission < SPYMISSION_MAX; ++mission)
        values[4 + static_cast<std::size_t>(mission)] = presence.GetMissionPriority(mission);
    hash.AddInts(values);
}
} // namespace

// Feeds the country into the hash without changing it. Sums are comparable only between runs that
// feed the same values in the same sequence, so a field added, dropped or moved here or in the
// helpers has to change on every machine at once. The strategy, technology status, active mission,
// government, ruling ideology and faction are followed without a null check and must be set before
// this is called.
void CCountry::Hash(CStateHash& hash) const
{
    hash.AddInt(m_Tag.GetIndex());
    HashEconomy(hash);
    HashPolitics(hash);
    m_TechnologyStatus->Hash(hash);
    // An entry that is marked removed or has no technology counts as -1 instead of being skipped,
    // so it keeps its place in the sequence. A queue of technologies 12, 30 and 7 with the second
    // removed feeds 12, -1, 7.
    for (const SResearchEntry& entry : m_ResearchQueue)
        hash.AddInt(entry.m_Technology != nullptr && !entry.m_Removed ? entry.m_Technology->GetIndex() : -1);
    hash.AddFixedList(m_Abilities);
    for (const CCountryTag& source : m_AbilitySources)
        hash.AddInt(source.GetIndex());
    for (const CSpyPresence& presence : m_SpyPresence)
        HashSpyPresence(hash, presence);
    hash.AddIntList(GetEspionageSetting().GetCursors());
    for (const CDiplomacyStatus& status : m_Relations)
        status.Hash(hash);
    for (const std::unique_ptr<CConvoy>& convoy : m_Convoys)
        convoy->Hash(hash);
    // Only the identity goes in here: the list says which units are lent out, while their own
    // state is not this loop's concern.
    for (const CUnit* unit : m_ExpeditionaryUnits)
        hash.AddInt(static_cast<int>(unit->GetId().GetId()));
    // Whose radar reaches where: the intelligence pass reads the list.
    hash.AddInt(m_RadarProvinces.GetSize());
    // An empty entry feeds 0, so the entries after it keep their positions and the number of
    // values matches the size added above.
    for (const CProvince* province : m_RadarProvinces)
        hash.AddInt(province != nullptr ? province->GetProvinceID() : 0);
    for (const CCountryDate* lift : m_RemoveFog)
        hash.AddPair(lift->m_Country.GetIndex(), lift->m_Date.GetHours());
    // A proposal is held by pointer, and an address differs from machine to machine, so its type
    // and its text form stand for it.
    for (const std::unique_ptr<CDiplomaticAction>& action : m_IncomingProposals)
    {
        hash.AddInt(action->GetActionType());
        hash.AddText(action->ToText());
    }
    // Nothing for a country without theatres, as before theatres were kept,
    // nor for one that controls no province: its save leaves them out, and
    // its next rebuild drops them.
    const auto& theatres = m_Strategy->GetTheatres();
    if (!theatres.empty() && GetNumberOfControlledProvinces() > 0)
    {
        // The count sits inside the condition on purpose. Added outside, even a zero would make a
        // country whose theatres are left out feed one value more.
        hash.AddInt(static_cast<int>(theatres.size()));
        for (const std::unique_ptr<CTheatre>& theatre : theatres)
            theatre->Hash(hash);
    }
    m_Strategy->Hash(hash);
    HashProduction(hash);
    HashLeaders(hash);
}

// What play changes of the leaders: rank, skill, experience, traits and
// the way to new ones.
void CCountry::HashLeaders(CStateHash& hash) const
{
    for (const CLeader* leader : m_Leaders)
    {
        hash.AddInt(static_cast<int>(leader->GetId().GetId()));
        hash.AddPair(leader->GetRank(), leader->GetSkill());
        // The cast keeps every raw value distinct, negative ones included: a raw -1 becomes the
        // largest 64-bit number.
        hash.AddValue(static_cast<std::uint64_t>(leader->GetCurrentExperience().GetRaw()));
        for (const CTrait* trait : leader->GetTraits())
            hash.AddText(trait->GetKey());
        // A leader without a tracker feeds nothing at this point, not a zero.
        if (const CTraitGainTracker* tracker = leader->FindTracker())
        {
            hash.AddPair(tracker->GetHours(), tracker->GetLastHour());
            // The trait goes in by its index, paired with the raw progress towards it, because the
            // pointer itself would differ between machines.
            for (const auto& [gainable, progress] : tracker->GetProgress())
                hash.AddPair(gainable->GetIndex(), progress.GetRaw());
        }
    }
}

// The queue and the products waiting: what the daily production and the
// placing of units read. A waiting unit stands in no list, so it is hashed
// here.
void CCountry::HashProduction(CStateHash& hash) const
{
    for (const std::unique_ptr<CConstruction>& construction : m_Constructions)
    {
        // The keyword comes first, ahead of the values that every construction has; what only some
        // kinds have follows at the end.
        hash.AddInt(construction->GetKeyword());
        hash.AddInt(static_cast<int>(construction->GetId().GetId()));
        hash.AddInt(construction->GetSize());
        hash.AddFixedValues({construction->GetCost(), construction->GetDuration(),
                             construction->GetProgress(), construction->GetStatus()});
        // A fresh list for each construction, so that ranges reserved by an earlier one are not
        // fed again. Only the first id of each range goes in.
        std::vector<SReservedIds> ranges;
        construction->GetReservedIds(ranges);
        for (const SReservedIds& range : ranges)
            hash.AddInt(static_cast<int>(range.m_First));
        // The pointer is null for a construction that is not military, which then feeds only the
        // common values above.
        if (const CMilitaryConstruction* military = construction->GetMilitary())
            hash.AddFixedValues({military->GetFactor(), military->GetAccumulatedExperience(),
                                 military->GetAccumulatedProgress(), military->GetManpower()});
    }
    for (const std::unique_ptr<CDeployment>& deployment : m_Deployments)
    {
        hash.AddInt(deployment->GetKeyword());
        hash.AddInt(static_cast<int>(deployment->GetId().GetId()));
        // Deployments of other kinds, and a unit deployment that holds no unit, feed just their
        // keyword and id.
        if (const auto* waiting = dynamic_cast<const CUnitDeployment*>(deployment.get()))
            if (const CUnit* unit = waiting->GetUnit())
                unit->Hash(hash);
    }
}

void CCountry::HashEconomy(CStateHash& hash) const
{
    for (const CGoodsPool& goods : m_Goods)
        goods.Hash(hash);
    hash.AddInts({m_Capital, m_ActingCapital, m_TotalIC, m_MaxIC, m_Transports, m_Escorts, m_ConsumerDemandBrigades,
                  m_TotalConvoyTransports, m_KeptNeededTransports, m_ReportedNeededTransports});
    hash.AddFixed(m_ConnectedCoreIC);
    hash.AddFixed(m_TotalLeadership);
    for (const int value : m_TransportNeeds)
        hash.AddInt(value);
    for (const int value : m_BattlesFought)
        hash.AddInt(value);
    for (const std::uint8_t value : m_Automation)
        hash.AddValue(value);
    // Both slider lists share one loop, production first and leadership second. The shares go
    // through the 64-bit call, unlike the other fixed values of the country.
    for (const auto* sliders : {&m_ProductionSliders, &m_LeadershipSliders})
        for (const std::unique_ptr<CDistributionSetting>& slider : *sliders)
            hash.AddFixed64(slider->GetShare());
    // The slider locks change only by command, alike on every machine, and
    // every player's country saves them.
    for (const int locked : m_SliderLocks)
        hash.AddInt(locked);
    for (const SLendLeaseGiven& given : m_LendLeaseGiven)
    {
        hash.AddInt(given.m_Target.GetIndex());
        hash.AddFixed(given.m_Share);
        hash.AddFixed(given.m_Effectiveness);
    }
    // Today's entries go in before yesterday's. Both lists matter, since an entry moving from one
    // to the other changes what the country holds.
    for (const auto* received : {&m_LendLeaseReceived, &m_LendLeaseReceivedYesterday})
        for (const SLendLeaseReceived& entry : *received)
        {
            hash.AddInt(entry.m_Source.GetIndex());
            hash.AddFixed(entry.m_Value);
        }
    for (const SBalanceStatistics* balance : {&m_SupplyBalance, &m_MoneyBalance})
        hash.AddInts({balance->m_Minimum, balance->m_Maximum, balance->m_Average});
    // The maximum, free and monthly manpower are figured again when a game is
    // taken up; they stay out while no hour reads them.
    // The connected core IC and the day's lend-lease IC are summed again by
    // the IC update before anything reads them.
    hash.AddFixedValues({m_LendLeaseIncome, m_LendLeaseIncomeYesterday, m_ICLostToShortage, m_Manpower, m_Officers,
                         m_OfficerRatio, m_Nukes, m_Spies, m_BlockadedPortShare, m_ProvinceVictoryPoints,
                         m_OffMapVictoryPoints, m_BrigadeTotal, m_StrengthRatingTotal, m_OfficerNeed});
    hash.AddInt(m_ActiveArmyCount);
    hash.AddIntList(m_StrategicResources);
    // The three impact values come first, then the dated entries of each in the same order:
    // convoys, allies, bombing.
    hash.AddFixedValues({m_StrategicWarfare.GetConvoyImpact(), m_StrategicWarfare.GetAlliesImpact(),
                         m_StrategicWarfare.GetBombingImpact()});
    for (const CStrategicImpactList* list : {&m_StrategicWarfare.GetConvoyImpacts(),
                                             &m_StrategicWarfare.GetAlliesImpacts(),
                                             &m_StrategicWarfare.GetBombingImpacts()})
        HashImpacts(hash, *list);
}

void CCountry::HashPolitics(CStateHash& hash) const
{
    hash.AddFixedValues({m_Dissent, m_NationalUnity, m_Neutrality, m_EffectiveNeutrality,
                         m_DiploInfluence, m_WarExhaustion, m_Threat, m_Alignment.GetX(),
                         m_Alignment.GetY()});
    // Seven yes-or-no states packed into one number, one bit each. At war and mobilised gives 1 +
    // 4 = 5; a puppet that is not in play gives 2 + 64 = 66. The last bit is inverted: it is set
    // when the country is out of play, so one in play adds nothing for it. A new state needs the
    // next free bit, 128.
    hash.AddValue((m_AtWar != 0 ? 1u : 0u) | (m_Puppet != 0 ? 2u : 0u) | (m_Mobilised != 0 ? 4u : 0u) |
                  (m_GovernmentInExile != 0 ? 8u : 0u) | (m_NoElections != 0 ? 16u : 0u) |
                  (m_Influenced ? 32u : 0u) | (m_InPlay == 0 ? 64u : 0u));
    hash.AddInts({m_Overlord.GetIndex(), m_HighestThreat.GetIndex(), m_SpiesCaught, m_Duration,
                  m_LastElection.GetHours(), m_LastRebelAcceptance.GetHours(), m_LastSurrender.GetHours(),
                  m_LastMissionCancel.GetHours(), m_Government->GetIndex(), m_RulingIdeology->GetIndex(),
                  m_Alignment.GetNextStepDate().GetHours()});
    // A country whose faction is not valid still feeds a text, an empty one, so the sequence has
    // the same shape with or without a faction.
    hash.AddText(m_Faction->IsValid() ? std::string_view(m_Faction->GetTag()) : std::string_view());
    m_ActiveMission->Hash(hash);
    // As saved: the null mission's name is not written.
    hash.AddText(m_LastMission != CNullMission::NAME ? std::string_view(m_LastMission) : std::string_view());
    hash.AddText(m_LastCancelledMission);
    // The count goes ahead of the names and marks where the decisions end and the ministers begin.
    hash.AddInt(static_cast<int>(m_Decisions.size()));
    for (const std::string& decision : m_Decisions)
        hash.AddText(decision);
    for (const CMinister* minister : m_Ministers)
        hash.AddInt(static_cast<int>(minister->GetId().GetId()));
    // The pool the next appointment draws from.
    hash.AddInt(m_PossibleMinisters.GetSize());
    // The order of the pool counts as well as its members. FillMinisterPositions takes the first
    // able minister of the ruling ideology, or failing that the last one of its group, so the same
    // ministers in another order can lead to another appointment.
    for (const CMinister* minister : m_PossibleMinisters)
        hash.AddInt(static_cast<int>(minister->GetId().GetId()));
    for (const CLaw* law : m_Laws)
        hash.AddInt(law->GetIndex());
    hash.AddIntList(m_Cabinet);
    HashIdeologyData(hash, m_Organization);
    HashIdeologyData(hash, m_Popularity);
    // An entry without a modifier feeds an empty text, and its date still goes in.
    for (const CTimedModifier* timed : m_TimedModifiers)
    {
        hash.AddText(timed->GetModifier() != nullptr ? std::string_view(timed->GetModifier()->GetTag()) : "");
        hash.AddInt(timed->GetDate().GetHours());
    }
    // UpdateTriggeredModifiers appends a modifier when its condition comes true, so this list
    // stands in the order of switching on, and the tags go in by that order. The entries are
    // static modifiers, which lets those without a condition be hashed here too.
    for (const CStaticModifier* triggered : m_ActiveTriggeredModifiers)
        hash.AddText(triggered->GetTag());
    m_CumulativeModifier.Hash(hash);
    HashSetFlags(hash, m_Flags);
}
