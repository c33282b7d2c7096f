// The production queue and deployment commands.

#include "commands/queue_commands.h"

#include "commands/command_members.h"
#include "commands/convoy_commands.h"
#include "country/country.h"
#include "country/deploy_into_unit.h"
#include "gamestate/current_game_state.h"
#include "persistence/reader.h"
#include "persistence/ref.h"
#include "persistence/writer.h"
#include "units/construction.h"
#include "units/deployment.h"
#include "units/military_construction.h"
#include "units/unit.h"

#include <algorithm>
#include <limits>

namespace
{
// Changes a country's production queue and the finished items waiting for deployment. The commands
// carry identities and not pointers, so IsValid and Execute both turn an identity into an object
// again and accept it only if the command's country lists it. IsValid also requires that the
// sender acts for the country. The two Find functions make the list check for all three commands;
// an object that has left its list by the time Execute runs is therefore left alone.
void QueueWriteId(CWriter& writer, int key, const CID& id)
{
    writer.WriteMemberName(key);
    writer.WriteId(id);
    writer.WriteNewline();
}

// The country of the tag when the sender acts for it; null otherwise.
CCountry* QueueCommandedCountry(const CCommand& command, const CCountryTag& tag)
{
    return IsCommandedCountry(command, tag) ? tag.GetCountry() : nullptr;
}

// The unit of the identity when it is one of the country's; null otherwise.
CUnit* QueueOwnUnit(const CCountryTag& country, const CID& id)
{
    CUnit* unit = CRef<CUnit>::Resolve(id);
    // Owners are compared by country index, so another country's unit gives null just as an
    // unknown identity does.
    return unit != nullptr && unit->GetOwner().GetIndex() == country.GetIndex() ? unit : nullptr;
}
} // namespace

// The identity may resolve to any country's construction, so the result is also sought by address
// in this country's list. A construction queued elsewhere gives null.
CConstruction* FindQueuedConstruction(const CCountry& country, const CID& id)
{
    CConstruction* found = CRef<CConstruction>::Resolve(id);
    const auto& list = country.GetConstructions();
    const bool listed = std::any_of(list.begin(), list.end(), [found](const auto& held) { return held.get() == found; });
    // The null test is needed beside the list test, because an unresolved identity would match an
    // empty entry in the list.
    return found != nullptr && listed ? found : nullptr;
}

CDeployment* FindWaitingDeployment(const CCountry& country, const CID& id)
{
    CDeployment* found = CRef<CDeployment>::Resolve(id);
    const auto& list = country.GetDeployments();
    const bool listed = std::any_of(list.begin(), list.end(), [found](const auto& held) { return held.get() == found; });
    return found != nullptr && listed ? found : nullptr;
}

CCancelUnitConstructionCommand::CCancelUnitConstructionCommand(const CCountryTag& country, const CID& construction)
    : m_Country(country), m_Construction(construction)
{
}

void CCancelUnitConstructionCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    QueueWriteId(writer, TOKEN_buildunit, m_Construction);
}

bool CCancelUnitConstructionCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_buildunit: reader.ReadId(m_Construction); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CCancelUnitConstructionCommand::IsValid() const
{
    const CCountry* country = QueueCommandedCountry(*this, m_Country);
    return country != nullptr && FindQueuedConstruction(*country, m_Construction) != nullptr;
}

// Looks the construction up again and does nothing if it is gone. The refund comes first because
// it reads from the construction, which the removal deletes.
void CCancelUnitConstructionCommand::Execute()
{
    CCountry* country = m_Country.GetCountry();
    CConstruction* construction = country != nullptr ? FindQueuedConstruction(*country, m_Construction) : nullptr;
    if (construction == nullptr)
        return;
    // Other kinds of construction give null here and leave the queue without a manpower refund.
    if (const CMilitaryConstruction* military = construction->GetMilitary())
    {
        // remaining x manpower per unit, in 64 bits and held to the 32-bit raw range.
        const std::int64_t back = std::int64_t{std::max(military->GetSize(), 0)} * military->GetManpower().GetRaw();
        // With 3 units left at raw 2000 each and a country at raw 5000, the result is 5000 + 6000
        // = 11000. Three units at raw 1000000000 make 3000000000, too much for 32 bits, so the sum
        // is held at 2147483647. A negative size counts as 0.
        const std::int64_t manpower = std::clamp<std::int64_t>(country->GetManpower().GetRaw() + back, 0,
                                                               std::numeric_limits<std::int32_t>::max());
        country->SetManpower(CFixedPoint::FromRaw(static_cast<std::int32_t>(manpower)));
    }
    country->RemoveConstruction(*construction);
    // Recounted after the removal, so that the cancelled construction is no longer in the queue
    // when the need is worked out.
    country->RecountProductionNeed();
}

