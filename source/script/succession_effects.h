#pragma once
// The effects that end, free or change the head of another country: the
// scope's country absorbs it ("inherit", "surrender_inherit"), gives it its
// independence from the cores it owns ("release") or makes it hold an
// election ("do_election"); and the scope's country loses one of its
// leaders ("kill_leader"). The null country, and for all but the election
// the scope's own country, is never acted upon and describes nothing.

#include "script/effect_values.h"

class CLeader;

// inherit = <tag|this|from>: the scope's country annexes the other.
class CInheritEffect final : public CDiplomaticEffect
{
public:
    // "INHERIT" with WHO.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;
};

// surrender_inherit = <tag|this|from>: as inherit, the co-belligerents
// taking their share.
class CSurrenderInheritEffect final : public CDiplomaticEffect
{
public:
    // "SURRENDER_INHERIT" with WHO.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;
};

// release = <tag|this|from>: the other becomes independent with those of its
// cores the scope's country owns; nothing when it owns none of them.
class CReleaseEffect final : public CDiplomaticEffect
{
public:
    // "RELEASE" with WHO while the other owns no province, else empty.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;
};

// do_election = <tag|this|from>: the country named holds an election; the
// local player's own one reads the result.
class CElectionEffect final : public CDiplomaticEffect
{
public:
    // "ELECTION_EFFECT" with WHO while the country owns no province, else empty.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;
};

// kill_leader = <leader id>: a leader of the scope's country leaves its
// service, and the unit it commanded is left without a leader.
class CKillLeaderEffect final : public CIntEffect
{
public:
    // "KILL_LEADER_EFFECT" with NAME; empty unless the leader serves the scope's country.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;

    // The leader registered under the id; null when no leader has it.
    CLeader* FindLeader() const;
};
