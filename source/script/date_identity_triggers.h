#pragma once
// Leaf conditions on the calendar, a constant, who leads a country, whether a
// country exists, the lifted fog of war, named flags and variables, and the
// timed modifiers of countries and provinces.

#include "rules/date.h"
#include "script/trigger.h"

#include <string>

class CStaticModifier;

// "year": the current year is at least the value.
class CYearTrigger final : public CIntTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "month": the current month, 0 for January, is at least the value.
class CMonthTrigger final : public CIntTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "date": the current date, moved on by the scope's look-ahead days, is at
// least the trigger's date.
class CDateTrigger final : public CTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
    const COrvDate& GetDate() const { return m_Date; }

private:
    COrvDate m_Date;
};

// "always": the value.
class CAlwaysTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "ai": whether the computer runs the scope's country.
class CIsAiTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "exists": a named country owns a province; or, given yes or no, whether
// the scope's country owns one.
class CExistsTrigger final : public CTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
    // Under a NOT, a named country that still exists is one to antagonise.
    void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const override;

private:
    bool m_Wanted = false;
    CCountryTag m_Country;
};

// "remove_fow": whether the fog is lifted for the country "this" stands for,
// seen from the scope's country or its province's owner.
class CFoWRemovedTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// The flag conditions: a flag of that name is set, names compared without
// regard to case.
class CFlagTrigger : public CTrigger
{
public:
    void ReadValue(CToken token) override;
    const std::string& GetFlagName() const { return m_Name; }

protected:
    std::string m_Name;
};

class CHasCountryFlagTrigger final : public CFlagTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

class CHasProvinceFlagTrigger final : public CFlagTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

class CHasGlobalFlagTrigger final : public CFlagTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "check_variable": the country's variable is at least the threshold. A
// missing variable reads 0 and is not added.
class CVariableTrigger final : public CTrigger
{
public:
    // "which" and "value"; other keys are passed over.
    bool ReadMember(CReader& reader, int keyToken) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
    const std::string& GetVariableName() const { return m_Name; }
    CFixedPoint GetThreshold() const { return m_Threshold; }

private:
    std::string m_Name;
    CFixedPoint m_Threshold;
};

// The timed-modifier conditions: the holder carries a timed modifier of the
// named static or event modifier. The name is resolved when read; a name the
// database lacks is logged then and never holds.
class CModifierTrigger : public CTrigger
{
public:
    const CStaticModifier* GetModifier() const { return m_Modifier; }

protected:
    void Resolve(CToken token, const char* keyword);
    // The modifier's localised name, or the name as written when unknown.
    std::string GetModifierName() const;

    const CStaticModifier* m_Modifier = nullptr;
    std::string m_Name;
};

class CHasCountryModifierTrigger final : public CModifierTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

class CHasProvinceModifierTrigger final : public CModifierTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};
