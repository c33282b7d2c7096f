// The staged setup's diplomacy stage: what neutrality, alignment and leaving
// a faction cost, the ranges the points still allow, the faction each
// country heads for, and the leaves and joins when the stage ends.

#include "stagedsetup/staged_setup_manager.h"

#include "country/alignment.h"
#include "country/country.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "map/area_group.h"
#include "map/province.h"
#include "map/province_building.h"
#include "rules/defines.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_base.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Raw fixed-point values count thousandths, so this is 100, the top of the neutrality slider and
// of each faction's slider.
constexpr std::int64_t FULL_SLIDER = 100000;

bool IsSame(const CCountryTag& first, const CCountryTag& second)
{
    return first.GetIndex() == second.GetIndex();
}

// Sums and products here run in 64 bits and are narrowed only through this clamp, so an oversized
// result sticks at the int limit instead of wrapping to the other sign.
int ClampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

// The index of the faction in the game state's list; -1 when not in it.
int FactionIndex(const CFaction& faction)
{
    // Found by address, not by content. The position returned is also the key into an entry's
    // weights, alignment costs and ranges, so those vectors must keep the order of this list.
    const std::vector<CFaction*>& factions = CCurrentGameState::Get().GetFactions();
    const auto found = std::find(factions.begin(), factions.end(), &faction);
    return found != factions.end() ? static_cast<int>(found - factions.begin()) : -1;
}

// The first member counts as the leader; a faction with no members gives a default tag.
CCountryTag LeaderOf(const CFaction& faction)
{
    const CList<CCountryTag>& members = faction.GetMembers();
    return members.IsEmpty() ? CCountryTag() : *members.begin();
}

bool IsAtWarWithMember(const CCountry& country, const CFaction& faction)
{
    if (!country.IsAtWar())
        return false;
    for (const CCountryTag& member : faction.GetMembers())
        if (country.IsAtWarWith(member, nullptr))
            return true;
    return false;
}

// Control of the provinces one side holds of the other's goes back to the owner.
void ReturnOccupiedProvinces(const CCountryTag& holder, const CCountryTag& owner)
{
    for (CProvince* province : CCurrentGameState::Get().GetProvinces())
        if (province != nullptr && IsSame(province->GetController(), holder) && IsSame(province->GetOwner(), owner))
            province->ChangeController(owner);
}

// Runs both ways for each enemy, since either side may hold the other's land. Provinces held by or
// taken from third countries stay as they are. The area groups are rebuilt once, after the last
// change of control.
void SettleWarSide(const CCountryTag& tag, const std::vector<CCountryTag>& enemies)
{
    for (const CCountryTag& enemy : enemies)
    {
        ReturnOccupiedProvinces(tag, enemy);
        ReturnOccupiedProvinces(enemy, tag);
    }
    RebuildAreaGroups();
}

// The wars the leader heads on the country's side: the country leaves them
// and the provinces taken on both sides go back to their owners.
void LeaveLeadersWars(const CCountryTag& tag, const CCountryTag& leader)
{
    // The wars are copied out first, so that taking a country out of one can't disturb the walk
    // over the active list.
    std::vector<CWar*> wars;
    for (CWar* war : CCurrentGameState::Get().GetActiveWars())
        wars.push_back(war);
    for (CWar* war : wars)
    {
        // Only wars where the leader stands first on the country's own side count. A war the
        // country fights under another head goes on, even if the leader takes part in it.
        if (war->IsAttacker(tag) && !war->GetAttackers().empty() && IsSame(war->GetAttackers().front(), leader))
        {
            war->RemoveAttacker(false, tag);
            SettleWarSide(tag, war->GetDefenders());
        }
        else if (war->IsDefender(tag) && !war->GetDefenders().empty() && IsSame(war->GetDefenders().front(), leader))
        {
            war->RemoveDefender(false, tag);
            SettleWarSide(tag, war->GetAttackers());
        }
    }
}

