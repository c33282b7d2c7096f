// The command that hands a province to a country.

#include "commands/conquer_province_command.h"

#include "commands/command_members.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "map/province_template.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <cstdint>

// Carries a province id and an owner's tag, and gives that province to that owner. ReadMember
// fills the two fields, IsValid tests them against the game state and Execute applies them. Both
// look the province up by its id, so the command keeps no pointer into the map. An id that is
// unset or no number is 0 and fails IsValid.
CConquerProvinceCommand::CConquerProvinceCommand(std::int32_t province, const CCountryTag& owner)
    : m_Province(province), m_Owner(owner)
{
}

void CConquerProvinceCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteInt(TOKEN_province, m_Province);
    WriteCountryMember(writer, TOKEN_owner, m_Owner);
}

bool CConquerProvinceCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_province: m_Province = ReadDecimalMember(reader); return true;
    case TOKEN_owner: ReadCountryMember(reader, m_Owner); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

CProvince* CConquerProvinceCommand::FindProvince() const
{
    // Province 0 is no province of the map.
    CProvince* province = m_Province > 0 ? CCurrentGameState::Get().GetProvince(m_Province) : nullptr;
    if (province == nullptr)
        return nullptr;
    const CProvinceTemplate* definition = province->GetTemplate();
    // The tests for land and for being in play need a template; a province without one passes as
    // it is.
    return definition == nullptr || (definition->IsInPlay() && definition->IsLand()) ? province : nullptr;
}

bool CConquerProvinceCommand::IsValid() const
{
    return IsSentByHost() && m_Owner.IsValid() && !m_Owner.IsRebel() && m_Owner.GetCountry() != nullptr &&
           FindProvince() != nullptr;
}

void CConquerProvinceCommand::Execute()
{
    // Looked up anew, so nothing happens if the province no longer qualifies.
    if (CProvince* province = FindProvince())
        province->ChangeOwnerAndController(m_Owner, CCurrentGameState::Get().GetDate(), true, true, false);
}
