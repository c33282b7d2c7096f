// The computer opponent's agents in its saved record: its military and
// invasion agents, the marks its country's units carry for them, and their
// places in the event lists, each taken up again by a loaded game's AI.

#include "ai/orv_ai.h"

#include "ai/ai_agent.h"
#include "ai/ai_agent_state.h"
#include "ai/ai_unit.h"
#include "ai/invasion_agents.h"
#include "ai/orv_ai_record.h"
#include "country/country.h"
#include "persistence/keywords.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

using namespace ai_agent_state;

namespace
{
// A unit counts as marked as soon as one of these ten values leaves its resting state, and
// WriteAgents saves marked units only. The same ten are written there and put back by TakeMarks,
// so a new mark has to be added in all three places.
bool HasMarks(const CUnit& unit)
{
    return unit.GetAIAgent() != nullptr || unit.GetAIDestination() != 0 || unit.GetAIPendingChildren() != 0 ||
           unit.GetAIScratch(0) != 0.0F || unit.GetAIScratch(1) != 0.0F || unit.GetAILeaderRating() != 0.0F ||
           unit.IsAIFrontLine() || unit.IsAIHoldingPosition() || unit.IsAILoadAssigned() ||
           unit.GetAILoadWeight() != 0;
}

// How the record names an agent of the AI: its identity's number, a
// minister minus one less its slot; 0 for none.
int AgentReference(const COrvAI& ai, const CAIAgent* agent)
{
    // An agent of another AI is written as 0, the same as none, because the number will later be
    // looked up in this AI alone.
    if (agent == nullptr || agent->GetOwner() != &ai)
        return 0;
    // Slot 0 becomes -1 and slot 3 becomes -4, so a minister can clash neither with the 0 for none
    // nor with a positive identity number.
    for (int slot = 0; slot < COrvAI::MINISTER_COUNT; ++slot)
        if (ai.GetMinister(static_cast<COrvAI::EMinister>(slot)) == agent)
            return -1 - slot;
    return static_cast<int>(agent->GetId().GetId());
}

// The reverse of AgentReference: -4 gives the minister in slot 3, and a positive number is looked
// up by identity. A slot past the last minister gives nullptr, and so does 0.
CAIAgent* FindReferenced(const COrvAI& ai, int reference)
{
    if (reference < 0)
        return -1 - reference < COrvAI::MINISTER_COUNT ? ai.GetMinister(static_cast<COrvAI::EMinister>(-1 - reference))
                                                       : nullptr;
    return reference > 0 ? ai.FindAgent(ai.MakeAgentId(static_cast<std::uint32_t>(reference))) : nullptr;
}

// Removed nodes can still be linked in the list, so they are passed over here along with empty
// entries.
void ForEachAgent(const CList<CAIAgent*>& agents, const auto& call)
{
    for (const CList<CAIAgent*>::CNode* node = agents.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr)
            call(*node->GetValue());
}

// The pointer must lead to nine readable integers, in the order in which WriteAgents appends them
// after the unit's identity and its agent reference.
void TakeMarks(CUnit& unit, CAIAgent* agent, const int* marks)
{
    unit.SetAIAgent(agent);
    unit.SetAIDestination(marks[0]);
    unit.SetAIPendingChildren(marks[1]);
    unit.SetAIScratch(0, BitsFloat(marks[2]));
    unit.SetAIScratch(1, BitsFloat(marks[3]));
    unit.SetAILeaderRating(BitsFloat(marks[4]));
    unit.SetAIFrontLine(marks[5] != 0);
    unit.SetAIHoldingPosition(marks[6] != 0);
    // Cleared first, the mark forgets any weight; then the saved one.
    unit.SetAILoadAssigned(false);
    unit.SetAILoadAssigned(marks[7] != 0);
    // The weight is added to what the unit holds, so this must follow the clearing above or an
    // earlier weight would be counted in.
    unit.AddAILoadWeight(marks[8]);
}
} // namespace