// The minimum is a raw value: 1000 asks for a full level, 1 accepts whatever is above zero. The
// current size is what counts, and a province without such a building fails.
bool HasBase(const CProvince& province, bool air, std::int32_t minimum)
{
    const CProvinceBuilding* base = air ? province.GetAirBaseBuilding() : province.GetNavalBaseBuilding();
    return base != nullptr && base->GetCurrentSize().GetRaw() >= minimum;
}

// The capital when its base has a level of at least 1, else the first
// controlled province with a base above level 0; null when none.
CProvince* FindHomeBase(const CCountry& country, bool air)
{
    CProvince* capital = country.GetCapitalLocation();
    if (capital != nullptr && HasBase(*capital, air, 1000))
        return capital;
    // A capital that failed the stricter test can still be found here: with a base at raw 500 it
    // is below 1000 but passes the minimum of 1, if the country controls it.
    for (CProvince* province : country.GetControlledProvinces())
        if (province != nullptr && HasBase(*province, air, 1))
            return province;
    return nullptr;
}

CProvince* FindHomeForLand(const CCountry& country)
{
    if (CProvince* capital = country.GetCapitalLocation())
        return capital;
    for (CProvince* province : country.GetControlledProvinces())
        if (province != nullptr)
            return province;
    return nullptr;
}

// The brigades' manpower in proportion to their strength; a type of no
// default strength gives none back.
std::int64_t RefundOf(const CUnit& unit)
{
    // Worked in raw thousandths: a brigade at strength 15000 of 30000 has a share of 500, and with
    // a manpower cost of 2000 it gives back 1000. A zero default strength is skipped because it is
    // the divisor, and a negative total becomes zero.
    std::int64_t refund = 0;
    for (const std::unique_ptr<CSubUnit>& brigade : unit.GetSubUnits())
    {
        const CSubUnitDefinition& type = brigade->GetType();
        const std::int64_t full = type.GetStatistic(STAT_MAX_STRENGTH).GetRaw();
        if (full == 0)
            continue;
        const std::int64_t share = std::int64_t{brigade->GetStrength().GetRaw()} * 1000 / full;
        refund += std::int64_t{type.GetStatistic(STAT_BUILD_COST_MANPOWER).GetRaw()} * share / 1000;
    }
    return std::max<std::int64_t>(refund, 0);
}

// The refund is worked out before the unit is destroyed, because it is read from the unit's
// brigades.
void Disband(CCountry& country, CUnit& unit)
{
    const std::int64_t manpower = std::int64_t{country.GetManpower().GetRaw()} + RefundOf(unit);
    country.SetManpower(CFixedPoint::FromRaw(ClampToInt(manpower)));
    CCurrentGameState::Get().DestroyUnit(unit, true, true);
}

// Whether the unit found a place at home; a unit that did not is disbanded.
bool SendHome(const CCountry& country, CUnit& unit)
{
    // Movement is cancelled before the unit is placed, so that no order given abroad carries on
    // from the new location. This happens even when no home is found afterwards.
    unit.CancelMovement(true);
    if (unit.IsAir() || unit.IsNaval())
    {
        CProvince* base = FindHomeBase(country, unit.IsAir());
        if (base == nullptr)
            return false;
        unit.SetLocation(base);
        // Location and base are set together, so the unit is stationed at the base it stands on.
        // The cast gives both branches of the choice one common pointer type.
        unit.SetBase(unit.IsAir() ? static_cast<CUnitBase*>(&base->GetAirBase()) : &base->GetNavalBase());
        return true;
    }
    CProvince* home = FindHomeForLand(country);
    if (home == nullptr)
        return false;
    unit.SetLocation(home);
    return true;
}

// Every unit abroad comes home. The units are collected first, so that no
// list changes while it is walked, and the ones with no home destroyed last.
void BringUnitsHome(CCountry& country)
{
    std::vector<CUnit*> abroad;
    for (CUnit* unit : country.GetUnits().GetTopLevelUnits())
    {
        // Abroad means that someone else controls the province, so an ally's land counts too. A
        // unit without a location is left alone.
        const CProvince* location = unit->GetLocation();
        if (location != nullptr && !IsSame(location->GetController(), country.GetTag()))
            abroad.push_back(unit);
    }
    std::vector<CUnit*> homeless;
    for (CUnit* unit : abroad)
        if (!SendHome(country, *unit))
            homeless.push_back(unit);
    for (CUnit* unit : homeless)
        Disband(country, *unit);
}
} // namespace

