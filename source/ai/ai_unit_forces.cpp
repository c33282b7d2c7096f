// How a military agent sorts the forces under its command: its armies, the
// divisions it holds the line with and those it keeps in reserve, its
// headquarters, paratroopers, fleets, transport fleets and air units. The
// views are rebuilt from the country's units, in the order of its list.

#include "ai/ai_unit.h"

#include "ai/ai_strategy.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "map/adjacency.h"
#include "map/area_group.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "unitcommands/expedition_commands.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_list.h"
#include "units/unit_owners.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace
{
// Front-line divisions per province id during one classification; looked
// up, never walked.
using CFrontCounts = std::unordered_map<int, int>;

// No candidate scores this low: the fill's start value.
constexpr double NO_FRONT_SCORE = -100000.0;
// A land combat in the province keeps divisions next to the enemy out.
constexpr int LAND_COMBAT_KIND = 1;

struct SForceCondition
{
    double m_Strength = 0.0;
    double m_Organisation = 0.0;
};

SForceCondition GetForceCondition(const CUnit& unit)
{
    SForceCondition condition;
    unit.GetStrengthAndOrganisation(condition.m_Strength, condition.m_Organisation);
    return condition;
}

// A slot without a valid sub-unit type matches nothing, so a missing definition never makes two
// invalid types look equal.
bool IsSubUnitOfSlot(const CSubUnit& subUnit, ESubUnitSlot slot)
{
    const CSubUnitDefinition& type = CSubUnitDataBase::GetInstance().GetSlot(slot);
    return type.IsValid() && subUnit.GetType().GetIndex() == type.GetIndex();
}

// A mixed division is judged by its front sub-unit alone; one without sub-units matches no slot.
bool IsFirstSubUnitOfSlot(const CUnit& unit, ESubUnitSlot slot)
{
    return !unit.GetSubUnits().empty() && IsSubUnitOfSlot(*unit.GetSubUnits().front(), slot);
}

// The division drops the remainder: a raw value of 2500 gives 2 and 999 gives 0, so a building
// just short of its first whole level counts as none.
int WholeThousandths(CFixedPoint value)
{
    return value.GetRaw() / 1000;
}

bool HasTransportCapability(const CUnit& unit)
{
    return unit.GetTransportCapability() >= 1;
}

// A destination that is unset or finds no province falls back to the location, which can itself be
// null; callers test the result.
CProvince* DestinationOrLocation(const CUnit& unit)
{
    if (COrvAI::GetReadableAIDestination(unit) > 0)
        if (CProvince* destination = CUnit::FindProvince(COrvAI::GetReadableAIDestination(unit)))
            return destination;
    return unit.GetLocation();
}

// A null province gets the null area, so callers can compare areas by address without a test of
// their own.
COwnerArea& ForceAreaOf(const CProvince* province)
{
    return province != nullptr ? province->GetOwnerArea() : GetNullOwnerArea();
}

// Closes the gap instead of moving the last entry into it, so the order by range in the air units
// and the list order elsewhere survive. A unit that is not listed changes nothing.
template <class TUnit>
void EraseFirstOf(std::vector<TUnit*>& units, const CUnit& unit)
{
    const auto found =
        std::find_if(units.begin(), units.end(), [&unit](const TUnit* listed) { return listed == &unit; });
    if (found != units.end())
        units.erase(found);
}

// The agent of the unit, else of the first sibling after it that has one.
const CAIAgent* FindCarrierAgent(const CUnit& unit)
{
    if (unit.GetAIAgent() != nullptr || unit.GetParent() == nullptr)
        return unit.GetAIAgent();
    const std::vector<CUnit*>& siblings = unit.GetParent()->GetChildren();
    auto after = std::find(siblings.begin(), siblings.end(), &unit);
    if (after == siblings.end())
        return nullptr;
    // The search starts behind the unit itself; siblings listed before it are not asked.
    for (++after; after != siblings.end(); ++after)
        if ((*after)->GetAIAgent() != nullptr)
            return (*after)->GetAIAgent();
    return nullptr;
}

// A carrier air group whose carrier the agent commands.
bool IsCarrierGroupOf(const CUnit& unit, const CAIUnit& agent)
{
    const CAir* air = unit.AsAir();
    if (air == nullptr || unit.GetSubUnits().empty() || !unit.GetSubUnits().front()->GetType().IsCag())
        return false;
    const CShip* ship = air->GetCarrierShip();
    // The owner is compared before FindCarrierAgent runs, and the short circuit keeps that call
    // from touching a foreign unit.
    const CUnit* carrier = ship != nullptr ? ship->GetUnit() : nullptr;
    // Another country's agents are its own AI's, read on another thread.
    return carrier != nullptr && carrier->GetOwner() == agent.GetCountryTag() && FindCarrierAgent(*carrier) == &agent;
}

// The strength below which a division goes to the front line, from the
// power ratio of the headquarters' plan.
double GetFrontThreshold(const CUnit* headquarters)
{
    // Without a headquarters the ratio is 0.0, which ends in the lowest band, 0.2. The better the
    // ratio, the higher the limit and the more worn divisions go to the line: a ratio of 1.0 gives
    // 0.5, 1.8 gives 0.6. The limits are strict, so exactly 2.0 still gives 0.6.
    const double ratio =
        headquarters != nullptr ? headquarters->GetPlan().GetPowerRatio().GetRaw() / 1000.0 : 0.0;
    if (ratio > 2.0)
        return 0.7;
    if (ratio > 1.5)
        return 0.6;
    if (ratio < 0.25)
        return 0.2;
    if (ratio < 0.5)
        return 0.3;
    if (ratio < 0.75)
        return 0.4;
    return 0.5;
}

// Keeps the vector sorted from the longest range to the shortest. Among equal ranges the newcomer
// goes first: a 500 added to 900, 500, 300 lands between the 900 and the old 500.
void InsertByRange(std::vector<CAir*>& units, CAir& unit)
{
    const std::int32_t range = unit.GetStatistics().GetStatistic(STAT_RANGE).GetRaw();
    const auto before = std::find_if(units.begin(), units.end(), [range](const CAir* listed) {
        return listed->GetStatistics().GetStatistic(STAT_RANGE).GetRaw() <= range;
    });
    units.insert(before, &unit);
}

// Serves one classification. Sort must have seen every unit before SizeFront reads the size of the
// reserve; ThinFront and FillFront then move divisions between reserve and front to meet m_Wanted.
// It writes straight into the agent's vectors, which must be empty at the start, and holds only a
// reference to the agent.
class CForceSorter
{
public:
    CForceSorter(CAIUnit& agent, bool hadAirTransport)
        : m_Agent(agent), m_Country(agent.GetCountry()), m_HadAirTransport(hadAirTransport),
          m_Threshold(GetFrontThreshold(agent.GetUnit())),
          m_TheatreLevel(agent.GetUnit() != nullptr && agent.GetUnit()->GetLevel() == LEVEL_THEATRE),
          m_Theatre(m_TheatreLevel ? CAIUnit::GetTheatre(agent) : nullptr),
          m_Stance(agent.GetUnit() != nullptr ? agent.GetUnit()->GetPlan().GetStance() : 0)
    {
    }

    void Sort(CUnit& unit);
    void SizeFront();
    void ThinFront();
    void FillFront();

private:
    void SortArmy(CArmy& army);
    void DropStagingWithoutAirBase(CArmy& army) const;
    void ChooseSet(CArmy& army);
    void CountContested(const CArmy& army);
    bool IsContested(const CUnit& unit, const CProvince& position) const;
    void ToFront(CArmy& army);
    // The fill's score of a reserve division; false when it may not go.
    bool ScoreReserve(const CArmy& army, double& score) const;
    // Whether a land neighbour is an enemy's; false (skip) when one is
    // ground whose controller the strategy prepares war against.
    bool ReadNeighbours(const CProvince& province, bool& hostile) const;
    int CountAt(const CProvince* province) const;
    bool IsInMainArea(const CProvince* province) const;

    CAIUnit& m_Agent;
    CCountry* m_Country;
    // Whether the agent had air transports before its vectors were cleared; the new list is still
    // incomplete while armies are being sorted.
    bool m_HadAirTransport;
    double m_Threshold;
    bool m_TheatreLevel;
    // Set only for an agent at theatre level. Null means no limit by area: IsInMainArea then
    // accepts any province.
    CTheatre* m_Theatre;
    int m_Stance;
    // The start value stands when SizeFront sets no size. ThinFront's bound of m_Wanted + 2 is
    // then 0, so each division fit enough is released, and FillFront adds none.
    int m_Wanted = -2;
    // Keyed by where the division stands, not by where it is heading. Each move into or out of the
    // front set must adjust it, since the fill's scores read it.
    CFrontCounts m_Counts;
};

int CForceSorter::CountAt(const CProvince* province) const
{
    if (province == nullptr)
        return 0;
    const auto found = m_Counts.find(province->GetProvinceID());
    return found != m_Counts.end() ? found->second : 0;
}

bool CForceSorter::IsInMainArea(const CProvince* province) const
{
    return m_Theatre == nullptr || &ForceAreaOf(province) == &m_Theatre->GetMainOwnerArea();
}

void CForceSorter::Sort(CUnit& unit)
{
    // Done before the command test below, so the mark is cleared on all units of the country that
    // are passed in, including those of its other agents.
    unit.SetAILoadAssigned(false);
    const bool carrierGroup = IsCarrierGroupOf(unit, m_Agent);
    // Also ahead of the command test: targets are gathered from the country's invasion fleets
    // whoever commands them. Two fleets with one target list it twice.
    if (const CNavy* navy = unit.AsNavy(); navy != nullptr && navy->GetOrder().GetType() == TOKEN_invasion)
        if (CProvince* target = navy->GetOrder().GetTargetProvince())
            m_Agent.m_InvasionTargets.push_back(target);
    // A carrier's air group is let through even if the command chain gives it to another agent,
    // because it goes with its ship.
    if (CAIUnit::FindCommandingAgent(unit) != &m_Agent && !carrierGroup)
        return;
    if (CArmy* army = unit.AsArmy())
        SortArmy(*army);
    else if (CNavy* navy = unit.AsNavy())
    {
        m_Agent.m_Navies.push_back(navy);
        // A damaged fleet is left out of the transports unless it already has units aboard; with
        // cargo it stays listed.
        if (HasTransportCapability(*navy) && (!navy->GetCarriedUnits().empty() || !CAIUnit::NeedsRepair(*navy)))
            m_Agent.m_TransportFleets.push_back(navy);
    }
    else if (CAir* air = unit.AsAir())
    {
        InsertByRange(m_Agent.m_AirUnits, *air);
        if (HasTransportCapability(*air))
            m_Agent.m_AirTransports.push_back(air);
    }
}

void CForceSorter::SortArmy(CArmy& army)
{
    // A support attack whose combat is no longer active has nothing left to support, so the move
    // is cancelled. A retreating army is exempt, since its move is not the agent's to stop.
    if (army.GetOrder().GetType() == TOKEN_support_attack && !GetUnitOwners().IsCombatActiveForSide(army) &&
        !CAIUnit::IsMoveLocked(army))
        m_Agent.GetAI().CancelUnitMove(army);
    m_Agent.m_Armies.push_back(&army);
    if (CAIUnit::GetArmyRole(army) == CAIUnit::ROLE_PARATROOPERS)
    {
        // This list is kept beside the others: ChooseSet may still put the same army into the
        // front or the reserve.
        m_Agent.m_Paratroopers.push_back(&army);
        DropStagingWithoutAirBase(army);
    }
    ChooseSet(army);
}

// The staging province is saved with the army: the command clears it.
void CForceSorter::DropStagingWithoutAirBase(CArmy& army) const
{
    if (army.GetStagingProvince() <= 0)
        return;
    const CProvince* staging = CUnit::FindProvince(army.GetStagingProvince());
    const CProvinceBuilding* base = staging != nullptr ? staging->GetAirBaseBuilding() : nullptr;
    // Only the staging province is set to 0; the target is passed on as it was. A base of raw size
    // 999 counts as no base, one of 1000 is kept.
    if (base == nullptr || WholeThousandths(base->GetCurrentSize()) < 1)
        m_Agent.PostCommand(std::make_unique<CSetAIParamCommand>(army, army.GetTargetProvince(), 0));
}

// The tests run from the strongest claim down, and the first that holds decides. An army on an
// overseas task or a paratrooper held for air transport stays in m_Armies but enters neither
// m_Divisions nor the front or reserve, so the sizing does not count it.
void CForceSorter::ChooseSet(CArmy& army)
{
    if (m_Agent.IsOnOverseasTask(army))
    {
        army.SetAIFrontLine(false);
        return;
    }
    if (army.GetLevel() != LEVEL_DIVISION)
    {
        m_Agent.m_SubHQs.push_back(&army);
        return;
    }
    const int role = CAIUnit::GetArmyRole(army);
    if (m_HadAirTransport && role == CAIUnit::ROLE_PARATROOPERS)
    {
        army.SetAIFrontLine(false);
        return;
    }
    bool front = army.IsAIFrontLine();
    bool inMainArea = true;
    // A division outside the theatre's main area loses its place in the line and cannot regain it
    // in the test below. It goes to the reserve, from which FillFront may still take it if its
    // province lies in one of m_TheatreAreas.
    if (m_Theatre != nullptr && !IsInMainArea(army.GetLocation()))
    {
        inMainArea = false;
        front = false;
        army.SetAIFrontLine(false);
    }
    // A division already marked for the line skips this test and stays until ThinFront finds it
    // fit. With a threshold of 0.5, a strength of 0.45 sends a division to the line, and so does
    // an organisation of 0.25 at full strength.
    if (!front && m_Agent.m_Offensive && inMainArea)
    {
        const SForceCondition condition = GetForceCondition(army);
        front = role == CAIUnit::ROLE_PARATROOPERS || m_Threshold > condition.m_Strength ||
                0.3 > condition.m_Organisation;
    }
    if (front)
    {
        ToFront(army);
        return;
    }
    // m_Divisions holds front and reserve together in sorting order; the later moves between those
    // two sets leave it alone.
    m_Agent.m_ReserveDivisions.push_back(&army);
    m_Agent.m_Divisions.push_back(&army);
    CountContested(army);
}

void CForceSorter::ToFront(CArmy& army)
{
    if (army.GetLocation() != nullptr)
        ++m_Counts[army.GetLocation()->GetProvinceID()];
    army.SetAIFrontLine(true);
    m_Agent.m_FrontDivisions.push_back(&army);
    m_Agent.m_Divisions.push_back(&army);
}

void CForceSorter::CountContested(const CArmy& army)
{
    const CProvince* position = DestinationOrLocation(army);
    if (position != nullptr && IsContested(army, *position))
        ++m_Agent.m_ContestedFront;
}

bool CForceSorter::IsContested(const CUnit& unit, const CProvince& position) const
{
    const CProvince* capital = m_Country != nullptr ? m_Country->GetActingCapitalLocation() : nullptr;
    const COwnerArea& area = position.GetOwnerArea();
    const CAreaGroup* group = area.GetOwnerAreaGroup();
    // The capital is null when there is no country, so this test also guards the uses of m_Country
    // further down.
    if (!area.IsValid() || capital == nullptr || !capital->GetOwnerArea().IsValid() || group == nullptr)
        return false;
    const std::vector<COwnerArea*>& areas = group->GetAreas();
    // Only ground in the capital's own area group can count as contested.
    if (std::find(areas.begin(), areas.end(), &capital->GetOwnerArea()) == areas.end())
        return false;
    const CCountryTag& own = m_Agent.GetCountryTag();
    const CCountryTag& controller = position.GetController();
    if (controller != own && m_Country->IsWarPartnerOf(controller))
        return true;
    const CProvince* headquarters = m_Agent.GetUnit() != nullptr ? m_Agent.GetUnit()->GetLocation() : nullptr;
    // Enemy ground counts only while the headquarters stands on ground the country does not
    // control and the unit itself stands on a war partner's.
    return m_Country->IsAtWarWith(controller, &position) && headquarters != nullptr &&
           headquarters->GetController() != own && unit.GetLocation() != nullptr &&
           m_Country->IsWarPartnerOf(unit.GetLocation()->GetController());
}

// Turns the reserve and m_OperationsArea into a wanted front size. With 30 in reserve and 12
// entries in the area, 30 exceeds 18, so stance 1 or 4 wants 3, stance 3 wants 4 and any other 6.
// With 18 in reserve the result is 0.
void CForceSorter::SizeFront()
{
    const int reserve = static_cast<int>(m_Agent.m_ReserveDivisions.size());
    if (!m_Agent.m_Offensive || (reserve <= 10 && m_TheatreLevel))
        return;
    const int area = static_cast<int>(m_Agent.m_OperationsArea.size());
    m_Wanted = 0;
    if (reserve > 1.5 * area)
    {
        const int divisor = m_Stance == 4 || m_Stance == 1 ? 10 : m_Stance == 3 ? 7 : 5;
        m_Wanted = reserve / divisor;
    }
    // A reserve too small for the area makes the size negative: 8 divisions for 12 entries give
    // -4, so ThinFront releases all that are fit and FillFront adds none.
    if (area > reserve - m_Wanted)
        m_Wanted = reserve - area;
}

void CForceSorter::ThinFront()
{
    std::vector<CArmy*>& front = m_Agent.m_FrontDivisions;
    // The margin of two keeps divisions from swinging between the sets: with 3 wanted, a front of
    // 5 stays as it is, one of 6 loses a division, and FillFront acts only below 3. The bound can
    // be negative, so the loop also relies on the exit below when the front is empty.
    while (static_cast<int>(front.size()) > m_Wanted + 2)
    {
        auto chosen = front.end();
        double best = 0.0;
        for (auto it = front.begin(); it != front.end(); ++it)
        {
            const SForceCondition condition = GetForceCondition(**it);
            // Worn divisions are never released, so the front can remain above its wanted size
            // when only such divisions are left.
            if (condition.m_Strength < 0.33 || condition.m_Organisation < 0.75)
                continue;
            double score = condition.m_Strength + condition.m_Organisation;
            if (CAIUnit::GetArmyRole(**it) == CAIUnit::ROLE_PARATROOPERS)
                score += 1.0;
            // The first fit division is taken whatever its score; after that only a higher one
            // replaces it, so a tie goes to the earlier entry.
            if (chosen == front.end() || score > best)
            {
                chosen = it;
                best = score;
            }
        }
        if (chosen == front.end())
            return;
        // The army is taken out of the iterator first, because the erase invalidates it.
        CArmy& army = **chosen;
        front.erase(chosen);
        m_Agent.m_ReserveDivisions.push_back(&army);
        army.SetAIFrontLine(false);
        if (army.GetLocation() != nullptr)
            --m_Counts[army.GetLocation()->GetProvinceID()];
    }
}

// Picks one division per round and scores the whole reserve again each time, since every pick
// raises the count of its province and lowers the score of others there. Ends early when no
// division qualifies.
void CForceSorter::FillFront()
{
    std::vector<CArmy*>& reserve = m_Agent.m_ReserveDivisions;
    while (static_cast<int>(m_Agent.m_FrontDivisions.size()) < m_Wanted && !reserve.empty())
    {
        auto chosen = reserve.end();
        // Scores can be negative, so a start at 0.0 would turn down divisions that may go.
        double best = NO_FRONT_SCORE;
        for (auto it = reserve.begin(); it != reserve.end(); ++it)
        {
            double score = 0.0;
            if (ScoreReserve(**it, score) && score > best)
            {
                chosen = it;
                best = score;
            }
        }
        if (chosen == reserve.end())
            return;
        CArmy& army = **chosen;
        reserve.erase(chosen);
        m_Agent.m_FrontDivisions.push_back(&army);
        army.SetAIFrontLine(true);
        if (army.GetLocation() != nullptr)
            ++m_Counts[army.GetLocation()->GetProvinceID()];
    }
}

// When the result is false, hostile holds only what was read up to that neighbour, so test the
// result first. A province without a template, or an agent without a country, reads as having no
// enemy beside it.
bool CForceSorter::ReadNeighbours(const CProvince& province, bool& hostile) const
{
    hostile = false;
    if (province.GetTemplate() == nullptr || m_Country == nullptr)
        return true;
    for (const SAdjacency& link : province.GetTemplate()->GetAdjacencies())
    {
        const CProvince* neighbour = CUnit::FindProvince(link.m_Neighbour);
        if (link.m_Type == ADJACENCY_IMPASSABLE || neighbour == nullptr || !IsLandProvince(*neighbour) ||
            !IsProvinceInPlay(*neighbour) || neighbour->GetController() == m_Agent.GetCountryTag())
            continue;
        // War is tested first, so a neighbour already at war counts as hostile even if the
        // strategy also prepares war against it.
        if (m_Country->IsAtWarWith(neighbour->GetController(), neighbour))
            hostile = true;
        else if (m_Country->GetAIStrategy().IsPreparingWarWith(neighbour->GetController()))
            return false;
    }
    return true;
}

bool CForceSorter::ScoreReserve(const CArmy& army, double& score) const
{
    const CProvince* place = DestinationOrLocation(army);
    if (place == nullptr)
        return false;
    if (m_Theatre != nullptr && !IsInMainArea(place))
    {
        const std::vector<COwnerArea*>& areas = m_Agent.m_TheatreAreas;
        if (std::find(areas.begin(), areas.end(), &place->GetOwnerArea()) == areas.end())
            return false;
    }
    bool hostile = false;
    if (!ReadNeighbours(*place, hostile))
        return false;
    // Beside an enemy, the only division in a province is not taken; from two upwards one may be.
    if (hostile && (place->HasBattleOfKind(LAND_COMBAT_KIND) || place->GetUnits().GetTotalAmountOfDivisions() < 2))
        return false;
    const SForceCondition condition = GetForceCondition(army);
    const int role = CAIUnit::GetArmyRole(army);
    // Worn divisions score highest: strength 0.6 and organisation 0.8 give (0.2 + 0.4) * 5 = 3.0.
    // Dug in, that becomes 4.0, and for a fast division under stance 2 it becomes 6.0.
    score = ((1.0 - condition.m_Organisation) + (1.0 - condition.m_Strength)) * 5.0;
    if (army.GetDigIn().GetRaw() > 0)
        score += 1.0;
    if (role == CAIUnit::ROLE_PARATROOPERS)
        score += 0.9;
    if (army.IsAIFrontLine())
        score += 0.2;
    // Stances below 3 draw fast and armoured divisions into the line; from 3 upwards the same
    // divisions are held back and militia goes first.
    if (m_Stance < 3)
        score += role == CAIUnit::ROLE_FAST ? 2.0 : role == CAIUnit::ROLE_ARMOUR ? 1.0 : 0.0;
    else
    {
        score -= role == CAIUnit::ROLE_ARMOUR ? 2.0 : role == CAIUnit::ROLE_FAST ? 1.5 : 0.0;
        if (IsFirstSubUnitOfSlot(army, SLOT_MILITIA_BRIGADE))
            score += 2.0;
        else if (IsFirstSubUnitOfSlot(army, SLOT_BERGSJAEGER_BRIGADE))
            score -= 2.0;
    }
    // Spreads the line along the enemy: three front divisions already in the province cost 3.0, as
    // much as 0.6 of missing strength adds.
    if (hostile)
        score -= CountAt(place);
    return true;
}
} // namespace

