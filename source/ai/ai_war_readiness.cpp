// How ready a country stands for a war against one of its war targets, and
// how many sub-units an owner area calls for.

#include "ai/ai_strategy.h"

#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "map/adjacency.h"
#include "map/area_border.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "rules/value_records.h"
#include "units/subunit.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
// Raw values count thousandths, so 990 stands for 0.990. The average is compared with "at least":
// exactly 0.990 still passes.
constexpr std::int32_t FIT_RATIO_RAW = 990;
constexpr std::int32_t EASED_NEED_RAW = 660;
// The refusal needs a share strictly above this. Three bare provinces out of ten give 300 and
// pass, one out of three gives 333 and refuses.
constexpr std::int32_t BARE_SHARE_RAW = 300;
// Strength of 0.100 and organisation of 1.000, which one and the same sub-unit has to reach.
constexpr std::int32_t CAPABLE_STRENGTH_RAW = 100;
constexpr std::int32_t CAPABLE_ORGANISATION_RAW = 1000;
constexpr int EASING_MONTHS = 3;
constexpr int MOST_SUB_UNITS = 10;

// The provinces of the target a readiness check has counted: a province is
// counted when its mark equals the check's stamp. One table per thread, as
// the AI ticks run in parallel.
class CCountedProvinces
{
public:
    // Has to run before the first Count of a check. The table only grows, and marks left by
    // earlier checks need no clearing because they differ from the new stamp.
    void Begin(std::size_t provinceCount)
    {
        if (m_Marks.size() < provinceCount)
            m_Marks.resize(provinceCount, 0);
        // Fresh entries hold 0, so 0 must never be a live stamp. When the counter wraps, old marks
        // could match again, hence the full clear and the restart at 1.
        if (++m_Stamp == 0)
        {
            std::fill(m_Marks.begin(), m_Marks.end(), 0);
            m_Stamp = 1;
        }
    }
    // True the first time the province is met in this check.
    bool Count(int id)
    {
        // An id outside the table answers like one already counted, so its province adds nothing
        // to the need.
        if (id < 0 || static_cast<std::size_t>(id) >= m_Marks.size() || m_Marks[static_cast<std::size_t>(id)] == m_Stamp)
            return false;
        m_Marks[static_cast<std::size_t>(id)] = m_Stamp;
        return true;
    }

private:
    std::vector<std::uint32_t> m_Marks;
    std::uint32_t m_Stamp = 0;
};

// Shared by all checks on the same thread. One check must finish before the next calls Begin,
// because a new stamp forgets everything counted so far.
thread_local CCountedProvinces t_Counted;

bool IsArmy(const CUnit& unit)
{
    return unit.IsLand();
}

CFixedPoint LandStrength(const CUnit& unit)
{
    CFixedPoint sum;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
        sum += subUnit->GetStrength();
    return sum;
}

// Army, no delay, and strength and organisation on average at 99 % of
// their maximum at least.
bool IsFit(const CUnit& unit)
{
    // The test for an empty unit also keeps the divisions by the count below from dividing by
    // zero.
    if (!IsArmy(unit) || unit.GetAttackDelay().GetRaw() > 0 || unit.GetSubUnitCount() == 0)
        return false;
    CFixedPoint strength;
    CFixedPoint organisation;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    {
        // Each sub-unit adds its own ratio, so a small one weighs as much as a large one. Ratios
        // of 1.000 and 0.980 average 0.990 and pass; 1.000 and 0.970 average 0.985 and fail.
        strength += subUnit->GetStrength() / subUnit->GetMaxStrength(false, false);
        organisation += subUnit->GetOrganisation() / subUnit->GetMaxOrganisation(false, false);
    }
    const CFixedPoint count(unit.GetSubUnitCount());
    return (strength / count).GetRaw() >= FIT_RATIO_RAW && (organisation / count).GetRaw() >= FIT_RATIO_RAW;
}

// One sub-unit that meets both limits is enough. Strength in one and organisation in another do
// not add up, and a unit without sub-units is not capable.
bool IsCombatCapable(const CUnit& unit)
{
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
        if (subUnit->GetStrength().GetRaw() >= CAPABLE_STRENGTH_RAW &&
            subUnit->GetOrganisation().GetRaw() >= CAPABLE_ORGANISATION_RAW)
            return true;
    return false;
}

// The two sides are measured differently: for the target every army counts, for the country's own
// provinces only the fit ones do.
CFixedPoint ProvinceLandStrength(const CProvince& province, bool fitOnly)
{
    CFixedPoint sum;
    for (const CUnit* unit : province.GetUnits())
        if (IsArmy(*unit) && (!fitOnly || IsFit(*unit)))
            sum += LandStrength(*unit);
    return sum;
}