CChangePriorityCommand::CChangePriorityCommand(const CCountryTag& country, const CID& construction,
                                               std::int32_t direction)
    : m_Country(country), m_Construction(construction), m_Direction(direction)
{
}

void CChangePriorityCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    QueueWriteId(writer, TOKEN_buildunit, m_Construction);
    writer.WriteInt(TOKEN_direction, m_Direction);
}

bool CChangePriorityCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_buildunit: reader.ReadId(m_Construction); return true;
    case TOKEN_direction: m_Direction = ReadDecimalMember(reader); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

// The direction is not tested, so any 32-bit value is accepted and handed on unchanged to
// MoveConstruction.
bool CChangePriorityCommand::IsValid() const
{
    const CCountry* country = QueueCommandedCountry(*this, m_Country);
    return country != nullptr && FindQueuedConstruction(*country, m_Construction) != nullptr;
}

void CChangePriorityCommand::Execute()
{
    CCountry* country = m_Country.GetCountry();
    if (country == nullptr)
        return;
    // The queue may have changed since the check; a construction no longer listed is not moved.
    if (const CConstruction* construction = FindQueuedConstruction(*country, m_Construction))
        country->MoveConstruction(*construction, m_Direction);
}

CDeployUnitCommand::CDeployUnitCommand(std::int32_t location, const CCountryTag& country, const CID& deployment,
                                       const CID& target)
    : m_Country(country), m_Deployment(deployment), m_Target(target), m_Location(location)
{
}

void CDeployUnitCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    QueueWriteId(writer, TOKEN_id, m_Deployment);
    // Written even when null: a null target is what tells the receiver to use the location.
    QueueWriteId(writer, TOKEN_target, m_Target);
    writer.WriteInt(TOKEN_location, m_Location);
}

bool CDeployUnitCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_id: reader.ReadId(m_Deployment); return true;
    case TOKEN_target: reader.ReadId(m_Target); return true;
    case TOKEN_location: m_Location = ReadDecimalMember(reader); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

// The target decides which half counts. With a target set, the location is not looked at, so it
// may name no province; with a null target, the province must exist and the record must be able to
// stand there.
bool CDeployUnitCommand::IsValid() const
{
    const CCountry* country = QueueCommandedCountry(*this, m_Country);
    const CDeployment* deployment = country != nullptr ? FindWaitingDeployment(*country, m_Deployment) : nullptr;
    if (deployment == nullptr)
        return false;
    if (!m_Target.IsNull())
        return QueueOwnUnit(m_Country, m_Target) != nullptr;
    const CProvince* province = CCurrentGameState::Get().GetProvince(m_Location);
    return province != nullptr && deployment->CanPlaceAt(*province);
}

void CDeployUnitCommand::Execute()
{
    // The lookups below are dereferenced without tests of their own. This check ensures that the
    // country, the record and either the target unit or the province are there.
    if (!IsValid())
        return;
    CCountry& country = *m_Country.GetCountry();
    CDeployment& deployment = *FindWaitingDeployment(country, m_Deployment);
    if (!m_Target.IsNull())
    {
        // IsValid does not look at the kind of record. One that is not a unit deployment gives
        // null here, so the command ends with the record still waiting.
        auto* unitDeployment = dynamic_cast<CUnitDeployment*>(&deployment);
        // The record leaves the list only if DeployIntoUnit reports success; otherwise it stays
        // and can be deployed later.
        if (unitDeployment != nullptr &&
            DeployIntoUnit(*unitDeployment, country, *QueueOwnUnit(m_Country, m_Target), false))
            country.RemoveDeployment(deployment);
        return;
    }
    // Placing comes before removal, since the removal deletes the record that Place works on.
    deployment.Place(*CCurrentGameState::Get().GetProvince(m_Location));
    country.RemoveDeployment(deployment);
}