CFixedPoint CStagedSetupManager::GetNeutralityCost(const CCGMTemplate* setup, CFixedPoint change)
{
    if (setup == nullptr)
        return CFixedPoint();
    const std::int64_t fraction = std::abs(std::int64_t{change.GetRaw()}) * 1000 / FULL_SLIDER;
    const std::int64_t cost = fraction * setup->GetDiplomacy().m_NeutralityCost;
    // Dividing and multiplying by 1000 drops the part of a point, so 12500 becomes 12000 and the
    // player pays 12 points. Callers divide the raw value by 1000 to get the points.
    return CFixedPoint::FromRaw(ClampToInt(cost / 1000 * 1000));
}

// Each weight is a share of the full alignment cost: a weight of 0.4, raw 400, at a full cost of
// 50 points costs 20. Parts of a point are dropped, and without a template each cost is zero.
void CStagedSetupManager::ScaleAlignmentCosts(CCgmDiplomacyEntry& entry, const CCGMTemplate* setup)
{
    const std::int64_t full = setup != nullptr ? setup->GetDiplomacy().m_AlignmentCost : 0;
    entry.m_AlignmentCosts.resize(entry.m_FactionWeights.size());
    for (std::size_t i = 0; i < entry.m_FactionWeights.size(); ++i)
        entry.m_AlignmentCosts[i] = ClampToInt(std::int64_t{entry.m_FactionWeights[i].GetRaw()} * full / 1000);
}

// How far a slider can move from its value with the points left. What it already spent is added
// back, since moving it again frees those points. With 10 left, 5 spent and a full cost of 50, 15
// points buy 300 thousandths of the width: on a slider from 0 to 100 that is 30 either way, so a
// value of 40 gives 10 to 70.
std::pair<CFixedPoint, CFixedPoint> CStagedSetupManager::GetAffordableRange(int remaining, int fullCost, int spent,
                                                                            CFixedPoint value, CFixedPoint minimum,
                                                                            CFixedPoint maximum)
{
    const std::int64_t available = std::min<std::int64_t>(std::int64_t{remaining} + spent, fullCost);
    // Without a positive full cost there is nothing to divide by; the fraction is zero and both
    // ends of the range fall on the value itself.
    const std::int64_t fraction = fullCost <= 0 ? 0 : available * 1000 / fullCost;
    const std::int64_t delta = fraction * (std::int64_t{maximum.GetRaw()} - minimum.GetRaw()) / 1000;
    const auto clamp = [&](std::int64_t raw) {
        return CFixedPoint::FromRaw(ClampToInt(std::clamp<std::int64_t>(raw, minimum.GetRaw(), maximum.GetRaw())));
    };
    return {clamp(value.GetRaw() - delta), clamp(value.GetRaw() + delta)};
}

// The points now spent on this faction, as last set by ScaleAlignmentCosts; zero when the faction
// isn't listed or has no cost yet.
int CStagedSetupManager::GetFactionValue(const CCgmDiplomacyEntry& entry, const CFaction& faction) const
{
    const int index = FactionIndex(faction);
    return index >= 0 && index < static_cast<int>(entry.m_AlignmentCosts.size())
               ? entry.m_AlignmentCosts[static_cast<std::size_t>(index)]
               : 0;
}

// The vector isn't grown here: a range for a faction beyond its size is dropped, and
// GetFactionRange then answers with an empty pair.
void CStagedSetupManager::SetFactionRange(CCgmDiplomacyEntry& entry, const CFaction& faction, CFixedPoint low,
                                          CFixedPoint high)
{
    const int index = FactionIndex(faction);
    if (index >= 0 && index < static_cast<int>(entry.m_FactionRanges.size()))
        entry.m_FactionRanges[static_cast<std::size_t>(index)] = {low, high};
}

