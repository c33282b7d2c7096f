// A military agent's front operations: its divisions split into holders and
// free ones, the free ones sent to attack, fronts reinforced and the front
// line spread over the ring outside its area.
//
// Every move goes through the controller with the flags 0, 1, 1; the
// controller writes the unit's AI destination at once, so a later choice of
// the same run sees where a division went.

#include "ai/ai_unit.h"

#include "ai/ai_strategy.h"
#include "ai/ai_target.h"
#include "ai/ai_unit_ground.h"
#include "ai/ai_unit_scoring.h"
#include "ai/front_entry.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/adjacency.h"
#include "map/continent.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "orders/unit_plan.h"
#include "rules/defines.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace front_operations
{
// Targets below this weight make no front record; those at or above the critical score that
// follows also raise the least number of holders.
constexpr int FRONT_SCORE = 20;
constexpr int CRITICAL_SCORE = 50;
// A province inside the operations area becomes a front record only with at least this many
// victory points or as its own supply source. Targets outside the area are not held to this.
constexpr int KEY_PROVINCE_POINTS = 10;
constexpr int FREE_PER_ENTRY = 10;
// While the areas of the enemy border provinces add up to fewer provinces than this, the enemy
// units there count double in the border need.
constexpr int SMALL_ENEMY_AREAS = 7;
constexpr int RESTRICTED_HOLD_SHARE = 10;
// Start value for the search of the lowest holder value. Holder values reach 1500 plus a target
// weight, so it has to stay well above that.
constexpr float NO_HOLDER_VALUE = 10000000.0F;
constexpr float NO_CANDIDATE_VALUE = -1000000.0F;
// Start value of the ring search, and so also a limit: a ring record that costs this much or more
// is not chosen.
constexpr int NO_SPREAD_COST = 1000000;
constexpr double FIT_RATIO = 0.3;

// Look-ups by province id; where a province is listed twice the first
// record is kept, the one a walk over the list meets first.
using CEntryIndex = std::unordered_map<int, SFrontEntry*>;

// The index stores plain pointers into the records, so it must not outlive them, and each record
// needs a province.
CEntryIndex IndexEntries(const std::vector<std::unique_ptr<SFrontEntry>>& entries)
{
    CEntryIndex index;
    index.reserve(entries.size());
    for (const std::unique_ptr<SFrontEntry>& entry : entries)
        index.emplace(entry->m_Province->GetProvinceID(), entry.get());
    return index;
}

SFrontEntry* FindEntry(const CEntryIndex& index, const CProvince* province)
{
    if (province == nullptr)
        return nullptr;
    const auto found = index.find(province->GetProvinceID());
    return found != index.end() ? found->second : nullptr;
}

// A slot for which the database has no valid type matches no unit, so every test built on that
// slot reads false.
bool HasSubUnitOfSlot(const CUnit& unit, ESubUnitSlot slot)
{
    const CSubUnitDefinition& type = CSubUnitDataBase::GetInstance().GetSlot(slot);
    if (!type.IsValid())
        return false;
    return std::any_of(unit.GetSubUnits().begin(), unit.GetSubUnits().end(),
                       [&type](const std::unique_ptr<CSubUnit>& subUnit) {
                           return subUnit->GetType().GetIndex() == type.GetIndex();
                       });
}

bool IsArmoured(const CUnit& unit)
{
    return HasSubUnitOfSlot(unit, SLOT_ARMOR_BRIGADE) || HasSubUnitOfSlot(unit, SLOT_HEAVY_ARMOR_BRIGADE) ||
           HasSubUnitOfSlot(unit, SLOT_LIGHT_ARMOR_BRIGADE) || HasSubUnitOfSlot(unit, SLOT_MECHANIZED_BRIGADE);
}

// Nodes marked as removed can still be linked in the list, so each walk has to skip them before it
// looks at the value.
bool IsListed(const CList<CProvince*>& list, const CProvince* province)
{
    for (const CList<CProvince*>::CNode* node = list.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() == province)
            return true;
    return false;
}

bool Holds(const std::vector<CProvince*>& provinces, const CProvince* province)
{
    return std::find(provinces.begin(), provinces.end(), province) != provinces.end();
}

bool IsInRunningCombat(const CUnit& unit)
{
    return GetUnitOwners().IsCombatActiveForSide(unit);
}

// Index 0 stands for no country and must not match a local tag that is unset as well.
bool IsLocalCountry(const CCountry& country)
{
    const int index = country.GetTag().GetIndex();
    return index != 0 && CCurrentGameState::Get().GetLocalTag().GetIndex() == index;
}

bool IsOwnUnit(const CUnit& unit, const CCountryTag& own)
{
    return unit.GetOwner().GetIndex() == own.GetIndex();
}

// Leaves units of other countries untouched. Callers that need the mark to be set must therefore
// read it back, as AddBestHolder does.
void SetHolding(CUnit& unit, const CCountryTag& own, bool holding)
{
    if (IsOwnUnit(unit, own))
        unit.SetAIHoldingPosition(holding);
}

// The land mass a province lies on: its continent; provinces outside every
// continent make one mass together.
const CContinent* GetLandMass(const CProvince& province)
{
    return province.GetContinent();
}

// The strength ratio averaged over the sub-units, in thousandths.
int GetStrengthRatio(const CUnit& unit)
{
    double strength = 0.0;
    double organisation = 0.0;
    unit.GetStrengthAndOrganisation(strength, organisation);
    return static_cast<int>(strength * 1000.0);
}

// 16 x the squared distance of the two centres, across the map's wrap.
std::int64_t GetSquaredDistance(const CProvince& a, const CProvince& b)
{
    const CProvinceTemplate* first = a.GetTemplate();
    const CProvinceTemplate* second = b.GetTemplate();
    const CMap* map = CMap::GetInstance();
    if (first == nullptr || second == nullptr)
        return 0;
    std::int64_t dx = std::abs(std::int64_t{first->GetCentreX()} - second->GetCentreX());
    const std::int64_t dy = std::int64_t{first->GetCentreY()} - second->GetCentreY();
    const std::int64_t width = map != nullptr ? map->GetWidth() : 0;
    // Takes the shorter way round: on a map 5000 wide, centres at 100 and 4900 are 4800 apart and
    // become 200. Without a map the width is 0 and dx merely changes its sign, which the square
    // removes.
    if (dx > width / 2)
        dx = width - dx;
    return 16 * (dx * dx + dy * dy);
}

int GetDistance(const CProvince& a, const CProvince& b)
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetDistance(a.GetProvinceID(), b.GetProvinceID()) : 0;
}

