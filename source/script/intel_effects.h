#pragma once
// The intelligence and resource effects: "modify_spies" adds or withdraws
// the scope's country's spies in a target country, "local_intel_boost" lets
// the from country see the units around the scope's province for a while,
// "practical" changes the scope's country's practical experience in one
// technology category, and "strategic_resource" gives the scope's province
// a strategic resource or takes it away.

#include "script/effect_targets.h"
#include "script/effect_values.h"

#include <cstdint>

class CStrategicResource;
class CTechnologyCategory;

// modify_spies = { target = <tag|this|from> value = <spies> }; other keys
// are child effects, held but never carried out.
class CModifySpiesEffect final : public CEffect
{
public:
    bool ReadMember(CReader& reader, int keyToken) override;
    // "ADD_SPIES_EFFECT" or "REMOVE_SPIES_EFFECT" with VAL and TARGET; empty
    // for 0 spies or without a target.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // The spies in the target become value more, from 0 to 10.
    void Execute(CEventScope& scope, int option) const override;

    const CWarTarget& GetTarget() const { return m_Target; }
    std::int32_t GetValue() const { return m_Value; }

private:
    CWarTarget m_Target;
    std::int32_t m_Value = 0;
};

// local_intel_boost = <radius>: every unit in the provinces that the scope
// province's controller holds within the radius is seen by the from country
// at level 8 for the defines' local intelligence time.
class CLocalIntelBoost final : public CIntEffect
{
public:
    // "LOCAL_INTEL_BOOST" with PROVINCE; empty without a province or from country.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;

    // The radius squared, whole: value x value in thousandths, saturated.
    std::int64_t GetRadiusSquared() const;
};

// practical = { technology_group = <category> value = <number> }; other keys
// are child effects, held but never carried out.
class CPracticalEffect final : public CEffect
{
public:
    // Logs a block without a valid technology group; the effect then does nothing.
    void Read(CReader& reader) override;
    bool ReadMember(CReader& reader, int keyToken) override;
    // "ADD_PRACTICAL_EFFECT" or "REDUCE_PRACTICAL_EFFECT" with VAL and
    // TARGET; empty for 0 or without a category.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;

    const CTechnologyCategory* GetCategory() const { return m_Category; }
    CFixedPoint GetValue() const { return m_Value; }

private:
    const CTechnologyCategory* m_Category = nullptr;
    CFixedPoint m_Value;
};

// strategic_resource = <resource|none>.
class CStrategicResourceEffect final : public CEffect
{
public:
    // "none" takes the null resource; a name the database does not hold is
    // logged and leaves none, so that the effect does nothing.
    void ReadValue(CToken token) override;
    // "EFF_STRAT_RES" with WHICH for a real resource, "EFF_NO_MORE_RES" for none.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;

    CStrategicResource* GetResource() const { return m_Resource; }

private:
    CStrategicResource* m_Resource = nullptr;
};