std::pair<CFixedPoint, CFixedPoint> CStagedSetupManager::GetFactionRange(const CCgmDiplomacyEntry& entry,
                                                                         const CFaction& faction) const
{
    const int index = FactionIndex(faction);
    return index >= 0 && index < static_cast<int>(entry.m_FactionRanges.size())
               ? entry.m_FactionRanges[static_cast<std::size_t>(index)]
               : std::pair<CFixedPoint, CFixedPoint>();
}

// The result is the square of the distance between the first two factions' corners, so callers
// must take the root. Corners 3 and 4 apart on the two axes give raw 9000 + 16000 = 25000, which
// is 25 for a distance of 5. Zero when either corner is lacking.
CFixedPoint CStagedSetupManager::GetFactionSpacing() const
{
    const std::vector<CFaction*>& factions = CCurrentGameState::Get().GetFactions();
    if (factions.size() < 2 || factions[0] == nullptr || factions[1] == nullptr)
        return CFixedPoint();
    const CIdeologyGroup* first = factions[0]->GetIdeologyGroup();
    const CIdeologyGroup* second = factions[1]->GetIdeologyGroup();
    if (first == nullptr || second == nullptr)
        return CFixedPoint();
    const std::int64_t dx = std::int64_t{second->GetX().GetRaw()} - first->GetX().GetRaw();
    const std::int64_t dy = std::int64_t{second->GetY().GetRaw()} - first->GetY().GetRaw();
    return CFixedPoint::FromRaw(ClampToInt(dy * dy / 1000 + dx * dx / 1000));
}

// Each faction pulls the country from its saved position towards its own corner, by its weight
// times the corner spacing, and the pulls are averaged. With three factions, a spacing of 100 and
// a single weight of 0.6, the pull is 60 and the country moves 20. Starting from the saved
// position keeps repeated calls from adding up. The weights are also stored in the entry.
std::pair<CFixedPoint, CFixedPoint> CStagedSetupManager::ComputeAlignmentPosition(
    CCgmDiplomacyEntry& entry, const std::vector<CFixedPoint>& weights) const
{
    const std::vector<CFaction*>& factions = CCurrentGameState::Get().GetFactions();
    // The distance between the first two corners, in whole units.
    const double scale = std::sqrt(static_cast<double>(GetFactionSpacing().GetRaw()) / 1000.0);
    const std::int64_t savedX = entry.m_SavedAlignmentX.GetRaw();
    const std::int64_t savedY = entry.m_SavedAlignmentY.GetRaw();
    std::int64_t moveX = 0;
    std::int64_t moveY = 0;
    for (std::size_t i = 0; i < factions.size() && i < weights.size(); ++i)
    {
        const CIdeologyGroup* group = factions[i] != nullptr ? factions[i]->GetIdeologyGroup() : nullptr;
        // A corner exactly at the saved position gives no direction, and its length of zero would
        // be a divisor below.
        if (group == nullptr || (group->GetX().GetRaw() == savedX && group->GetY().GetRaw() == savedY))
            continue;
        const double dx = static_cast<double>(group->GetX().GetRaw() - savedX) / 1000.0;
        const double dy = static_cast<double>(group->GetY().GetRaw() - savedY) / 1000.0;
        const double length = std::sqrt(dx * dx + dy * dy);
        const double reach = static_cast<double>(weights[i].GetRaw()) / 1000.0 * scale;
        // Adding half a thousandth before the floor rounds to the nearest thousandth, for negative
        // moves too: -1.2346 becomes -1235 raw.
        moveX += static_cast<std::int64_t>(std::floor((dx / length * reach + 0.0005) * 1000.0));
        moveY += static_cast<std::int64_t>(std::floor((dy / length * reach + 0.0005) * 1000.0));
    }
    // Stored for ScaleAlignmentCosts, which prices the alignment from these weights; the costs
    // don't change until it runs.
    entry.m_FactionWeights = weights;
    // With no factions the country stays where it stood.
    if (factions.empty())
        return {entry.m_SavedAlignmentX, entry.m_SavedAlignmentY};
    // The divisor is the whole faction list, including factions skipped above, so a skipped one
    // still weakens the others' pull.
    const auto count = static_cast<std::int64_t>(factions.size());
    return {CFixedPoint::FromRaw(ClampToInt(savedX + moveX * 1000 / (count * 1000))),
            CFixedPoint::FromRaw(ClampToInt(savedY + moveY * 1000 / (count * 1000)))};
}

