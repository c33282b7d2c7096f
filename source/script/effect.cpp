// Script effects kept as written.

#include "script/effect.h"

void CEffect::Read(CReader& reader)
{
    m_Written.Read(reader);
}

void CEffect::WriteMembers(CWriter& writer) const
{
    m_Written.WriteMembers(writer);
}

void CEffect::Execute(CEventScope&) const
{
}
