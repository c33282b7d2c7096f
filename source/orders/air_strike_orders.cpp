// The tactical strike missions: their targets, scores and flight.

#include "orders/air_strike_orders.h"

#include "country/country.h"
#include "country/convoy.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_owners.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Decides whether a strike mission may stand, which listed province it goes for next and how each
// step of it is flown. CTacticalStrikeOrder checks the target, flies the strike and then lets
// CAirOrder::Execute answer whether the order goes on; the derived classes replace only the parts
// that differ. Interdiction, ground attack and naval strike score their candidates with fixed
// negative values for special cases and a sum over hostile units otherwise, while the convoy raid
// counts transports and keeps a saved countdown between raids. The scoring code dereferences
// GetUnit untested, so the order must have its unit before targets are chosen.
constexpr std::int64_t HUNDRED = 100000;

} // namespace

bool CTacticalStrikeOrder::IsValid() const
{
    const CProvince* target = GetTargetProvince();
    const CUnit* unit = GetUnit();
    // The null tests come first because IsLandProvince takes a reference. The land rule holds for
    // the missions that inherit this check; the naval strike and the convoy raid override it to
    // ask for sea.
    if (target == nullptr || unit == nullptr || !IsLandProvince(*target))
        return false;
    const CCountry* owner = unit->GetOwner().GetCountry();
    // War is tested against the controller, not the owner, of the target, so an occupied province
    // counts by who holds it now. A unit whose owner has no country is never valid here.
    return owner != nullptr && owner->IsAtWarWith(target->GetController(), target);
}

void CTacticalStrikeOrder::Start()
{
    CAirOrder::Start();
    FlyStrikeAtEnemy(*this);
}

bool CTacticalStrikeOrder::Execute()
{
    const CUnit* unit = GetUnit();
    if (unit == nullptr || unit->GetBase() == nullptr)
        return false;
    // The strike is flown before the base step, whose answer alone decides whether the order
    // continues. A unit without a base never gets this far: the order ends instead.
    FlyStrikeAtEnemy(*this);
    return CAirOrder::Execute();
}

std::string CTacticalStrikeOrder::GetStatusText() const
{
    // Interdiction has no case of its own and keeps this default. GetType is virtual, so the
    // derived order selects the text without overriding this method.
    const char* key = "INTERDICT_BOMB_SHORT_DESC";
    switch (GetType())
    {
    case TOKEN_ground_attack: key = "GROUNDATTACK_BOMB_SHORT_DESC"; break;
    case TOKEN_naval_strike:  key = "NAVALSTRIKE_BOMB_SHORT_DESC"; break;
    default:                  break;
    }
    return GetStandardStatus(key, "TYPE");
}

bool CTacticalStrikeOrder::IsHostileOwner(const CUnit& other, const CProvince& where) const
{
    // The unit is dereferenced without a test, so callers must hold a unit. A missing owner
    // country makes nobody hostile.
    const CCountry* owner = GetUnit()->GetOwner().GetCountry();
    return owner != nullptr && owner->IsAtWarWith(other.GetOwner(), &where);
}

bool CTacticalStrikeOrder::IsCrowded(const CProvince& province) const
{
    const int wings = CountWingsTargeting(province);
    // A province that no wing targets is never crowded, however large this unit is. With 2 wings
    // already targeting it, a unit of 2 subunits reaches 4 and finds it crowded, while a unit of 1
    // stops at 3 and does not.
    return wings > 0 && wings + GetUnit()->GetSubUnitCount() >= 4;
}

template <class TDivides>
std::int64_t CTacticalStrikeOrder::ScoreArmies(const CProvince& province, TDivides divides) const
{
    // The division hits the running total, not just the army that triggers it, so the order of the
    // province's units matters. Raw strengths 30000 and then 20000, with the test picking the
    // second, give 50000 / 100 = 500; in the reverse order 20000 shrinks to 200 and the sum ends
    // at 30200.
    std::int64_t total = 0;
    for (const CUnit* unit : province.GetUnits())
    {
        if (unit->AsArmy() == nullptr || !IsHostileOwner(*unit, province))
            continue;
        total += unit->GetStrength().GetRaw();
        // Multiplying before dividing keeps the digits that an integer division done first would
        // drop, and the 64-bit total leaves room for the larger product.
        if (divides(*unit))
            total = total * RAW_ONE / HUNDRED;
    }
    return total;
}

int CAirInterdictionOrder::GetType() const
{
    return TOKEN_interdiction;
}

