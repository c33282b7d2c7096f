// The command that hands a province to a country.

#include "commands/conquer_province_command.h"

#include "commands/command_members.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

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
    case TOKEN_province:
    {
        // A text that is no number reads as 0, without a report.
        const long long value = std::strtoll(std::string(reader.GetValueText()).c_str(), nullptr, 10);
        m_Province = static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
        reader.SkipValue();
        return true;
    }
    case TOKEN_owner: ReadCountryMember(reader, m_Owner); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CConquerProvinceCommand::IsValid() const
{
    return false;
}

void CConquerProvinceCommand::Execute()
{
}