// The first ideology group in database order that passes each test wins, even if a later one is
// nearer. The null faction stands for no target, so callers test IsValid.
const CFaction& CStagedSetupManager::GetTargetFaction(const CCgmDiplomacyEntry& entry) const
{
    const CFaction& none = CNullFaction::GetInstance();
    const CCountry* country = entry.m_Tag.GetCountry();
    if (country == nullptr)
        return none;
    const CFaction& current = country->GetFaction();
    // A member that isn't marked to leave has no target, however near another faction's corner is.
    if (current.IsValid() && !entry.m_Leave)
        return none;
    const std::int64_t join = CDefines::GetInstance().Get(EAlignmentDefine::FACTION_JOIN_DIST).GetRaw();
    const std::int64_t neutralityLimit =
        CDefines::GetInstance().Get(EDiplomacyDefine::INVITE_FACTION_NEUTRALITY).GetRaw();
    for (const CIdeologyGroup* group : CIdeologyDataBase::GetInstance().GetGroups())
    {
        if (group == nullptr)
            continue;
        // For a country marked to leave, the faction it is leaving is passed over, or it could
        // head straight back into it.
        const CFaction& faction = group->GetFaction();
        // A group without a faction offers nothing to join.
        if (!faction.IsValid() || (entry.m_Leave && &faction == &current))
            continue;
        // A faction is not offered while its leader has a diplomacy entry of its own.
        if (GetDiplomacyEntry(LeaderOf(faction)) != nullptr)
            continue;
        // The limit is squared to compare with the value from GetDistanceFrom: a join distance of
        // 25 gives 625. A country exactly at the limit is still too far away.
        if (country->GetAlignment().GetDistanceFrom(*group).GetRaw() >= join * join / 1000)
            continue;
        // Neutrality equal to the limit is still accepted; only a higher value bars the country.
        if (IsAtWarWithMember(*country, faction) || country->GetEffectiveNeutrality().GetRaw() > neutralityLimit)
            continue;
        return faction;
    }
    return none;
}

// Keeps each entry's country in at most one pending list, and there only once, so the method can
// be run again after each change without piling up duplicates.
void CStagedSetupManager::UpdatePendingFactionMembers()
{
    for (const std::unique_ptr<CCgmDiplomacyEntry>& entry : m_DiplomacyEntries)
    {
        const CFaction& target = GetTargetFaction(*entry);
        const auto isCountry = [&entry](const CCountryTag& tag) { return tag.GetIndex() == entry->m_Tag.GetIndex(); };
        if (target.IsValid())
        {
            // The country is taken off the other factions' lists first, since its target may have
            // moved from one faction to another since the last call.
            for (auto& [faction, members] : m_PendingMembers)
                if (faction != &target)
                    std::erase_if(members, isCountry);
            std::vector<CCountryTag>& pending = GetPendingMembers(target);
            if (std::none_of(pending.begin(), pending.end(), isCountry))
                pending.push_back(entry->m_Tag);
            entry->m_PendingFaction = &target;
        }
        else if (entry->m_PendingFaction != nullptr)
        {
            // With no target left, the country is withdrawn from the faction it was last pending
            // for, and the pointer is cleared so that ApplyFactionJoins does nothing for it.
            std::erase_if(GetPendingMembers(*entry->m_PendingFaction), isCountry);
            entry->m_PendingFaction = nullptr;
        }
    }
}

