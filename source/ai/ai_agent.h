#pragma once
// The base of every actor of the computer opponent (ministers, invasions,
// the military agents of units): a node of a tree of agents owned by one
// country's AI object, ticking on a countdown and hearing the events it
// subscribed to. Agents only decide: what they do reaches the game as
// commands. A saved game keeps the ministers' hours and every military and
// invasion agent (orv_ai_record.h, ai_agent_state.h).

#include "ai/ai_subscriber.h"
#include "core/array.h"
#include "core/list.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"

#include <vector>

class CAIAgentState;
class CAIMinisterState;
class COrvAI;

class CAIAgent : public CAISubscriber
{
public:
    // Inactive, countdown 0, no parent, no identity. The owner hands out the
    // identities (null: none).
    explicit CAIAgent(const CCountryTag& country, COrvAI* owner = nullptr);
    // Deletes the children, then clears the link of every unit of the
    // country that this agent still commands.
    ~CAIAgent() override;

    bool WantTicks() const override { return m_Active; }
    // Counts down when active and ticks on reaching exactly 0; then updates
    // every child, active or not, in order (a child may leave the list
    // during its own update).
    virtual void Update();
    virtual void Tick() {}

    // Stores the parent and takes a new identity from the owner.
    virtual void SetParent(CAIAgent* parent);
    // Inactive, with every child cancelled (active ones) or detached.
    virtual void Deactivate();
    virtual void OnDetached() {}
    virtual void Abort() { Cancel(); }
    virtual void Activate() { m_Active = true; }
    // Deactivate, then the parent hears of it (OnChildFinished); a root
    // hears nothing.
    virtual void Finish();
    // Deactivate, then the parent hears of it (OnChildCancelled); a root
    // is told itself (OnDetached).
    virtual void Cancel();
    virtual const char* GetTypeName() const { return "Agent"; }

    virtual void AddChild(CAIAgent* child);
    virtual void RemoveChild(CAIAgent* child);
    // RemoveChild, and OnDetached on the child when this is its parent.
    virtual void DetachChild(CAIAgent* child);
    virtual void DeleteChild(CAIAgent* child);

    // A unit linked to this agent came into being: true when taken.
    virtual bool AssignUnit(CUnit&) { return false; }
    // A unit is taken away from this agent.
    virtual void ReleaseUnit(CUnit&) {}
    virtual bool IsUnitAgent() const { return false; }
    virtual bool IsInvasion() const { return false; }
    virtual void OnChildFinished(CAIAgent* child) { DetachChild(child); }
    virtual void OnChildCancelled(CAIAgent* child) { DetachChild(child); }
    // A military hook: an invasion order was issued by the country's AI.
    virtual void MarkInvasionIssued() {}
    // A military agent's sub-units wanted per type, while its headquarters
    // exists; null for every other agent.
    virtual const std::vector<int>* GetWantedSubUnits() const { return nullptr; }

    // A minister's state as a saved game keeps it and as a loaded game's
    // takes it up (orv_ai_record.h): the base keeps its activity and
    // countdown, each minister its own values.
    virtual void SaveMinisterState(CAIMinisterState& state) const;
    virtual void RestoreMinisterState(const CAIMinisterState& state);
    // A military or invasion agent's state as a saved game keeps it
    // (ai_agent_state.h): the base keeps its identity's number, activity,
    // countdown and end marks, each kind its own members.
    virtual void SaveState(CAIAgentState& state) const;
    virtual void RestoreState(const CAIAgentState& state);

    // A new identity from the owner's counter.
    void CreateId();
    const CID& GetId() const { return m_Id; }
    COrvAI* GetOwner() const { return m_Owner; }

    int GetCountdown() const { return m_Countdown; }
    void SetCountdown(int countdown) { m_Countdown = countdown; }
    bool IsActive() const { return m_Active; }
    bool IsCancelled() const { return m_Cancelled; }
    bool IsFinished() const { return m_Finished; }
    CAIAgent* GetParent() const { return m_Parent; }
    const CList<CAIAgent*>& GetChildren() const { return m_Children; }
    // Children not taken out, in order.
    int CountChildren() const;
    const CCountryTag& GetCountryTag() const { return m_Country; }
    // Null when the tag names no country.
    CCountry* GetCountry() const;

protected:
    void SetActive(bool active) { m_Active = active; }

private:
    CAIAgent* FirstChild() const;

    COrvAI* m_Owner;
    CID m_Id;
    int m_Countdown = 0;
    CCountryTag m_Country;
    bool m_Active = false;
    bool m_Cancelled = false;
    bool m_Finished = false;
    CAIAgent* m_Parent = nullptr;
    CList<CAIAgent*> m_Children;
};