// Each list is emptied before it is filled, so a record can be written again without keeping old
// entries.
void COrvAI::WriteAgents(COrvAIRecord& record) const
{
    // RestoreAgents compares this flag with the loaded AI's own state and takes nothing from the
    // record when they differ.
    record.m_InControl = IsInControl();
    record.m_MilitaryAgents.clear();
    ForEachAgent(m_UnitAgents, [&record](const CAIAgent& agent) {
        record.m_MilitaryAgents.emplace_back();
        agent.SaveState(record.m_MilitaryAgents.back());
    });
    record.m_InvasionAgents.clear();
    ForEachAgent(m_InvasionAgents, [&record](const CAIAgent& agent) {
        record.m_InvasionAgents.emplace_back();
        agent.SaveState(record.m_InvasionAgents.back());
    });
    record.m_UnitMarks.clear();
    if (m_Country != nullptr)
        for (const std::unique_ptr<CUnit>& unit : m_Country->GetUnits().GetUnits())
            if (HasMarks(*unit))
            {
                // The identity fills the first two integers of a group, the agent reference the
                // third and the marks the rest. RestoreAgents reads them at i, i + 2 and i + 3, so
                // the layout must change on both sides together.
                AppendId(record.m_UnitMarks, unit->GetId());
                record.m_UnitMarks.insert(
                    record.m_UnitMarks.end(),
                    {AgentReference(*this, unit->GetAIAgent()), unit->GetAIDestination(), unit->GetAIPendingChildren(),
                     FloatBits(unit->GetAIScratch(0)), FloatBits(unit->GetAIScratch(1)),
                     FloatBits(unit->GetAILeaderRating()), unit->IsAIFrontLine() ? 1 : 0,
                     unit->IsAIHoldingPosition() ? 1 : 0, unit->IsAILoadAssigned() ? 1 : 0, unit->GetAILoadWeight()});
            }
    record.m_Subscriptions.clear();
    std::unordered_map<const CAISubscriber*, int> references;
    for (const CList<CAIAgent*>* agents : {&m_MinisterList, &m_UnitAgents, &m_InvasionAgents})
        ForEachAgent(*agents, [this, &references](const CAIAgent& agent) {
            if (const int reference = AgentReference(*this, &agent); reference != 0)
                references.emplace(&agent, reference);
        });
    for (int event = 0; event < AI_EVENT_COUNT; ++event)
    {
        const std::vector<CAISubscriber*> entries = GetAISubscribers(event);
        // The place counts through the whole event list, other AIs' entries included. If A's
        // agents stand first and third and B's second, A saves places 0 and 2 and B saves 1, which
        // lets the lists be merged again.
        for (std::size_t place = 0; place < entries.size(); ++place)
            if (const auto found = references.find(entries[place]); found != references.end())
                record.m_Subscriptions.insert(record.m_Subscriptions.end(),
                                              {event, static_cast<int>(place), found->second});
    }
}

// The agents come before the marks, because a mark names its agent by number and FindReferenced
// can only find one that has already been added.
void COrvAI::RestoreAgents(const COrvAIRecord& record)
{
    if (record.m_InControl != IsInControl())
        return;
    for (const CAIAgentState& state : record.m_MilitaryAgents)
    {
        auto* agent = new CAIUnit(*this, m_Tag);
        agent->RestoreState(state);
        AddUnitAgent(agent);
    }
    for (const CAIAgentState& state : record.m_InvasionAgents)
    {
        // An invasion agent is built around its target province, so a state without a target, or
        // with one that cannot be found, is skipped. Marks that name such an agent then resolve to
        // no agent.
        const std::vector<int>& target = state.Get(TOKEN_target);
        CProvince* province = !target.empty() ? ProvinceFrom(target[0]) : nullptr;
        if (province == nullptr)
            continue;
        CAIAgent* agent = MakeInvasionAgent(m_Tag, *province, *this);
        agent->RestoreState(state);
        AddInvasionAgent(agent);
    }
    const std::vector<int>& marks = record.m_UnitMarks;
    // The bound admits whole groups only, so a cut-off tail is ignored. Units that no longer exist
    // are skipped.
    for (std::size_t i = 0; i + COrvAIRecord::UNIT_MARK_SIZE <= marks.size(); i += COrvAIRecord::UNIT_MARK_SIZE)
        if (CUnit* unit = FindObjectById(IdAt(marks, i)))
            TakeMarks(*unit, FindReferenced(*this, marks[i + 2]), &marks[i + 3]);
}

// The AIs are handled together because saved places refer to lists they share. Their agents must
// have been restored already, since the entries are resolved by reference.
void COrvAI::RestoreSubscriptionOrder(const std::vector<std::pair<COrvAI*, const COrvAIRecord*>>& restored)
{
    for (int event = 0; event < AI_EVENT_COUNT; ++event)
    {
        // The restored AIs' agents at their saved places; the others keep
        // their order behind them.
        std::map<int, CAISubscriber*> placed;
        std::vector<const CAISubscriber*> known;
        for (const auto& [ai, record] : restored)
        {
            const std::vector<int>& entries = record->m_Subscriptions;
            for (std::size_t i = 0; i + COrvAIRecord::SUBSCRIPTION_SIZE <= entries.size();
                 i += COrvAIRecord::SUBSCRIPTION_SIZE)
            {
                CAIAgent* agent = FindReferenced(*ai, entries[i + 2]);
                if (agent == nullptr)
                    continue;
                // Noted whatever the event, so the record alone decides for such an agent: if it
                // has no saved entry for the current event, it is also kept out of the rest of
                // that list below.
                known.push_back(agent);
                if (entries[i] == event && !placed.contains(entries[i + 1]))
                    placed.emplace(entries[i + 1], agent);
            }
        }
        if (known.empty())
            continue;
        std::vector<CAISubscriber*> list;
        // The map yields places in rising order and gaps close up: saved places 0, 2 and 5 become
        // the first three entries.
        for (const auto& [place, subscriber] : placed)
            list.push_back(subscriber);
        for (CAISubscriber* subscriber : GetAISubscribers(event))
            if (std::find(known.begin(), known.end(), subscriber) == known.end())
                list.push_back(subscriber);
        SetAISubscribers(event, list);
    }
}
