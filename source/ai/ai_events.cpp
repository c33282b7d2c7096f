// The game's events raised to the computer opponent's subscribers.

#include "ai/ai_events.h"

#include "ai/ai_agent.h"
#include "ai/ai_subscriber.h"
#include "ai/orv_ai.h"
#include "persistence/country_tag.h"
#include "units/unit.h"

// Passes changes in the game on to the computer opponent: the agent that holds a unit is told
// first, then the subscribers to the event. Unit events are split by land, air and, for whatever
// remains, navy. The functions that take a unit away share ReleaseAIUnit, which unties the unit
// from its agent, and an agent that belongs to the unit is then removed through its owner. War,
// province and research events go straight to the subscribers.
void RaiseAIUnitCreated(CUnit& unit)
{
    if (CAIAgent* agent = unit.GetAIAgent())
        agent->AssignUnit(unit);
    if (unit.IsLand())
    {
        NotifyAISubscribers(AI_EVENT_ARMY_READY, &CAISubscriber::OnArmyReady, unit);
        NotifyAISubscribers(AI_EVENT_ARMY_CREATED, &CAISubscriber::OnArmyCreated, unit);
    }
    else if (unit.IsAir())
        NotifyAISubscribers(AI_EVENT_AIR_READY, &CAISubscriber::OnAirReady, unit);
    else
    {
        NotifyAISubscribers(AI_EVENT_NAVY_READY, &CAISubscriber::OnNavyReady, unit);
        NotifyAISubscribers(AI_EVENT_NAVY_CREATED, &CAISubscriber::OnNavyCreated, unit);
    }
}

void ReleaseAIUnit(CUnit& unit)
{
    CAIAgent* agent = unit.GetAIAgent();
    // The unit's pointer is cleared before the agent hears of it, so during ReleaseUnit the unit
    // already counts as having no agent. A unit without one passes through unharmed.
    unit.SetAIAgent(nullptr);
    if (agent != nullptr)
        agent->ReleaseUnit(unit);
}

// Only a military agent of the unit's own goes; an invasion agent keeps it.
void DropOwnAIUnitAgent(CUnit& unit)
{
    CAIAgent* agent = unit.GetAIAgent();
    if (agent == nullptr || !agent->IsUnitAgent())
        return;
    // The unit must let go before RemoveAgent, or it would keep a pointer to an agent its owner
    // may delete.
    ReleaseAIUnit(unit);
    if (agent->GetOwner() != nullptr)
        agent->GetOwner()->RemoveAgent(agent);
}

void RaiseAIUnitRemoved(CUnit& unit)
{
    // Kept in a local because ReleaseAIUnit clears the unit's own pointer, and the agent is still
    // needed afterwards. Subscribers are told last, when the unit no longer has an agent.
    CAIAgent* agent = unit.GetAIAgent();
    ReleaseAIUnit(unit);
    // A military agent goes with its unit; its owner deletes it.
    if (agent != nullptr && agent->IsUnitAgent() && agent->GetOwner() != nullptr)
        agent->GetOwner()->RemoveAgent(agent);
    if (unit.IsLand())
        NotifyAISubscribers(AI_EVENT_ARMY_REMOVED, &CAISubscriber::OnArmyRemoved, unit);
    else if (unit.IsAir())
        NotifyAISubscribers(AI_EVENT_AIR_REMOVED, &CAISubscriber::OnAirRemoved, unit);
    else
        NotifyAISubscribers(AI_EVENT_NAVY_REMOVED, &CAISubscriber::OnNavyRemoved, unit);
}

void RaiseAIUnitReturned(CUnit& unit)
{
    ReleaseAIUnit(unit);
    NotifyAISubscribers(AI_EVENT_UNIT_RETURNED, &CAISubscriber::OnUnitReturned, unit);
}

void RaiseAIWarStarted(const CCountryTag& attacker, const CCountryTag& defender)
{
    NotifyAISubscribers(AI_EVENT_WAR_STARTED, &CAISubscriber::OnWarStarted, attacker, defender);
}

void RaiseAIWarEnded(const CCountryTag& leaving, const CCountryTag& other)
{
    NotifyAISubscribers(AI_EVENT_WAR_ENDED, &CAISubscriber::OnWarEnded, leaving, other);
}

void RaiseAIControllerChanged(const CCountryTag& previous, CProvince& province)
{
    NotifyAISubscribers(AI_EVENT_CONTROLLER_CHANGED, &CAISubscriber::OnControllerChanged, previous, province);
}

void RaiseAIOwnerChanged(const CCountryTag& previous, CProvince& province)
{
    // A province whose previous owner has index 0 raises no event. Changes of controller above
    // have no such filter.
    if (previous.GetIndex() != 0)
        NotifyAISubscribers(AI_EVENT_OWNER_CHANGED, &CAISubscriber::OnOwnerChanged, previous, province);
}

void RaiseAIResearchCompleted(CCountry& country, const CTechnology& technology)
{
    NotifyAISubscribers(AI_EVENT_RESEARCH_COMPLETED, &CAISubscriber::OnResearchCompleted, country, technology);
}
