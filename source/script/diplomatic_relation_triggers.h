#pragma once
// Leaf conditions on how the scope country stands towards the others: war
// and peace, truces, alliances, guarantees, pacts, military access,
// overlords and puppets, the relation value, neighbours and exile. They
// read the pair's diplomacy status and the country's derived lists.

#include "script/trigger.h"

#include <string>

class CDiplomacyStatus;

// A leaf that names a country. Rule A: "this" is the scope's this-country,
// "from" the root's from-country; rule B: "this" is the root's country.
class CNamedCountryTrigger : public CTagTrigger
{
public:
    enum class ERule
    {
        A,
        B
    };
    enum class EText
    {
        // The key's text, then the named country.
        COUNTRY,
        // The key with the scope's and the named country's names.
        PAIR,
    };

    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

    // The country the value stands for in the scope.
    CCountryTag GetNamed(const CEventScope& scope) const;

protected:
    CNamedCountryTrigger(ERule rule, EText text, const char* positiveKey, const char* negativeKey);
    // The scope country's status towards the named country; null without one.
    const CDiplomacyStatus* GetNamedStatus(const CEventScope& scope) const;

private:
    ERule m_Rule;
    EText m_Text;
    const char* m_PositiveKey;
    const char* m_NegativeKey;
};

// A leaf read as a block with a member that names a country.
class CCountryBlockTrigger : public CTrigger
{
protected:
    // "this" and "from" set their flags, which stay set; any other word is
    // looked up as a tag.
    void ReadCountryMember(const CToken& token, CCountryTag& country);
};

// "war": the country's at-war flag.
class CAtWarTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "is_subject": the country is a puppet.
class CIsSubjectTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "can_create_vassals": some country could be set up as the country's
// puppet. The value takes no part.
class CCanCreateVassalsTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "government_in_exile".
class CIsGovernmentInExileTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "num_of_allies" and "num_of_vassals": the count is at least the value.
class CNumOfAlliesTrigger final : public CIntTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

class CNumOfVassalsTrigger final : public CIntTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "war_with" and "undeclared_war_with" share their goals: the counterpart
// is one to antagonise.
class CWarWithTrigger : public CNamedCountryTrigger
{
public:
    CWarWithTrigger();
    // The scope country is the named one's enemy.
    bool IsTrue(const CEventScope& scope) const override;
    void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const override;

protected:
    CWarWithTrigger(const char* positiveKey, const char* negativeKey);
};

class CUndeclaredWarWithTrigger final : public CWarWithTrigger
{
public:
    CUndeclaredWarWithTrigger();
    bool IsTrue(const CEventScope& scope) const override;
};

// A leaf that asks the status towards the named country one question.
class CStatusQueryTrigger : public CNamedCountryTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;

protected:
    using CQuery = bool (CDiplomacyStatus::*)() const;
    CStatusQueryTrigger(CQuery query, EText text, const char* positiveKey, const char* negativeKey);

private:
    CQuery m_Query;
};

// "truce_with".
class CTruceWithTrigger final : public CNamedCountryTrigger
{
public:
    CTruceWithTrigger();
    bool IsTrue(const CEventScope& scope) const override;
};

// "alliance_with": befriend the counterpart, and antagonise it the less.
class CAllianceWithTrigger final : public CStatusQueryTrigger
{
public:
    CAllianceWithTrigger();
    void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const override;
};

// "vassal_of": the scope country is the named country's puppet. The named
// country's strategy wants it as vassal.
class CVassalOfTrigger final : public CNamedCountryTrigger
{
public:
    CVassalOfTrigger();
    bool IsTrue(const CEventScope& scope) const override;
    void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const override;
};

// "is_possible_vassal": the named country could be set up as the scope
// country's puppet.
class CIsPossibleVassalTrigger final : public CNamedCountryTrigger
{
public:
    CIsPossibleVassalTrigger();
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "guarantee": the scope country guarantees the named one.
class CGuaranteeTrigger final : public CStatusQueryTrigger
{
public:
    CGuaranteeTrigger();
};

// "non_aggression_pact".
class CNonAgggressionPactTrigger final : public CStatusQueryTrigger
{
public:
    CNonAgggressionPactTrigger();
};

// "military_access": the access flag of the status towards the named country.
class CGrantsMilitaryAccessTrigger final : public CStatusQueryTrigger
{
public:
    CGrantsMilitaryAccessTrigger();
};

// "neighbour": the named country borders the scope country.
class CNeighbourTrigger final : public CNamedCountryTrigger
{
public:
    CNeighbourTrigger();
    bool IsTrue(const CEventScope& scope) const override;
};

// "relation = { who = X value = N }": the relation value towards X is at
// least N whole points. "this" and "from" fall back on the controller of
// the root's province or from-province when the root has no such country.
class CRelationTrigger final : public CCountryBlockTrigger
{
public:
    // "who" and "value"; other members are passed over.
    bool ReadMember(CReader& reader, int keyToken) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
    void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const override;

    CCountryTag GetNamed(const CEventScope& scope) const;
    int GetValue() const { return m_Value; }

private:
    CCountryTag m_Country;
    int m_Value = 0;
};
