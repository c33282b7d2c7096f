// The mobilisation, occupation policy and form-of-government commands.

#include "commands/government_commands.h"

#include "commands/command_members.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "institutions/government.h"
#include "institutions/occupation_policy.h"
#include "map/province.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/defines.h"
#include "script/event_scope.h"
#include "text/localised_text.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>

// Works in thousandths and gathers the refunds in a 64-bit local, writing manpower back once after
// the last sub-unit. The maxima are read at call time, so callers change the mobilisation or the
// law first and call this afterwards; demobilisation passes a define as the factor, a law change
// passes 1000 for a full refund.
void ReturnExcessStrength(CCountry& country, std::int64_t factorRaw)
{
    std::int64_t manpower = country.GetManpower().GetRaw();
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            // A negative maximum counts as 0, so the excess can't exceed the strength the sub-unit
            // has.
            const std::int64_t maximum = std::max<std::int64_t>(subUnit->GetMaxStrength(false, false).GetRaw(), 0);
            const std::int64_t excess = std::int64_t{subUnit->GetStrength().GetRaw()} - maximum;
            if (excess <= 0)
                continue;
            const CSubUnitDefinition& type = subUnit->GetType();
            const std::int64_t typeMaximum = type.GetStatistic(STAT_MAX_STRENGTH).GetRaw();
            // This test guards the division below. A sub-unit whose type has no maximum still has
            // its strength cut; just the refund is left out.
            if (typeMaximum > 0)
            {
                std::int64_t back = excess * 1000 / typeMaximum;
                back = back * type.GetStatistic(STAT_BUILD_COST_MANPOWER).GetRaw() / 1000;
                // The floor applies to the running total and not to the single refund, so a total
                // below zero becomes 0 here, but only when some sub-unit gets this far.
                manpower = std::max<std::int64_t>(manpower + back * factorRaw / 1000, 0);
            }
            // The highest mark is cleared before the strength changes and then taken from the
            // strength the sub-unit reports, so it follows the cut value and not the one from
            // before.
            subUnit->SetHighest(CFixedPoint());
            subUnit->SetStrength(SaturatedRaw(maximum));
            subUnit->SetHighest(subUnit->GetStrength());
        }
    country.SetManpower(SaturatedRaw(manpower));
}

CToggleMobilizationCommand::CToggleMobilizationCommand(const CCountryTag& country, bool mobilize)
    : m_Country(country), m_Mobilize(mobilize)
{
}

void CToggleMobilizationCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    writer.WriteBool(TOKEN_which, m_Mobilize);
}

// Keys this class doesn't know go to the base, which must get the chance to read back what its own
// WriteMembers put first.
bool CToggleMobilizationCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_which: reader.ReadBool(m_Mobilize); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CToggleMobilizationCommand::IsValid() const
{
    const CCountry* country = m_Country.IsValid() ? m_Country.GetCountry() : nullptr;
    // Because the wanted state must differ from the present one, a second identical order is
    // refused once the first has run. War blocks both directions, so a country can't demobilise
    // during a war either.
    return country != nullptr && SenderControls(*this, m_Country) && country->IsMobilized() != m_Mobilize &&
           !country->IsAtWar();
}

// The state is switched first, so that the relation update, the pact check and the strength cut at
// the end all work on the new state.
void CToggleMobilizationCommand::Execute()
{
    CCountry* country = m_Country.GetCountry();
    if (country == nullptr)
        return;
    country->ToggleMobilization(m_Mobilize);
    country->UpdateRelationsAndLists();
    country->DailyPactAndStrategyCheck();
    // The same define serves both directions: the factor is 1000 (1.0) for mobilising and -1000
    // (-1.0) for demobilising. A country without an acting capital location spreads nothing.
    if (const CProvince* capital = country->GetActingCapitalLocation())
        country->SpreadThreatFromProvince(CDefines::GetInstance().Get(ECountryDefine::MOBILIZE_THREAT_IMPACT),
                                          CFixedPoint::FromRaw(m_Mobilize ? 1000 : -1000), *capital);
    ShowMobilizationMessage(*country);
    // Only demobilising cuts strength, and only after the toggle, so the maxima compared are those
    // of the demobilised country.
    if (!m_Mobilize)
        ReturnExcessStrength(*country,
                             CDefines::GetInstance().Get(ECountryDefine::DEMOBILIZATION_FACTOR).GetRaw());
}

// The values are built on a copy of the local player's minister entries.
void CToggleMobilizationCommand::ShowMobilizationMessage(const CCountry& country) const
{
    CGameState& state = CCurrentGameState::Get();
    CMessage::CTextValues values;
    // A machine without a local country skips this block, and its message carries just the COUNTRY
    // value added below.
    if (CCountry* local = state.GetLocalTag().IsValid() ? state.GetLocalTag().GetCountry() : nullptr)
    {
        local->UpdateMinisterTextParameters();
        values = local->GetTextParameters();
    }
    values.emplace_back("COUNTRY", m_Country.GetName());
    // The command runs for one country, but the message type depends on whose machine shows it:
    // the country's own player gets the "we" text, the others the "other" text.
    const bool ours = state.GetLocalTag() == m_Country;
    const char* type = m_Mobilize ? (ours ? MESSAGE_WE_MOBILIZE : MESSAGE_OTHER_MOBILIZE)
                                  : (ours ? MESSAGE_WE_DEMOBILIZE : MESSAGE_OTHER_DEMOBILIZE);
    CMessageHandler& handler = CMessageHandler::GetInstance();
    ShowMessage(handler, CCurrentGameState::Get().GetInGameIdler(), &CPlayerScreen::GoToMessageSubject,
                CMessage(handler.GetMessageType(type), std::move(values), nullptr, {}, {}, country.GetTag()));
}

