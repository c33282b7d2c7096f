#pragma once
// Mean-time-to-happen records: a base and a list of modifiers, each with a
// factor and conditions, evaluated in a scope as a weight.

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
    // it and "years" to 365 times it (wrapping in 32 bits); every "modifier"
    // block appends a modifier. Any other key logs "unknown command '<key>'
    // for MTTH in file <file> - line <line>" (LOG_CATEGORY_ERROR) and its
    // value is skipped.
    bool ReadMember(CReader& reader, int token) override;

    // The base x 1000 in thousandths, multiplied in list order by the factor
    // of every modifier that applies in the scope (fixed-point products).
    CFixedPoint GetValue(const CEventScope& scope) const;

    int GetBase() const { return m_Base; }
    void SetBase(int base) { m_Base = base; }
    const std::vector<std::unique_ptr<CMTTHModifier>>& GetModifiers() const { return m_Modifiers; }
    void AddModifier(std::unique_ptr<CMTTHModifier> modifier) { m_Modifiers.push_back(std::move(modifier)); }

private:
    int m_Base = 0;
    std::vector<std::unique_ptr<CMTTHModifier>> m_Modifiers;
};