// Refreshes the local player's entry only. The order matters: the costs come first, then the
// points left, then the ranges, which are built from both. With 100 points, 15 for neutrality, 10
// for leaving and 20 and 5 for alignment, 50 are left.
void CStagedSetupManager::UpdateDiplomacyPoints()
{
    const CCountryTag& tag = CCurrentGameState::Get().GetLocalHumanPlayer().GetCountry();
    CCgmDiplomacyEntry* entry = GetDiplomacyEntry(tag);
    const CCountry* country = tag.GetCountry();
    if (entry == nullptr || country == nullptr)
        return;
    const CCGMTemplate* setup = GetTemplate(tag.ToString());
    const CCGMTemplate::CDiplomacy rules = setup != nullptr ? setup->GetDiplomacy() : CCGMTemplate::CDiplomacy();
    const CFixedPoint change = country->GetNeutrality() - entry->m_SavedNeutrality;
    entry->m_NeutralityCost = GetNeutralityCost(setup, change).GetRaw() / 1000;
    // Must run before the sum below and before GetFactionValue, as both read the costs it writes.
    ScaleAlignmentCosts(*entry, setup);
    entry->m_FactionLeaveCost = entry->m_Leave && country->CanLeaveFaction() ? rules.m_FactionLeaveCost : 0;
    std::int64_t remaining = std::int64_t{rules.m_TotalPoints} - entry->m_NeutralityCost - entry->m_FactionLeaveCost;
    for (int cost : entry->m_AlignmentCosts)
        remaining -= cost;
    // Overspending shows as zero points left, never as a debt.
    const int left = ClampToInt(std::max<std::int64_t>(remaining, 0));
    SetRemainingPoints(STAGE_DIPLOMACY, left);
    // The range is centred on the saved neutrality, not the current one, because the cost is
    // counted from there.
    const auto [low, high] = GetAffordableRange(left, rules.m_NeutralityCost, entry->m_NeutralityCost,
                                                entry->m_SavedNeutrality, CFixedPoint(), CFixedPoint::FromRaw(FULL_SLIDER));
    entry->m_NeutralityLow = low;
    entry->m_NeutralityHigh = high;
    const std::vector<CFaction*>& factions = CCurrentGameState::Get().GetFactions();
    for (const CFaction* faction : factions)
    {
        if (faction == nullptr)
            continue;
        // Value and minimum are both zero, so the low end stays at zero and only the high end
        // moves. With 10 points left, 20 spent on the faction and a full cost of 50, the slider
        // may go up to 60.
        const auto range = GetAffordableRange(left, rules.m_AlignmentCost, GetFactionValue(*entry, *faction),
                                              CFixedPoint(), CFixedPoint(), CFixedPoint::FromRaw(FULL_SLIDER));
        SetFactionRange(*entry, *faction, range.first, range.second);
    }
}

void CStagedSetupManager::ApplyFactionLeaves(CCgmDiplomacyEntry& entry)
{
    const CCountry* country = entry.m_Tag.GetCountry();
    if (!entry.m_Leave || country == nullptr)
        return;
    // A copy, so that the walk doesn't depend on the vassal list staying unchanged during the
    // leaves. Vassals with a diplomacy entry are passed over here, as their own entry decides for
    // them.
    const std::vector<CCountryTag> vassals = country->GetVassals();
    for (const CCountryTag& vassal : vassals)
        if (GetDiplomacyEntry(vassal) == nullptr)
            LeaveFaction(vassal);
    LeaveFaction(entry.m_Tag);
}

