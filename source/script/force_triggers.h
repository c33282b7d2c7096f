#pragma once
// Leaf conditions on the size and the battle record of a country's forces:
// divisions, brigades, ships, planes, convoys, sinkings, strategic-warfare
// impacts, the battle tallies and counts, the losses of the last battles
// that ended, and the amount of one sub-unit type (named by its key, with
// the strategy's wanted amount as its goal).

#include "script/trigger.h"

#include <cstdint>
#include <memory>
#include <string>

class CCountry;
class CSubUnitDefinition;

// How a force leaf compares, shows itself and reads its quantity.
struct SForceStatistic
{
    enum ERule
    {
        RULE_INTEGER,   // quantity >= value, both whole
        RULE_FLOORED,   // quantity >= the value's integer part
        RULE_FIXED,     // quantity in thousandths >= value in thousandths
        RULE_STRICT,    // quantity > value
    };
    enum EText
    {
        TEXT_KEY_AND_VALUE,
        TEXT_CURRENT_COUNT,
        TEXT_PARAMETERS,
    };

    const char* m_Positive;
    const char* m_Negative;
    ERule m_Rule;
    EText m_Text;
    // The quantity for the country (null only without a country database);
    // whole numbers, or thousandths for RULE_FIXED.
    std::int64_t (*m_Quantity)(const CCountry* country);
};

// A force leaf whose value is a number (rules F and T).
class CForceValueTrigger : public CValueTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

protected:
    explicit CForceValueTrigger(const SForceStatistic& statistic) : m_Statistic(statistic) {}

private:
    const SForceStatistic& m_Statistic;
};

// A force leaf whose value is an integer (rules I and S).
class CForceIntTrigger : public CIntTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

protected:
    explicit CForceIntTrigger(const SForceStatistic& statistic) : m_Statistic(statistic) {}

private:
    const SForceStatistic& m_Statistic;
};

// The keyword classes; each names its statistic.
#define FORCE_TRIGGER_CLASS(Name, Base) \
    class Name final : public Base      \
    {                                   \
    public:                             \
        Name();                         \
    };
FORCE_TRIGGER_CLASS(CAmountOfDivisionsTrigger, CForceIntTrigger)
FORCE_TRIGGER_CLASS(CAmountOfBrigadesTrigger, CForceIntTrigger)
FORCE_TRIGGER_CLASS(CTotalAmountOfShipsTrigger, CForceValueTrigger)
FORCE_TRIGGER_CLASS(CTotalAmountOfPlanesTrigger, CForceValueTrigger)
FORCE_TRIGGER_CLASS(CNumOfConvoysTrigger, CForceValueTrigger)
FORCE_TRIGGER_CLASS(CTotalSunkByUsTrigger, CForceValueTrigger)
FORCE_TRIGGER_CLASS(CTotalOfOursSunkTrigger, CForceValueTrigger)
FORCE_TRIGGER_CLASS(CStratConvoyImpactTrigger, CForceValueTrigger)
FORCE_TRIGGER_CLASS(CStratAlliesImpactTrigger, CForceValueTrigger)
FORCE_TRIGGER_CLASS(CStatBombImpactTrigger, CForceValueTrigger)
FORCE_TRIGGER_CLASS(CTotalSeaBattlesTrigger, CForceValueTrigger)
FORCE_TRIGGER_CLASS(CTotalOffensivesTrigger, CForceValueTrigger)
FORCE_TRIGGER_CLASS(CTotalWeBombTrigger, CForceValueTrigger)
FORCE_TRIGGER_CLASS(CTotalDefensivesTrigger, CForceValueTrigger)
FORCE_TRIGGER_CLASS(CLandBattlesFoughtTrigger, CForceIntTrigger)
FORCE_TRIGGER_CLASS(CAirBattlesFoughtTrigger, CForceIntTrigger)
FORCE_TRIGGER_CLASS(CNavalBattlesFoughtTrigger, CForceIntTrigger)
FORCE_TRIGGER_CLASS(CLastBattleWinnerLossesTrigger, CForceIntTrigger)
FORCE_TRIGGER_CLASS(CLastBattleLoserLossesTrigger, CForceIntTrigger)
FORCE_TRIGGER_CLASS(CLastAirBattleWinnerLossesTrigger, CForceIntTrigger)
FORCE_TRIGGER_CLASS(CLastAirBattleLoserLossesTrigger, CForceIntTrigger)
FORCE_TRIGGER_CLASS(CLastNavalBattleWinnerLossesTrigger, CForceIntTrigger)
FORCE_TRIGGER_CLASS(CLastNavalBattleLoserLossesTrigger, CForceIntTrigger)
#undef FORCE_TRIGGER_CLASS

// A sub-unit type's key: the amount of the type the country fields (ships
// count 1,000 each, other sub-units their strength) is at least the value
// in whole points; "this" and "from" take the amount of that country.
class CSubUnitTrigger final : public CIntTrigger
{
public:
    explicit CSubUnitTrigger(const CSubUnitDefinition& type) : m_Type(type) {}

    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
    // While unmet, the threshold joins the own strategy's wanted amount.
    void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const override;

    const CSubUnitDefinition& GetType() const { return m_Type; }

private:
    std::int64_t GetThreshold(const CEventScope& scope) const;

    const CSubUnitDefinition& m_Type;
};

// The amount of the type in the country's units, in thousandths, 64-bit;
// 0 for no country.
std::int64_t GetSubUnitTypeAmount(const CCountry* country, const CSubUnitDefinition& type);

// The leaf of a force or battle-statistics keyword; null for another token.
std::unique_ptr<CTrigger> MakeForceTrigger(int token);