// The policy pointer starts at the null policy object instead of nullptr. WriteMembers and IsValid
// call through it without a test, so every path that sets it has to keep it non-null.
CChangeOccupationPolicyCommand::CChangeOccupationPolicyCommand() : m_Policy(&CNullOccupationPolicy::GetInstance())
{
}

CChangeOccupationPolicyCommand::CChangeOccupationPolicyCommand(const CCountryTag& actor, const CCountryTag& target,
                                                               const COccupationPolicy* policy)
    : m_Actor(actor), m_Target(target), m_Policy(policy != nullptr ? policy : &CNullOccupationPolicy::GetInstance())
{
}

void CChangeOccupationPolicyCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_which, m_Actor);
    WriteCountryMember(writer, TOKEN_target, m_Target);
    writer.WriteStringMember(TOKEN_occupation_policy, m_Policy->GetKey());
}

bool CChangeOccupationPolicyCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_which: ReadCountryMember(reader, m_Actor); return true;
    case TOKEN_target: ReadCountryMember(reader, m_Target); return true;
    case TOKEN_occupation_policy:
        // The name is consumed from the reader either way, but a failed look-up leaves the policy
        // held so far, which keeps the pointer non-null.
        if (const COccupationPolicy* policy = COccupationPolicyDataBase::GetInstance().FindByName(reader.ReadString()))
            m_Policy = policy;
        return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CChangeOccupationPolicyCommand::IsValid() const
{
    const CCountry* actor = m_Actor.IsValid() ? m_Actor.GetCountry() : nullptr;
    // The order matters: the actor and the target are tested before the relation is fetched
    // through them. The relation must exist because Execute stores the policy in it.
    if (actor == nullptr || !m_Target.IsValid() || m_Target.GetCountry() == nullptr ||
        !SenderControls(*this, m_Actor) || actor->GetRelation(m_Target.GetIndex()) == nullptr ||
        !m_Policy->IsValid())
        return false;
    CEventScope scope(0, nullptr);
    scope.SetCountry(m_Actor);
    scope.SetFromCountry(m_Target);
    return m_Policy->GetAllow().IsTrue(scope);
}

void CChangeOccupationPolicyCommand::Execute()
{
    CCountry* actor = m_Actor.GetCountry();
    CDiplomacyStatus* status = actor != nullptr ? actor->GetRelation(m_Target.GetIndex()) : nullptr;
    if (status == nullptr)
        return;
    // The policy goes in before any modifiers are recalculated, since the updates below are there
    // to take it up.
    status->SetOccupationPolicy(m_Policy);
    for (CProvince* province : actor->GetControlledProvinces())
        if (province->GetOwner() == m_Target)
            province->UpdateStaticModifiers();
    actor->UpdateModifiers();
}

CChangeFoG::CChangeFoG(const CCountryTag& country, const CGovernment* government)
    : m_Country(country), m_Government(government)
{
}

void CChangeFoG::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    // A command without a government still writes the key, with an empty name, instead of
    // dereferencing the null pointer.
    writer.WriteStringMember(TOKEN_government, m_Government != nullptr ? m_Government->GetKey() : std::string());
}

bool CChangeFoG::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    // Unlike the occupation policy, the look-up result replaces the old value even when it is
    // null; IsValid and Execute both test for that.
    case TOKEN_government: m_Government = CGovernmentDataBase::GetInstance().FindByName(reader.ReadString()); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CChangeFoG::IsValid() const
{
    // Being sent by the host takes the place of the SenderControls test that the other commands
    // here use, so the host may change any country's government.
    return IsSentByHost() && m_Country.IsValid() && m_Country.GetCountry() != nullptr && m_Government != nullptr &&
           m_Government->IsValid();
}

void CChangeFoG::Execute()
{
    CCountry* country = m_Country.GetCountry();
    if (country == nullptr || m_Government == nullptr)
        return;
    // The database hands out const governments while SetGovernment takes a mutable reference,
    // hence the cast. The pact check follows so that it sees the new government.
    country->SetGovernment(const_cast<CGovernment&>(*m_Government), true);
    country->DailyPactAndStrategyCheck();
    // These values come from the country that changed, not from the local player as in the
    // mobilisation message. They are held in a local copy, so the entries added below stay out of
    // the country's own list.
    CMessage::CTextValues values = country->UpdateTextParameters();
    values.emplace_back("MESSENGER", GetLocalisedText("MESSAGE_HEAD_CHAN"));
    values.emplace_back("FOG", m_Government->GetName());
    values.emplace_back("COUNTRY", m_Country.GetName());
    const bool ours = CCurrentGameState::Get().GetLocalTag() == m_Country;
    CMessageHandler& handler = CMessageHandler::GetInstance();
    ShowMessage<CMessageHandler>(handler, &handler, nullptr,
                                 CMessage(handler.GetMessageType(ours ? MESSAGE_NEWFOGWE : MESSAGE_NEWFOGOTHER),
                                          std::move(values), nullptr, {}, {}, m_Country));
}
