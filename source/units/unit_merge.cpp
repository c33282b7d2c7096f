// Operations on whole units: merging one into another, handing subordinates
// to another country, the priority order of sub-units, and small tests.

#include "units/unit.h"

#include "institutions/leader.h"
#include "units/subunit.h"
#include "units/unit_kinds.h"

#include <vector>

// Moves sub-units, subordinates, carried armies and leaders between units. A merge empties the
// other unit piece by piece with both flagged as being read, then recalculates once at the end; a
// transfer walks the child tree from the top down. Insertion walks back from the end past lower
// priorities, so the order is descending and equals keep their order of arrival: 3 put into 5, 3,
// 1 lands after the existing 3.
void CUnit::InsertSubUnitByPriority(std::unique_ptr<CSubUnit> subUnit)
{
    const int priority = subUnit->GetType().GetPriority();
    auto at = m_SubUnits.end();
    while (at != m_SubUnits.begin() && (*(at - 1))->GetType().GetPriority() < priority)
        --at;
    m_SubUnits.insert(at, std::move(subUnit));
    ForgetSettledOrganisation();
    MarkValuesChanged();
}

void CUnit::MergeFrom(CUnit& other)
{
    if (&other == this)
        return;
    m_BeingRead = true;
    other.m_BeingRead = true;
    while (!other.m_SubUnits.empty())
        AddSubUnit(other.RemoveSubUnit(*other.m_SubUnits.front()));
    // The air wings on the carriers follow their ships.
    for (CUnit* child : std::vector<CUnit*>(other.m_Children))
        if (child->IsOnCarrier() && !child->LeavesItsCarrierFor(*this))
        {
            // The loop runs over a copy of the child list, so detaching a child cannot disturb the
            // iteration.
            child->RemoveFromParent(true);
            child->AttachTo(*this);
        }
    if (CNavy* navy = AsNavy(); navy != nullptr && other.AsNavy() != nullptr)
        for (CArmy* army : std::vector<CArmy*>(other.AsNavy()->GetCarriedUnits()))
        {
            other.AsNavy()->ForgetCarried(*army);
            navy->LoadArmy(*army);
        }
    if (CAir* air = AsAir(); air != nullptr && other.AsAir() != nullptr)
        for (CArmy* army : std::vector<CArmy*>(other.AsAir()->GetCarriedUnits()))
        {
            other.AsAir()->ForgetCarried(*army);
            air->LoadArmy(*army);
        }
    CLeader& theirs = other.GetLeader();
    // On equal skill the present leader stays; theirs comes over only if ours is the null leader
    // or less skilled.
    if (theirs.IsValid() && (!m_Leader->IsValid() || theirs.GetSkill() > m_Leader->GetSkill()))
    {
        SetLeader(theirs, true, false);
        other.SetLeader(CNullLeader::GetInstance(), false, false);
    }
    m_BeingRead = false;
    other.m_BeingRead = false;
    RecalculateStats(true);
    SetLocation(m_Location);
}

void CUnit::TransferChildren(CUnit& parent, const CCountryTag& country, bool detachOnly)
{
    const std::vector<CUnit*> children = parent.m_Children;
    for (CUnit* child : children)
    {
        child->RemoveFromParent(true);
        if (detachOnly)
            continue;
        // Must come before SetOwner, while GetOwner still names the lending country. A child
        // already on expedition keeps the owner recorded first.
        if (!child->m_ExpeditionaryOwner.IsValid())
            child->SetExpeditionary(child->GetOwner(), child->m_ExpeditionaryEnd);
        child->SetOwner(country);
        child->AttachTo(parent);
        if (!child->m_Children.empty())
            TransferChildren(*child, country, false);
    }
}

bool CUnit::IsTopOfKind() const
{
    if (m_Parent == nullptr)
        return true;
    // A fleet or air unit directly under an army still counts as the top of its own kind.
    return (IsNaval() || IsAir()) && m_Parent->AsArmy() != nullptr;
}

void CUnit::SetCountryIntel(int country, int days, int value)
{
    // One entry per country, laid out as country, days, value; a repeated call overwrites both
    // numbers, even with lower ones.
    for (SCountryIntel& entry : m_CountryIntel)
        if (entry[0] == country)
        {
            entry[1] = days;
            entry[2] = value;
            return;
        }
    m_CountryIntel.push_back(SCountryIntel{country, days, value});
}
