// The invasion agent: its units, its port, and the steps of one operation
// from gathering to landing.

#include "ai/ai_invasion.h"

#include "ai/ai_area_tests.h"
#include "ai/ai_script_context.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "map/adjacency.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "net/command.h"
#include "orders/order.h"
#include "orders/province_path_search.h"
#include "persistence/keywords.h"
#include "unitcommands/organisation_commands.h"
#include "unitcommands/transport_commands.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_list.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>

namespace invasion
{
// A transport below this share of its strength ends the operation; an army
// below it in strength or organisation ends a landing.
constexpr float WORN_OUT = 0.33F;
// Ports farther by sea than this from the target are out of reach; the
// nearer one when the acting capital's area faces an enemy.
constexpr int REACH_FAR = 2000;
constexpr int REACH_NEAR = 1000;
// Sea distances below this count as this.
constexpr int LEAST_DISTANCE = 1000;
// Above the worst score of a port in reach, so that any such port can win: 15 for a port without a
// base beside an enemy, times 4 for its area, times distance 2000, times 3 gives 360000.
constexpr int NO_SCORE = 1000000;
// An operation of at most this many armies whose fleets carry them all
// sails at once, from a port near where they stand.
constexpr int ALL_AT_ONCE_ARMIES = 5;
// A lightest army heavier than any: no army, no limit.
constexpr int NO_WEIGHT = 100000;
// Air support wants more daylight than this, in hours.
constexpr int DAYLIGHT_MARGIN = 2;
constexpr int AIR_SUPPORT_UNITS = 2;
// A friendly target area this small, more crowded than this per province,
// sends the landing next door.
constexpr int SMALL_AREA = 4;
constexpr int CROWDED_PER_PROVINCE = 10;

// Takes ownership of the command. Without a current AI context, or when that context may not post,
// the command is destroyed unsent and the caller is not told.
void PostCommand(std::unique_ptr<CCommand> command)
{
    if (CAIScriptContext* context = CAIScriptContext::GetCurrentAI(); context != nullptr && context->MayPost())
        context->Post(std::move(command));
}

bool IsAtSea(const CUnit& unit)
{
    const CProvince* location = unit.GetLocation();
    return location != nullptr && location->GetTemplate() != nullptr && !location->GetTemplate()->IsLand();
}

int ProvinceId(const CProvince* province)
{
    return province != nullptr ? province->GetProvinceID() : 0;
}

// Where the unit is heading, else where it stands.
int DestinationOrLocation(const CUnit& unit)
{
    const int destination = COrvAI::GetUnitDestination(unit);
    return destination != 0 ? destination : ProvinceId(unit.GetLocation());
}

// The sea distance between the two provinces in whole map units.
int SeaDistance(const CProvince& from, const CProvince& to)
{
    return static_cast<int>(from.GetNavalDistance(to.GetProvinceID()).GetRaw() / 1000);
}

COwnerArea* ValidArea(const CProvince* province)
{
    if (province == nullptr || !province->GetOwnerArea().IsValid())
        return nullptr;
    return &province->GetOwnerArea();
}

const COwnerArea* ActingCapitalArea(const CCountry& country)
{
    return ValidArea(country.GetActingCapitalLocation());
}

bool IsAtWarWithController(const CCountry& country, const CProvince& province)
{
    return country.IsAtWarWith(province.GetController(), &province);
}

// The countries whose owner areas may hold our ports: ours first, then every
// country our units may enter as friends, by index.
std::vector<CCountry*> AccessCountries(CCountry& country)
{
    // Our own country comes first. ChoosePort replaces its choice only for a strictly lower score,
    // so on a tie the port of the earlier country stays.
    std::vector<CCountry*> countries{&country};
    for (CCountry* other : CCountryDataBase::GetInstance().GetCountries())
        if (other != nullptr && other != &country && other->GetTag().GetIndex() != 0 &&
            country.IsFriend(other->GetTag(), true))
            countries.push_back(other);
    return countries;
}

int SumTransportCapability(const std::vector<CUnit*>& units)
{
    int total = 0;
    for (const CUnit* unit : units)
        total += unit->GetTransportCapability();
    return total;
}

int SumTransportWeight(const std::vector<CUnit*>& units)
{
    int total = 0;
    for (const CUnit* unit : units)
        total += unit->GetTransportWeight();
    return total;
}

// A maximum of zero gives a share of 0 instead of a division by zero, so such a sub-unit counts as
// worn out.
float StrengthShare(const CSubUnit& subUnit)
{
    const std::int64_t maximum = subUnit.GetMaxStrength(false, false).GetRaw();
    return maximum > 0 ? static_cast<float>(subUnit.GetStrength().GetRaw()) / static_cast<float>(maximum) : 0.0F;
}

float OrganisationShare(const CSubUnit& subUnit)
{
    const std::int64_t maximum = subUnit.GetMaxOrganisation(false, false).GetRaw();
    return maximum > 0 ? static_cast<float>(subUnit.GetOrganisation().GetRaw()) / static_cast<float>(maximum) : 0.0F;
}

// Too battered to go on landing: not combat-ready, or its sub-units' shares
// of strength or organisation add up to less than a third.
bool IsSpent(const CUnit& army)
{
    if (!army.HasReadySubUnit())
        return true;
    float strength = 0.0F;
    float organisation = 0.0F;
    for (const std::unique_ptr<CSubUnit>& subUnit : army.GetSubUnits())
    {
        // The shares are summed, not averaged: a lone sub-unit at 0.3 makes the army spent, while
        // two at 0.2 each add up to 0.4 and do not.
        strength += StrengthShare(*subUnit);
        organisation += OrganisationShare(*subUnit);
    }
    return strength < WORN_OUT || organisation < WORN_OUT;
}

bool HasWornTransport(const CUnit& fleet)
{
    for (const std::unique_ptr<CSubUnit>& ship : fleet.GetSubUnits())
        if (ship->GetType().IsTransport() && StrengthShare(*ship) < WORN_OUT)
            return true;
    return false;
}

// The nearest port by sea to the goal among the candidates that the goal
// reaches through open passages; the goal itself is never taken.
CProvince* NearestPortTo(const CCountry& country, const CProvince& goal, const std::vector<CProvince*>& ports,
                         CProvince* best, int& bestDistance)
{
    for (CProvince* port : ports)
    {
        if (port == &goal || !CCountry::CheckProvinceRegionBorder(country, goal, *port, false))
            continue;
        const int distance = SeaDistance(goal, *port);
        // Only a strictly shorter way replaces the best so far. Both best and bestDistance come
        // from the caller, so one search can go on over the port lists of several areas, as
        // FindSidePort does.
        if (distance < bestDistance)
        {
            best = port;
            bestDistance = distance;
        }
    }
    return best;
}

// The port an operation gathers in: each candidate's score, lower is
// better, and whether the country may gather there.
class CPortChoice
{
public:
    // Works out once what is the same for every candidate, so that Score and MayGatherIn can be
    // asked port by port. It keeps references to the country and the target, which must outlive
    // the choice.
    CPortChoice(const CCountry& country, const CProvince& target, const std::vector<CUnit*>& armies,
                const std::vector<CUnit*>& fleets)
        : m_Country(country), m_Target(target), m_CapitalArea(ActingCapitalArea(country)),
          m_England(CCountryDataBase::GetInstance().GetFixedTag(SLOT_ENG))
    {
        // Notes each area where an army stands ashore, once. When all armies can sail at once,
        // ports outside these areas score three times worse.
        for (const CUnit* army : armies)
            if (const COwnerArea* area = ValidArea(army->GetLocation());
                area != nullptr && !army->IsCarried() && !IsArmyArea(*area))
                m_ArmyAreas.push_back(area);
        m_AllAtOnce = static_cast<int>(armies.size()) <= ALL_AT_ONCE_ARMIES &&
                      SumTransportCapability(fleets) >= SumTransportWeight(armies);
        m_Reach = m_CapitalArea != nullptr && m_CapitalArea->BordersEnemy() ? REACH_NEAR : REACH_FAR;
        const CCountry* england = m_England.IsValid() ? m_England.GetCountry() : nullptr;
        m_EnglishCapitalArea = england != nullptr ? ActingCapitalArea(*england) : nullptr;
    }

