// The outliner's walk over the player's units.

#include "screens/outliner_collection.h"

#include "combat/combat.h"
#include "combat/unit_battles.h"
#include "country/country.h"
#include "map/province.h"
#include "map/province_building.h"
#include "maths/fixed_point.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "units/unit_base.h"

#include <algorithm>
#include <climits>

namespace
{
// Gathers the units and battles of one country into the lists that the outliner compares with its
// rows. Both collecting methods walk the country's units in order and append without clearing, so
// the caller starts with an empty collection. Objects enter once, at their first find, which keeps
// the order steady between refreshes while the units and their battles stay the same.
template <class T>
void AddOnce(std::vector<const T*>& list, const T* object)
{
    if (!outliner::Contains(list, object))
        list.push_back(object);
}

// The unit, then the children of an expanded unit, in child order.
void AddWithChildren(std::vector<const CUnit*>& list, const CUnit& unit)
{
    // With A expanded and its child B collapsed, A and B are listed but not B's children. The walk
    // ends only because the unit tree has no loops.
    AddOnce(list, &unit);
    if (!unit.IsOutlinerExpanded())
        return;
    for (const CUnit* child : unit.GetChildren())
        if (child != nullptr)
            AddWithChildren(list, *child);
}

// Starts at the parent, so a unit with an AI agent of its own is still listed; only one above it
// hides the unit.
bool IsAboveUnderAIControl(const CUnit& unit)
{
    const CUnit* parent = unit.GetParent();
    return parent != nullptr && outliner::IsUnderAIControl(*parent);
}

// A group flown from a carrier ship counts as based on it, whatever base it
// was given.
bool IsOnCarrierBase(const CUnit& unit)
{
    if (!unit.IsCarrierAirGroup())
        return false;
    const CUnitBase* base = unit.GetBase();
    return unit.IsOnCarrier() || (base != nullptr && base->IsCarrier());
}
} // namespace

namespace outliner
{
bool IsUnderAIControl(const CUnit& unit)
{
    for (const CUnit* link = &unit; link != nullptr; link = link->GetParent())
        if (link->GetAIAgent() != nullptr)
            return true;
    return false;
}

bool HasBaseLevel(const CProvince& province, bool naval)
{
    const CProvinceBuilding* base = naval ? province.GetNavalBaseBuilding() : province.GetAirBaseBuilding();
    // Any raw size above zero counts, even a fraction of a level.
    return base != nullptr && base->GetSize().GetRaw() > 0;
}

std::string ThousandthsText(std::int64_t raw, int decimals)
{
    // Values beyond 32 bits are held at the limit instead of wrapping: 3000000000 becomes
    // 2147483647.
    const std::int64_t held = std::clamp<std::int64_t>(raw, INT32_MIN, INT32_MAX);
    return ThousandthsToString(static_cast<std::int32_t>(held), decimals);
}

bool IsBattleValid(const CCombat& battle)
{
    return battle.AreSidesAtWar();
}

// The battle is compared by address and never read, so the answer rests on the province's own list
// alone.
CCombat* FindListedBattle(const CProvince& province, const CCombat* battle)
{
    for (CCombat* listed : province.GetBattles())
        if (listed == battle)
            return listed;
    return nullptr;
}
} // namespace outliner

void COutLinerCollection::CollectUnits(const CCountry& country)
{
    for (const auto& owned : country.GetUnits().GetUnits())
    {
        const CUnit& unit = *owned;
        const CUnit* parent = unit.GetParent();
        // Top-level units count, and so do ships and aircraft directly below an army. Others are
        // reached only through an expanded parent.
        const bool considered = parent == nullptr || (parent->AsArmy() != nullptr && (unit.IsNaval() || unit.IsAir()));
        if (!considered)
            continue;
        if (unit.IsAir())
        {
            if (!IsAboveUnderAIControl(unit) && !IsOnCarrierBase(unit))
                AddWithChildren(m_AirUnits, unit);
        }
        else if (unit.IsNaval())
        {
            if (!IsAboveUnderAIControl(unit))
                AddWithChildren(m_Fleets, unit);
        }
        else if (parent == nullptr)
            AddWithChildren(m_Armies, unit);
    }
}

void COutLinerCollection::CollectBattles(const CCountry& country, bool battlesOnly)
{
    const CUnitBattles& battles = CUnitBattles::GetInstance();
    for (const auto& owned : country.GetUnits().GetUnits())
    {
        const CUnit& unit = *owned;
        // Aircraft of the country itself make a raid ours; for any other unit it is a raid on us.
        const bool ours = unit.GetOwner() == country.GetTag() && unit.IsAir();
        auto addRaid = [&](const CCombat* raid)
        {
            if (!battlesOnly)
                AddOnce(ours ? m_OurRaids : m_RaidsOnUs, raid);
        };
        for (const CCombat* battle : battles.GetBattles(unit))
        {
            if (battle == nullptr || !outliner::IsBattleValid(*battle))
                continue;
            switch (battle->GetKind())
            {
            case CCombat::KIND_LAND:
                // Several units can share a battle, so it turns up repeatedly and is added once.
                AddOnce(m_LandBattles, battle);
                break;
            case CCombat::KIND_NAVAL:
                AddOnce(m_NavalBattles, battle);
                break;
            case CCombat::KIND_AIR:
                AddOnce(m_AirBattles, battle);
                break;
            default:
                // Every kind other than the three above is treated as a raid, and is dropped when
                // only battles are asked for.
                addRaid(battle);
                break;
            }
        }
        // A unit's bombing is kept apart from its battles; AddOnce catches a raid found both ways.
        if (const CCombat* raid = battles.GetBombing(unit))
            addRaid(raid);
    }
}