// The agent whose command the unit is under: the topmost agent link on the
// way up its chain.
const CAIAgent* FindTopAgent(const CUnit& unit)
{
    const CAIAgent* found = nullptr;
    for (const CUnit* up = &unit; up != nullptr; up = up->GetParent())
        if (up->GetAIAgent() != nullptr)
            found = up->GetAIAgent();
    return found;
}

// A land unit of the country, or of a war partner, that another agent
// commands stands in the province. Another country's unit is never this
// agent's, so its links are not read.
bool HoldsOtherAgentsUnit(const CAIUnit& agent, const CCountry& country, const CProvince& province)
{
    const CCountryTag& own = country.GetTag();
    for (const CList<CUnit*>::CNode* node = province.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
    {
        const CUnit* unit = node->GetValue();
        if (node->IsRemoved() || unit == nullptr || !unit->IsLand())
            continue;
        if (IsOwnUnit(*unit, own))
        {
            // An own unit counts as another's when its topmost agent differs from this one, which
            // includes a unit with no agent at all.
            if (FindTopAgent(*unit) != &agent)
                return true;
        }
        else if (country.IsWarPartnerOf(unit->GetOwner()))
            return true;
    }
    return false;
}

// The whole number nearest to numerator / denominator, halves to even
// (both positive).
int RoundHalfEven(std::int64_t numerator, std::int64_t denominator)
{
    // A remainder of exactly half goes to the even neighbour: 250 / 100 stays 2 while 350 / 100
    // becomes 4. The result is capped at the largest int before the cast.
    std::int64_t quotient = numerator / denominator;
    const std::int64_t twice = 2 * (numerator % denominator);
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        ++quotient;
    return static_cast<int>(std::min<std::int64_t>(quotient, std::numeric_limits<int>::max()));
}

// The land masses of the front records in the order they are met, with
// the holders each wants.
struct SLandMass
{
    const CContinent* m_Mass = nullptr;
    int m_Wanted = 0;
};

// Masses are told apart by address, and a null continent equals another null one, so provinces
// outside every continent share one record.
void AddToMass(std::vector<SLandMass>& masses, const CContinent* mass, int count)
{
    for (SLandMass& entry : masses)
        if (entry.m_Mass == mass)
        {
            entry.m_Wanted += count;
            return;
        }
    masses.push_back(SLandMass{mass, count});
}

// The holders, the free divisions and the numbers of the split as the
// agent works them out.
class CHoldingSplitter
{
public:
    // Keeps references only, among them one to the country's own tag, so agent, country and split
    // must outlive the splitter.
    CHoldingSplitter(CAIUnit& agent, const CCountry& country, CAIUnit::SHoldingSplit& split)
        : m_Agent(agent), m_Country(country), m_Own(country.GetTag()), m_Split(split)
    {
    }

    // The order matters. The garrison count and the front records feed the sizing, and the
    // balancing needs the final holding number. With a scenario nine tenths of the holders are
    // freed before that: 25 become 2, and 23 join the free divisions.
    void Run(int entryCount)
    {
        MarkGarrisons();
        BuildFront();
        Size(entryCount);
        if (CCurrentGameState::Get().GetScenario() != nullptr)
        {
            const int kept = m_Split.m_Hold / RESTRICTED_HOLD_SHARE;
            m_Split.m_Free += m_Split.m_Hold - kept;
            m_Split.m_Hold = kept;
        }
        BalanceLandMasses();
    }

private:
    // Starts the holder list. Garrison brigades hold in any case; other divisions already marked
    // stay marked while they stand on ground their owner controls and are not paratroopers with
    // planes at hand. The rest lose the mark and become candidates again.
    void MarkGarrisons()
    {
        const bool airLift = !m_Agent.m_AirTransports.empty();
        for (CArmy* division : m_Agent.m_Divisions)
        {
            if (HasSubUnitOfSlot(*division, SLOT_GARRISON_BRIGADE))
            {
                SetHolding(*division, m_Own, true);
                m_Split.m_Holders.push_back(division);
                ++m_Garrisons;
                continue;
            }
            if (!division->IsAIHoldingPosition())
                continue;
            const CProvince* location = division->GetLocation();
            const bool onOwnGround =
                location != nullptr && location->GetController().GetIndex() == division->GetOwner().GetIndex();
            const bool airborne = airLift && CAIUnit::GetArmyRole(*division) == CAIUnit::ROLE_PARATROOPERS;
            if (onOwnGround && !airborne)
                m_Split.m_Holders.push_back(division);
            else
                SetHolding(*division, m_Own, false);
        }
    }

    // Turns the agent's targets into front records in the order of the targets. A target must
    // weigh enough and be controlled by the country; without full control it must also be free of
    // units that others command.
    void BuildFront()
    {
        const bool fullControl = m_Agent.GetAI().IsInControl();
        for (const std::unique_ptr<SAITarget>& target : m_Agent.m_Targets)
        {
            CProvince* province = target->m_Province;
            if (province == nullptr || target->m_Weight < static_cast<float>(FRONT_SCORE) ||
                province->GetController().GetIndex() != m_Own.GetIndex())
                continue;
            if (!fullControl && HoldsOtherAgentsUnit(m_Agent, m_Country, *province))
                continue;
            // Within the agent's own area an ordinary province is passed over; one with enough
            // victory points or its own supply is still held.
            if (Holds(m_Agent.m_OperationsArea, province) && province->GetVictoryPoints() < KEY_PROVINCE_POINTS &&
                province->GetSupplySource() != province->GetProvinceID())
                continue;
            auto entry = std::make_unique<SFrontEntry>();
            entry->m_Province = province;
            entry->m_Weight = target->m_Weight;
            m_Split.m_Front.push_back(std::move(entry));
            if (target->m_Weight >= static_cast<float>(CRITICAL_SCORE))
                ++m_Critical;
        }
    }

    // The enemy land units in the enemy border provinces and the sizes of
    // their areas (an area again for every such province).
    void CountBorderEnemies(int& enemies, int& areaProvinces) const
    {
        const CAIStrategy& strategy = m_Country.GetAIStrategy();
        for (const CProvince* province : m_Agent.m_BorderProvinces)
        {
            if (!strategy.IsEnemy(province->GetController()))
                continue;
            for (const CList<CUnit*>::CNode* node = province->GetUnits().GetHead(); node != nullptr;
                 node = node->GetNext())
            {
                const CUnit* unit = node->GetValue();
                if (!node->IsRemoved() && unit != nullptr && unit->IsLand() && !m_Country.IsFriend(unit->GetOwner(), true))
                    ++enemies;
            }
            // Added once for each border province, so two border provinces of one area of three
            // provinces add six.
            if (province->GetOwnerArea().IsValid())
                areaProvinces += province->GetOwnerArea().GetProvinceCount();
        }
    }

    void Size(int entryCount)
    {
        const int divisions = static_cast<int>(m_Agent.m_Divisions.size());
        // Without entries there is nowhere to send a free division, so all of them hold. Without
        // targets there is nothing to hold, and all but the garrisons are free.
        if (entryCount == 0)
        {
            m_Split.m_Hold = divisions;
            m_Split.m_Free = 0;
        }
        else if (m_Agent.m_Targets.empty())
        {
            m_Split.m_Free = divisions - m_Garrisons;
            m_Split.m_Hold = 0;
        }
        else
            SizeAgainstEnemies(divisions, FREE_PER_ENTRY * entryCount);
    }

    // The holders the front needs against the enemy at the border, and no
    // more free divisions than the entries take.
    void SizeAgainstEnemies(int divisions, int mostFree)
    {
        // The least cover wanted: one division per front record, or all garrisons if they are
        // more, but no more than there are divisions.
        const int cover = std::min(std::max(static_cast<int>(m_Split.m_Front.size()), m_Garrisons), divisions);
        int enemies = 0;
        int areaProvinces = 0;
        CountBorderEnemies(enemies, areaProvinces);
        int border = static_cast<int>(m_Agent.m_BorderProvinces.size());
        if (m_Agent.m_Offensive)
            border *= 2;
        // The need at the border is at least the number of enemy units there, or twice that
        // against small areas. On the offensive the border provinces have already been counted
        // double.
        border = areaProvinces < SMALL_ENEMY_AREAS ? std::max(border, 2 * enemies) : std::max(border, enemies);
        if (enemies / 3 >= border && m_Critical >= 2)
            m_Critical = 1;
        enemies = std::min(std::max(2 * enemies, border), mostFree);
        const int targets = std::min(static_cast<int>(m_Agent.m_Targets.size()), divisions);
        // With 20 divisions, 5 enemies, a border of 3, 12 targets, a cover of 4 and at most 10
        // free, 10 are set against the enemy and 10 hold. With 8 divisions the difference is -2,
        // below the cover, so the next step takes 8 - 5 = 3 holders and 5 go free.
        int hold = std::min(divisions - enemies, targets);
        if (hold < cover)
            hold = std::min(divisions - border, cover);
        // Critical targets set a floor under the holders, even at the expense of the border.
        hold = std::max(hold, m_Critical);
        const int free = divisions - hold;
        // Free divisions beyond what the entries can take return to the holders, so the two
        // numbers still add up to all divisions.
        m_Split.m_Hold = hold + std::max(free - mostFree, 0);
        m_Split.m_Free = std::min(free, mostFree);
    }

    std::vector<SLandMass> CountMasses() const
    {
        std::vector<SLandMass> masses;
        for (const std::unique_ptr<SFrontEntry>& entry : m_Split.m_Front)
            AddToMass(masses, GetLandMass(*entry->m_Province), 1);
        const int front = static_cast<int>(m_Split.m_Front.size());
        // Each front record wants one holder on its own mass, even when that is more than the
        // holding number. Holders beyond the records go to the mass of the first province in the
        // theatre's first area.
        if (m_Split.m_Hold <= front)
            return masses;
        if (const CTheatre* theatre = CAIUnit::GetTheatre(m_Agent))
            if (!theatre->GetAreas().empty() && !theatre->GetAreas().front()->IsEmpty())
                AddToMass(masses, GetLandMass(*theatre->GetAreas().front()->GetProvinces().front()),
                          m_Split.m_Hold - front);
        return masses;
    }

    // Brings the holder list in line with the wants of each mass, dropping or adding one division
    // at a time. Holders on a mass without a record are left as they are.
    void BalanceLandMasses()
    {
        for (const SLandMass& mass : CountMasses())
        {
            std::vector<CArmy*> onMass;
            for (CArmy* holder : m_Split.m_Holders)
                if (const CProvince* position = CAIUnit::GetPosition(*holder); position != nullptr &&
                                                                                GetLandMass(*position) == mass.m_Mass)
                    onMass.push_back(holder);
            while (static_cast<int>(onMass.size()) > mass.m_Wanted)
                DropWeakestHolder(onMass);
            // Ends when the mass has its holders or when AddBestHolder has no candidate or cannot
            // mark the one it chose.
            while (static_cast<int>(onMass.size()) < mass.m_Wanted)
                if (!AddBestHolder(onMass, mass.m_Mass))
                    break;
        }
    }

    // High values are kept longest. A division away from every front record is worth 1, one on a
    // record the record's weight, and militia or police add far more. Militia on a record of
    // weight 60 is worth 1060, a regular division there 60, so the regular one leaves first.
    float GetHolderValue(const CArmy& holder) const
    {
        float value = 1.0F;
        const CProvince* position = CAIUnit::GetPosition(holder);
        for (const std::unique_ptr<SFrontEntry>& entry : m_Split.m_Front)
            if (entry->m_Province == position)
            {
                value = entry->m_Weight;
                break;
            }
        if (HasSubUnitOfSlot(holder, SLOT_MILITIA_BRIGADE))
            value += 1000.0F;
        if (HasSubUnitOfSlot(holder, SLOT_POLICE_BRIGADE))
            value += 500.0F;
        return value;
    }

    void DropWeakestHolder(std::vector<CArmy*>& onMass)
    {
        float lowest = NO_HOLDER_VALUE;
        auto weakest = onMass.end();
        for (auto it = onMass.begin(); it != onMass.end(); ++it)
        {
            const float value = GetHolderValue(**it);
            if (value < lowest)
            {
                lowest = value;
                weakest = it;
            }
        }
        // Covers the case where no value lies below the start value. One holder must leave on each
        // call, or the loop in BalanceLandMasses would not end.
        if (weakest == onMass.end())
            weakest = onMass.begin();
        CArmy* dropped = *weakest;
        onMass.erase(weakest);
        // Relies on every division in onMass also being in the holder list; the two are filled and
        // emptied together.
        m_Split.m_Holders.erase(std::find(m_Split.m_Holders.begin(), m_Split.m_Holders.end(), dropped));
        SetHolding(*dropped, m_Own, false);
    }

    // Next to a country the strategy prepares a war against and is not yet
    // at war with.
    bool FacesComingWar(const CProvince& location) const
    {
        const CAIStrategy& strategy = m_Country.GetAIStrategy();
        bool found = false;
        ForEachAILandNeighbour(location, [&](CProvince& neighbour, int) {
            const CCountryTag& controller = neighbour.GetController();
            // A controller the country already fights does not count, so this stops being true
            // once the war has begun.
            found = found || (controller.IsValid() && strategy.IsPreparingWarWith(controller) &&
                              !m_Country.IsAtWarWith(controller, nullptr));
        });
        return found;
    }

    // The highest value becomes a holder first, which favours good garrison troops, divisions far
    // from the operations area and weak ones. The location must be known, which IsOnMass checks
    // beforehand.
    float GetCandidateValue(const CArmy& division) const
    {
        const CProvince& location = *division.GetLocation();
        float spread = 0.0F;
        if (!m_Agent.m_OperationsArea.empty())
        {
            std::int64_t sum = 0;
            for (const CProvince* province : m_Agent.m_OperationsArea)
                sum += GetDistance(location, *province);
            spread = static_cast<float>(sum) / static_cast<float>(m_Agent.m_OperationsArea.size()) + 10.0F;
        }
        float value = m_Agent.GetGarrisonValue(division) * 10.0F + spread / 5.0F;
        if (location.IsFrontProvince(false))
            value *= 0.75F;
        // A garrison value of 2 and an average distance of 40 give 20 + 50 / 5 = 30. A front
        // province lowers that to 22.5, and a strength of 0.9 multiplies by 0.6 for 13.5; at half
        // strength the factor would be 1.
        return value * (1.5F - static_cast<float>(GetStrengthRatio(division)) / 1000.0F);
    }

    // What keeps a division from holding whatever the land mass: armour on
    // the offensive, paratroopers while there are planes to carry them, a
    // war about to start next to it.
    bool IsKeptFromHolding(const CArmy& division) const
    {
        if (m_Agent.m_Offensive && IsArmoured(division))
            return true;
        if (!m_Agent.m_AirTransports.empty() && CAIUnit::GetArmyRole(division) == CAIUnit::ROLE_PARATROOPERS)
            return true;
        return FacesComingWar(*division.GetLocation());
    }

    // Neither the value nor the tests above change while holders are added,
    // so both are worked out once per division and run.
    struct SCandidate
    {
        // Kept apart from the value, as 0 is a possible value and cannot show that the work is
        // still to be done.
        bool m_Known = false;
        bool m_Kept = false;
        float m_Value = 0.0F;
    };

    // The cache runs parallel to the agent's divisions, so that list must not change during the
    // run. It is sized once on first use, which keeps the returned reference valid.
    const SCandidate& GetCandidate(std::size_t index)
    {
        if (m_Candidates.empty())
            m_Candidates.resize(m_Agent.m_Divisions.size());
        SCandidate& candidate = m_Candidates[index];
        if (!candidate.m_Known)
        {
            const CArmy& division = *m_Agent.m_Divisions[index];
            candidate.m_Known = true;
            candidate.m_Kept = IsKeptFromHolding(division);
            if (!candidate.m_Kept)
                candidate.m_Value = GetCandidateValue(division);
        }
        return candidate;
    }

    // A division already holding is refused, so one that took the mark is not chosen twice. The
    // location is tested beside the position because the value and the war test both read it
    // without a check.
    bool IsOnMass(const CArmy& division, const CContinent* mass) const
    {
        const CProvince* position = CAIUnit::GetPosition(division);
        return !division.IsAIHoldingPosition() && position != nullptr && division.GetLocation() != nullptr &&
               GetLandMass(*position) == mass;
    }

    // Picks the division of highest value that stands on the mass, or heads there, and may hold.
    // The first in the agent's list wins a tie.
    bool AddBestHolder(std::vector<CArmy*>& onMass, const CContinent* mass)
    {
        float highest = NO_CANDIDATE_VALUE;
        CArmy* best = nullptr;
        for (std::size_t i = 0; i < m_Agent.m_Divisions.size(); ++i)
        {
            CArmy* division = m_Agent.m_Divisions[i];
            if (!IsOnMass(*division, mass))
                continue;
            const SCandidate& candidate = GetCandidate(i);
            const float value = candidate.m_Value;
            if (!candidate.m_Kept && value > highest)
            {
                highest = value;
                best = division;
            }
        }
        if (best == nullptr)
            return false;
        onMass.push_back(best);
        m_Split.m_Holders.push_back(best);
        SetHolding(*best, m_Own, true);
        // A division of another country never takes the mark: the filling
        // stops rather than choose it again.
        return best->IsAIHoldingPosition();
    }

    CAIUnit& m_Agent;
    const CCountry& m_Country;
    const CCountryTag& m_Own;
    CAIUnit::SHoldingSplit& m_Split;
    // Set by MarkGarrisons, then read by the sizing, so it is zero until that step has run.
    int m_Garrisons = 0;
    // Counted by BuildFront, and lower than that count after SizeAgainstEnemies has limited it.
    int m_Critical = 0;
    std::vector<SCandidate> m_Candidates;
};
} // namespace front_operations

