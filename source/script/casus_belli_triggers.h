#pragma once
// Leaf conditions on the scope country's grounds for war and its exposure:
// usable casus belli, war goals set against it or held by it, the threat it
// feels, and its faction: membership, size and share of the world.

#include "script/diplomatic_relation_triggers.h"

#include <atomic>
#include <string>

class CCasusBelliType;
class CFaction;

// "casus_belli": the scope country may use some casus belli type against
// the named country. Inside a casus belli test on the same thread it is
// false, so a type whose validity asks for it cannot recurse.
class CCasusBelliTrigger final : public CNamedCountryTrigger
{
public:
    CCasusBelliTrigger();
    bool IsTrue(const CEventScope& scope) const override;
};

// "has_wargoal": in the war the scope country fights against the named one,
// it has added a war goal against it.
class CHasWarGoalTrigger final : public CNamedCountryTrigger
{
public:
    CHasWarGoalTrigger();
    bool IsTrue(const CEventScope& scope) const override;
};

// "has_cb = { type = T actor = X }": a war goal of the type stands against
// the scope country, set by the actor or by any country at war with it.
class CHasCasusBelliTrigger final : public CCountryBlockTrigger
{
public:
    // "type" and "actor"; other members are passed over.
    bool ReadMember(CReader& reader, int keyToken) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

    const std::string& GetTypeName() const { return m_TypeName; }

private:
    // The type of the name, looked up at the first test or text and kept;
    // the null type for a name that names none.
    const CCasusBelliType& GetType() const;
    CCountryTag GetActor(const CEventScope& scope) const;

    static constexpr int UNRESOLVED = -1;

    CCountryTag m_Actor;
    std::string m_TypeName;
    mutable std::atomic<int> m_TypeIndex{UNRESOLVED};
    mutable std::atomic<bool> m_Reported{false};
};

// "threat = { which = X value = N }": the threat X poses to the scope
// country is at least N whole points.
class CThreatTrigger final : public CTagTrigger
{
public:
    // "which" and "value"; other members are passed over.
    bool ReadMember(CReader& reader, int keyToken) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

    CCountryTag GetNamed(const CEventScope& scope) const;

private:
    int m_Threat = 0;
};

// "is_threatend": some neighbour poses at least the value of threat.
class CIsThreatendTrigger final : public CValueTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "faction": the scope country is a member of the named faction, or with
// "this", of the this-country's faction. Its members' strategies want the
// scope's province, or the scope country as an enemy.
class CFactionTrigger final : public CTrigger
{
public:
    CFactionTrigger();
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
    void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const override;

    const CFaction& GetWanted(const CEventScope& scope) const;

private:
    const CFaction* m_Faction;
};

// "num_in_faction": the scope country's faction has at least the value of
// members; a country in none counts 0.
class CNumInFactionTrigger final : public CIntTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "is_in_any_faction".
class CIsInAnyFactionTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "faction_progress": the faction's share of the world's victory points,
// in percent, is at least the value.
class CFactionProgressTrigger final : public CValueTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};
