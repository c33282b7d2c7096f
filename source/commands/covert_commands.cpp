// The covert-operation and coup commands.

#include "commands/covert_commands.h"

#include "commands/command_members.h"
#include "country/country.h"
#include "institutions/covert_ops_mission.h"
#include "institutions/spy_presence.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/defines.h"

#include <charconv>
#include <string>

namespace
{
// Both countries loaded, and the one not the other.
bool AreTwoCountries(const CCountryTag& first, const CCountryTag& second)
{
    return first.IsValid() && second.IsValid() && first != second && first.GetCountry() != nullptr &&
           second.GetCountry() != nullptr;
}
} // namespace

CSendCovertOpsMission::CSendCovertOpsMission(const CCountryTag& actor, std::int32_t province,
                                             const CCovertOpsMission* mission)
    : m_Actor(actor), m_Province(province), m_Mission(mission)
{
}

void CSendCovertOpsMission::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_id, m_Mission != nullptr ? m_Mission->GetName() : std::string());
    WriteCountryMember(writer, TOKEN_actor, m_Actor);
    // The province travels as a string, not as a plain integer, which is why reading it back takes
    // ReadProvince.
    writer.WriteStringMember(TOKEN_target, std::to_string(m_Province));
}

bool CSendCovertOpsMission::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id:
        m_Mission = CCovertOpsMissionDataBase::GetInstance().FindByName(reader.ReadString());
        return true;
    case TOKEN_actor: ReadCountryMember(reader, m_Actor); return true;
    case TOKEN_target: ReadProvince(reader); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

// Accepts the text only when all of it is one decimal number that fits 32 bits; anything else is
// reported and leaves province 0.
void CSendCovertOpsMission::ReadProvince(CReader& reader)
{
    const std::string text = reader.ReadString();
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test catches trailing characters: "12a" parses as 12 but stops before the "a". Such
    // text has already stored 12 in value, so the branch must set it back to 0. Empty text and
    // "3000000000" fail through the error code instead.
    if (error != std::errc() || end != text.data() + text.size())
    {
        reader.ReportMalformed(text);
        value = 0;
    }
    m_Province = value;
}

bool CSendCovertOpsMission::IsValid() const
{
    // The order matters: the null tests guard the calls after them, and CanSend is asked only once
    // the sender is known to act for the actor.
    return m_Mission != nullptr && m_Actor.IsValid() && m_Actor.GetCountry() != nullptr &&
           SenderControls(*this, m_Actor) && m_Mission->CanSend(m_Actor, m_Province);
}

void CSendCovertOpsMission::Execute()
{
    if (m_Mission != nullptr)
        m_Mission->Send(m_Actor, m_Province);
}

CPerformCoupCommand::CPerformCoupCommand(const CCountryTag& target, const CCountryTag& actor)
    : m_Target(target), m_Actor(actor)
{
}

void CPerformCoupCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    // The keys run from the target to the actor, not the other way round; ReadMember keeps the
    // same pairing, and swapping one side alone would turn the coup about.
    WriteCountryMember(writer, TOKEN_from, m_Target);
    WriteCountryMember(writer, TOKEN_to, m_Actor);
}

bool CPerformCoupCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_from: ReadCountryMember(reader, m_Target); return true;
    case TOKEN_to: ReadCountryMember(reader, m_Actor); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CPerformCoupCommand::IsValid() const
{
    // This must stay first, since the two dereferences below rely on both countries being loaded.
    if (!AreTwoCountries(m_Target, m_Actor) || !SenderControls(*this, m_Actor))
        return false;
    const CCountry& target = *m_Target.GetCountry();
    const CCountry& actor = *m_Actor.GetCountry();
    // The presence is the actor's own, looked up by the target's index; without one there are no
    // points to pay with. Points equal to the cost are enough.
    const CSpyPresence* presence = actor.GetSpyPresence(m_Target.GetIndex());
    return presence != nullptr &&
           presence->GetCovertPoints() >= CDefines::GetInstance().Get(ECountryDefine::COUP_COVERT_OPS_COST) &&
           CCountry::CanStageCoup(target, actor);
}

void CPerformCoupCommand::Execute()
{
    CCountry* target = m_Target.GetCountry();
    CCountry* actor = m_Actor.GetCountry();
    // The pointers above are only fetched; this test stands before their first use.
    if (!AreTwoCountries(m_Target, m_Actor))
        return;
    CCountry::StageCoup(*target, *actor);
    // Runs after the coup so that both countries are refreshed from its outcome.
    for (CCountry* country : {target, actor})
    {
        country->UpdateRelationsAndLists();
        country->DailyPactAndStrategyCheck();
    }
}