int CAIUnit::GetDesiredFrontDivisions(const CProvince& province)
{
    // The effective infrastructure is already held between 0.010 and 1.000.
    return front_operations::RoundHalfEven(province.GetInfrastructure().GetRaw(), 100);
}

// A third of the divisions, half for a faction leader, a fifth when the capital's area borders an
// enemy: of 30 that is 10, 15 or 6. The leader is tested first, so its threatened capital changes
// nothing. The contested front is taken off at the end and can make the result negative.
int CAIUnit::GetCapitalAllowance() const
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return 0;
    const int divisions = static_cast<int>(m_Divisions.size());
    int allowance = divisions / 3;
    const CProvince* capital = country->GetActingCapitalLocation();
    if (country->IsFactionLeader())
        allowance = divisions / 2;
    else if (capital != nullptr && capital->GetOwnerArea().IsValid() && capital->GetOwnerArea().BordersEnemy())
        allowance = divisions / 5;
    return allowance - m_ContestedFront;
}

// Runs three steps of falling priority: attack, reinforce, spread. Each later step starts only if
// no earlier one has moved a division, so a run does one kind of work and the rest waits for a
// later call.
bool CAIUnit::RunFrontOperations()
{
    const CCountry* country = GetCountry();
    if (m_Unit == nullptr || country == nullptr)
        return false;
    // A theatre with a theatre id and a parent leaves before any holding mark is touched; the
    // daily flag stays set as well.
    if (m_Unit->GetLevel() == LEVEL_THEATRE && !m_TheatreId.IsNull() && GetParent() != nullptr)
        return false;
    const bool withdrawing = m_Unit->GetPlan().GetStance() == STANCE_WITHDRAW;
    // List and index must come from the same pair, since the index points into the list.
    // BuildWithdrawEntries and BuildAttackEntries fill them.
    std::vector<std::unique_ptr<SFrontEntry>>& entries = withdrawing ? m_WithdrawEntries : m_AttackEntries;
    std::unordered_map<int, SFrontEntry*>& index = withdrawing ? m_WithdrawIndex : m_AttackIndex;
    const int allowance = GetCapitalAllowance();
    SHoldingSplit split;
    // Called before the moves even if nothing will move: it fills the split the next steps read,
    // and it also sets and clears holding marks on the divisions.
    SelectHoldingDivisions(split, static_cast<int>(entries.size()));
    bool moved = false;
    if (split.m_Free > 0 && !entries.empty())
        moved = AssignAttackForces(entries, index, split.m_Free, allowance);
    if (split.m_Hold > 0 && !moved)
        moved = ReinforceFronts(split.m_Holders, split.m_Front, split.m_Hold);
    if (!m_FrontDivisions.empty() && !m_OuterRing.empty() && !moved)
        moved = SpreadFrontDivisions();
    // Cleared whether or not a division moved, but not on the early returns above.
    m_RunDaily = false;
    return moved;
}