// Either side is the rebels, or the country is at war with the other.
bool IsHostileTo(const CCountry* country, const CCountryTag& tag, const CCountryTag& other)
{
    // Tested before the pointer, so rebels are hostile even when there is no country object;
    // without one nobody else is.
    if (tag.IsRebel() || other.IsRebel())
        return true;
    return country != nullptr && country->IsEnemy(other);
}

// The armies in the area that fight the country: not its own, able to
// fight, and at war with it (or the rebels' on either side).
template <class TVisit>
void ForEachHostileArmy(const CCountry* country, const CCountryTag& tag, const COwnerArea& area, TVisit visit)
{
    for (const CProvince* province : area.GetProvinces())
        for (const CUnit* unit : province->GetUnits())
            if (IsArmy(*unit) && !(unit->GetOwner() == tag) && IsCombatCapable(*unit) &&
                IsHostileTo(country, tag, unit->GetOwner()))
                visit(*unit);
}

bool BordersTarget(const COwnerArea& area, int target)
{
    for (const COwnerArea::SNeighbourLink& link : area.GetNeighbourLinks())
        if (link.m_Area != nullptr && link.m_Area->GetOwnerTag().GetIndex() == target)
            return true;
    return false;
}

bool IsNullDate(const COrvDate& date)
{
    return date.GetHours() <= COrvDate::YEAR_ZERO_HOURS;
}

// Running totals of one check over all borders. The first two are strengths; m_Bare counts those
// front provinces where no fit strength stands, so it never exceeds m_Front.
struct SReadiness
{
    CFixedPoint m_Needed;
    CFixedPoint m_Available;
    int m_Front = 0;
    int m_Bare = 0;
};

// A province of a border facing the target: the target's provinces next to
// it add their strength to the need once, its own fit units to what stands.
void WeighFrontProvince(const CGameState& game, const CProvince& province, int target, SReadiness& sums)
{
    if (!province.GetOwnerArea().IsValid() || province.GetTemplate() == nullptr)
        return;
    bool faces = false;
    for (const SAdjacency& link : province.GetTemplate()->GetAdjacencies())
    {
        // An impassable link does not make the province part of the front.
        if (link.m_Type == ADJACENCY_IMPASSABLE)
            continue;
        const CProvince* next = game.GetProvince(link.m_Neighbour);
        // The controller decides, not the owner, so a province the target merely occupies counts
        // as the target's.
        if (next == nullptr || next->GetTemplate() == nullptr || !next->GetTemplate()->IsInPlay() ||
            next->GetController().GetIndex() != target || !next->GetOwnerArea().IsValid())
            continue;
        faces = true;
        // A target province with strength 20 next to two provinces of the country adds 20 to the
        // need, not 40.
        if (t_Counted.Count(next->GetProvinceID()))
            sums.m_Needed += ProvinceLandStrength(*next, false);
    }
    if (!faces)
        return;
    ++sums.m_Front;
    const CFixedPoint standing = ProvinceLandStrength(province, true);
    // Armies that are present but not fit leave the province bare.
    if (standing.GetRaw() == 0)
        ++sums.m_Bare;
    sums.m_Available += standing;
}
} // namespace

// Sums strengths along the land borders with the target, eases the need once the war target's date
// is long enough past, and then applies two tests: too many bare front provinces refuse, otherwise
// the available strength must cover the need.
bool CAIStrategy::IsReadyForWar(const CCountryTag& target, const CCountryWarTargetValue& warTarget) const
{
    const CCountry* owner = GetOwnerCountry();
    const CCurrentGameState* game = CCurrentGameState::Peek();
    // Without an owner or a running game nothing can be weighed, and the answer is yes.
    if (owner == nullptr || game == nullptr)
        return true;
    const int index = target.GetIndex();
    t_Counted.Begin(game->GetProvinces().size());
    SReadiness sums;
    for (const COwnerArea* area : owner->GetOwnerAreas())
    {
        if (!BordersTarget(*area, index))
            continue;
        for (const std::unique_ptr<CAreaBorder>& border : area->GetLandBorders())
            for (const CProvince* province : border->GetProvinces())
                WeighFrontProvince(*game, *province, index, sums);
    }
    COrvDate due = warTarget.m_Date;
    // A null date is not moved, so it stays as early as it was and does not hold back the easing
    // below.
    if (!IsNullDate(due))
        due.AddMonths(EASING_MONTHS);
    // From three months after the date, that day included, the need drops to 66 %: 50.000 becomes
    // 33.000.
    if (!(due > game->GetDate()))
    {
        sums.m_Needed = sums.m_Needed * CFixedPoint::FromRaw(EASED_NEED_RAW);
        const CCountryTag& japan = CCountryDataBase::GetInstance().GetFixedTag(SLOT_JAP);
        // A front of fewer than four provinces is enough here; neither the bare share nor the
        // strengths are looked at.
        if (sums.m_Front < 4 && japan.IsValid() && m_Country == japan)
            return true;
    }
    if (sums.m_Front > 0 &&
        (CFixedPoint(sums.m_Bare) / CFixedPoint(sums.m_Front)).GetRaw() > BARE_SHARE_RAW)
        return false;
    // Equal strengths suffice. Without any front both sums are 0, which also counts as ready.
    return sums.m_Needed <= sums.m_Available;
}

