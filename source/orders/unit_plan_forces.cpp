// What a unit plan asks for: the brigades and air units an area needs, from
// the forces the unit holds and the enemies around the area, and the value of
// each province to the plan. Runs in the units' parallel step: it writes
// only its outputs and keeps its scratch per thread, so a pass allocates
// nothing once every thread has warmed up.

#include "orders/unit_plan.h"

#include "ai/military_ai_view.h"
#include "country/country.h"
#include "country/country_database.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "institutions/technology_status.h"
#include "map/adjacency.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/terrain.h"
#include "map/unit_base_province.h"
#include "platform/log.h"
#include "rules/modifier_key.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>

namespace
{

// Per-thread scratch: the units still to visit and two marks per province
// id, stamped with a number that changes every call so nothing is cleared.
struct SForceScratch
{
    std::vector<const CUnit*> m_Stack;
    // An entry equal to m_Stamp is marked in this call; an older value or 0 is not.
    std::vector<std::uint32_t> m_InArea;
    std::vector<std::uint32_t> m_Met;
    std::uint32_t m_Stamp = 0;

    void Begin(std::size_t provinceIds)
    {
        // The two arrays grow together and never shrink, so one size check serves both. New
        // entries are 0, which is never a current stamp.
        if (m_InArea.size() < provinceIds)
        {
            m_InArea.resize(provinceIds, 0);
            m_Met.resize(provinceIds, 0);
        }
        // Once the 32-bit stamp wraps to 0, marks left from long ago could match it again, so the
        // arrays are wiped and counting restarts at 1.
        if (++m_Stamp == 0)
        {
            std::fill(m_InArea.begin(), m_InArea.end(), 0);
            std::fill(m_Met.begin(), m_Met.end(), 0);
            m_Stamp = 1;
        }
        // Clearing keeps the capacity, so later calls on the thread reuse the memory.
        m_Stack.clear();
    }
    // Marks the id; false when it was marked already in this call.
    static bool Mark(std::vector<std::uint32_t>& marks, int id, std::uint32_t stamp)
    {
        const auto index = static_cast<std::size_t>(id);
        // An id outside the arrays counts as marked already, so callers skip it and nothing is
        // written past the end.
        if (id < 0 || index >= marks.size() || marks[index] == stamp)
            return false;
        marks[index] = stamp;
        return true;
    }
    bool IsInArea(int id) const
    {
        const auto index = static_cast<std::size_t>(id);
        return id >= 0 && index < m_InArea.size() && m_InArea[index] == m_Stamp;
    }
};

// One per thread, so units calculated in parallel share neither marks nor stack. A second
// calculation begun on the same thread before the first has ended would spoil the first one's
// marks.
thread_local SForceScratch t_ForceScratch;

// The representative types of the allocation.
struct STypes
{
    // The pointers refer to entries of the sub-unit database and are not owned. Infantry, tactical
    // bomber and interceptor are taken without an availability test, so their validity is checked
    // before brigades are asked for.
    const CSubUnitDefinition* m_Infantry = nullptr;
    const CSubUnitDefinition* m_Mobile = nullptr;
    const CSubUnitDefinition* m_Armour = nullptr;
    const CSubUnitDefinition* m_Mountain = nullptr;
    const CSubUnitDefinition* m_Garrison = nullptr;
    const CSubUnitDefinition* m_Tactical = nullptr;
    const CSubUnitDefinition* m_Interceptor = nullptr;
    // Needed because m_Armour falls back to infantry and so cannot tell by itself whether a type
    // was available.
    bool m_ArmourAvailable = false;
};

// Own sub-units by kind, and what stands around the area.
struct STally
{
    int m_OwnArmoured = 0;
    int m_OwnFast = 0;
    int m_OwnGarrison = 0;
    int m_OwnMountain = 0;
    int m_OwnOther = 0;
    int m_OwnTactical = 0;
    int m_OwnInterceptors = 0;
    int m_EnemyLand = 0;
    int m_EnemyArmoured = 0;
    int m_EnemyFast = 0;
    int m_EnemyAir = 0;
    int m_AreaMountains = 0;
    int m_AdjacentMountains = 0;
    bool m_MetHostile = false;
    // Raw thousandths, summed in 64 bits and cut to the fixed-point range only when handed out.
    std::int64_t m_OurPower = 0;
    std::int64_t m_TheirPower = 0;
};

// Multiplies by a factor in thousandths and drops the fraction: 5 times 1.500 is 5 * 1500 / 1000 =
// 7.
std::int64_t Truncated(std::int64_t whole, std::int64_t thousandths)
{
    return whole * thousandths / CFixedPoint::ONE;
}

bool IsAvailable(const CCountry& country, const CSubUnitDefinition& type)
{
    return type.IsValid() && country.GetTechnologyStatus().IsUnitAvailable(type);
}

// The first available type of the slots; the fallback when none is.
const CSubUnitDefinition* FirstAvailable(const CCountry& country, std::initializer_list<ESubUnitSlot> slots,
                                         const CSubUnitDefinition* fallback)
{
    const CSubUnitDataBase& database = CSubUnitDataBase::GetInstance();
    // The slots are tried in the order given, so callers list the preferred type first.
    for (const ESubUnitSlot slot : slots)
        if (IsAvailable(country, database.GetSlot(slot)))
            return &database.GetSlot(slot);
    return fallback;
}

STypes ChooseTypes(const CCountry& country)
{
    const CSubUnitDataBase& database = CSubUnitDataBase::GetInstance();
    STypes types;
    types.m_Infantry = &database.GetSlot(SLOT_INFANTRY_BRIGADE);
    types.m_Mobile = FirstAvailable(country, {SLOT_MECHANIZED_BRIGADE, SLOT_MOTORIZED_BRIGADE, SLOT_CAVALRY_BRIGADE},
                                    types.m_Infantry);
    // A country with mechanized brigades but neither kind of armour gets mechanized for both
    // mobile and armour. The null fallback lets the next step record that nothing was available
    // before infantry is put in its place.
    types.m_Armour = FirstAvailable(
        country, {SLOT_ARMOR_BRIGADE, SLOT_LIGHT_ARMOR_BRIGADE, SLOT_MECHANIZED_BRIGADE, SLOT_MOTORIZED_BRIGADE},
        nullptr);
    types.m_ArmourAvailable = types.m_Armour != nullptr;
    if (types.m_Armour == nullptr)
        types.m_Armour = types.m_Infantry;
    types.m_Mountain = FirstAvailable(country, {SLOT_BERGSJAEGER_BRIGADE}, types.m_Infantry);
    types.m_Garrison = FirstAvailable(country, {SLOT_GARRISON_BRIGADE}, types.m_Infantry);
    types.m_Tactical = &database.GetSlot(SLOT_TACTICAL_BOMBER);
    types.m_Interceptor = &database.GetSlot(SLOT_INTERCEPTOR);
    return types;
}

// rating x organisation ratio x strength ratio; a ratio with a maximum of 0
// is -1 as the fixed-point quotient gives it.
std::int64_t GetOwnPower(const CSubUnit& subUnit, const CSubUnitDefinition& type)
{
    // All values are raw thousandths. Strength at half, organisation at 0.800 and a rating of
    // 2.000 give 500 * 800 / 1000 = 400, then 400 * 2000 / 1000 = 800, or 0.800.
    const std::int64_t maxStrength = subUnit.GetMaxStrength(false, false).GetRaw();
    const std::int64_t maxOrganisation = subUnit.GetMaxOrganisation(false, false).GetRaw();
    const std::int64_t strength = maxStrength != 0 ? subUnit.GetStrength().GetRaw() * CFixedPoint::ONE / maxStrength : -1;
    const std::int64_t organisation =
        maxOrganisation != 0 ? subUnit.GetOrganisation().GetRaw() * CFixedPoint::ONE / maxOrganisation : -1;
    return strength * organisation / CFixedPoint::ONE * type.GetStrengthRating().GetRaw() / CFixedPoint::ONE;
}

void CountOwnSubUnit(const CSubUnit& subUnit, const STypes& types, STally& tally)
{
    const CSubUnitDefinition& type = CSubUnitDataBase::GetInstance().GetByIndex(subUnit.GetType().GetIndex());
    if (type.IsLand())
    {
        // Class 0 enters no land count. Garrison and mountain brigades are kept apart from the
        // rest so that AllocateLand can set them against their own countdowns.
        switch (type.GetLandRoleClass())
        {
        case 0:  break;
        case 3:  ++tally.m_OwnArmoured; break;
        case 4:  ++tally.m_OwnFast; break;
        case 5:  ++tally.m_OwnGarrison; break;
        case 6:  ++tally.m_OwnMountain; break;
        default: ++tally.m_OwnOther; break;
        }
    }
    else if (&type == types.m_Tactical)
        ++tally.m_OwnTactical;
    else if (&type == types.m_Interceptor)
        ++tally.m_OwnInterceptors;
    // Power is added for every sub-unit, including those that entered no count above, such as
    // ships.
    tally.m_OurPower += GetOwnPower(subUnit, type);
}

// An army counts for a chosen area only where it stands or, moving, where
// its next step lies; fleets and air units always count.
bool CountsForArea(const CUnit& unit, const SForceScratch& scratch)
{
    if (!unit.IsLand())
        return true;
    if (!unit.GetPath().empty())
        return scratch.IsInArea(unit.GetPath().front());
    return unit.GetLocation() != nullptr && scratch.IsInArea(unit.GetLocation()->GetProvinceID());
}

void CountOwnForces(const CUnit& unit, bool explicitArea, const STypes& types, SForceScratch& scratch, STally& tally)
{
    // Begin has left the stack empty. A unit outside a chosen area is not counted, but its
    // children are still visited and judged by their own place.
    scratch.m_Stack.push_back(&unit);
    while (!scratch.m_Stack.empty())
    {
        const CUnit* current = scratch.m_Stack.back();
        scratch.m_Stack.pop_back();
        if (!explicitArea || CountsForArea(*current, scratch))
            for (const std::unique_ptr<CSubUnit>& subUnit : current->GetSubUnits())
                CountOwnSubUnit(*subUnit, types, tally);
        // Pushed last to first, so the children come off the stack in their listed order.
        for (auto child = current->GetChildren().rbegin(); child != current->GetChildren().rend(); ++child)
            scratch.m_Stack.push_back(*child);
    }
}

bool IsMountain(const CProvince& province)
{
    const CProvinceTemplate* provinceTemplate = province.GetTemplate();
    const CTerrain* terrain = provinceTemplate != nullptr ? provinceTemplate->GetTerrain() : nullptr;
    // Terrain flagged as both mountain and plains does not count as mountain.
    return terrain != nullptr && terrain->IsMountain() && !terrain->IsPlains();
}

void CountEnemySubUnits(const CUnit& enemy, STally& tally)
{
    const CSubUnitDataBase& database = CSubUnitDataBase::GetInstance();
    for (const std::unique_ptr<CSubUnit>& subUnit : enemy.GetSubUnits())
    {
        const CSubUnitDefinition& type = database.GetByIndex(subUnit->GetType().GetIndex());
        // Ships add neither to the counts nor to the enemy's power.
        if (type.IsNaval())
            continue;
        if (type.IsAir())
            ++tally.m_EnemyAir;
        else
        {
            // Armoured and fast brigades are part of this count as well, since ComputeTargets
            // takes it as the enemy's whole land force.
            ++tally.m_EnemyLand;
            const int category = type.GetLandRoleClass();
            tally.m_EnemyArmoured += category == 3 ? 1 : 0;
            tally.m_EnemyFast += category == 4 ? 1 : 0;
        }
        // The enemy's power is the bare rating; unlike GetOwnPower it takes no account of strength
        // or organisation.
        tally.m_TheirPower += type.GetStrengthRating().GetRaw();
    }
}

void CountEnemies(const CMap& map, const std::vector<CProvince*>& area, const CCountry& owner, SForceScratch& scratch,
                  STally& tally)
{
    for (const CProvince* province : area)
    {
        if (IsMountain(*province))
            ++tally.m_AreaMountains;
        const CProvinceTemplate* provinceTemplate = province->GetTemplate();
        if (provinceTemplate == nullptr)
            continue;
        for (const SAdjacency& adjacency : provinceTemplate->GetAdjacencies())
        {
            const CProvince* neighbour = CUnitPlan::GetPlanNeighbour(map, adjacency);
            // Mark comes last because it changes state: it lets a neighbour of several area
            // provinces through just once. Provinces of the area are not excluded, so one that
            // borders another counts as a neighbour too unless a friend controls it.
            if (neighbour == nullptr || owner.IsFriend(neighbour->GetController(), true) ||
                !SForceScratch::Mark(scratch.m_Met, neighbour->GetProvinceID(), scratch.m_Stamp))
                continue;
            if (IsMountain(*neighbour))
                ++tally.m_AdjacentMountains;
            for (const CUnit* unit : neighbour->GetUnits())
            {
                // A friend's units may stand on land that no friend controls; they are passed
                // over.
                if (owner.IsFriend(unit->GetOwner(), false))
                    continue;
                tally.m_MetHostile = true;
                CountEnemySubUnits(*unit, tally);
            }
        }
    }
}

// Factor D in thousandths, from 0.100 to 1.000.
std::int64_t GetDangerFactor(const CCountry& owner, bool explicitArea, bool metHostile)
{
    const CMilitaryAIView& ai = GetMilitaryAIView();
    // 0.200 stands when neither reading is above 0. A threat replaces it, even with a lower value,
    // while antagonism can only raise it. Threat 50 gives 50 * 1000 / 200 = 250 and antagonism 30
    // gives 150, so the factor is 0.250; threat 10 alone gives 50, which the clamp lifts to 100.
    std::int64_t factor = 200;
    if (!explicitArea)
    {
        if (owner.IsAtWar())
            factor = CFixedPoint::ONE;
        else
        {
            if (const int threat = ai.GetFirstThreat(owner); threat > 0)
                factor = std::int64_t{threat} * CFixedPoint::ONE / 200;
            if (const int antagonism = ai.GetFirstAntagonism(owner); antagonism > 0)
                factor = std::max(factor, std::int64_t{antagonism} * CFixedPoint::ONE / 200);
        }
    }
    else
    {
        // Depends on whether CountEnemies met a hostile unit, so that count must be finished
        // before this is called.
        const int key = metHostile ? owner.GetTag().GetIndex() : 0;
        if (const int threat = ai.GetThreat(owner, key); threat > 0)
            factor = std::int64_t{threat} * CFixedPoint::ONE / 200;
        if (const int antagonism = ai.GetAntagonism(owner, key); antagonism > 0)
            factor = std::max(factor, std::int64_t{antagonism} * CFixedPoint::ONE / 200);
    }
    return std::clamp<std::int64_t>(factor, 100, CFixedPoint::ONE);
}

// In thousandths; withdraw, prepare and any value outside the enum use 1.000.
std::int64_t GetStanceMultiplier(int stance)
{
    switch (stance)
    {
    case STANCE_DEFEND: return 1500;
    case STANCE_ATTACK: return 2000;
    case STANCE_BLITZ:  return 2500;
    default:            return CFixedPoint::ONE;
    }
}

// At peace the base is held to what the country's industry can keep.
std::int64_t CapAtPeace(const CCountry& owner, std::int64_t base)
{
    if (owner.IsAtWar())
        return base;
    const CFaction& faction = owner.GetFaction();
    // The cap is the industry times 1 outside a faction, 4 for a member and 10 for the leader, and
    // times 4 again unless the ruling group is the democratic one. A member with 20 IC and another
    // ruling group is capped at 20 * 4 * 4 = 320.
    const std::int64_t bloc = !faction.IsValid() ? 1 : faction.GetFactionLeader() == owner.GetTag() ? 10 : 4;
    const CIdeologyGroup* group = owner.GetRulingIdeology().GetGroup();
    const std::int64_t politics = group != &CIdeologyDataBase::GetInstance().GetDemocracy() ? 4 : 1;
    // The 3 is a floor on the result, so even a base of 0 becomes 3 at peace; at war the base has
    // no floor.
    return std::max<std::int64_t>(std::min(base, std::int64_t{owner.GetTotalIC()} * bloc * politics), 3);
}

// Takes a shortfall just as it was computed: zero or less means the unit holds enough and changes
// nothing, so callers need not test the sign.
void Add(std::vector<int>& counts, const CSubUnitDefinition* type, std::int64_t amount)
{
    if (type == nullptr || !type->IsValid() || amount <= 0)
        return;
    const auto index = static_cast<std::size_t>(type->GetIndex());
    if (index < counts.size())
        counts[index] = static_cast<int>(std::min<std::int64_t>(counts[index] + amount, INT32_MAX));
}

// Brigades wanted by kind, as pairs of a full and a half target; AllocateLand asks for no more
// than the smaller of the two allows.
struct STargets
{
    std::int64_t m_Armour = 0;  // O
    std::int64_t m_ArmourHalf = 0;  // j
    std::int64_t m_Mobile = 0;  // R
    std::int64_t m_MobileHalf = 0;  // i
    std::int64_t m_Infantry = 0;
    std::int64_t m_InfantryHalf = 0;
    std::int64_t m_Mountains = 0;  // q
};

STargets ComputeTargets(const STally& tally, const STypes& types, std::int64_t base, std::int64_t stance)
{
    // The stance enters twice, here on the counts and again in attack. Take defend, base 27 and 10
    // enemy land brigades, none armoured or fast: land is 15, attack 2250, half max(13, 15) = 15
    // and total max(27, 33) = 33. With armour available the full and half targets are 6 and 3 for
    // armour, 8 and 3 for mobile, 19 and 9 for infantry.
    const std::int64_t land = Truncated(tally.m_EnemyLand, stance);
    const std::int64_t armoured = Truncated(tally.m_EnemyArmoured, stance);
    const std::int64_t fast = Truncated(tally.m_EnemyFast, stance);
    const std::int64_t attack = 1500 * stance / CFixedPoint::ONE;
    const std::int64_t half = std::max(base / 2, land);
    const std::int64_t total = std::max(base, Truncated(land, attack));
    STargets targets;
    targets.m_Armour = std::max(types.m_ArmourAvailable ? total / 5 : 0, Truncated(armoured, attack));
    targets.m_ArmourHalf = std::max(types.m_ArmourAvailable ? half / 5 : 0, armoured);
    targets.m_Mobile = std::max(total / 4, Truncated(fast, attack));
    targets.m_MobileHalf = std::max(half / 4, fast);
    // Infantry gets what the other two kinds leave. Against a mostly armoured enemy that can fall
    // below 0, and AllocateLand then asks for none.
    targets.m_InfantryHalf = half - targets.m_MobileHalf - targets.m_ArmourHalf;
    targets.m_Infantry = total - targets.m_Mobile - targets.m_Armour;
    // Three brigades per mountain province, by the larger count and not the sum, since a province
    // of the area can be in both.
    targets.m_Mountains = 3 * std::int64_t{std::max(tally.m_AreaMountains, tally.m_AdjacentMountains)};
    return targets;
}

// The infantry steps: mountain brigades while the mountain countdown lasts,
// then garrisons for the valuable provinces, then infantry; a brigade is
// asked for only while the half countdown stays above what the unit holds.
void AllocateLand(const STally& tally, const STypes& types, const STargets& targets, std::int64_t valuable,
                  std::vector<int>& counts)
{
    // With targets 6 and 3 and 2 armoured brigades held, min(6, 3) - 2 = 1 is asked for.
    if (targets.m_Armour > tally.m_OwnArmoured)
        Add(counts, types.m_Armour, std::min(targets.m_Armour, targets.m_ArmourHalf) - tally.m_OwnArmoured);
    if (targets.m_Mobile > tally.m_OwnFast)
        Add(counts, types.m_Mobile, std::min(targets.m_Mobile, targets.m_MobileHalf) - tally.m_OwnFast);
    std::int64_t mountains = targets.m_Mountains;
    std::int64_t half = targets.m_InfantryHalf;
    // Starting at the brigades held, the loop runs once for each one short of the full target.
    // With targets 19 and 9 and 4 held it runs 15 times, but half is down to 4 after 5 steps, so 5
    // brigades are asked for.
    for (std::int64_t step = tally.m_OwnOther; step < targets.m_Infantry; ++step)
    {
        const CSubUnitDefinition* type = types.m_Mountain;
        if (mountains < tally.m_OwnMountain)
        {
            // The garrison countdown moves only in steps past the mountain ones, so mountain
            // brigades use up none of it. Garrisons already held end it earlier.
            type = valuable < tally.m_OwnGarrison ? types.m_Infantry : types.m_Garrison;
            --valuable;
        }
        if (half > tally.m_OwnOther)
            Add(counts, type, 1);
        --mountains;
        --half;
    }
}

void AllocateAir(const CUnit& unit, const STally& tally, const STypes& types, std::int64_t danger,
                 std::vector<int>& counts)
{
    const int level = unit.GetLevel();
    // Levels other than army and corps, the division included, start from 9.
    const std::int64_t base = level == LEVEL_ARMY ? 3 : level == LEVEL_CORPS ? 0 : 9;
    std::int64_t all = Truncated(base, danger);
    // Halved before the floors below, so an army's floor of 1 does not reach the half value.
    std::int64_t half = all / 2;
    if (level == LEVEL_ARMY)
        all = std::max<std::int64_t>(all, 1);
    if (level == LEVEL_THEATRE || level == LEVEL_ARMYGROUP)
    {
        all = std::max<std::int64_t>(all, 3);
        half = std::max<std::int64_t>(half, 1);
    }
    // Enemy aircraft raise both values, so they are matched in full. A theatre at danger 1.000
    // that meets none has 9 and 4, giving min(6, 3) = 3 bombers and min(3, 1) = 1 interceptor;
    // with 12 enemy aircraft both values are 12, giving 8 and 4. Wings already held are taken off.
    all = std::max<std::int64_t>(all, tally.m_EnemyAir);
    half = std::max<std::int64_t>(half, tally.m_EnemyAir);
    Add(counts, types.m_Tactical, std::min(all - all / 3, half - half / 3) - tally.m_OwnTactical);
    Add(counts, types.m_Interceptor, std::min(all / 3, half / 3) - tally.m_OwnInterceptors);
}

// V: the valuable provinces the plan has to hold.
std::int64_t CountValuable(const CUnitPlan& plan, const CUnit& unit, const std::vector<CProvince*>& area,
                           bool explicitArea)
{
    if (explicitArea)
        return plan.CountValuableProvinces(area, unit);
    const CMilitaryAIView& ai = GetMilitaryAIView();
    // Walks up the chain of command to the nearest unit with an agent and stops there, even when
    // that one has no province list, which gives 0. The provinces are still valued for the unit
    // itself and not for that superior.
    for (const CUnit* current = &unit; current != nullptr; current = current->GetParent())
    {
        if (!ai.HasAgent(*current))
            continue;
        const std::vector<CProvince*>* root = ai.GetRootProvinces(*current);
        return root != nullptr ? plan.CountValuableProvinces(*root, unit) : 0;
    }
    return 0;
}

void LogMissingInfantry()
{
    static std::atomic<bool> s_Logged{false};
    // The exchange returns the old value, so of several threads arriving together just one logs,
    // and the message comes once per run.
    if (!s_Logged.exchange(true))
        LOG(LOG_CATEGORY_ERROR) << "Unit plans ask for no land brigades: the unit types lack \"infantry_brigade\""
                                << std::endl;
}
} // namespace