// Rebuilds all views from nothing, so pointers from the last run do not linger. Without a country
// the vectors stay empty and the sizing steps have nothing to move.
void CAIUnit::ClassifyForces()
{
    // Must be read before the clearing below, which would make it false every time.
    const bool hadAirTransport = !m_AirTransports.empty();
    m_Divisions.clear();
    m_ReserveDivisions.clear();
    m_SubHQs.clear();
    m_FrontDivisions.clear();
    m_Paratroopers.clear();
    m_Armies.clear();
    m_AirUnits.clear();
    m_AirTransports.clear();
    m_Navies.clear();
    m_TransportFleets.clear();
    m_ContestedFront = 0;
    m_InvasionTargets.clear();
    CForceSorter sorter(*this, hadAirTransport);
    if (CCountry* country = GetCountry())
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            sorter.Sort(*unit);
    sorter.SizeFront();
    sorter.ThinFront();
    sorter.FillFront();
    m_Reclassify = false;
}

// Removes the pointer from each vector that can hold a unit of its kind, as one army may be listed
// in several. Only the vectors change: m_ContestedFront and the unit's own front-line mark keep
// their values until the next classification. OnNavyRemoved has already taken a fleet out of
// m_Navies, so that erase then finds nothing.
void CAIUnit::ForgetUnit(const CUnit& unit)
{
    if (unit.AsArmy() != nullptr)
    {
        EraseFirstOf(m_Divisions, unit);
        EraseFirstOf(m_ReserveDivisions, unit);
        EraseFirstOf(m_SubHQs, unit);
        EraseFirstOf(m_FrontDivisions, unit);
        EraseFirstOf(m_Paratroopers, unit);
        EraseFirstOf(m_Armies, unit);
    }
    else if (unit.AsAir() != nullptr)
    {
        EraseFirstOf(m_AirUnits, unit);
        EraseFirstOf(m_AirTransports, unit);
    }
    else if (unit.AsNavy() != nullptr)
    {
        EraseFirstOf(m_Navies, unit);
        EraseFirstOf(m_TransportFleets, unit);
    }
}