    // The port's score in its area; negative when it is out of reach.
    int Score(const COwnerArea& area, const CProvince& port) const
    {
        if (!CCountry::CheckProvinceRegionBorder(m_Country, port, m_Target, true))
            return -1;
        // Raising the distance to 1000 makes all nearer ports equal in it, so that base, danger
        // and area decide. With the near reach of 1000 this holds for every port that passes.
        const int distance = std::max(SeaDistance(port, m_Target), LEAST_DISTANCE);
        if (distance > m_Reach)
            return -1;
        const CProvinceBuilding* base = port.GetNavalBaseBuilding();
        const float level = base != nullptr ? static_cast<float>(base->GetCurrentSize().GetRaw()) / 1000.0F : 0.0F;
        // A bigger base lowers the factor: no base gives 1.5, level 5 gives 1.0, and an adjacent
        // enemy turns that into 10. In our own capital area 0.3 * 0.75 follows, so level 5 there,
        // with no enemy near the port or its area and a distance of 1000, scores 225.
        float score = (1.5F - level / 10.0F) * (port.HasAdjacentEnemyOrCB(m_Country.GetTag()) ? 10.0F : 1.0F);
        if (IsOurs(area))
        {
            score *= 0.3F;
            if (&area == m_CapitalArea)
                score *= 0.75F;
        }
        const int rounded = static_cast<int>(std::lround(score * AreaFactor(area) * static_cast<float>(distance)));
        return m_AllAtOnce && !IsArmyArea(area) ? rounded * 3 : rounded;
    }

