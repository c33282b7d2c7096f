#pragma once
// The effects on the politics of the scope's country: "government" sets its
// government type, "coup_by" puts another ideology in power, and
// "join_faction" and "leave_faction" move it into or out of a faction.

#include "script/effect.h"

class CCountry;
class CFaction;
class CGovernment;
class CIdeology;

// Its value: a government's name, "this", "from", or "REB" for the
// government of the scope's rebel faction.
class CGovernmentEffect final : public CEffect
{
public:
    void ReadValue(CToken token) override;
    // "GOV_CHANGE" for a named government (or the rebels') other than the
    // country's; empty for "this" and "from".
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // Sets the government with a history entry and refills every minister
    // position, whether or not the government changed.
    void Execute(CEventScope& scope, int option) const override;

    const CGovernment* GetGovernment() const { return m_Government; }
    bool IsRebel() const { return m_Rebel; }

private:
    // The government the effect sets in the scope; null for none.
    CGovernment* FindGovernment(const CEventScope& scope, bool resolveCountries) const;

    CGovernment* m_Government = nullptr;
    bool m_Rebel = false;
};

// Its value: an ideology's name, "this" or "from".
class CCoupEffect final : public CEffect
{
public:
    void ReadValue(CToken token) override;
    // "PERFORM_COUP" with the party's name, for a valid ideology that does
    // not rule the country yet.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // The new ruling ideology (with a history entry); for "this" and "from"
    // also that country's government and half the way to its alignment
    // position. Then every position is refilled, the last election is today
    // and the cabinet seats are shared out again.
    void Execute(CEventScope& scope, int option) const override;

private:
    // For "this" and "from" the country the coup follows; null otherwise.
    CCountry* FindModel(const CEventScope& scope) const;
    CIdeology* FindIdeology(const CEventScope& scope) const;

    CIdeology* m_Ideology = nullptr;
};

// Its value names a faction; an unknown name is logged and keeps the null
// faction, of which nobody is a member.
class CFactionEffect : public CEffect
{
public:
    void ReadValue(CToken token) override;

    CFaction& GetFaction() const { return *m_Faction; }

protected:
    CFactionEffect();
    // "<key>" with FACTION.
    std::string DescribeFaction(const char* key) const;

private:
    CFaction* m_Faction;
};

class CJoinFactionEffect final : public CFactionEffect
{
public:
    // "JOIN_FACTION_EFFECT"; empty for a member.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // Joins (leaving the old faction) and enters the leader's wars.
    void Execute(CEventScope& scope, int option) const override;
};

class CLeaveFactionEffect final : public CFactionEffect
{
public:
    // "LEAVE_FACTION_EFFECT"; empty for a non-member and for the leader.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // Leaves the wars whose side the faction's leader leads, then the
    // faction; the leader too.
    void Execute(CEventScope& scope, int option) const override;
};
