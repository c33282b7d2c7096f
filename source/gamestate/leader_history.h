#pragma once
// A historical leader's history: dated promotions, loyalty and skill
// changes and traits gained or lost.

#include "gamestate/history.h"
#include "maths/fixed_point.h"

class CLeader;
class CTrait;

class CLeaderHistory : public CHistoryContainer
{
public:
    explicit CLeaderHistory(CLeader* leader) : m_Leader(leader) {}
    CLeader* GetLeader() const { return m_Leader; }
    bool KeepsEntryDates() const override { return true; }
    // rank, loyalty, skill, add_trait and remove_trait; other keys are
    // skipped, and so is a trait of no trait.
    void ReadEntry(const COrvDate& date, CReader& reader, int token) override;

private:
    CLeader* m_Leader;
};

class CLeaderHistoryEntry : public CHistoryEntry
{
public:
    explicit CLeaderHistoryEntry(CLeader& leader) : m_Leader(&leader) {}

protected:
    CLeader& Leader() const { return *m_Leader; }

private:
    CLeader* m_Leader;
};

// A promotion relieves a land leader of the unit it commands.
class CRankChange : public CLeaderHistoryEntry
{
public:
    CRankChange(CLeader& leader, int rank) : CLeaderHistoryEntry(leader), m_Rank(rank) {}
    int GetType() const override;
    void Execute(bool forward) override;
    void WriteMembers(CWriter& writer) const override;

private:
    int m_Rank;
    int m_Old = 0;
};

class CLoyaltyChange : public CLeaderHistoryEntry
{
public:
    CLoyaltyChange(CLeader& leader, CFixedPoint loyalty) : CLeaderHistoryEntry(leader), m_Loyalty(loyalty) {}
    int GetType() const override;
    void Execute(bool forward) override;
    void WriteMembers(CWriter& writer) const override;

private:
    CFixedPoint m_Loyalty;
    CFixedPoint m_Old;
};

// Sets the skill (the whole part of the value) and gives the old one back.
class CSkillChange : public CLeaderHistoryEntry
{
public:
    CSkillChange(CLeader& leader, CFixedPoint skill) : CLeaderHistoryEntry(leader), m_Skill(skill) {}
    int GetType() const override;
    void Execute(bool forward) override;
    void WriteMembers(CWriter& writer) const override;

private:
    CFixedPoint m_Skill;
    int m_Old = 0;
};

class CAddTraitEntry : public CLeaderHistoryEntry
{
public:
    CAddTraitEntry(CLeader& leader, CTrait& trait) : CLeaderHistoryEntry(leader), m_Trait(&trait) {}
    int GetType() const override;
    void Execute(bool forward) override;
    void WriteMembers(CWriter& writer) const override;

protected:
    void Change(bool add);

private:
    CTrait* m_Trait;
};

class CRemoveTraitEntry : public CAddTraitEntry
{
public:
    using CAddTraitEntry::CAddTraitEntry;
    int GetType() const override;
    void Execute(bool forward) override { Change(!forward); }
};
