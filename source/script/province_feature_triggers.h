#pragma once
// Leaf conditions on what a province has and where it lies: its port and
// blockade, its buildings and their levels, its continent and regions, its
// revolt risk and nationalism. Names of buildings, continents and regions
// are resolved when read; a name that names nothing is kept for the text.

#include "script/trigger.h"

#include <string>

class CBuilding;
class CContinent;
class CRegion;

// "port": whether the scope's province has a port.
class CPortTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "is_blockaded": whether the scope's province's port is blockaded.
class CIsBlockadedTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "has_building": the scope's province has some of the building type. The
// strategy is given the building to build where it is missing.
class CHasBuildingTrigger final : public CTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
    void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const override;
    // Null for a name that names no building type.
    const CBuilding* GetBuilding() const { return m_Building; }

private:
    const CBuilding* m_Building = nullptr;
    std::string m_Name;
};

// A building type's name: the scope's province has at least the value in
// whole levels of it.
class CBuildingTrigger final : public CIntTrigger
{
public:
    explicit CBuildingTrigger(const CBuilding& building) : m_Building(building) {}
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

private:
    const CBuilding& m_Building;
};

// "continent": the scope's province lies on the named continent, or with
// "this" or "from" on the continent of that country's capital.
class CContinentTrigger final : public CTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

    // The named continent; null for "this", "from" or a name that names none.
    const CContinent* GetContinent() const { return m_Continent; }

private:
    const CContinent* GetTarget(const CEventScope& scope) const;

    const CContinent* m_Continent = nullptr;
    std::string m_Name;
};

// "region": the scope's province belongs to the named region.
class CRegionTrigger final : public CTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

    // Null for a name that names no region.
    const CRegion* GetRegion() const { return m_Region; }

private:
    const CRegion* m_Region = nullptr;
    std::string m_Name;
};

// "revolt_risk", "pure_revolt_risk" and "nationalism": the scope's
// province's value is above the value in whole points.
class CProvincePointsTrigger : public CIntTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

protected:
    enum EKind
    {
        REVOLT_RISK,
        PURE_REVOLT_RISK,
        NATIONALISM
    };
    CProvincePointsTrigger(EKind kind, const char* positiveKey, const char* negativeKey)
        : m_Kind(kind), m_PositiveKey(positiveKey), m_NegativeKey(negativeKey)
    {
    }

private:
    EKind m_Kind;
    const char* m_PositiveKey;
    const char* m_NegativeKey;
};

// The larger of the revolt risk and the province's minimum revolt risk.
class CRevoltRiskTrigger final : public CProvincePointsTrigger
{
public:
    CRevoltRiskTrigger() : CProvincePointsTrigger(REVOLT_RISK, "REVOLT_RISK_HIGHER_THAN", "REVOLT_RISK_LOWER_THAN") {}
};

class CPureRevoltRiskTrigger final : public CProvincePointsTrigger
{
public:
    CPureRevoltRiskTrigger()
        : CProvincePointsTrigger(PURE_REVOLT_RISK, "PURE_REVOLT_RISK_HIGHER_THAN", "PURE_REVOLT_RISK_LOWER_THAN")
    {
    }
};

class CNationalismTrigger final : public CProvincePointsTrigger
{
public:
    CNationalismTrigger() : CProvincePointsTrigger(NATIONALISM, "NATIONALISM_HIGHER_THAN", "NATIONALISM_LOWER_THAN") {}
};
