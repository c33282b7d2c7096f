#pragma once
// The units room: unit types, their adjusters, the type database and leader
// traits. A unit adjuster is the four modifiers a unit type applies under one
// circumstance (night, forts, rivers, amphibious assaults, a terrain).

#include "maths/fixed_point.h"
#include "persistence/persistent.h"

#include <cstdint>
#include <string>

// value × numerator ÷ denominator in 64 bits, truncated, saturated to the
// 32-bit range; a denominator of 0 leaves the value as it was.
CFixedPoint ScaleSaturated(CFixedPoint value, std::int64_t numerator, std::int64_t denominator);

class CUnitAdjuster : public CPersistent
{
public:
    CUnitAdjuster() = default;

    // "attack", "defence", "movement" and "attrition"; any other key is logged
    // with the file and its value skipped whole.
    bool ReadMember(CReader& reader, int token) override;

    // Each value × factor.
    void ScaleBy(CFixedPoint factor);
    // Each value ÷ divisor; a divisor of 0 changes nothing.
    void DivideBy(CFixedPoint divisor);
    // Adds the other's four values, saturating.
    void Add(const CUnitAdjuster& other);

    // "<UA_ATTACK> \xA7G+10.0%\xA7W, ..." over the values that are not 0 (the
    // first three shown × 100, attrition as it is); empty when all are 0.
    std::string GetText() const;

    CFixedPoint GetAttack() const { return m_Attack; }
    CFixedPoint GetDefence() const { return m_Defence; }
    CFixedPoint GetMovement() const { return m_Movement; }
    CFixedPoint GetAttrition() const { return m_Attrition; }
    void SetAttack(CFixedPoint value) { m_Attack = value; }
    void SetDefence(CFixedPoint value) { m_Defence = value; }
    void SetMovement(CFixedPoint value) { m_Movement = value; }
    void SetAttrition(CFixedPoint value) { m_Attrition = value; }

private:
    CFixedPoint m_Attack;
    CFixedPoint m_Defence;
    CFixedPoint m_Movement;
    CFixedPoint m_Attrition;
};
