#pragma once
// A keyword of the condition table whose row makes no class of its own (a
// row added to the table before its class): it keeps the key and value as
// read, is false, describes as empty and counts as a leaf, so the script
// around it still reads and runs. It logs one error line per keyword per run
// when first tested. Every keyword of the game's table makes its own class.

#include "script/trigger.h"

#include <atomic>
#include <string>

class CPlaceholderTrigger final : public CTrigger
{
public:
    // The keyword rows that can log a line of their own.
    static constexpr int MAX_ROWS = 160;

    // row: the keyword's row of the factory's table; -1 for a named object,
    // which logs once per condition.
    CPlaceholderTrigger(int row, std::string key);

    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

    const std::string& GetKey() const { return m_Key; }
    const std::string& GetValue() const { return m_Value; }

private:
    int m_Row;
    std::string m_Key;
    std::string m_Value;
    mutable std::atomic<bool> m_Logged{false};
};
