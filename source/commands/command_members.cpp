// Member forms that many game commands share.

#include "commands/command_members.h"

#include "gamestate/current_game_state.h"
#include "net/command.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include "units/unit.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

// Turns country tags, unit references and plain numbers into command members and back, and decides
// whether a sender may act for a country or a unit. The readers fill fields from the stream and
// leave it to the commands to judge the values. The unit form of SenderControls defers to the
// country form through the unit's owner.
void WriteCountryMember(CWriter& writer, int key, const CCountryTag& country)
{
    writer.WriteStringMember(key, country.GetLetters());
}

void ReadCountryMember(CReader& reader, CCountryTag& country)
{
    std::string text;
    if (reader.ReadString(text))
        country = CCountryTag::FromText(text);
}

void WriteUnitMember(CWriter& writer, const CRef<CUnit>& unit)
{
    writer.WriteMemberName(TOKEN_unit);
    writer.WriteId(unit.GetId());
    writer.WriteNewline();
}

void ReadUnitMember(CReader& reader, CRef<CUnit>& unit)
{
    CID id;
    if (reader.ReadId(id))
        unit.SetId(id);
}

bool SenderControls(const CCommand& command, const CCountryTag& country)
{
    bool held = false;
    for (const CHumanPlayer& player : CCurrentGameState::Get().GetHumanPlayers())
    {
        if (player.IsNull() || player.GetCountry().GetIndex() != country.GetIndex())
            continue;
        if (player.GetId() == command.GetSender())
            return true;
        // More than one player may hold a country, so the search goes on past a holder who is not
        // the sender; the host may step in only when no holder turned up.
        held = true;
    }
    return !held && command.GetSender() == CCommand::HOST_MACHINE_ID;
}

bool SenderControls(const CCommand& command, const CUnit& unit)
{
    return SenderControls(command, unit.GetOwner());
}

std::int32_t ReadDecimalMember(CReader& reader)
{
    const long long value = std::strtoll(std::string(reader.GetValueText()).c_str(), nullptr, 10);
    reader.SkipValue();
    // 3000000000 comes out as 2147483647, and "12abc" as 12, because parsing stops at the first
    // character that is no digit.
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}
