// The theatre agents of a country: one military agent at the root of a tree
// for each theatre, bound to it by the theatre's identity and commanding its
// headquarters; loose units attached or disbanded, headquarters no theatre
// holds removed. Units change only by posted commands.

#include "ai/orv_ai.h"

#include "ai/ai_own_call.h"
#include "ai/ai_script_context.h"
#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "country/country.h"
#include "country/country_game_state.h"
#include "map/map.h"
#include "map/province.h"
#include "net/command.h"
#include "unitcommands/disband_commands.h"
#include "unitcommands/organisation_commands.h"
#include "units/owned_units.h"
#include "units/theatre.h"
#include "units/unit.h"

#include <memory>
#include <vector>

namespace
{
// The starting value in the search for the nearest unit: a unit this far away or farther is never
// chosen.
constexpr int NO_DISTANCE = 10000000;

CAIAgent* RootOf(CAIAgent* agent)
{
    // The agent must not be null; one without a parent is its own root.
    while (agent->GetParent() != nullptr)
        agent = agent->GetParent();
    return agent;
}

// Calls visit with the root military agents of the list, in order; the
// visit must not change the list.
template <class FVisit>
void ForEachRootUnitAgent(const CList<CAIAgent*>& agents, FVisit visit)
{
    for (const CList<CAIAgent*>::CNode* node = agents.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr && node->GetValue()->GetParent() == nullptr)
            if (auto* root = dynamic_cast<CAIUnit*>(node->GetValue()))
                visit(*root);
}

// The same as a list, for the walks that may remove an agent.
std::vector<CAIUnit*> RootUnitAgents(const CList<CAIAgent*>& agents)
{
    // The copy keeps the walk steady while agents are removed, but its pointers may outlive their
    // agents. UpdateTheatreAgent therefore asks IsListedRoot before using each one.
    std::vector<CAIUnit*> roots;
    ForEachRootUnitAgent(agents, [&roots](CAIUnit& root) { roots.push_back(&root); });
    return roots;
}

bool IsListedRoot(const CList<CAIAgent*>& agents, const CAIUnit& agent)
{
    bool listed = false;
    // Only addresses are compared, and nothing is read from the agent being looked for.
    ForEachRootUnitAgent(agents, [&](const CAIUnit& root) { listed = listed || &root == &agent; });
    return listed;
}

bool IsHumanLed(const CCountryTag& tag)
{
    return GetCountryGameState().IsHuman(tag.GetIndex());
}
} // namespace

CTheatre* COrvAI::FindAgentTheatre(const CAIUnit& agent) const
{
    if (m_Country == nullptr || agent.GetTheatreId().IsNull())
        return nullptr;
    return m_Country->GetAIStrategy().FindTheatre(agent.GetTheatreId());
}

CAIUnit* COrvAI::FindTheatreAgent(const CTheatre& theatre) const
{
    for (const CList<CAIAgent*>::CNode* node = m_UnitAgents.GetHead(); node != nullptr; node = node->GetNext())
    {
        if (node->IsRemoved() || node->GetValue() == nullptr)
            continue;
        // The list may hold agents from anywhere in a tree, so the search climbs to the root,
        // which is where the theatre's identity is kept. The null test keeps an unbound root from
        // matching.
        auto* root = dynamic_cast<CAIUnit*>(RootOf(node->GetValue()));
        if (root != nullptr && !root->GetTheatreId().IsNull() && root->GetTheatreId() == theatre.GetId())
            return root;
    }
    return nullptr;
}

// The new agent belongs to the list from here on and is deleted through RemoveAgent. It has no
// unit yet, so attaching the headquarters is left to the caller or to OrganiseUnits.
CAIUnit* COrvAI::MakeTheatreAgent(const CTheatre& theatre)
{
    auto* agent = new CAIUnit(*this, m_Tag);
    agent->CreateId();
    AddUnitAgent(agent);
    agent->SetTheatreId(theatre.GetId());
    agent->SubscribeEvents();
    return agent;
}

