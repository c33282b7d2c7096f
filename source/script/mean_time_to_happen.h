#pragma once
// Mean-time-to-happen records: a base and a list of modifiers, each with a
// factor and conditions, evaluated in a scope as the chance of a daily poll
// or as the weight of a computer's choice.

#include "maths/fixed_point.h"
#include "persistence/persistent.h"
#include "script/trigger.h"

#include <memory>
#include <vector>

class CEventScope;

// A factor that applies where all its conditions hold.
class CMTTHModifier : public CAndTrigger
{
public:
    // "factor" (fixed point); every other key is a condition.
    bool ReadMember(CReader& reader, int token) override;

    CFixedPoint GetFactor() const { return m_Factor; }

private:
    CFixedPoint m_Factor = CFixedPoint(1);
};

class CMeanTimeToHappen : public CPersistent
{
public:
    // "factor" and "days" set the base to the integer, "months" to 30 times
    // it and "years" to 365 times it (saturating in 32 bits); every
    // "modifier" block appends a modifier. Any other key logs "unknown
    // command '<key>' for MTTH in file <file> - line <line>"
    // (LOG_CATEGORY_ERROR) and its value is skipped.
    bool ReadMember(CReader& reader, int token) override;

    // The base x 1000 in thousandths (saturating), multiplied in list order
    // by the factor of every modifier that applies in the scope (64-bit
    // products, truncated, saturating).
    CFixedPoint GetValue(const CEventScope& scope) const;
    // The chance, 0 to 1, that a polled event fires on one day: the base
    // scaled by the applying modifiers' factors in single precision gives a;
    // a of 0 or less is certain, else 1 - 0.5^(1/a).
    float GetProbability(const CEventScope& scope) const;

    int GetBase() const { return m_Base; }
    void SetBase(int base) { m_Base = base; }
    const std::vector<std::unique_ptr<CMTTHModifier>>& GetModifiers() const { return m_Modifiers; }
    void AddModifier(std::unique_ptr<CMTTHModifier> modifier) { m_Modifiers.push_back(std::move(modifier)); }

private:
    int m_Base = 1;
    std::vector<std::unique_ptr<CMTTHModifier>> m_Modifiers;
};

// The weight of a computer's choice: the scaled base times a float factor.
class CAIMTTHChance : public CMeanTimeToHappen
{
public:
    // "factor" reads a decimal into the float factor (a text that is no
    // finite number is malformed and changes nothing); every other key is
    // read as by the mean time to happen.
    bool ReadMember(CReader& reader, int token) override;

    // (GetValue / 1000) x factor, in single precision.
    float GetWeight(const CEventScope& scope) const;
    float GetFactor() const { return m_Factor; }

private:
    float m_Factor = 1.0f;
};
