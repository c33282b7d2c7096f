// An option box's record.

#include "gamesetup/option_record.h"

#include <utility>

namespace
{
// Numbers option boxes in the order they are constructed and moves each box's index within its
// values.
int g_NextOptionId = 0;
} // namespace

COptionRecord::COptionRecord(std::string title, std::vector<std::string> values)
    : m_Values(std::move(values)), m_Title(std::move(title)), m_Id(g_NextOptionId++)
{
}

void COptionRecord::SetIndex(int index)
{
    if (index >= 0 && index < GetCount())
        m_Index = index;
}

void COptionRecord::Next()
{
    if (!m_Values.empty())
        m_Index = (m_Index + 1) % GetCount();
}

void COptionRecord::Previous()
{
    // The count is added first because % keeps a negative sign: from index 0 of 3, (0 + 3 - 1) % 3
    // gives 2.
    if (!m_Values.empty())
        m_Index = (m_Index + GetCount() - 1) % GetCount();
}

std::string COptionRecord::GetValueText() const
{
    return m_Values.empty() ? std::string() : m_Values[static_cast<std::size_t>(m_Index)];
}
