// Two reactions of the military agent that do not wait for its planning:
// armies sent to retake a small area just lost next to its theatre, and the
// daily loan of armies standing on an ally's ground to that ally, with the
// return of armies another country lent. Also the collector of the armies
// stepping into a province next.

#include "ai/ai_unit.h"
#include "institutions/faction.h"

#include "ai/ai_script_context.h"
#include "ai/ai_unit_ground.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "country/country_game_state.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "unitcommands/expedition_commands.h"
#include "units/subunit_definition.h"
#include "unitcommands/organisation_commands.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <cstdint>

namespace expeditions
{
// Areas this small are worth retaking at once.
constexpr int MAX_RETAKEN_AREA = 3;
// Armies below a third of their strength (thousandths) stay where they are.
constexpr int MIN_STRENGTH_RATIO = 330;
constexpr std::int64_t NO_TIME = 10000000;
constexpr int HEADQUARTERS_ROLE = 0;

// The army's next step leads into the province.
bool IsMovingInto(const CArmy& army, const CProvince& province)
{
    return army.HasPath() && army.GetPath().front() == province.GetProvinceID();
}

// Someone else's army the country fights where it stands.
bool IsHostileArmy(const CCountry& country, const CUnit& army)
{
    const CCountryTag& owner = army.GetOwner();
    return owner.GetIndex() != country.GetTag().GetIndex() && country.IsAtWarWith(owner, army.GetLocation());
}

// Where the army is heading, else where it stands.
CProvince* GetHeading(const CUnit& army)
{
    if (COrvAI::GetReadableAIDestination(army) > 0)
        if (CProvince* destination = CUnit::FindProvince(COrvAI::GetReadableAIDestination(army)))
            return destination;
    return army.GetLocation();
}

bool BordersTheatre(const CProvince& province, const CID& theatre)
{
    bool borders = false;
    ForEachAILandNeighbour(province, [&](const CProvince& neighbour, int) {
        borders = borders || neighbour.GetTheatre() == theatre;
    });
    return borders;
}

bool IsCommitted(const std::vector<const CArmy*>& armies, const CArmy& army)
{
    return std::find(armies.begin(), armies.end(), &army) != armies.end();
}

// The hours the army needs to reach the province, made longer for a
// headquarters, for few defenders left behind and for a fight; no time
// when the army does not qualify.
std::int64_t GetReinforcementTime(const CAIUnit& agent, const CArmy& army, const CProvince& province)
{
    const CProvince* location = army.GetLocation();
    const CMap* map = CMap::GetInstance();
    const int speed = army.GetStatistics().GetStatistic(STAT_MAXIMUM_SPEED).GetRaw() / 1000;
    if (location == nullptr || map == nullptr || army.GetStrengthRatio().GetRaw() < MIN_STRENGTH_RATIO || speed <= 0)
        return NO_TIME;
    std::int64_t time = map->GetDistance(location->GetProvinceID(), province.GetProvinceID()) / speed;
    if (army.GetDisplayType() == HEADQUARTERS_ROLE)
        time *= 10;
    const int defenders = agent.CountDefenders(army, nullptr);
    if (defenders < 1)
        return NO_TIME;
    time *= std::max(10 - defenders, 1);
    if (army.IsInCombat())
        time *= 2;
    return time;
}

CArmy* FindReinforcement(const CAIUnit& agent, const CProvince& province, const std::vector<const CArmy*>& committed)
{
    CArmy* best = nullptr;
    std::int64_t bestTime = NO_TIME;
    for (CArmy* army : agent.m_Armies)
    {
        if (IsCommitted(committed, *army) || agent.IsOnOverseasTask(*army) ||
            !agent.CanTakeUnit(*army, nullptr, false, false))
            continue;
        const std::int64_t time = GetReinforcementTime(agent, *army, province);
        if (time < bestTime && province.CanBeReachedBy(*army, false, false) &&
            agent.CanTakeUnit(*army, nullptr, false, true))
        {
            bestTime = time;
            best = army;
        }
    }
    return best;
}

// Sends armies at the lost province until twice the enemy's sub-units there
// are matched by what is on its way.
void SendReinforcements(CAIUnit& agent, const CCountry& country, CProvince& province)
{
    const COwnerArea& area = province.GetOwnerArea();
    int enemy = 0;
    for (const CProvince* member : area.GetProvinces())
        ForEachArmyIn(*member, [&](const CArmy& army) {
            if (IsHostileArmy(country, army))
                enemy += army.GetSubUnitCount();
        });
    int own = 0;
    std::vector<const CArmy*> committed;
    for (const CArmy* army : agent.m_Armies)
    {
        const CProvince* heading = GetHeading(*army);
        if (heading == nullptr)
            continue;
        const COwnerArea& there = heading->GetOwnerArea();
        if (&there == &area || area.IsNeighbourOf(there))
        {
            own += army->GetSubUnitCount();
            committed.push_back(army);
        }
    }
    int missing = 2 * enemy - own;
    while (missing > 0)
    {
        CArmy* army = FindReinforcement(agent, province, committed);
        if (army == nullptr)
            return;
        missing -= army->GetSubUnitCount();
        agent.GetAI().MoveUnit(army, province.GetProvinceID(), 0, false, false);
        committed.push_back(army);
    }
}

bool IsCountryGone(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country == nullptr || (country->GetOwnedProvinces().IsEmpty() && !country->IsGovernmentInExile());
}

bool IsHuman(const CCountryTag& tag)
{
    return GetCountryGameState().IsHuman(tag.GetIndex());
}

bool CoversArea(const CTheatre* theatre, const COwnerArea& area)
{
    if (theatre == nullptr)
        return false;
    const std::vector<COwnerArea*>& areas = theatre->GetAreas();
    return std::find(areas.begin(), areas.end(), &area) != areas.end();
}

// An own army standing on the ground of a friend of the faction, away from
// the agent's theatre, that may serve that friend.
bool ShouldLend(const CAIUnit& agent, const CCountry& country, const CArmy& army)
{
    const CProvince* location = army.GetLocation();
    const CProvince* heading = GetHeading(army);
    const int own = country.GetTag().GetIndex();
    const CCountryTag& host = location->GetController();
    const CCountry* hostCountry = host.GetCountry();
    if (heading->GetController().GetIndex() == own || host.GetIndex() == own || hostCountry == nullptr)
        return false;
    if (country.IsEnemy(host) || country.IsAtWarWith(host, location))
        return false;
    if (!country.GetFaction().IsValid() || &hostCountry->GetFaction() != &country.GetFaction())
        return false;
    if (!army.GetChildren().empty() || army.GetLevel() == LEVEL_THEATRE)
        return false;
    const COwnerArea& area = location->GetOwnerArea();
    bool threatened = false;
    if (!agent.GetAI().CanOperateInArea(country, area, threatened, false))
        return false;
    if (IsHuman(host) && !agent.GetAI().CanOperateInArea(country, area, threatened, true))
        return false;
    return !CoversArea(CAIUnit::GetTheatre(agent), area);
}

// A borrowed army goes home when it idles where its lender cannot operate;
// a human lender decides that alone.
bool ShouldReturn(const CAIUnit& agent, const CArmy& army)
{
    const CCountryTag& lender = army.GetExpeditionaryOwner();
    if (IsUnitBusy(army) || IsHuman(lender))
        return false;
    bool threatened = false;
    return !agent.GetAI().CanOperateInArea(*lender.GetCountry(), army.GetLocation()->GetOwnerArea(), threatened,
                                           false);
}
} // namespace expeditions