bool CAirInterdictionOrder::TargetsProvince(const CProvince& province) const
{
    // Intel below 2 hides the armies, so this test comes before anything else and applies to the
    // current target as well.
    if (GetOwnerIntel(province) < 2 || province.GetUnits().IsEmpty())
        return false;
    if (&province == GetCurrentTarget())
        return true;
    // Only a hostile army that has a path counts; one standing still does not make the province a
    // target.
    for (const CUnit* unit : province.GetUnits())
        if (unit->AsArmy() != nullptr && IsHostileOwner(*unit, province) && unit->HasPath())
            return true;
    return false;
}

bool CAirInterdictionOrder::IsValidTarget(const CProvince& province) const
{
    return IsOwnerAtWarWith(province) || IsSeaProvince(province);
}

CProvince* CAirInterdictionOrder::ChooseTarget()
{
    CProvince* const rotation = GetRotationCandidate();
    CProvince* best = nullptr;
    std::int64_t bestScore = 0;
    for (CProvince* province : GetTargets())
    {
        if (!IsValidTarget(*province))
            continue;
        std::int64_t score = 0;
        if (province == GetCurrentTarget())
            score = CURRENT_SCORE;
        else if (GetOwnerIntel(*province) <= 1)
            score = UNSEEN_SCORE;
        else
            score = ScoreArmies(*province, [](const CUnit& army) { return !army.HasPath(); });
        if (score > -RAW_ONE || score > bestScore)
        {
            best = province;
            bestScore = score;
        }
    }
    if (rotation != GetCurrentTarget() && GetUnit()->GetRecentAttackHours() > 0)
        return rotation;
    return best;
}

int CGroundAttackOrder::GetType() const
{
    return TOKEN_ground_attack;
}

bool CGroundAttackOrder::TargetsProvince(const CProvince& province) const
{
    // The current target is accepted before the unit and intel tests, so it stays a target even
    // when it is empty or unseen. Interdiction makes those tests first.
    if (&province == GetCurrentTarget())
        return true;
    if (province.GetUnits().IsEmpty() || GetOwnerIntel(province) <= 1)
        return false;
    const CUnitOwners& owners = GetUnitOwners();
    // A hostile army counts only while its side is in active combat, the same condition that
    // spares it from the division in ChooseTarget.
    for (const CUnit* unit : province.GetUnits())
        if (unit->AsArmy() != nullptr && IsHostileOwner(*unit, province) && owners.IsCombatActiveForSide(*unit))
            return true;
    return false;
}

bool CGroundAttackOrder::IsValidTarget(const CProvince& province) const
{
    return IsLandProvince(province);
}

CProvince* CGroundAttackOrder::ChooseTarget()
{
    CProvince* const rotation = GetRotationCandidate();
    const CUnitOwners& owners = GetUnitOwners();
    CProvince* best = nullptr;
    std::int64_t bestScore = 0;
    for (CProvince* province : GetTargets())
    {
        if (!IsValidTarget(*province))
            continue;
        // The cases are tried in order and the first that fits sets the score, so a crowded
        // current target still gets CURRENT_SCORE. Only a province that is neither current,
        // crowded nor unseen has its armies counted.
        std::int64_t score = 0;
        if (province == GetCurrentTarget())
            score = CURRENT_SCORE;
        else if (IsCrowded(*province))
            score = CROWDED_SCORE;
        else if (GetOwnerIntel(*province) <= 1)
            score = UNSEEN_SCORE;
        else
            score = ScoreArmies(*province,
                                [&owners](const CUnit& army) { return !owners.IsCombatActiveForSide(army); });
        // bestScore starts at 0, so only a positive score can win. The current, crowded and unseen
        // provinces score below zero and are never chosen here; on a tie the earlier province in
        // the list stays.
        if (score > bestScore && score > -RAW_ONE)
        {
            best = province;
            bestScore = score;
        }
    }
    // A recent attack ends the search whatever the loop found, and the caller gets no target.
    if (GetUnit()->GetRecentAttackHours() > 0)
        return nullptr;
    // The scored province is answered only when the rotation points at the current target;
    // otherwise the rotation goes first. It also stands in when no province scored above zero.
    if (best == nullptr || rotation != GetCurrentTarget())
        return rotation;
    return best;
}

int CNavalStrikeOrder::GetType() const
{
    return TOKEN_naval_strike;
}

bool CNavalStrikeOrder::IsValid() const
{
    const CProvince* target = GetTargetProvince();
    return target != nullptr && IsSeaProvince(*target);
}