    // Our own area; the English capital's area held by England; or a port
    // that one of our own ports reaches by sea.
    bool MayGatherIn(const COwnerArea& area, const CProvince& port) const
    {
        if (IsOurs(area) ||
            (m_EnglishCapitalArea != nullptr && area.GetOwnerTag() == m_England && &area == m_EnglishCapitalArea))
            return true;
        // The costly case, tried last: the ports of our areas are tested until one has an open
        // passage to the candidate within the same reach that bounds the way to the target.
        for (const COwnerArea* own : m_Country.GetOwnerAreas())
            for (const CProvince* ownPort : own->GetNavalBasePorts())
                if (CCountry::CheckProvinceRegionBorder(m_Country, *ownPort, port, false) &&
                    SeaDistance(port, *ownPort) <= m_Reach)
                    return true;
        return false;
    }

private:
    // Twice for an area facing an enemy; four times when it is not, besides,
    // its holder's capital area.
    static float AreaFactor(const COwnerArea& area)
    {
        if (!area.BordersEnemy())
            return 1.0F;
        const CCountry* holder = area.GetOwnerTag().GetCountry();
        return holder != nullptr && ActingCapitalArea(*holder) == &area ? 2.0F : 4.0F;
    }
    bool IsOurs(const COwnerArea& area) const { return area.GetOwnerTag().GetIndex() == m_Country.GetTag().GetIndex(); }
    bool IsArmyArea(const COwnerArea& area) const
    {
        return std::find(m_ArmyAreas.begin(), m_ArmyAreas.end(), &area) != m_ArmyAreas.end();
    }

    const CCountry& m_Country;
    const CProvince& m_Target;
    const COwnerArea* m_CapitalArea;
    CCountryTag m_England;
    const COwnerArea* m_EnglishCapitalArea = nullptr;
    std::vector<const COwnerArea*> m_ArmyAreas;
    bool m_AllAtOnce = false;
    int m_Reach = REACH_FAR;
};

// An army's walk: land provinces the country may enter, never across the sea.
class CLandWalkRule : public CProvinceStepRule
{
public:
    explicit CLandWalkRule(const CCountry& country) : m_Country(country) {}

    // An empty result closes the step to the search; an open step costs what the adjacency record
    // says. Since each neighbour must be land, a path can never lead through a sea province.
    std::optional<std::int64_t> GetStepCost(const CProvince& /*current*/, const SAdjacency& record,
                                            const CProvince& neighbour) const override
    {
        if (record.m_Type == ADJACENCY_IMPASSABLE || neighbour.GetTemplate() == nullptr ||
            !neighbour.GetTemplate()->IsLand() || !m_Country.CanEnterProvince(neighbour, true))
            return std::nullopt;
        return record.m_Cost;
    }

private:
    const CCountry& m_Country;
};

bool HasLandWay(const CCountry& country, const CProvince& start, const CProvince& goal)
{
    std::vector<int> path;
    return FindProvinceHeapPath(start, goal, CLandWalkRule(country), path);
}

bool IsAirSupportCandidate(const CUnit& air, const CProvince& where)
{
    return air.GetLocation() == &where && !air.IsInCombat() && !air.HasPath() && air.GetAirCombatHours() == 0;
}
} // namespace invasion

// Null without an AI, the same answer as for no landing place, on which Land gives up the
// operation.
CProvince* CInvasionLandings::ChooseLandingProvince(COwnerArea& area, CAIAgent& invasion)
{
    return m_AI != nullptr ? m_AI->ChooseLandingProvince(area, &invasion) : nullptr;
}

// Here a null only means that the fleet is sent to the target after all. The leading :: is needed
// to reach the free function, which this member's name would otherwise hide.
CProvince* CInvasionLandings::ChooseOtherLandingProvince(CProvince& province)
{
    return m_AI != nullptr ? ::ChooseOtherLandingProvince(*m_AI, province) : nullptr;
}

void CInvasionLandings::AbandonLandingArea(COwnerArea& area)
{
    if (m_AI != nullptr)
        ::AbandonLandingArea(*m_AI, area);
}

void CInvasionLandings::AttachToTheatre(CUnit& unit, CProvince& province)
{
    if (m_AI != nullptr)
        m_AI->AttachToTheatre(&unit, &province);
}

CAIInvasion::CAIInvasion(const CCountryTag& country, CProvince& target, COrvAI* owner)
    : CAIAgent(country, owner), m_Target(&target), m_AI(owner)
{
    m_DefaultLandings.m_AI = owner;
}

