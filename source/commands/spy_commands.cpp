// The spy priority and spy mission commands.

#include "commands/spy_commands.h"

#include "commands/command_members.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "institutions/spy_presence.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

// Carries two orders that steer one country's spies in another: the overall priority and the
// weight of a single mission. Both go through this lookup, which returns the actor's presence
// record for the target only when both tags are valid, the target country exists and the sender
// controls the actor. IsValid and Execute each call it afresh, so no pointer is kept between them,
// and Execute does nothing when the record can no longer be found.
CSpyPresence* FindCommandSpyPresence(const CCommand& command, const CCountryTag& actor, const CCountryTag& target)
{
    if (!actor.IsValid() || !target.IsValid() || target.GetCountry() == nullptr || !SenderControls(command, actor))
        return nullptr;
    CCountry* country = actor.GetCountry();
    return country != nullptr ? country->GetSpyPresence(target.GetIndex()) : nullptr;
}

CChangeSpyPriority::CChangeSpyPriority(const CCountryTag& actor, const CCountryTag& target, std::int32_t priority)
    : m_Actor(actor), m_Target(target), m_Priority(priority)
{
}

void CChangeSpyPriority::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteInt(TOKEN_priority, m_Priority);
    WriteCountryMember(writer, TOKEN_actor, m_Actor);
    WriteCountryMember(writer, TOKEN_target, m_Target);
}

bool CChangeSpyPriority::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_priority: m_Priority = ReadDecimalMember(reader); return true;
    case TOKEN_actor: ReadCountryMember(reader, m_Actor); return true;
    case TOKEN_target: ReadCountryMember(reader, m_Target); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CChangeSpyPriority::IsValid() const
{
    // Both ends are allowed: 0 and MAX_SPY_PRIORITY pass, -1 does not. Execute passes the number
    // on without testing it again, so the range is checked here.
    return m_Priority >= 0 && m_Priority <= CSpyPresence::MAX_SPY_PRIORITY &&
           FindCommandSpyPresence(*this, m_Actor, m_Target) != nullptr;
}

void CChangeSpyPriority::Execute()
{
    if (CSpyPresence* presence = FindCommandSpyPresence(*this, m_Actor, m_Target))
        presence->SetPriority(m_Priority);
}

CChangeSpyMission::CChangeSpyMission(const CCountryTag& actor, const CCountryTag& target, std::int32_t mission,
                                     std::int32_t value)
    : m_Actor(actor), m_Target(target), m_Mission(mission), m_Value(value)
{
}

void CChangeSpyMission::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteInt(TOKEN_id, m_Mission);
    // The weight travels under the priority key and the mission under id; ReadMember has to keep
    // the same pairing.
    writer.WriteInt(TOKEN_priority, m_Value);
    WriteCountryMember(writer, TOKEN_actor, m_Actor);
    WriteCountryMember(writer, TOKEN_target, m_Target);
}

bool CChangeSpyMission::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id: m_Mission = ReadDecimalMember(reader); return true;
    case TOKEN_priority: m_Value = ReadDecimalMember(reader); return true;
    case TOKEN_actor: ReadCountryMember(reader, m_Actor); return true;
    case TOKEN_target: ReadCountryMember(reader, m_Target); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CChangeSpyMission::IsValid() const
{
    // The mission has no upper bound here, so Execute has to test it before using it as an index.
    return m_Mission >= 0 && m_Value >= 0 && FindCommandSpyPresence(*this, m_Actor, m_Target) != nullptr;
}

void CChangeSpyMission::Execute()
{
    CSpyPresence* presence = FindCommandSpyPresence(*this, m_Actor, m_Target);
    if (presence == nullptr)
        return;
    // Keeps a number at or past SPYMISSION_MAX away from the mission weights, since IsValid lets
    // it through.
    if (m_Mission >= 0 && m_Mission < SPYMISSION_MAX)
        presence->SetMissionPriority(m_Value, m_Mission);
    // The date is the game's own, not the machine's clock.
    presence->SetLastMissionChangeDate(CCurrentGameState::Get().GetDate());
}
