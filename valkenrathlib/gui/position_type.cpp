// Position and layout types.

#include "gui/position_type.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"

#include <memory>

// Reads layouts from interface files: each nested position block becomes a CPositionType handed to
// the layout's table, where FindPosition looks it up by name.
bool CPositionType::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_position)
    {
        ReadPoint(reader, m_Position);
        return true;
    }
    return CGuiType::ReadMember(reader, token);
}

bool CLayoutType::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_positionType)
        return CGuiType::ReadMember(reader, token);
    if (!reader.IsValueBlock())
    {
        // The value is skipped and the member reported as handled, so reading goes on behind it.
        reader.ReportMalformed();
        reader.SkipValue();
        return true;
    }
    auto position = std::make_unique<CPositionType>();
    position->SetSourceFile(reader.GetPath());
    position->Read(reader);
    m_Positions.Insert(std::move(position));
    return true;
}

const CPositionType* CLayoutType::FindPosition(std::string_view name) const
{
    // The cast gives null for a null result and for an entry of another type.
    return dynamic_cast<const CPositionType*>(m_Positions.Find(name));
}