// Clears the agent link of each unit still listed, so a unit must be released before it is
// destroyed. A unit whose link already names another agent keeps it. The units themselves are not
// deleted.
CAIInvasion::~CAIInvasion()
{
    for (std::vector<CUnit*>* list : {&m_Armies, &m_Fleets, &m_AirUnits})
    {
        for (CUnit* unit : *list)
            if (unit->GetAIAgent() == this)
                unit->SetAIAgent(nullptr);
        list->clear();
    }
}

// Keeps the pointer, so the object must live as long as the agent uses it; null goes back to the
// default landings. Landings that already have an AI keep theirs, others get this agent's.
void CAIInvasion::SetLandings(CInvasionLandings* landings)
{
    m_Landings = landings != nullptr ? landings : &m_DefaultLandings;
    if (m_Landings->m_AI == nullptr)
        m_Landings->m_AI = m_AI;
}

// ---- Units ----

std::vector<CUnit*>* CAIInvasion::ListFor(const CUnit& unit)
{
    if (unit.IsAir())
        return &m_AirUnits;
    if (unit.IsNaval())
        return &m_Fleets;
    if (unit.IsLand())
        return &m_Armies;
    return nullptr;
}

bool CAIInvasion::AssignUnit(CUnit& unit)
{
    std::vector<CUnit*>* list = ListFor(unit);
    // A finished agent is only waiting for its owner to delete it: a unit it
    // took would be left unlinked in its lists, unheard of when it goes.
    if (list == nullptr || IsFinished() || IsCancelled() || std::find(list->begin(), list->end(), &unit) != list->end())
        return false;
    // The former holder lets go before the link is set to this agent, so that the unit is not left
    // in the lists of two agents.
    if (CAIAgent* holder = unit.GetAIAgent(); holder != nullptr && holder != this)
        holder->ReleaseUnit(unit);
    if (unit.IsLand())
        DropAssignedPort(unit);
    unit.SetAIAgent(this);
    list->push_back(&unit);
    return true;
}

// Erases from the lists at once, so it must not be called while one of them is being walked;
// GatherArmies therefore collects its releases first. The link is cleared only if it still names
// this agent.
void CAIInvasion::ReleaseUnit(CUnit& unit)
{
    for (std::vector<CUnit*>* list : {&m_Armies, &m_Fleets, &m_AirUnits})
        list->erase(std::remove(list->begin(), list->end(), &unit), list->end());
    if (unit.GetAIAgent() == this)
        unit.SetAIAgent(nullptr);
    DropAssignedPort(unit);
}

int CAIInvasion::GetAssignedPort(const CUnit& army) const
{
    for (const auto& [id, port] : m_AssignedPorts)
        if (id == army.GetId())
            return port;
    return 0;
}

// Overwrites the army's entry if it has one, so there is at most one per army id and
// GetAssignedPort may stop at the first match.
void CAIInvasion::SetAssignedPort(const CUnit& army, int port)
{
    for (auto& [id, assigned] : m_AssignedPorts)
        if (id == army.GetId())
        {
            assigned = port;
            return;
        }
    m_AssignedPorts.emplace_back(army.GetId(), port);
}

void CAIInvasion::DropAssignedPort(const CUnit& army)
{
    std::erase_if(m_AssignedPorts, [&army](const auto& entry) { return entry.first == army.GetId(); });
}

void CAIInvasion::OnUnitLanded(CUnit& unit, CProvince& province)
{
    DropAssignedPort(unit);
    // A unit set ashore in the area of the gathering port is not attached here; a landing in
    // another area, or with no port chosen, hands it to a theatre.
    if (m_Port == nullptr || &province.GetOwnerArea() != &m_Port->GetOwnerArea())
        Landings().AttachToTheatre(unit, province);
}

// ---- Tick and plan ----

void CAIInvasion::Activate()
{
    CAIAgent::Activate();
    SetCountdown(1);
}

void CAIInvasion::Tick()
{
    if (IsFinished())
        return;
    // The end is tested before the right to write, so an operation can finish even in a call that
    // may give no orders.
    if (ShouldEnd())
    {
        Finish();
        return;
    }
    // Orders leave only from the country's own call.
    const CCountry* country = GetCountry();
    if (country != nullptr && ScriptMayWrite(country->GetTag().GetIndex()))
        Plan();
    SetCountdown(1);
}

bool CAIInvasion::IsFriendlyPort() const
{
    const CCountry* country = GetCountry();
    return m_Port != nullptr && country != nullptr && country->IsFriend(m_Port->GetController(), true);
}