void COrvAI::UpdateTheatreAgent(CTheatre& theatre, bool remove)
{
    // The operations-area planning below removes the root agents under its
    // unit: a root met later in the walk is taken only while still listed.
    const std::vector<CAIUnit*> roots = RootUnitAgents(m_UnitAgents);
    for (CAIUnit* agent : roots)
    {
        if (!IsListedRoot(m_UnitAgents, *agent))
            continue;
        const CUnit* unit = agent->GetUnit();
        // A root whose unit now stands under this theatre but still carries another identity is
        // bound afresh, so that the test below recognises it.
        if (!remove && unit != nullptr && m_Country != nullptr &&
            CUnit::FindTheatre(*unit, m_Country->GetAIStrategy()) == &theatre &&
            agent->GetTheatreId() != theatre.GetId())
            agent->SetTheatreId(theatre.GetId());
        // A root with a unit below theatre level may carry the theatre's identity without being
        // its agent. A root with no unit at all still counts, as its headquarters may be attached
        // later.
        if (!agent->GetTheatreId().IsNull() && agent->GetTheatreId() == theatre.GetId() &&
            (unit == nullptr || unit->GetLevel() == LEVEL_THEATRE))
        {
            if (!remove)
            {
                agent->m_ReplanTheatre = true;
                return;
            }
            // RemoveAgent deletes the agent, so its orders have to be cancelled first and nothing
            // may touch it afterwards.
            agent->Cancel();
            RemoveAgent(agent);
            return;
        }
        if (!IsInControl())
        {
            // Lives until the end of this block and so covers just the planning call.
            const CAIOwnCall call(*this);
            agent->PlanOperationsArea();
        }
    }
    // Reached when no root was found for the theatre; only an AI that runs the country makes a new
    // one.
    if (IsInControl())
        MakeTheatreAgent(theatre)->m_ReplanTheatre = true;
}

void COrvAI::MarkTheatreAgents(const CCountry& country)
{
    for (CAIUnit* agent : RootUnitAgents(m_UnitAgents))
    {
        const CUnit* unit = agent->GetUnit();
        if (unit == nullptr || unit->GetLevel() != LEVEL_THEATRE || agent->GetTheatreId().IsNull())
            continue;
        // Compared by identity, so a root whose theatre no longer exists isn't marked.
        for (const auto& theatre : country.GetAIStrategy().GetTheatres())
            if (theatre->GetId() == agent->GetTheatreId())
            {
                agent->m_ReplanTheatre = true;
                break;
            }
    }
}

void COrvAI::EnsureTheatreAgents()
{
    if (m_Country == nullptr)
        return;
    for (const auto& theatre : m_Country->GetAIStrategy().GetTheatres())
    {
        // This test makes repeated calls harmless, since a theatre that has its agent gets no
        // second one. If a new agent's theatre has no headquarters yet, OrganiseUnits attaches it
        // later.
        if (FindTheatreAgent(*theatre) != nullptr)
            continue;
        CAIUnit* agent = MakeTheatreAgent(*theatre);
        if (CUnit* headquarters = theatre->GetUnit())
            agent->AttachUnit(*headquarters);
    }
}

