// Leader history: the reader of a leader's history block and the entries'
// apply, undo and written forms.

#include "gamestate/leader_history.h"

#include "institutions/leader.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "units/traits.h"
#include "units/unit.h"

#include <algorithm>

void CLeaderHistory::ReadEntry(const COrvDate& date, CReader& reader, int token)
{
    // The leader is dereferenced for every key, so it must be set before any entry is read.
    CLeader& leader = *m_Leader;
    switch (token)
    {
    case TOKEN_rank:
        AddDated(std::make_unique<CRankChange>(leader, reader.ReadInt()), date);
        return;
    case TOKEN_loyalty: AddDated(std::make_unique<CLoyaltyChange>(leader, reader.ReadFixedPoint()), date); return;
    case TOKEN_skill: AddDated(std::make_unique<CSkillChange>(leader, reader.ReadFixedPoint()), date); return;
    case TOKEN_add_trait:
    case TOKEN_remove_trait:
    {
        // The name is read before the trait is checked, so the reader has moved past the value
        // even when an unknown or invalid trait adds no entry.
        CTrait* trait = CTraitDataBase::GetInstance().FindByName(reader.ReadString());
        if (trait == nullptr || !trait->IsValid())
            return;
        if (token == TOKEN_add_trait)
            AddDated(std::make_unique<CAddTraitEntry>(leader, *trait), date);
        else
            AddDated(std::make_unique<CRemoveTraitEntry>(leader, *trait), date);
        return;
    }
    default: reader.SkipValue(); return;
    }
}

int CRankChange::GetType() const
{
    return TOKEN_rank;
}

// The old rank is saved on the way forward, just before it is overwritten, so undo needs an
// earlier forward run to have a rank to go back to.
void CRankChange::Execute(bool forward)
{
    CLeader& leader = Leader();
    if (forward)
        m_Old = leader.GetRank();
    leader.SetRank(forward ? m_Rank : m_Old);
    // A land leader with a unit loses that command in both directions; undo restores the rank but
    // does not hand the unit back.
    if (leader.GetType() == CLeader::TYPE_LAND && leader.GetUnit() != nullptr)
        leader.GetUnit()->SetLeader(CNullLeader::GetInstance(), false, false);
}

void CRankChange::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_rank, m_Rank);
}

int CLoyaltyChange::GetType() const
{
    return TOKEN_loyalty;
}

void CLoyaltyChange::Execute(bool forward)
{
    // Saved on each forward run, so undo returns to the loyalty held just before the latest one.
    if (forward)
        m_Old = Leader().GetLoyalty();
    Leader().SetLoyalty(forward ? m_Loyalty : m_Old);
}

void CLoyaltyChange::WriteMembers(CWriter& writer) const
{
    writer.WriteFixedPoint(m_Loyalty, TOKEN_loyalty);
}

int CSkillChange::GetType() const
{
    return TOKEN_skill;
}

void CSkillChange::Execute(bool forward)
{
    if (forward)
        m_Old = Leader().GetSkill();
    // The raw value is cut to whole points and then held between 0 and MAX_SKILL: raw 3700 gives 3
    // and a negative skill of a point or more gives 0. Undo puts m_Old back without clamping.
    Leader().SetSkill(forward ? std::clamp(m_Skill.GetRaw() / 1000, 0, CLeader::MAX_SKILL) : m_Old);
}

void CSkillChange::WriteMembers(CWriter& writer) const
{
    // Written as whole points, so raw 3700 is saved as 3 and the fraction is lost. The limit
    // applied in Execute is not applied here.
    writer.WriteInt(TOKEN_skill, m_Skill.GetRaw() / 1000);
}

int CAddTraitEntry::GetType() const
{
    return TOKEN_add_trait;
}

void CAddTraitEntry::Execute(bool forward)
{
    Change(forward);
}

// Execute passes its direction straight in: forward adds the trait and undo removes it.
void CAddTraitEntry::Change(bool add)
{
    if (add)
        Leader().AddTrait(*m_Trait);
    else
        Leader().RemoveTrait(*m_Trait);
}

void CAddTraitEntry::WriteMembers(CWriter& writer) const
{
    // The key is the entry's own type, a token that ReadEntry accepts, and the value is the
    // trait's key.
    writer.WriteStringMember(GetType(), m_Trait->GetKey());
}

// This is the token for which ReadEntry creates this kind of entry.
int CRemoveTraitEntry::GetType() const
{
    return TOKEN_remove_trait;
}