std::int64_t CAIStrategy::GetAreaHostilePower(const COwnerArea* area) const
{
    std::int64_t power = 0;
    if (area != nullptr && area->IsValid())
        ForEachHostileArmy(GetOwnerCountry(), m_Country, *area,
                           [&power](const CUnit& unit) { power += unit.GetCombatValue().GetRaw(); });
    return power;
}

// Takes a third of the hostile sub-units, subtracts a quarter of the friendly ones already
// pressing the area's holder, and then applies the small-port rule, the floor and the cap in that
// order.
int CAIStrategy::GetAreaForceRequirement(const COwnerArea* area, bool uncapped) const
{
    if (area == nullptr || !area->IsValid())
        return 0;
    const CCountry* owner = GetOwnerCountry();
    int hostile = 0;
    ForEachHostileArmy(owner, m_Country, *area, [&hostile](const CUnit& unit) { hostile += unit.GetSubUnitCount(); });
    // Any hostile presence asks for at least one: 2 sub-units give 1, 16 give 5.
    if (hostile > 0)
        hostile = std::max(hostile / 3, 1);

    const CCountryTag holder = area->GetOwnerTag();
    const CCountry* holding = holder.GetCountry();
    const CProvince* capital = holding != nullptr ? holding->GetActingCapitalLocation() : nullptr;
    // The floor of 5 holds only for the area with the holder's acting capital, and only when the
    // reduced hostile number reaches 5 itself. With 6 hostile and a relief of 3, the result of 3
    // is raised to 5.
    const int floor = capital != nullptr && &capital->GetOwnerArea() == area && hostile >= 5 ? 5 : 1;

    // Friends of ours fighting the area's holder.
    const auto pressing = [&](const CUnit& unit)
    {
        const CCountryTag& unitOwner = unit.GetOwner();
        return IsArmy(unit) && owner != nullptr && owner->IsFriend(unitOwner, false) && !(unitOwner == holder) &&
               IsHostileTo(holding, holder, unitOwner);
    };
    int friendly = 0;
    // Inside the area friends must be able to fight; in the neighbouring areas below any pressing
    // army counts.
    for (const CProvince* province : area->GetProvinces())
        for (const CUnit* unit : province->GetUnits())
            if (pressing(*unit) && IsCombatCapable(*unit))
                friendly += unit->GetSubUnitCount();
    for (const COwnerArea::SNeighbourLink& link : area->GetNeighbourLinks())
    {
        if (link.m_Area == nullptr)
            continue;
        const CCountryTag neighbour = link.m_Area->GetOwnerTag();
        if (neighbour == holder || !IsHostileTo(holding, holder, neighbour))
            continue;
        for (const CProvince* province : link.m_Area->GetProvinces())
            for (const CUnit* unit : province->GetUnits())
                if (pressing(*unit))
                    friendly += unit->GetSubUnitCount();
    }
    // Ties go to the even number: 6 friendly sub-units make 1.5 and give 2, while 10 make 2.5 and
    // also give 2.
    const int relief = RoundFixedTiesEven(CFixedPoint(friendly) / CFixedPoint(4));

    int result = hostile - relief;
    // For a small area with a single naval base the relief is dropped and the hostile number
    // doubled, so 4 hostile ask for 8 whatever friends are near.
    if (area->GetProvinceCount() < 4 && area->GetNavalBasePorts().size() == 1)
        result = 2 * hostile;
    // The floor lifts only a positive result; an area that needs nobody stays at 0.
    if (result > 0)
        result = std::max(result, floor);
    if (result < 0)
        result = 0;
    if (result > MOST_SUB_UNITS && !uncapped)
        result = MOST_SUB_UNITS;
    return result;
}
