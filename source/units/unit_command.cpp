// A unit's name, its leader and the command chain above it: radio ranges,
// command efficiency and the leaders' trait bonuses passed down the chain.

#include "units/unit.h"

#include "country/country.h"
#include "institutions/leader.h"
#include "institutions/trait_gain_tracker.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "rules/defines.h"
#include "units/subunit.h"
#include "units/traits.h"
#include "units/unit_services.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Indexed by the headquarters' level in GetLinkFactor, so the order must follow the levels from
// theatre down to corps. A headquarters of another level would have no entry.
constexpr EMilitaryDefine RADIO_DISTANCES[] = {
    EMilitaryDefine::RADIO_THEATHRE_LEADER_DISTANCE, EMilitaryDefine::RADIO_ARMYGROUP_LEADER_DISTANCE,
    EMilitaryDefine::RADIO_ARMY_LEADER_DISTANCE, EMilitaryDefine::RADIO_CORPS_LEADER_DISTANCE};

// 16 × (dx² + dy²) between the provinces' centres, dx the short way round.
std::int64_t SquaredDistance(const CProvince& a, const CProvince& b)
{
    const CProvinceTemplate* first = a.GetTemplate();
    const CProvinceTemplate* second = b.GetTemplate();
    // Without a template the distance counts as 0, which GetLinkFactor takes as a full link.
    if (first == nullptr || second == nullptr)
        return 0;
    const CMap* map = CMap::GetInstance();
    std::int64_t dx = std::abs(static_cast<std::int64_t>(first->GetCentreX()) - second->GetCentreX());
    const std::int64_t dy = static_cast<std::int64_t>(first->GetCentreY()) - second->GetCentreY();
    // The map joins at its left and right edges. On a width of 5000, x 100 and x 4900 are 4800
    // apart, more than half, so dx becomes 200.
    if (map != nullptr && dx > map->GetWidth() / 2)
        dx = map->GetWidth() - dx;
    return 16 * (dx * dx + dy * dy);
}

std::int64_t IntegerSquareRoot(std::int64_t s)
{
    // Newton's method in whole numbers, rounded down. It starts at or above the root and falls
    // until a step no longer lowers it: 10 goes 5, 3, 3 and returns 3. Values up to 1 return
    // early, as s / 2 would be 0 and then a divisor.
    if (s <= 1)
        return s;
    std::int64_t d = s / 2;
    for (;;)
    {
        const std::int64_t e = (d + s / d) / 2;
        if (e >= d)
            return d;
        d = e;
    }
}

} // namespace

void CUnit::SetName(const std::string& name)
{
    CCountry* country = GetNameOwner();
    // The old name must be released before the base class stores the new one, because GetName
    // gives the old one only until then. Empty names are neither released nor registered.
    if (country != nullptr && !GetName().empty())
        GetUnitServices().RemoveUsedUnitName(*country, GetName());
    CReferenceObject::SetName(name);
    if (country != nullptr && !name.empty())
        GetUnitServices().AddUsedUnitName(*country, name);
    UpdateCounterLabel();
}

std::string CUnit::GetShortName(int max) const
{
    const std::string name = GetName();
    // A limit of 2 or less has no room for the dots and returns the whole name. With a limit of
    // 10, a longer name keeps 7 characters plus the three dots.
    if (max <= 2 || static_cast<int>(name.size()) <= max)
        return name;
    return name.substr(0, static_cast<std::size_t>(max - 3)) + "...";
}

int CUnit::GetCommandSize() const
{
    switch (GetLevel())
    {
    case LEVEL_THEATRE:   return 5;
    case LEVEL_ARMYGROUP: return 4;
    case LEVEL_ARMY:      return 3;
    case LEVEL_CORPS:     return 2;
    // A division of a single sub-unit needs no leader, matching CanAssignLeader, which refuses one
    // there.
    case LEVEL_DIVISION:  return GetSubUnitCount() > 1 ? 1 : 0;
    case LEVEL_NAVY:      return 1;
    default:              return 0;
    }
}

bool CUnit::CanTakeLeader(const CLeader& leader, bool onlyFree) const
{
    if (leader.GetRank() == 0)
        return false;
    const int branch = IsLand() ? CLeader::TYPE_LAND : IsNaval() ? CLeader::TYPE_SEA : IsAir() ? CLeader::TYPE_AIR : -1;
    if (leader.GetType() != branch)
        return false;
    // With onlyFree, a leader who already commands this very unit still counts as free.
    return !onlyFree || leader.GetUnit() == nullptr || leader.GetUnit() == this;
}