// One ship in need is enough; a fleet without ships needs none.
bool CAIUnit::NeedsRepair(const CNavy& navy)
{
    for (const std::unique_ptr<CSubUnit>& ship : navy.GetSubUnits())
    {
        const std::int64_t strength = ship->GetStrength().GetRaw();
        const std::int64_t maxStrength = ship->GetMaxStrength(false, false).GetRaw();
        if (ship->GetType().IsTransport())
        {
            // Transports are judged by strength alone and only below half: 49 of 100 needs repair,
            // 50 does not.
            if (2 * strength < maxStrength)
                return true;
            continue;
        }
        // A ship without an organisation maximum lacks none.
        const std::int64_t organisation = ship->GetOrganisation().GetRaw();
        const std::int64_t maxOrganisation = ship->GetMaxOrganisation(false, false).GetRaw();
        // Products instead of quotients keep the test exact in integers. Other ships need repair
        // below three quarters of their strength, so 74 of 100 does and 75 does not, or below half
        // their organisation.
        if (4 * strength < 3 * maxStrength || 2 * organisation < maxOrganisation)
            return true;
    }
    return false;
}

// A fleet, an air unit or any other unit that is not an army gets ROLE_NONE, so callers need not
// check the kind first.
int CAIUnit::GetArmyRole(const CUnit& unit)
{
    const CArmy* army = unit.AsArmy();
    return army != nullptr ? army->ComputeDisplayType() : ROLE_NONE;
}

bool CAIUnit::IsMoveLocked(const CUnit& unit)
{
    return unit.IsRetreating();
}