void CAIInvasion::Plan()
{
    if (!IsFriendlyPort())
        ChoosePort();
    // ChoosePort leaves the old port in place when nothing scores, so a port whose controller is
    // no longer a friend fails this second test and ends the operation.
    if (!IsFriendlyPort())
    {
        Finish();
        return;
    }
    // The order matters: GatherArmies may move the gathering province that SailAndLand then works
    // from, and the air support reads the invasion order the fleet already has, before SailAndLand
    // can give a new one.
    GatherArmies();
    OrderAirSupport();
    SailAndLand();
}

// ---- The end ----

bool CAIInvasion::IsLanding() const
{
    // A landing means a single fleet, ordered to invade, with armies aboard and hostile regiments
    // at the order's target; an unopposed one does not count.
    if (m_Fleets.size() != 1)
        return false;
    const CNavy* fleet = m_Fleets.front()->AsNavy();
    const COrder& order = m_Fleets.front()->GetOrder();
    const CProvince* aim = order.GetTargetProvince();
    const CCountry* country = GetCountry();
    return fleet != nullptr && country != nullptr && order.GetType() == TOKEN_invasion &&
           !fleet->GetCarriedUnits().empty() && aim != nullptr &&
           aim->GetUnits().CountHostileRegiments(country->GetTag()) > 0;
}

bool CAIInvasion::ShouldEnd() const
{
    const CCountry* country = GetCountry();
    // Must come first: the all_of test below is true for an empty list of armies, and front()
    // needs a fleet.
    if (m_Armies.empty() || m_Fleets.empty() || country == nullptr)
        return true;
    if (IsLanding() &&
        std::any_of(m_Armies.begin(), m_Armies.end(), [](const CUnit* army) { return invasion::IsSpent(*army); }))
        return true;
    if (std::all_of(m_Armies.begin(), m_Armies.end(), [this](const CUnit* army) { return IsArmyInPlace(*army); }))
        return true;
    int lightest = invasion::NO_WEIGHT;
    for (const CUnit* army : m_Armies)
        lightest = std::min(lightest, army->GetTransportWeight());
    // Ends only when not even the lightest army fits: with armies of 12 and 8, a total capability
    // of 10 goes on and one of 7 ends it.
    if (invasion::SumTransportCapability(m_Fleets) < lightest)
        return true;
    if (!country->CanEnterProvince(*m_Target, false))
        return true;
    if (m_GatheringProvince != 0)
    {
        const CProvince* gathering = CUnit::FindProvince(m_GatheringProvince);
        if (gathering == nullptr || !country->CanEnterProvince(*gathering, false))
            return true;
    }
    const CUnit& fleet = *m_Fleets.front();
    // A fleet already at sea beside the target goes on, whatever the state of its transports.
    // IsAtSea has made sure of the location and its template.
    if (invasion::IsAtSea(fleet) && fleet.GetLocation()->GetTemplate()->IsAdjacentTo(m_Target->GetProvinceID()))
        return false;
    if (m_Fleets.size() != 1 || fleet.GetOrder().GetType() != TOKEN_invasion)
        return false;
    return invasion::HasWornTransport(fleet);
}

// In place means in the target's area, or beside an enemy and no more than one hostile area away
// from it. GatherArmies releases such an army instead of sending it to the port, and ShouldEnd
// ends the operation once all armies are there.
bool CAIInvasion::IsArmyInPlace(const CUnit& army) const
{
    const CProvince* location = army.GetLocation();
    const CCountry* country = GetCountry();
    const COwnerArea* targetArea = invasion::ValidArea(m_Target);
    if (location == nullptr || country == nullptr)
        return false;
    const COwnerArea* area = invasion::ValidArea(location);
    if (location == m_Target || (area != nullptr && area == targetArea))
        return true;
    if (area == nullptr || targetArea == nullptr || !location->HasAdjacentEnemyOrCB(country->GetTag()))
        return false;
    // Without this, armies waiting in the port's area or at the capital could count as arrived
    // when an enemy stood next to them, and be released before they sail.
    if (area == invasion::ValidArea(m_Port) || area == invasion::ActingCapitalArea(*country))
        return false;
    if (location->HasNeighbourInArea(*targetArea))
        return true;
    for (const COwnerArea::SNeighbourLink& link : area->GetNeighbourLinks())
    {
        const COwnerArea* next = link.m_Area;
        if (next == nullptr || next->IsEmpty())
            continue;
        // The controller of the first province stands for the whole area, which is why empty areas
        // are skipped above.
        const CProvince& first = *next->GetProvinces().front();
        if (invasion::IsAtWarWithController(*country, first) && next->IsNeighbourOf(*targetArea))
            return true;
    }
    return false;
}

// ---- The port ----

