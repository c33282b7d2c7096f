#pragma once
// Script conditions as far as the rules need them: a condition block that is
// read and kept as written (keys, values and nested blocks), and the test of
// such a block in a scope. The condition language itself is evaluated by an
// evaluator that the script code installs; until one is installed a block that
// holds any condition counts as false (logged once), and an empty block holds.

#include "persistence/persistent.h"

#include <string>
#include <vector>

class CAndTrigger;
class CEventScope;

class CTrigger : public CPersistent
{
public:
    // Whether the condition holds in the scope.
    virtual bool IsTrue(const CEventScope& scope) const = 0;
};

// Evaluates kept condition blocks; installed by the script code.
class CTriggerEvaluator
{
public:
    virtual ~CTriggerEvaluator();
    // Whether every condition of the block holds in the scope.
    virtual bool IsTrue(const CAndTrigger& trigger, const CEventScope& scope) const = 0;
};

// Installs the evaluator (not owned; it must outlive its use); null removes
// it. Either way the next evaluation without an evaluator logs its line again.
void SetTriggerEvaluator(const CTriggerEvaluator* evaluator);
const CTriggerEvaluator* GetTriggerEvaluator();

// A block of conditions that must all hold. It keeps what it read: each item
// is a key with a value, a key with a nested block, a bare value or a block
// without a key, in file order, and writes them back the same way.
class CAndTrigger : public CTrigger
{
public:
    // Blocks nested deeper than this are skipped whole and reported malformed.
    static constexpr int MAX_DEPTH = 64;

    struct SCondition
    {
        std::string m_Key;       // empty for a bare value or a block without a key
        int m_KeyType = 0;       // the key's token id (a keyword's id, or a string or number)
        std::string m_Value;     // the value of a scalar item
        int m_ValueType = 0;     // the value's token id
        bool m_IsBlock = false;
        std::vector<SCondition> m_Children;

        bool operator==(const SCondition& other) const = default;
    };

    // Reads items up to the block's "}" (taken) or the end of the input,
    // adding them to those already held.
    void Read(CReader& reader) override;
    void WriteMembers(CWriter& writer) const override;

    // An empty block holds in every scope; otherwise the installed evaluator
    // decides, and without one the block does not hold.
    bool IsTrue(const CEventScope& scope) const override;

    bool IsEmpty() const { return m_Conditions.empty(); }
    const std::vector<SCondition>& GetConditions() const { return m_Conditions; }
    void Clear() { m_Conditions.clear(); }

private:
    std::vector<SCondition> m_Conditions;
};