void CStagedSetupManager::ApplyFactionJoins(CCgmDiplomacyEntry& entry)
{
    CCountry* country = entry.m_Tag.GetCountry();
    const std::vector<CFaction*>& factions = CCurrentGameState::Get().GetFactions();
    // The entry holds a pointer to a const faction; the search gives the changeable one and
    // confirms that it is still in the game's list.
    const auto found = std::find(factions.begin(), factions.end(), entry.m_PendingFaction);
    CFaction* faction = entry.m_PendingFaction != nullptr && found != factions.end() ? *found : nullptr;
    if (country == nullptr || faction == nullptr || !faction->IsValid())
        return;
    // A country already in the faction is left untouched, position included. Others are first
    // moved to the leader's place on the alignment map, then joined; without a leader the position
    // stays.
    const auto join = [faction](CCountry& member) {
        if (&member.GetFaction() == faction)
            return;
        if (const CCountry* leader = LeaderOf(*faction).GetCountry())
            member.SetAlignmentPosition(leader->GetAlignment().GetX(), leader->GetAlignment().GetY());
        member.JoinFaction(faction, false, true);
    };
    join(*country);
    const std::vector<CCountryTag> vassals = country->GetVassals();
    for (const CCountryTag& vassal : vassals)
        if (CCountry* follower = vassal.GetCountry(); follower != nullptr && GetDiplomacyEntry(vassal) == nullptr)
            join(*follower);
}

void CStagedSetupManager::LeaveFaction(const CCountryTag& tag)
{
    CCountry* country = tag.GetCountry();
    if (country == nullptr)
        return;
    // Read before the country leaves, because afterwards its faction no longer leads to this
    // leader, who is needed for the wars and the refresh below.
    const CCountryTag leader = LeaderOf(country->GetFaction());
    LeaveLeadersWars(tag, leader);
    country->OnWarStatusChanged();
    if (country->GetFaction().IsValid())
    {
        country->LeaveFaction(false);
        country->UpdateModifiers();
        country->UpdateRulesFromFaction();
    }
    country->UpdateRelationsAndLists();
    country->DailyPactAndStrategyCheck();
    // The former leader's relations are refreshed as well, unless the leader is the country that
    // left, which was just done.
    if (CCountry* head = leader.GetCountry(); head != nullptr && head != country)
    {
        head->UpdateRelationsAndLists();
        head->DailyPactAndStrategyCheck();
    }
    // Comes last because it judges by who controls each province, which leaving the wars may have
    // changed. A government in exile is spared, since units that find no home are disbanded.
    if (!country->IsGovernmentInExile())
        BringUnitsHome(*country);
}

// The price of a proposed neutrality and leave choice, counted from the saved neutrality, not from
// the current one. Alignment costs are not part of it. Leaving costs nothing for a country that
// can't leave.
std::int64_t CStagedSetupManager::GetDiplomacyCost(const CCountryTag& tag, CFixedPoint neutrality, bool leave) const
{
    const CCgmDiplomacyEntry* entry = GetDiplomacyEntry(tag);
    const CCountry* country = tag.GetCountry();
    if (entry == nullptr || country == nullptr)
        return 0;
    const CCGMTemplate* setup = GetTemplate(tag.ToString());
    const CCGMTemplate::CDiplomacy rules = setup != nullptr ? setup->GetDiplomacy() : CCGMTemplate::CDiplomacy();
    const std::int64_t change = std::int64_t{neutrality.GetRaw()} - entry->m_SavedNeutrality.GetRaw();
    std::int64_t cost = GetNeutralityCost(setup, CFixedPoint::FromRaw(ClampToInt(change))).GetRaw() / 1000;
    if (leave && country->CanLeaveFaction())
        cost += rules.m_FactionLeaveCost;
    return cost;
}

bool CStagedSetupManager::CanAffordDiplomacy(const CCountryTag& tag, CFixedPoint neutrality, bool leave) const
{
    const CCgmDiplomacyEntry* entry = GetDiplomacyEntry(tag);
    const CCGMTemplate* setup = GetTemplate(tag.ToString());
    if (entry == nullptr)
        return false;
    const std::int64_t total = setup != nullptr ? setup->GetDiplomacy().m_TotalPoints : 0;
    const std::int64_t before = GetDiplomacyCost(tag, tag.GetCountry()->GetNeutrality(), entry->m_Leave);
    const std::int64_t after = GetDiplomacyCost(tag, neutrality, leave);
    // A choice that costs no more than the present one is allowed even above the total, so a
    // player can always step back. With 20 points in all and 30 spent, 25 passes but 35 does not.
    return after <= before || after <= total;
}
