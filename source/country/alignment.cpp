// A country's alignment between the ideology groups.

#include "country/alignment.h"

#include "institutions/ideology.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <cstddef>

CAlignment::CAlignment()
{
    Reset();
}

CAlignment::~CAlignment() = default;

void CAlignment::WriteMembers(CWriter& writer) const
{
    writer.WritePointFixed(TOKEN_position, m_X, m_Y);
}

bool CAlignment::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_position)
        return false;
    CFixedPoint x = m_X;
    CFixedPoint y = m_Y;
    if (reader.ReadPointFixed(x, y))
        SetPosition(x, y);
    return true;
}

void CAlignment::Reset()
{
    m_X = CFixedPoint();
    m_Y = CFixedPoint();
    m_LastPull.assign(CIdeologyDataBase::GetInstance().GetGroups().size(), CFixedPoint());
}

void CAlignment::SetPosition(CFixedPoint x, CFixedPoint y)
{
    m_X = x;
    m_Y = y;
}

CFixedPoint CAlignment::GetLastDrift(int group) const
{
    return group >= 0 && static_cast<std::size_t>(group) < m_LastPull.size()
               ? m_LastPull[static_cast<std::size_t>(group)]
               : CFixedPoint();
}