void CAIInvasion::ChoosePort()
{
    CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    const invasion::CPortChoice choice(*country, *m_Target, m_Armies, m_Fleets);
    const COwnerArea* targetArea = invasion::ValidArea(m_Target);
    int best = invasion::NO_SCORE;
    for (const CCountry* holder : invasion::AccessCountries(*country))
        for (const COwnerArea* area : holder->GetOwnerAreas())
        {
            if (area == targetArea || area->IsEmpty())
                continue;
            for (CProvince* port : area->GetNavalBasePorts())
            {
                const int score = choice.Score(*area, *port);
                // MayGatherIn can walk all our ports, so it is asked last, and only for a port
                // that would beat the best.
                if (score < 0 || score >= best || !choice.MayGatherIn(*area, *port))
                    continue;
                m_Port = port;
                m_GatheringProvince = port->GetProvinceID();
                best = score;
            }
        }
}

// ---- Gathering ----

CProvince* CAIInvasion::FindSidePort(const CUnit& army) const
{
    const CCountry* country = GetCountry();
    const COwnerArea* area = invasion::ValidArea(army.GetLocation());
    if (country == nullptr || area == nullptr || m_Port == nullptr)
        return nullptr;
    // Starts at the highest int, so the first port that passes is taken. The neighbouring areas
    // then share the value, so the nearest port among them all is returned.
    int distance = INT_MAX;
    CProvince* found = invasion::NearestPortTo(*country, *m_Port, area->GetNavalBasePorts(), nullptr, distance);
    // A port in the army's own area wins even over a nearer one next door.
    if (found != nullptr)
        return found;
    for (const COwnerArea::SNeighbourLink& link : area->GetNeighbourLinks())
        if (link.m_Area != nullptr && !link.m_Area->IsEmpty() && country->IsFriend(link.m_Area->GetOwnerTag(), true))
            found = invasion::NearestPortTo(*country, *m_Port, link.m_Area->GetNavalBasePorts(), found, distance);
    return found;
}

// An army ashore is released, found to be on its way, or sent: to the chosen port if a land path
// leads there, else to a side port. With neither it gets no order and is tried again in the next
// plan.
void CAIInvasion::GatherArmies()
{
    const CCountry* country = GetCountry();
    if (country == nullptr || m_Port == nullptr || m_AI == nullptr)
        return;
    const int port = m_Port->GetProvinceID();
    int lastUsed = 0;
    bool allInPlace = true;
    std::vector<CUnit*> release;
    for (CUnit* army : m_Armies)
    {
        if (army->IsCarried())
        {
            // Aboard: the port it walked to is behind it.
            DropAssignedPort(*army);
            continue;
        }
        if (army->GetLocation() == nullptr || invasion::IsAtSea(*army))
            continue;
        if (IsArmyInPlace(*army) || army->GetOwner().GetIndex() != country->GetTag().GetIndex())
        {
            release.push_back(army);
            continue;
        }
        const int destination = invasion::DestinationOrLocation(*army);
        if (destination == port)
        {
            SetAssignedPort(*army, port);
            continue;
        }
        if (destination == GetAssignedPort(*army))
        {
            lastUsed = destination;
            continue;
        }
        allInPlace = false;
        if (invasion::HasLandWay(*country, *army->GetLocation(), *m_Port))
        {
            m_AI->MoveUnit(army, port, 0, true, true);
            SetAssignedPort(*army, port);
        }
        else if (const CProvince* side = FindSidePort(*army))
        {
            // Only the first side port moves the gathering province; after that it differs from
            // the chosen port, and armies sent to other side ports leave it alone.
            if (m_GatheringProvince == port)
                m_GatheringProvince = side->GetProvinceID();
            m_AI->MoveUnit(army, side->GetProvinceID(), 0, true, true);
            SetAssignedPort(*army, side->GetProvinceID());
        }
    }
    // When no army needed a new order and the gathering province is the chosen port, as after
    // LoadAndSail brings a load there, armies still bound for a side port draw it back to the last
    // such port found.
    if (allInPlace && m_GatheringProvince == port && lastUsed != 0)
        m_GatheringProvince = lastUsed;
    for (CUnit* army : release)
        ReleaseUnit(*army);
}

// ---- Air support ----