void CAIUnit::SelectHoldingDivisions(SHoldingSplit& split, int entryCount)
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    front_operations::CHoldingSplitter(*this, *country, split).Run(entryCount);
}

namespace front_operations
{
// The reinforcement of the front records from the holders.
class CFrontReinforcer
{
public:
    // Builds the index over the front records at once, so the record list must not grow or shrink
    // while this object lives.
    CFrontReinforcer(CAIUnit& agent, const CCountry& country, std::vector<std::unique_ptr<SFrontEntry>>& front,
                     int hold)
        : m_Agent(agent), m_Country(country), m_Front(front), m_Index(IndexEntries(front)), m_Hold(hold)
    {
    }

    // Works on a copy, so the holder list of the split stays as it was when the player's divisions
    // are added.
    void CollectCandidates(const std::vector<CArmy*>& holders)
    {
        m_Candidates = holders;
        if (!IsLocalCountry(m_Country))
            return;
        // The local player's divisions outside every agent's command fill
        // the front too.
        for (const std::unique_ptr<CUnit>& unit : m_Country.GetUnits().GetUnits())
        {
            CArmy* army = unit->AsArmy();
            if (army == nullptr || army->GetLevel() != LEVEL_DIVISION || CAIUnit::FindCommandingAgent(*army) != nullptr)
                continue;
            if (std::find(m_Candidates.begin(), m_Candidates.end(), army) == m_Candidates.end())
                m_Candidates.push_back(army);
        }
    }