bool CNavalStrikeOrder::IsValidTarget(const CProvince& province) const
{
    // Lakes are refused as candidates, although IsValid accepts any sea province as a target that
    // is already set.
    return IsSeaProvince(province) && !province.GetTemplate()->IsLake();
}

CProvince* CNavalStrikeOrder::ChooseTarget()
{
    CProvince* const rotation = GetRotationCandidate();
    CProvince* best = nullptr;
    std::int64_t bestScore = 0;
    for (CProvince* province : GetTargets())
    {
        if (!IsValidTarget(*province))
            continue;
        // Ships are counted rather than weighed by strength: hostile fleets of 3 and 5 subunits
        // give 8 * RAW_ONE. Armies in the province add nothing.
        std::int64_t score = 0;
        if (province == GetCurrentTarget())
            score = CURRENT_SCORE;
        else if (IsCrowded(*province))
            score = CROWDED_SCORE;
        else if (GetOwnerIntel(*province) <= 1)
            score = UNSEEN_SCORE;
        else
            for (const CUnit* unit : province->GetUnits())
                if (unit->IsNaval() && IsHostileOwner(*unit, *province))
                    score += std::int64_t{unit->GetSubUnitCount()} * RAW_ONE;
        if (score > -RAW_ONE || score > bestScore)
        {
            best = province;
            bestScore = score;
        }
    }
    if (rotation != GetCurrentTarget() && GetUnit()->GetRecentAttackHours() <= 0)
        return rotation;
    return best;
}

int CAirConvoyRaid::GetType() const
{
    return TOKEN_air_convoy_raid;
}

bool CAirConvoyRaid::IsValid() const
{
    const CProvince* target = GetTargetProvince();
    return target != nullptr && IsSeaProvince(*target);
}

bool CAirConvoyRaid::Execute()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr || unit->GetBase() == nullptr)
        return false;
    // Below 1 is all the test asks; the floor keeps the saved value small.
    m_Countdown = std::max(0, m_Countdown - 1);
    // The countdown runs down even while the unit is away from the target, so a unit arriving late
    // may raid at once. After a raid it is set to 12, and the twelfth step that follows brings it
    // to 0 and allows the next one.
    if (GetCurrentTarget() != nullptr && unit->GetLocation() == GetCurrentTarget() && m_Countdown < 1)
    {
        unit->RaidConvoys();
        m_Countdown = RAID_INTERVAL;
    }
    return CTacticalStrikeOrder::Execute();
}

std::string CAirConvoyRaid::GetStatusText() const
{
    return GetStandardStatus("AIR_CONVOY_SHORT_DESC", "UNIT");
}

// The richest stream of hostile convoys passing through a listed province
// other than the unit's own; the first such province when none is richer.
CProvince* CAirConvoyRaid::ChooseTarget()
{
    const CUnit& unit = *GetUnit();
    CProvince* result = nullptr;
    std::int64_t best = 0;
    for (CProvince* province : GetTargets())
    {
        if (province == unit.GetLocation())
            continue;
        // Starting at one unit instead of zero lets a province without hostile convoys beat the
        // initial best of 0. A hostile convoy with 3 transports makes 4 * RAW_ONE, and the strict
        // comparison below keeps the earlier province on a tie. The result is null only when the
        // list holds nothing but the unit's own location.
        std::int64_t value = RAW_ONE;
        for (const CConvoy* convoy : province->GetConvoys())
        {
            if (convoy->GetOwner() == unit.GetOwner())
                continue;
            const CCountry* country = convoy->GetOwnerCountry();
            if (country != nullptr && country->IsAtWarWith(unit.GetOwner(), province))
                value += std::int64_t{convoy->GetTransports()} * RAW_ONE;
        }
        if (best < value)
        {
            result = province;
            best = value;
        }
    }
    return result;
}

void CAirConvoyRaid::WriteMembers(CWriter& writer) const
{
    CTacticalStrikeOrder::WriteMembers(writer);
    // Zero is left out of the save, which matches the member's initial value, so a block without
    // the token loads as ready to raid.
    if (m_Countdown != 0)
    {
        writer.WriteInt(TOKEN_raid_countdown, m_Countdown);
        writer.WriteNewline();
    }
}

bool CAirConvoyRaid::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_raid_countdown)
        return CTacticalStrikeOrder::ReadMember(reader, token);
    // A malformed number is reported, but the token still counts as handled, so the base class is
    // not offered it a second time.
    if (!reader.ReadInt(m_Countdown))
        reader.ReportMalformed();
    return true;
}