// First gives roots without a unit their theatre's headquarters, then goes through the country's
// units, but only once every listed agent is ready.
void COrvAI::OrganiseUnits()
{
    if (m_Country == nullptr)
        return;
    ForEachRootUnitAgent(m_UnitAgents, [this](CAIUnit& agent) {
        if (agent.GetUnit() == nullptr)
            if (const CTheatre* theatre = FindAgentTheatre(agent))
                if (CUnit* headquarters = theatre->GetUnit())
                    agent.AttachUnit(*headquarters);
    });
    // A single agent that isn't ready puts off all organising until a later call.
    for (const CList<CAIAgent*>::CNode* node = m_UnitAgents.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            if (const auto* agent = dynamic_cast<const CAIUnit*>(node->GetValue()); agent != nullptr && !agent->m_Ready)
                return;
    // Units change only by the commands posted here, so the list stays put.
    for (const std::unique_ptr<CUnit>& unit : m_Country->GetUnits().GetUnits())
        OrganiseUnit(*unit);
}

void COrvAI::OrganiseUnit(CUnit& unit)
{
    // A foreign unit in the list is the hourly country step's to drop.
    if (unit.GetOwner() != m_Tag)
        return;
    const bool human = IsHumanLed(m_Tag);
    if (unit.GetLevel() == LEVEL_THEATRE)
    {
        if (CUnit::FindTheatre(unit, m_Country->GetAIStrategy()) != nullptr)
            return;
        // The agent goes even when a human leads the country; only the disbanding below is kept
        // from a human's unit.
        if (CAIAgent* agent = unit.GetAIAgent())
            RemoveAgent(agent);
        if (!human)
            PostUnitCommand(std::make_unique<CDisbandCommand>(unit));
        return;
    }
    // Only a loose unit standing on the map goes on from here: one with an agent or a parent
    // already has its place.
    if (unit.GetAIAgent() != nullptr || unit.GetParent() != nullptr || unit.GetLocation() == nullptr)
        return;
    const CTheatre* theatre = FindOwnTheatre(unit.GetLocation());
    CUnit* headquarters = theatre != nullptr ? theatre->GetUnit() : nullptr;
    if (headquarters != nullptr && headquarters->GetOwner() == m_Tag)
    {
        // A lower level number means a higher command, so the unit is attached only to a
        // headquarters that outranks it. One of equal or higher rank can't go under it and is
        // disbanded, unless a human leads the country.
        if (headquarters->GetLevel() < unit.GetLevel())
            PostUnitCommand(std::make_unique<CAttachUnitCommand>(unit, *headquarters));
        else if (!human)
            PostUnitCommand(std::make_unique<CDisbandCommand>(unit));
        // A theatre with its own headquarters settles the matter, so the nearest agent's unit is
        // tried only where there is none.
        return;
    }
    if (CUnit* nearest = FindNearestAgentUnit(*unit.GetLocation()))
        PostUnitCommand(std::make_unique<CAttachUnitCommand>(unit, *nearest));
}

CUnit* COrvAI::FindNearestAgentUnit(const CProvince& province) const
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return nullptr;
    CUnit* nearest = nullptr;
    int best = NO_DISTANCE;
    ForEachRootUnitAgent(m_UnitAgents, [&](const CAIUnit& agent) {
        CUnit* unit = agent.GetUnit();
        if (unit == nullptr || unit->GetLocation() == nullptr)
            return;
        const int distance = map->GetDistance(unit->GetLocation()->GetProvinceID(), province.GetProvinceID());
        // The strict comparison keeps the first of several equally near units, so the result
        // follows the order of the agent list.
        if (distance < best)
        {
            best = distance;
            nearest = unit;
        }
    });
    return nearest;
}

bool COrvAI::RemoveOrphanedTheatreHeadquarters()
{
    if (m_Country == nullptr)
        return false;
    // A human's headquarters may be disbanded only while the game isn't running yet; those of an
    // AI country at any time.
    const bool mayDisband = !IsHumanLed(m_Tag) || !GetCountryGameState().IsGameRunning();
    bool stops = false;
    // Collected first, so that removing agents and posting commands doesn't happen during the walk
    // over the units.
    std::vector<CUnit*> orphans;
    for (const std::unique_ptr<CUnit>& unit : m_Country->GetUnits().GetUnits())
        if (unit->GetOwner() == m_Tag && unit->GetLevel() == LEVEL_THEATRE &&
            CUnit::FindTheatre(*unit, m_Country->GetAIStrategy()) == nullptr)
            orphans.push_back(unit.get());
    for (CUnit* unit : orphans)
    {
        if (CAIAgent* agent = unit->GetAIAgent())
        {
            RemoveAgent(agent);
            // The result is true only if a headquarters that still had units under it lost its
            // agent.
            stops = stops || !unit->GetChildren().empty();
        }
        if (mayDisband)
            PostUnitCommand(std::make_unique<CDisbandCommand>(*unit));
    }
    return stops;
}

// Takes the agent out of its tree or list and deletes it, so every pointer to it is dead
// afterwards. Null and agents of another AI are ignored.
void COrvAI::RemoveAgent(CAIAgent* agent)
{
    if (agent == nullptr || agent->GetOwner() != this)
        return;
    if (CAIAgent* parent = agent->GetParent())
    {
        // A child is detached first, so that its parent isn't left holding a deleted agent.
        parent->RemoveChild(agent);
        delete agent;
        return;
    }
    for (CList<CAIAgent*>* list : {&m_UnitAgents, &m_InvasionAgents})
        for (CList<CAIAgent*>::CNode* node = list->GetHead(); node != nullptr; node = node->GetNext())
            if (!node->IsRemoved() && node->GetValue() == agent)
            {
                // The node may not outlast this call, so the method returns without taking another
                // step along the list. A root found in neither list isn't deleted.
                list->RemoveValue(agent);
                delete agent;
                return;
            }
}
