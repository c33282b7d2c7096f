// Covert-operation definitions and their database.

#include "institutions/covert_ops_mission.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "rules/data_file_reader.h"
#include "text/localised_text.h"

#include <utility>

CCovertOpsMission::CCovertOpsMission(std::string name, int index) : m_Name(std::move(name)), m_Index(index)
{
}

CCovertOpsMission::~CCovertOpsMission() = default;

void CCovertOpsMission::WriteMembers(CWriter&) const
{
}

bool CCovertOpsMission::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_effect: reader.ReadBlock(m_Effect); return true;
    case TOKEN_is_valid: reader.ReadBlock(m_IsValid); return true;
    case TOKEN_is_selectable: reader.ReadBlock(m_IsSelectable); return true;
    case TOKEN_cost: reader.ReadInt(m_Cost); return true;
    default: return false;
    }
}

std::string CCovertOpsMission::GetDescription() const
{
    return GetLocalisedText(m_Name + "_desc");
}

void CCovertOpsMissionDataBase::Load(std::unique_ptr<CReader> reader)
{
    int index = 0;
    std::string name;
    while (reader && ReadNextNamedBlock(*reader, name))
    {
        auto mission = std::make_unique<CCovertOpsMission>(name, index++);
        reader->ReadBlock(*mission);
        Add(mission.release());
    }
}