// Asks for the exact rank of the level, where HasLeaderOfSufficientRank is content with a lower
// one: a corps is given a leader of rank 2 but works with rank 1. Fleets and air units need just
// the branch check.
bool CUnit::CanAssignLeader(bool onlyFree, const CLeader& leader) const
{
    if (!CanTakeLeader(leader, onlyFree))
        return false;
    switch (GetLevel())
    {
    case LEVEL_DIVISION:  return leader.GetRank() == 1 && GetSubUnitCount() > 1;
    case LEVEL_CORPS:     return leader.GetRank() == 2;
    case LEVEL_ARMY:      return leader.GetRank() == 3;
    case LEVEL_ARMYGROUP:
    case LEVEL_THEATRE:   return leader.GetRank() == 4;
    default:              return true;
    }
}

// Replaces the leader and keeps both sides of the link in step. No leader is expressed by the
// CNullLeader instance, so m_Leader is used without a null check.
void CUnit::SetLeader(CLeader& leader, bool resetRecord, bool orgHit)
{
    if (&leader == m_Leader)
    {
        UpdateCounterLabel();
        return;
    }
    if (m_Leader->IsValid() && m_Leader->GetUnit() != nullptr)
    {
        CLeader& old = *m_Leader;
        // Remembered before the old leader is unassigned. If his own link named another unit, that
        // unit must lose him too. m_Leader is set to the null leader first, so calls made on the
        // way do not find the old one here.
        CUnit* commanded = old.GetUnit();
        m_Leader = &CNullLeader::GetInstance();
        old.AssignToUnit(nullptr);
        if (commanded != this)
            commanded->SetLeader(CNullLeader::GetInstance());
    }
    MarkValuesChanged();
    if (leader.IsValid())
        leader.AssignToUnit(this);
    // A leader taking over in battle starts counting its combat hours anew.
    if (resetRecord && leader.IsValid() && IsInCombat())
        leader.GetTracker().ResetHours();
    if (orgHit && leader.IsValid())
    {
        // The define is the share of organisation kept, not the share lost: 0.500 turns 30.000
        // into 15.000.
        const std::int64_t hit = CDefines::GetInstance().Get(EMilitaryDefine::NEW_LEADER_ORG_HIT).GetRaw();
        for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
            subUnit->SetOrganisation(
                SaturatedRaw(std::max<std::int64_t>(0, std::int64_t{subUnit->GetOrganisation().GetRaw()} * hit / 1000)));
    }
    m_Leader = &leader;
    UpdateCounterLabel();
}

bool CUnit::HasLeaderOfSufficientRank() const
{
    switch (GetLevel())
    {
    case LEVEL_THEATRE:
    case LEVEL_ARMYGROUP: return m_Leader->GetRank() >= 3;
    case LEVEL_ARMY:      return m_Leader->GetRank() >= 2;
    case LEVEL_CORPS:     return m_Leader->GetRank() >= 1;
    case LEVEL_DIVISION:
    case LEVEL_NONE:      return true;
    case LEVEL_NAVY:
    // Fleets and air units go by how many sub-units the leader can handle, not by his rank.
    case LEVEL_AIR:       return m_Leader->GetMaxCommandSize(*this) >= GetSubUnitCount();
    default:              return false;
    }
}

CFixedPoint CUnit::GetLinkFactor(const CUnit& lower, const CUnit& hq) const
{
    if (lower.GetLocation() == nullptr)
        return CFixedPoint();
    // A parent that is no headquarters, or is not on the map, does not weaken the link, whereas a
    // lower unit without a location gets 0.
    if (!hq.IsHeadquarters() || hq.GetLocation() == nullptr)
        return CFixedPoint(1);
    std::int64_t range = 0;
    // A headquarters without sub-units keeps range 0, so its link holds only at distance 0.
    if (!hq.m_SubUnits.empty())
    {
        const std::int64_t strength = hq.m_SubUnits.front()->GetType().GetStatistic(STAT_RADIO_STRENGTH).GetRaw();
        const std::int64_t distance = CDefines::GetInstance().Get(RADIO_DISTANCES[hq.GetLevel()]).GetRaw();
        // Both values are thousandths, so dividing twice leaves a whole number. The squared
        // distance carries a factor of 16, so the range is in quarters of a map unit.
        range = strength * distance / 1000 / 1000;
    }
    const std::int64_t squared = SquaredDistance(*lower.GetLocation(), *hq.GetLocation());
    const std::int64_t rangeSquared = range * range;
    if (squared == 0 || rangeSquared >= squared)
        return CFixedPoint(1);
    if (4 * rangeSquared < squared)
        return CFixedPoint();
    const std::int64_t d = IntegerSquareRoot(squared) * 1000;
    // Equals range over distance. A range of 300 and a squared distance of 160000 give a root of
    // 400, a shortfall of 250 and a factor of 0.750. The early returns above make sure d is not 0.
    return SaturatedRaw(1000 - (d - range * 1000) * 1000 / d);
}

