// The agent base of the computer opponent.

#include "ai/ai_agent.h"

#include "ai/ai_agent_state.h"
#include "ai/orv_ai.h"
#include "ai/orv_ai_record.h"
#include "country/country.h"
#include "persistence/keywords.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <cstdint>
#include <memory>
#include <vector>

CAIAgent::CAIAgent(const CCountryTag& country, COrvAI* owner) : m_Owner(owner), m_Country(country)
{
}

CAIAgent::~CAIAgent()
{
    // The children are copied out and the list emptied before the first delete, so while a child
    // is being destroyed this agent's list no longer reaches it or its siblings.
    std::vector<CAIAgent*> children;
    for (const CList<CAIAgent*>::CNode* node = m_Children.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr)
            children.push_back(node->GetValue());
    m_Children.RemoveAll();
    for (CAIAgent* child : children)
        delete child;
    // Units hold a plain pointer to their agent, which would dangle once this agent is gone.
    if (CCountry* country = GetCountry())
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            if (unit->GetAIAgent() == this)
                unit->SetAIAgent(nullptr);
}

CCountry* CAIAgent::GetCountry() const
{
    // Tag index 0 stands for no country and is not looked up.
    return m_Country.GetIndex() != 0 ? m_Country.GetCountry() : nullptr;
}

void CAIAgent::SaveMinisterState(CAIMinisterState& state) const
{
    state.m_Active = m_Active;
    state.m_Countdown = m_Countdown;
}

void CAIAgent::RestoreMinisterState(const CAIMinisterState& state)
{
    m_Active = state.m_Active;
    m_Countdown = state.m_Countdown;
}

void CAIAgent::SaveState(CAIAgentState& state) const
{
    // RestoreState reads these five by position, so both orders must match: an active agent with
    // number 7 and countdown 3 gives 7, 1, 3, 0, 0.
    state.Set(TOKEN_agent_state, {static_cast<int>(m_Id.GetId()), m_Active ? 1 : 0, m_Countdown, m_Cancelled ? 1 : 0,
                                  m_Finished ? 1 : 0});
}

void CAIAgent::RestoreState(const CAIAgentState& state)
{
    const std::vector<int>& values = state.Get(TOKEN_agent_state);
    // A member that was not kept comes back as an empty list, and the agent then keeps its present
    // values.
    if (values.size() < 5)
        return;
    // Only the number was saved, so the owner builds the identity again from it; without an owner,
    // or for 0 and below, the agent gets a default one.
    m_Id = m_Owner != nullptr && values[0] > 0 ? m_Owner->MakeAgentId(static_cast<std::uint32_t>(values[0])) : CID();
    m_Active = values[1] != 0;
    m_Countdown = values[2];
    m_Cancelled = values[3] != 0;
    m_Finished = values[4] != 0;
}

void CAIAgent::Update()
{
    // An inactive agent's countdown stands still. From 3 the tick comes on the third update; from
    // 0 the count goes to -1 and passes the tick by.
    if (WantTicks() && --m_Countdown == 0)
        Tick();
    // Nodes taken out during the walk are only marked, so the next node read
    // stays valid whatever a child does to its siblings; they are freed
    // when the outermost walk ends.
    const bool outermost = !m_Children.IsIterating();
    m_Children.SetIterating(true);
    for (CList<CAIAgent*>::CNode* node = m_Children.GetHead(); node != nullptr;)
    {
        CList<CAIAgent*>::CNode* next = node->GetNext();
        if (!node->IsRemoved() && node->GetValue() != nullptr)
            node->GetValue()->Update();
        node = next;
    }
    if (outermost)
        m_Children.PurgeRemoved();
}

void CAIAgent::SetParent(CAIAgent* parent)
{
    // The parent's list is not touched here: AddChild enters the child there, and in turn leaves
    // the parent link alone.
    m_Parent = parent;
    CreateId();
}

void CAIAgent::CreateId()
{
    if (m_Owner != nullptr)
        m_Id = m_Owner->NewAgentId();
}

CAIAgent* CAIAgent::FirstChild() const
{
    for (const CList<CAIAgent*>::CNode* node = m_Children.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            return node->GetValue();
    return nullptr;
}

int CAIAgent::CountChildren() const
{
    int count = 0;
    for (const CList<CAIAgent*>::CNode* node = m_Children.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            ++count;
    return count;
}

void CAIAgent::Deactivate()
{
    m_Active = false;
    // Either road takes the child out of the list, so the loop ends.
    while (CAIAgent* child = FirstChild())
    {
        // Cancel comes back to this agent through OnChildCancelled, whose base version detaches
        // the child.
        if (child->IsActive())
            child->Cancel();
        else
            DetachChild(child);
        // A cancelled child whose parent link points elsewhere is taken out here.
        if (FirstChild() == child)
            RemoveChild(child);
    }
}

void CAIAgent::Finish()
{
    // Marked before anything is told, so children and parent already see the end mark when they
    // are called.
    m_Finished = true;
    Deactivate();
    if (m_Parent != nullptr)
        m_Parent->OnChildFinished(this);
}

void CAIAgent::Cancel()
{
    m_Cancelled = true;
    Deactivate();
    // With the base handlers a parent answers by detaching this agent, which calls OnDetached; a
    // root has nobody to do so and calls it here.
    if (m_Parent != nullptr)
        m_Parent->OnChildCancelled(this);
    else
        OnDetached();
}

void CAIAgent::AddChild(CAIAgent* child)
{
    m_Children.AddTail(child);
}

void CAIAgent::RemoveChild(CAIAgent* child)
{
    m_Children.RemoveValue(child);
}

void CAIAgent::DetachChild(CAIAgent* child)
{
    RemoveChild(child);
    if (child != nullptr && child->GetParent() == this)
        child->OnDetached();
}

void CAIAgent::DeleteChild(CAIAgent* child)
{
    // Unlinked first, or the destructor of this agent would delete the child a second time.
    RemoveChild(child);
    delete child;
}
