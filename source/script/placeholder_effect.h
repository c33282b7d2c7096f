#pragma once
// An effect whose own class is not built yet. It reads its value through the
// value base of its keyword (a keyword without one keeps the value's text;
// a block keyword skips its block whole), keeps the definition a name
// fall-back found, does nothing when carried out and describes as empty. Its
// first Execute logs one error line per keyword (per fall-back kind).

#include "script/effect.h"
#include "script/effect_values.h"

#include <string>

class CPlaceholderEffectLog
{
public:
    // The keyword rows and fall-back kinds that log a line of their own.
    static constexpr int MAX_ROWS = 128;

    // Writes the line for the row unless it was written before.
    static void LogOnce(int row, const std::string& key);
};

template <typename TBase>
class CPlaceholderEffect final : public TBase
{
public:
    // row: the keyword's row of the factory's table, or the fall-back's row
    // after the keywords; definition: the definition a fall-back found.
    CPlaceholderEffect(int row, std::string key, const CPersistent* definition)
        : m_Row(row), m_Key(std::move(key)), m_Definition(definition)
    {
    }

    void Execute(CEventScope&, int) const override { CPlaceholderEffectLog::LogOnce(m_Row, m_Key); }
    std::string GetListDescription(const CEventScope&, int, std::string, int) const override { return std::string(); }
    std::string GetDescription(const CEventScope&, std::string, int) const override { return std::string(); }

    int GetRow() const { return m_Row; }
    const std::string& GetKey() const { return m_Key; }
    const CPersistent* GetDefinition() const { return m_Definition; }

private:
    int m_Row;
    std::string m_Key;
    const CPersistent* m_Definition;
};

extern template class CPlaceholderEffect<CEffect>;
extern template class CPlaceholderEffect<CIntEffect>;
extern template class CPlaceholderEffect<CValueEffect>;
extern template class CPlaceholderEffect<CBoolEffect>;
extern template class CPlaceholderEffect<CStringEffect>;
extern template class CPlaceholderEffect<CFlagEffect>;
extern template class CPlaceholderEffect<CCountryTargetEffect>;
extern template class CPlaceholderEffect<CDiplomaticEffect>;
extern template class CPlaceholderEffect<CRemoveModifierEffect>;