CFixedPoint CUnit::GetRadioFactor(const CUnit* hq) const
{
    if (GetLocation() == nullptr || hq == nullptr)
        return CFixedPoint();
    return GetLinkFactor(*this, *hq);
}

// Multiplies the links from this unit up to the asked level, so 0.750 and 0.800 make 0.600. Levels
// higher in the chain have smaller numbers, which is why the loop stops below level. Without a
// parent in that span the result is 1.000.
CFixedPoint CUnit::GetCommandEfficiency(int level) const
{
    if (level == GetLevel())
        return CFixedPoint(1);
    std::int64_t product = 1000;
    const CUnit* lower = this;
    for (const CUnit* hq = GetParent(); hq != nullptr && hq->GetLevel() >= level; hq = hq->GetParent())
    {
        product = product * GetLinkFactor(*lower, *hq).GetRaw() / 1000;
        // Each link runs from one headquarters to the next, not from this unit to each of them.
        lower = hq;
    }
    return SaturatedRaw(product);
}

bool CUnit::IsOutOfCommandRange() const
{
    const CUnit* lower = this;
    for (const CUnit* hq = GetParent(); hq != nullptr; hq = hq->GetParent())
    {
        // One weak link anywhere up the chain is enough; a unit without a parent is in range.
        if (GetLinkFactor(*lower, *hq) < CFixedPoint(1))
            return true;
        lower = hq;
    }
    return false;
}

CFixedPoint CUnit::GetCommandChainBonus(int kind) const
{
    return GetCommandChainBonusOf(kind, nullptr);
}

CFixedPoint CUnit::GetCommandChainBonusForType(int kind, const std::string& type) const
{
    return GetCommandChainBonusOf(kind, &type);
}

// Half the parent's bonus by the link's efficiency, plus the leader's own.
CFixedPoint CUnit::GetCommandChainBonusOf(int kind, const std::string* type) const
{
    // The parent's figure already holds what came from above it, so a grandparent's trait arrives
    // at a quarter at best. The climb ends at a unit without a parent.
    std::int64_t sum = 0;
    if (const CUnit* parent = GetParent())
    {
        const std::int64_t bonus = (type == nullptr ? parent->GetCommandChainBonus(kind)
                                                    : parent->GetCommandChainBonusOf(kind, type)).GetRaw();
        if (bonus != 0)
        {
            const std::int64_t efficiency = std::max<std::int64_t>(0, GetRadioFactor(parent).GetRaw());
            // A parent's bonus of 0.200 over a link of 0.750 gives 0.150, and half of that, 0.075,
            // is added.
            sum += (efficiency * bonus / 1000) * 1000 / 2000;
        }
    }
    // Without a type each effect of the kind counts, also those that name a type.
    if (m_Leader->IsValid())
        for (const CTrait* trait : m_Leader->GetTraits())
            for (int effect = 0; effect < trait->GetEffectCount(); ++effect)
                if (trait->GetEffectKind(effect) == kind && (type == nullptr || trait->GetEffectTypeName(effect) == *type))
                    sum += trait->GetEffectValue(effect).GetRaw();
    return SaturatedRaw(sum);
}

bool CUnit::HasUpgradeConstruction(const CID& construction) const
{
    return std::find(m_UpgradeConstructions.begin(), m_UpgradeConstructions.end(), construction) !=
           m_UpgradeConstructions.end();
}

void CUnit::AddUpgradeConstruction(const CID& construction)
{
    // Duplicates are not checked, and RemoveUpgradeConstruction erases one entry per call, so a
    // construction added twice must be removed twice.
    m_UpgradeConstructions.push_back(construction);
}

void CUnit::RemoveUpgradeConstruction(const CID& construction)
{
    const auto found = std::find(m_UpgradeConstructions.begin(), m_UpgradeConstructions.end(), construction);
    if (found != m_UpgradeConstructions.end())
        m_UpgradeConstructions.erase(found);
}