    // Serves the front records in their order and fills each up to its quota before the next. The
    // counts are reset and taken afresh first, since the quotas are compared with divisions
    // already there or on their way.
    bool Run(int holderCount)
    {
        for (const std::unique_ptr<SFrontEntry>& entry : m_Front)
            entry->m_Assigned = entry->m_Present = 0;
        CAIUnit::CountEntryDivisions(m_Agent, m_Candidates, m_Front, true, false);
        m_Taken.assign(m_Candidates.size(), 0);
        const int records = static_cast<int>(m_Front.size());
        const int limit = CAIUnit::GetStackingLimit();
        bool moved = false;
        for (int i = 0; i < records; ++i)
        {
            SFrontEntry& entry = *m_Front[static_cast<std::size_t>(i)];
            const bool threatened = IsListed(m_Agent.m_ThreatenedProvinces, entry.m_Province);
            // Shares the holders out evenly and gives the remainder to the first records: seven
            // holders over three records make quotas of 3, 2 and 2.
            int quota = holderCount / records + (i < holderCount % records ? 1 : 0);
            // For a threatened province the sub-units of the armies moving into it raise the
            // quota, which the stacking limit then caps.
            if (threatened)
                quota += CountIncoming(*entry.m_Province);
            quota = std::min(quota, limit);
            // One where the province is not its own supply source. It makes such a record look
            // fuller by one division in SendBest, so it draws less from other records.
            const int g = entry.m_Province->GetSupplySource() == entry.m_Province->GetProvinceID() ? 0 : 1;
            // Ends in any case: each successful call uses up a candidate, and a failed one breaks
            // off.
            while (entry.m_Assigned < quota)
            {
                if (!SendBest(entry, threatened, g))
                    break;
                moved = true;
            }
        }
        return moved;
    }

private:
    int CountIncoming(const CProvince& province) const
    {
        std::vector<CArmy*> armies;
        m_Agent.CollectArmiesMovingInto(province, armies, true, m_Country.GetTag());
        int subUnits = 0;
        for (const CArmy* army : armies)
            subUnits += army->GetSubUnitCount();
        return subUnits;
    }