const CProvince* CUnitPlan::GetPlanNeighbour(const CMap& map, const SAdjacency& adjacency)
{
    if (adjacency.m_Type == ADJACENCY_IMPASSABLE)
        return nullptr;
    const CProvince* neighbour = map.GetProvince(adjacency.m_Neighbour);
    const CProvinceTemplate* neighbourTemplate = neighbour != nullptr ? neighbour->GetTemplate() : nullptr;
    if (neighbourTemplate == nullptr || !neighbourTemplate->IsLand() || !neighbourTemplate->IsInPlay())
        return nullptr;
    // A province returned here has a template and is land in play, so callers need to test for
    // null only.
    return neighbour;
}

void CUnitPlan::CalculateForceNeeds(const CUnit& unit, const std::vector<CProvince*>& area, std::vector<int>& counts,
                                    CFixedPoint& ourPower, CFixedPoint& theirPower, bool explicitArea) const
{
    // Sized and zeroed before the early return, so a unit without an owner country still yields
    // one zero per type; the two powers are then left as they were.
    counts.assign(static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount()), 0);
    const CCountry* owner = unit.GetOwner().GetCountry();
    const CMap* map = CMap::GetInstance();
    if (owner == nullptr || map == nullptr)
        return;
    SForceScratch& scratch = t_ForceScratch;
    scratch.Begin(static_cast<std::size_t>(std::max(map->GetMaxProvinces(), 0)));
    // The marks must be set before CountOwnForces, which consults them for a chosen area. A
    // province listed twice does no harm.
    for (const CProvince* province : area)
        SForceScratch::Mark(scratch.m_InArea, province->GetProvinceID(), scratch.m_Stamp);

    const STypes types = ChooseTypes(*owner);
    STally tally;
    CountOwnForces(unit, explicitArea, types, scratch, tally);
    CountEnemies(*map, area, *owner, scratch, tally);
    // Added to what the caller passed in, so a caller that wants this unit's powers alone must set
    // both to 0 first.
    ourPower = SaturatedRaw(std::int64_t{ourPower.GetRaw()} + tally.m_OurPower);
    theirPower = SaturatedRaw(std::int64_t{theirPower.GetRaw()} + tally.m_TheirPower);

    const std::int64_t danger = GetDangerFactor(*owner, explicitArea, tally.m_MetHostile);
    // The truncation comes before the 9: a chosen area of 10 provinces at danger 0.250 gives 2 * 9
    // = 18, not 22. For the plan itself an army at danger 0.200 gives 27 * 200 / 1000 = 5.
    const std::int64_t base = explicitArea ? Truncated(static_cast<std::int64_t>(area.size()), danger) * 9
                                           : Truncated(GetNominalUnitSize(unit), danger);
    const STargets targets = ComputeTargets(tally, types, CapAtPeace(*owner, base), GetStanceMultiplier(m_Stance));
    // Infantry is the fallback for the other land types, so without a valid one no land brigades
    // are asked for; air units still are.
    if (types.m_Infantry->IsValid())
        AllocateLand(tally, types, targets, CountValuable(*this, unit, area, explicitArea), counts);
    else
        LogMissingInfantry();
    AllocateAir(unit, tally, types, danger, counts);
}

void CUnitPlan::UpdateForceNeeds(const CUnit& unit)
{
    // CalculateForceNeeds rewrites the counts but adds to the powers, so the powers would grow
    // with each update if they were not reset here.
    m_OurPower = CFixedPoint();
    m_TheirPower = CFixedPoint();
    CalculateForceNeeds(unit, m_OpsArea, m_Min, m_OurPower, m_TheirPower, false);
}

int CUnitPlan::CountValuableProvinces(const std::vector<CProvince*>& provinces, const CUnit& unit) const
{
    int count = 0;
    // The controller is tested first, so the value is worked out just for provinces the owner
    // holds. A province listed twice counts twice.
    for (const CProvince* province : provinces)
        if (province->GetController() == unit.GetOwner() && GetProvinceValue(unit, *province) > 24)
            ++count;
    return count;
}