void CAIInvasion::OrderAirSupport()
{
    const CCountry* country = GetCountry();
    if (country == nullptr || m_AI == nullptr || m_Fleets.size() != 1)
        return;
    CUnit& fleet = *m_Fleets.front();
    const CProvince* aim = fleet.GetOrder().GetTargetProvince();
    const CProvince* where = fleet.GetLocation();
    if (fleet.GetOrder().GetType() != TOKEN_invasion || aim == nullptr || where == nullptr ||
        !invasion::IsAtWarWithController(*country, *aim))
        return;
    const COrvDate now = CCurrentGameState::Get().GetDate();
    const int hour = now.GetHour();
    const int sunset = where->GetSunsetHour(now.GetMonthOfYear());
    const int sunrise = where->GetSunriseHour(now.GetMonthOfYear());
    // More than two hours must be left before sunset: with sunset at 18 an attack may start at 14
    // and run until 18, but at 16 none is ordered. A target without hostile regiments gets none
    // either.
    if (!(hour <= sunset || hour >= sunrise) || sunset - hour <= invasion::DAYLIGHT_MARGIN ||
        m_Target->GetUnits().CountHostileRegiments(country->GetTag()) <= 0)
        return;
    COrvDate end = now;
    end.AddHours(sunset - hour);

    std::vector<CUnit*> chosen;
    // Each round takes the best wing not yet chosen, so at most two are sent; a round without a
    // candidate ends the search.
    while (static_cast<int>(chosen.size()) < invasion::AIR_SUPPORT_UNITS)
    {
        CUnit* best = nullptr;
        double bestValue = 0.0;
        for (CUnit* child : fleet.GetChildren())
        {
            const CAir* air = child->AsAir();
            if (air == nullptr || air->GetCarrierShip() == nullptr || !air->GetCarrierShip()->GetType().IsCarrier() ||
                !invasion::IsAirSupportCandidate(*child, *where) ||
                std::find(chosen.begin(), chosen.end(), child) != chosen.end())
                continue;
            double strength = 0.0;
            double organisation = 0.0;
            child->GetStrengthAndOrganisation(strength, organisation);
            if (organisation < 0.5 || strength < 0.33)
                continue;
            // Organisation and strength weigh the same: 0.9 and 0.4 beat 0.6 and 0.6, and on a tie
            // the earlier wing stays.
            if (best == nullptr || organisation + strength > bestValue)
            {
                best = child;
                bestValue = organisation + strength;
            }
        }
        if (best == nullptr)
            break;
        chosen.push_back(best);
    }
    const int target = m_Target->GetProvinceID();
    for (CUnit* air : chosen)
        m_AI->IssueUnitOrder(TOKEN_ground_attack, *air, target, std::vector<int>{target}, now, end);
}

// ---- Sailing and landing ----

void CAIInvasion::CollectFleets(std::vector<CUnit*>& collected)
{
    // An empty fleet comes in over several plans: an active order is cancelled first, then the
    // fleet is moved to the gathering province, and only when it lies there without a path is it
    // collected. Loaded fleets are left to OrderLoadedFleets.
    for (CUnit* fleet : m_Fleets)
    {
        const CNavy* navy = fleet->AsNavy();
        if (navy == nullptr || !navy->GetCarriedUnits().empty())
            continue;
        if (COrvAI::HasActiveOrder(*fleet))
        {
            m_AI->OrderUnit(m_GatheringProvince, TOKEN_none, *fleet);
            continue;
        }
        if (fleet->IsInCombat() || fleet->IsRetreating())
            continue;
        if (invasion::DestinationOrLocation(*fleet) != m_GatheringProvince)
            m_AI->MoveUnit(fleet, m_GatheringProvince, 0, false, false);
        else if (invasion::ProvinceId(fleet->GetLocation()) == m_GatheringProvince && !fleet->HasPath())
            collected.push_back(fleet);
    }
}

void CAIInvasion::OrderLoadedFleets()
{
    for (CUnit* fleet : m_Fleets)
    {
        const CNavy* navy = fleet->AsNavy();
        if (navy == nullptr || navy->GetCarriedUnits().empty() || COrvAI::GetReadableAIDestination(*fleet) != 0 ||
            COrvAI::HasActiveOrder(*fleet) || invasion::ProvinceId(fleet->GetLocation()) == m_GatheringProvince)
            continue;
        // A loaded fleet idle away from the gathering province is sent back there if at least one
        // army aboard is idle too. If all of them have a destination or an order of their own, the
        // fleet is left alone.
        const bool idleAboard = std::any_of(
            navy->GetCarriedUnits().begin(), navy->GetCarriedUnits().end(),
            [](const CArmy* army) { return COrvAI::GetReadableAIDestination(*army) == 0 && !COrvAI::HasActiveOrder(*army); });
        if (idleAboard)
            m_AI->OrderUnit(m_GatheringProvince, TOKEN_transport, *fleet);
    }
}

