// A condition keyword of the table that makes no class of its own.

#include "script/placeholder_trigger.h"

#include "platform/log.h"

#include <array>

namespace
{
// Set once a keyword's line is written; flags, so that the test allocates nothing.
std::array<std::atomic<bool>, CPlaceholderTrigger::MAX_ROWS> g_TriggerRowLogged{};
} // namespace

CPlaceholderTrigger::CPlaceholderTrigger(int row, std::string key) : m_Row(row), m_Key(std::move(key))
{
}

void CPlaceholderTrigger::ReadValue(CToken token)
{
    m_Value = token.GetString();
}

bool CPlaceholderTrigger::IsTrue(const CEventScope&) const
{
    const bool keyword = m_Row >= 0 && m_Row < MAX_ROWS;
    std::atomic<bool>& logged = keyword ? g_TriggerRowLogged[static_cast<std::size_t>(m_Row)] : m_Logged;
    if (!logged.exchange(true))
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error: condition \"" << m_Key
                                           << "\" has no condition class and counts as false" << std::endl;
    return false;
}

std::string CPlaceholderTrigger::GetDescription(const CEventScope&, bool, int) const
{
    return std::string();
}