    // Whether the candidate may leave its position (where it stands, or is
    // heading) for the record: from its own area or the theatre's, and not
    // from hostile or threatened ground.
    bool IsFreeToGo(const CArmy& candidate, const SFrontEntry& entry, const CProvince* position) const
    {
        if (position == nullptr || position == entry.m_Province || IsMoveLocked(candidate) ||
            IsInRunningCombat(candidate))
            return false;
        const COwnerArea* area = &position->GetOwnerArea();
        if (area != &entry.m_Province->GetOwnerArea() &&
            std::find(m_Agent.m_TheatreAreas.begin(), m_Agent.m_TheatreAreas.end(), area) ==
                m_Agent.m_TheatreAreas.end())
            return false;
        return !IsHostileHolder(m_Country, position->GetController(), position) &&
               !IsListed(m_Agent.m_ThreatenedProvinces, position);
    }

    static bool IsMoveLocked(const CArmy& army) { return CAIUnit::IsMoveLocked(army); }

    // Sends the nearest candidate that may go, and returns false when none is left. A division on
    // another record may leave only if that record is the better filled one, unless the province
    // to fill is threatened.
    bool SendBest(SFrontEntry& entry, bool threatened, int g)
    {
        const float fill = static_cast<float>(g + entry.m_Assigned) / static_cast<float>(m_Hold);
        std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
        std::size_t best = m_Candidates.size();
        for (std::size_t i = 0; i < m_Candidates.size(); ++i)
        {
            const CArmy& candidate = *m_Candidates[i];
            const CProvince* position = CAIUnit::GetPosition(candidate);
            if (m_Taken[i] != 0 || !IsFreeToGo(candidate, entry, position))
                continue;
            float here = 0.0F;
            if (const SFrontEntry* own = FindEntry(m_Index, position); own != nullptr && !threatened)
            {
                here = own->m_Weight;
                if (here > 0.0F)
                {
                    const int spare = entry.m_Weight <= here && g == 1 ? 1 : 0;
                    // Both sides are divided by the same positive number, so this compares counts.
                    // With one division assigned and a zero offset, a record with one division
                    // present gives none away, while one with two may give one.
                    if (fill >= static_cast<float>(own->m_Present - spare) / static_cast<float>(m_Hold))
                        continue;
                }
            }
            std::int64_t cost = GetSquaredDistance(*position, *entry.m_Province);
            // A security division counts as twice as costly when it would leave a heavier record
            // for a lighter one. For a threatened province the weight here stays 0, so the
            // surcharge does not apply.
            if (CAIUnit::GetArmyRole(candidate) == CAIUnit::ROLE_SECURITY && here > entry.m_Weight)
                cost *= 2;
            // The costly tests last: they decide only between the cheapest.
            if (cost >= lowest || !m_Agent.CanTakeUnit(candidate, nullptr, true, false) ||
                !entry.m_Province->CanBeReachedBy(candidate, false, false))
                continue;
            lowest = cost;
            best = i;
        }
        if (best == m_Candidates.size())
            return false;
        Send(*m_Candidates[best], entry);
        m_Taken[best] = 1;
        return true;
    }

