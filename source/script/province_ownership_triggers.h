#pragma once
// Leaf conditions on who holds a province: its owner and controller, its
// cores, capitals, its id, the units standing in it and its unowned
// neighbours. Country conditions name a province by id; province conditions
// test the scope's province. A province id outside the map's table makes
// "owns", "controls" and "is_core" false ("capital" and "province_id" only
// compare ids) and the texts show the id.

#include "script/trigger.h"

#include <string>

class CProvince;

// "owns" and "controls": the province of the id is owned (controlled) by
// the scope's country. Both hand the province to the strategy as a goal.
class CProvinceHolderTrigger : public CIntTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
    void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const override;

protected:
    CProvinceHolderTrigger(bool controller, const char* positiveKey, const char* negativeKey)
        : m_Controller(controller), m_PositiveKey(positiveKey), m_NegativeKey(negativeKey)
    {
    }

private:
    bool m_Controller;
    const char* m_PositiveKey;
    const char* m_NegativeKey;
};

class COwnsTrigger final : public CProvinceHolderTrigger
{
public:
    COwnsTrigger() : CProvinceHolderTrigger(false, "OWNS", "DO_NOT_OWN") {}
};

class CControlsTrigger final : public CProvinceHolderTrigger
{
public:
    CControlsTrigger() : CProvinceHolderTrigger(true, "HAVE_CONTROL_OVER", "HAVENT_CONTROL_OVER") {}
};

// "is_core": the province of the id, or the scope's, is a core of a country:
// the this-country, the from-country, the country that stands for the
// scope's rebel faction ("REB"), the named one, or the scope's country.
class CIsCoreTrigger final : public CIntTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

    bool IsRebels() const { return m_Rebels; }
    const CCountryTag& GetCountry() const { return m_Country; }

private:
    bool m_Rebels = false;
    CCountryTag m_Country;
};

// "owned_by": the scope's province is owned by the country named.
class COwnedByTrigger final : public CTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
    void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const override;

private:
    CCountryTag GetTested(const CEventScope& scope) const;

    CCountryTag m_Country;
};

// "controlled_by": the scope's province is controlled by the country named,
// or with "owner" by its own owner.
class CControlledByTrigger final : public CTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

private:
    CCountryTag m_Country;
    bool m_Owner = false;
};

// "capital": the scope country's capital is the province of the id.
class CCapitalTrigger final : public CIntTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "is_capital": whether the scope's province is its owner's capital.
class CIsCapitalTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "province_id": the scope's province is the one of the id.
class CProvinceIdTrigger final : public CIntTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "empty": whether the scope's province has no owner.
class CEmptyTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "units_in_province": at least the number of units stand in the scope's
// province; with "this" or "from", a unit of that country does.
class CUnitsInProvinceTrigger final : public CIntTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
    void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const override;
};

// "country_units_in_province": a unit of the country named stands in the
// scope's province; "from" is the root scope's from-country.
class CCountryUnitsInProvinceTrigger final : public CTagTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

private:
    CCountryTag GetTested(const CEventScope& scope) const;
};

// "has_empty_adjacent_province": some neighbour of the scope's province has
// no owner. The value is not consulted.
class CHasEmptyAdjacentProvinceTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// The map's province of the id, the placeholder province 0 included; null
// outside the map's table or without a map.
const CProvince* GetTableProvince(int id);
// Whether the id names a province of the loaded map: 1 to count - 1.
bool IsTableProvinceId(int id);
// The name of the province of the id; the id in decimal outside the table.
std::string GetTableProvinceName(int id);
// The scope's province, the placeholder province 0 for a scope without one.
const CProvince* GetScopeTableProvince(const CEventScope& scope);
// The name of the scope's province; empty without a map.
std::string GetScopeProvinceName(const CEventScope& scope);
// The scope's province when it has one of the map, else null.
const CProvince* GetScopeGameProvince(const CEventScope& scope);