void CAIUnit::OnControllerChanged(const CCountryTag& previous, CProvince& province)
{
    const CCountry* country = GetCountry();
    if (country == nullptr || previous.GetIndex() != GetCountryTag().GetIndex() || m_TheatreId.IsNull())
        return;
    const COwnerArea& area = province.GetOwnerArea();
    if (!expeditions::BordersTheatre(province, m_TheatreId) || !area.IsValid() ||
        area.GetProvinceCount() > expeditions::MAX_RETAKEN_AREA)
        return;
    const int index = GetCountryTag().GetIndex();
    if (ScriptMayWrite(index))
    {
        expeditions::SendReinforcements(*this, *country, province);
        return;
    }
    // Heard while a command runs: the moves leave from the country's own
    // call context, as the controller's other answers to events do.
    CPassOutbox outbox;
    outbox.Reset(1);
    {
        CCurrentGameState* state = CCurrentGameState::Peek();
        CMersenneTwister* random = state != nullptr ? &state->GetAIRandom(index, CGameState::AI_SITE_MAIN) : nullptr;
        CAIScriptContext context(m_AI, index, random, CScriptCallContext::MODE_AI, outbox, 0);
        context.Push();
        expeditions::SendReinforcements(*this, *country, province);
    }
    outbox.Flush();
}

void CAIUnit::ManageExpeditionaryForces()
{
    const CCountry* country = GetCountry();
    if (country == nullptr || !m_AI->IsInControl())
        return;
    // A snapshot: an army handed over leaves the views while they are walked.
    const std::vector<CArmy*> armies = m_Armies;
    for (CArmy* army : armies)
    {
        if (army->GetLocation() == nullptr || !army->GetLocation()->GetOwnerArea().IsValid())
            continue;
        const CCountryTag& lender = army->GetExpeditionaryOwner();
        if (!lender.IsValid() || expeditions::IsCountryGone(lender))
        {
            if (!expeditions::ShouldLend(*this, *country, *army))
                continue;
            ForgetUnit(*army);
            PostCommand(std::make_unique<CSendExpeditionCommand>(*army, army->GetLocation()->GetController()));
        }
        else if (expeditions::ShouldReturn(*this, *army))
        {
            for (CUnit* child : army->GetChildren())
                PostCommand(std::make_unique<CDetachUnitCommand>(*child));
            PostCommand(std::make_unique<CSendExpeditionCommand>(*army, lender));
            ForgetUnit(*army);
        }
    }
}

bool CAIUnit::HasHostileArmyMovingInto(const CProvince& province, const CCountryTag& country)
{
    const CCountry* asking = country.GetCountry();
    if (asking == nullptr)
        return false;
    return AnyAILandNeighbour(province, [&](const CProvince& neighbour, int) {
        return AnyArmyIn(neighbour, [&](const CArmy& army) {
            return expeditions::IsMovingInto(army, province) && expeditions::IsHostileArmy(*asking, army);
        });
    });
}

void CAIUnit::CollectArmiesMovingInto(const CProvince& province, std::vector<CArmy*>& armies, bool hostileOnly,
                                      const CCountryTag& country) const
{
    const CCountry* asking = country.GetCountry();
    if (asking == nullptr)
        return;
    ForEachAILandNeighbour(province, [&](const CProvince& neighbour, int) {
        ForEachArmyIn(neighbour, [&](CArmy& army) {
            if (!expeditions::IsMovingInto(army, province))
                return;
            if (hostileOnly ? expeditions::IsHostileArmy(*asking, army) : asking->IsFriend(army.GetOwner(), false))
                armies.push_back(&army);
        });
    });
}