void CAIInvasion::SailAndLand()
{
    // Checks m_AI for the whole chain: CollectFleets, OrderLoadedFleets, LoadAndSail and Land use
    // it without a test.
    if (m_AI == nullptr || m_GatheringProvince == 0)
        return;
    std::vector<CUnit*> collected;
    CollectFleets(collected);
    OrderLoadedFleets();
    if (collected.size() >= 2)
    {
        const std::vector<const CUnit*> merging(collected.begin(), collected.end());
        const CCountry* country = GetCountry();
        if (country != nullptr && country->CanMergeUnits(merging))
        {
            invasion::PostCommand(std::make_unique<CMergeCommand>(collected));
            return;
        }
    }
    // Several fleets that did not merge load nothing; they wait for a later plan in which one is
    // left.
    if (m_Fleets.size() != 1)
        return;
    CUnit& fleet = *m_Fleets.front();
    if (fleet.AsNavy() != nullptr && invasion::ProvinceId(fleet.GetLocation()) == m_GatheringProvince &&
        COrvAI::GetReadableAIDestination(fleet) == 0 && !COrvAI::HasActiveOrder(fleet))
        LoadAndSail(*fleet.AsNavy());
}

void CAIInvasion::LoadAndSail(CNavy& fleet)
{
    const int capacity = fleet.GetTransportCapability();
    int load = 0;
    for (const CArmy* aboard : fleet.GetCarriedUnits())
        load += aboard->GetTransportWeight();
    const COwnerArea* targetArea = invasion::ValidArea(m_Target);
    int lightestOnTheWay = INT_MAX;
    // Armies standing in the gathering province are loaded while they fit; of those still walking
    // there only the lightest weight is kept. Armies aboard, bound elsewhere or already in the
    // target's area are passed over.
    for (CUnit* army : m_Armies)
    {
        if (army->IsCarried() || army->AsArmy() == nullptr ||
            invasion::DestinationOrLocation(*army) != m_GatheringProvince ||
            (targetArea != nullptr && invasion::ValidArea(army->GetLocation()) == targetArea))
            continue;
        const int weight = army->GetTransportWeight();
        if (invasion::ProvinceId(army->GetLocation()) != m_GatheringProvince)
            lightestOnTheWay = std::min(lightestOnTheWay, weight);
        else if (load + weight <= capacity && fleet.CanLoadArmy(*army->AsArmy()))
        {
            invasion::PostCommand(std::make_unique<CLoadArmyCommand>(*army->AsArmy(), fleet));
            // Added up here, so the sum does not depend on when the posted command takes effect.
            // With a capacity of 10 and 4 aboard, an army of 5 makes 9, and a next one of 3 stays
            // ashore.
            load += weight;
        }
    }
    // Waits while an army on its way would still fit: with 4 of 10 left, a walking army of 4 holds
    // the fleet back and one of 5 does not.
    if (lightestOnTheWay != INT_MAX && capacity - load >= lightestOnTheWay)
        return;
    // From a side port the load first goes to the chosen port, and the gathering province moves
    // with it, so that a later plan goes on from there.
    if (m_GatheringProvince != invasion::ProvinceId(m_Port))
    {
        m_AI->OrderUnit(invasion::ProvinceId(m_Port), TOKEN_transport, fleet);
        m_GatheringProvince = invasion::ProvinceId(m_Port);
        return;
    }
    Land(fleet);
}

// A target whose controller we are at war with is invaded, at a province chosen anew; any other
// target gets a plain transport.
void CAIInvasion::Land(CNavy& fleet)
{
    const CCountry* country = GetCountry();
    COwnerArea* targetArea = invasion::ValidArea(m_Target);
    if (country == nullptr)
        return;
    if (invasion::IsAtWarWithController(*country, *m_Target))
    {
        CProvince* landing = targetArea != nullptr ? Landings().ChooseLandingProvince(*targetArea, *this) : nullptr;
        if (landing == nullptr)
        {
            if (targetArea != nullptr)
                Landings().AbandonLandingArea(*targetArea);
            Finish();
            return;
        }
        // The target moves with the choice, so ShouldEnd, IsArmyInPlace and later plans judge by
        // the new province.
        m_Target = landing;
        m_AI->OrderUnit(landing->GetProvinceID(), TOKEN_invasion, fleet);
        return;
    }
    if (targetArea != nullptr && targetArea->GetProvinceCount() < invasion::SMALL_AREA)
    {
        int friendly = 0;
        for (const CProvince* province : targetArea->GetProvinces())
            for (const CUnit* unit : province->GetUnits())
                if (unit->AsArmy() != nullptr && !unit->IsHeadquarters() &&
                    !unit->IsHostileToCountry(country->GetTag(), province))
                    ++friendly;
        // For an area of 3 provinces the limit is 30, so the 31st army sends the fleet next door.
        // If no other province is found, control falls through to the transport below.
        if (friendly > invasion::CROWDED_PER_PROVINCE * targetArea->GetProvinceCount())
        {
            if (CProvince* other = Landings().ChooseOtherLandingProvince(*m_Target))
            {
                m_Target = other;
                m_AI->OrderUnit(other->GetProvinceID(), TOKEN_invasion, fleet);
                return;
            }
        }
    }
    m_AI->OrderUnit(m_Target->GetProvinceID(), TOKEN_transport, fleet);
}