    void Send(CArmy& division, SFrontEntry& entry)
    {
        const CProvince* position = CAIUnit::GetPosition(division);
        // The old record is corrected before the move, because the controller writes the new
        // destination at once and the position would then no longer lead back to it. The present
        // count falls only if the division really stood there and was not merely heading there.
        if (SFrontEntry* left = FindEntry(m_Index, position))
        {
            --left->m_Assigned;
            if (division.GetLocation() == position)
                --left->m_Present;
        }
        m_Agent.GetAI().MoveUnit(&division, entry.m_Province->GetProvinceID(), 0, true, true);
        ++entry.m_Assigned;
    }

    CAIUnit& m_Agent;
    const CCountry& m_Country;
    std::vector<std::unique_ptr<SFrontEntry>>& m_Front;
    CEntryIndex m_Index;
    // Must be above zero, as both fill shares in SendBest are divided by it; ReinforceFronts
    // checks this.
    int m_Hold;
    std::vector<CArmy*> m_Candidates;
    // A division sent once is not chosen again in the run, even when the
    // controller refused the move.
    std::vector<char> m_Taken;
};

// What the neighbours of a front division's location hold.
struct SFrontWatch
{
    bool m_Hostile = false;
    bool m_Crossing = false;
    int m_HostileUnits = 0;
};

SFrontWatch WatchNeighbours(const CAIStrategy& strategy, const CProvince& location)
{
    SFrontWatch watch;
    ForEachAILandNeighbour(location, [&](CProvince& neighbour, int type) {
        if (!strategy.IsHostile(neighbour.GetController()))
            return;
        watch.m_Hostile = true;
        watch.m_Crossing = type == ADJACENCY_SEA || type == ADJACENCY_RIVER;
        for (const CList<CUnit*>::CNode* node = neighbour.GetUnits().GetHead(); node != nullptr;
             node = node->GetNext())
        {
            const CUnit* unit = node->GetValue();
            if (!node->IsRemoved() && unit != nullptr && unit->IsLand() && strategy.IsHostile(unit->GetOwner()))
                ++watch.m_HostileUnits;
        }
    });
    return watch;
}

// The idle divisions of the country and its war partners beside the
// division in its location.
int CountSupport(const CCountry& country, const CUnit& division)
{
    int count = 0;
    const CProvince& location = *division.GetLocation();
    for (const CList<CUnit*>::CNode* node = location.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
    {
        const CUnit* unit = node->GetValue();
        // The division itself, busy units and formations other than divisions give no support, so
        // a lone idle division counts 0.
        if (node->IsRemoved() || unit == nullptr || unit == &division || unit->GetLevel() != LEVEL_DIVISION ||
            IsUnitBusy(*unit))
            continue;
        if (IsOwnUnit(*unit, country.GetTag()) || country.IsWarPartnerOf(unit->GetOwner()))
            ++count;
    }
    return count;
}

// A fit division holds a line that faces the enemy behind a crossing or a
// fort, or where its partners there are too few for the enemy next to it.
bool StaysOnLine(const CCountry& country, const CArmy& division)
{
    double strength = 0.0;
    double organisation = 0.0;
    division.GetStrengthAndOrganisation(strength, organisation);
    // Both ratios must lie above the limit. A division at 0.3 or less in either is not kept on the
    // line by this test, even next to an enemy.
    if (strength <= FIT_RATIO || organisation <= FIT_RATIO)
        return false;
    const CProvince& location = *division.GetLocation();
    const SFrontWatch watch = WatchNeighbours(country.GetAIStrategy(), location);
    if (watch.m_Hostile && (watch.m_Crossing || location.GetFortLevel() >= 1))
        return true;
    if (watch.m_HostileUnits <= 0)
        return false;
    const int support = CountSupport(country, division);
    // With five hostile units next door the half is cut to 2: one supporting division keeps this
    // one in place, two let it go. Without any support it stays whatever the number.
    return support == 0 || support < watch.m_HostileUnits / 2;
}

// One record per province of the outer ring, wanting as many front
// divisions as its roads carry.
std::vector<std::unique_ptr<SFrontEntry>> BuildRingRecords(const std::vector<CProvince*>& provinces)
{
    std::vector<std::unique_ptr<SFrontEntry>> ring;
    ring.reserve(provinces.size());
    for (CProvince* province : provinces)
    {
        auto entry = std::make_unique<SFrontEntry>();
        entry->m_Province = province;
        entry->m_Needed = CAIUnit::GetDesiredFrontDivisions(*province);
        ring.push_back(std::move(entry));
    }
    return ring;
}

// A front division free to be placed elsewhere: idle, not holding, and not
// on a ring province that still wants it.
bool MayLeaveLine(const CArmy& division, const CProvince* position, const SFrontEntry* here)
{
    if (CAIUnit::IsMoveLocked(division) || IsInRunningCombat(division) ||
        division.GetOrder().GetType() != TOKEN_none || division.IsAIHoldingPosition() || position == nullptr ||
        division.GetLocation() == nullptr)
        return false;
    // On a ring province the division may go only if more are assigned than needed: with three
    // needed the fourth may leave, the third may not. Off the ring there is no such bound.
    return here == nullptr || here->m_Needed < here->m_Assigned;
}

// The ring record nearest the location, fewer divisions there and a
// shorter way from supply counting for it.
SFrontEntry* ChooseRingRecord(const std::vector<std::unique_ptr<SFrontEntry>>& ring, const SFrontEntry* here,
                              const CProvince& location)
{
    const std::int64_t steps = location.GetSupplyPassValue();
    std::int64_t lowest = NO_SPREAD_COST;
    SFrontEntry* best = nullptr;
    for (const std::unique_ptr<SFrontEntry>& entry : ring)
    {
        if (entry.get() == here)
            continue;
        // Each division assigned costs as much as 20 of distance, each step nearer to supply saves
        // 30. From a location with pass value 5, a record at distance 100 with one division and
        // value 5 costs 120; an empty one at 130 with value 4 costs 100 and wins.
        const std::int64_t cost = std::int64_t{GetDistance(*entry->m_Province, location)} +
                                  20 * std::int64_t{entry->m_Assigned} -
                                  30 * (steps - entry->m_Province->GetSupplyPassValue());
        if (cost < lowest)
        {
            lowest = cost;
            best = entry.get();
        }
    }
    return best;
}
} // namespace front_operations

bool CAIUnit::ReinforceFronts(const std::vector<CArmy*>& holders, std::vector<std::unique_ptr<SFrontEntry>>& front,
                              int hold)
{
    const CCountry* country = GetCountry();
    // Without front records there is nothing to fill, and the fill shares
    // need a holding number.
    if (country == nullptr || front.empty() || hold <= 0)
        return false;
    front_operations::CFrontReinforcer reinforcer(*this, *country, front, hold);
    reinforcer.CollectCandidates(holders);
    // The quotas come from the holders alone. Divisions of the local player that were added as
    // candidates widen the choice without raising the number wanted.
    return reinforcer.Run(static_cast<int>(holders.size()));
}

// Moves front divisions that are not needed where they are to the ring province that suits them
// best. The counts are adjusted after every order, so later divisions in the list see the ring as
// it will be and spread out instead of all choosing the same province.
bool CAIUnit::SpreadFrontDivisions()
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return false;
    std::vector<std::unique_ptr<SFrontEntry>> ring = front_operations::BuildRingRecords(m_OuterRing);
    const front_operations::CEntryIndex index = front_operations::IndexEntries(ring);
    CountEntryDivisions(*this, m_FrontDivisions, ring, true, false);
    bool moved = false;
    for (CArmy* division : m_FrontDivisions)
    {
        const CProvince* position = GetPosition(*division);
        SFrontEntry* here = front_operations::FindEntry(index, position);
        // The cheap test comes first and also guarantees a location, which StaysOnLine and the
        // choice of a record read without checking.
        if (!front_operations::MayLeaveLine(*division, position, here) ||
            front_operations::StaysOnLine(*country, *division))
            continue;
        SFrontEntry* best = front_operations::ChooseRingRecord(ring, here, *division->GetLocation());
        if (best == nullptr)
            continue;
        if (here != nullptr)
        {
            // Lowering the count here can make the old province want its remaining divisions, so
            // the next one in the loop may have to stay.
            --here->m_Assigned;
            if (division->GetLocation() == position)
                --here->m_Present;
        }
        GetAI().MoveUnit(division, best->m_Province->GetProvinceID(), 0, true, true);
        ++best->m_Assigned;
        // Tells that an order was given, not that the controller carried it out, since the result
        // of the move is not read.
        moved = true;
    }
    return moved;
}
