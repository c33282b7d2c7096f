// The saved form of a plan's objective.

#include "orders/objective.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

// Saves an objective as keyed values and reads it back one key at a time. Reading changes only the
// keys it meets, so those left out keep their defaults in a new object: a priority of -1 is not
// written and comes back as 0.
void CObjective::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_province, m_Province);
    if (m_Priority > 0)
        writer.WriteInt(TOKEN_priority, m_Priority);
    if (m_Invasion > 0)
        writer.WriteInt(TOKEN_invasion, m_Invasion);
    if (m_Hold)
        writer.WriteBool(TOKEN_hold, true);
}

bool CObjective::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_province: reader.ReadInt(m_Province); return true;
    case TOKEN_priority: reader.ReadInt(m_Priority); return true;
    case TOKEN_invasion: reader.ReadInt(m_Invasion); return true;
    case TOKEN_hold:     reader.ReadBool(m_Hold); return true;
    default:             return false;
    }
}
