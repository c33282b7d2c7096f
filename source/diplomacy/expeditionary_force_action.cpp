// Lending a unit as an expeditionary force and scheduling its return.

#include "diplomacy/expeditionary_force_action.h"

#include "country/country.h"
#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomatic_score.h"
#include "diplomacy/war_action_helpers.h"
#include "messagehandler/message_type_names.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "unitcommands/expedition_commands.h"
#include "unitcommands/unit_command_members.h"
#include "units/owned_units.h"
#include "units/unit.h"

namespace
{
// Tests whether the tag's country holds the unit in its own unit list. A tag without a country
// counts as not listing it. This says who commands the unit now, while ExpeditionUnitIsLentBy says
// whom it came from.
bool ExpeditionUnitIsListedBy(const CCountryTag& tag, const CUnit& unit)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr && country->GetUnits().Contains(unit);
}

// The owner tag is checked for validity before the indexes are compared, so a unit that was never
// lent cannot match a lender by its index alone.
bool ExpeditionUnitIsLentBy(const CUnit& unit, const CCountryTag& lender)
{
    return unit.GetExpeditionaryOwner().IsValid() && unit.GetExpeditionaryOwner().GetIndex() == lender.GetIndex();
}
} // namespace

void CSendExpeditionaryForceAction::WriteMembers(CWriter& writer) const
{
    // The base members go first and the two of this class follow. Each token written here needs
    // its case in ReadMember, or the value is lost on loading.
    CDiplomaticAction::WriteMembers(writer);
    WriteIdMember(writer, TOKEN_unit, m_Unit.GetId());
    writer.WriteInt(TOKEN_action, m_ClaimType);
}

// Tokens are matched one at a time, so the order of members in the save does not matter; what is
// not known here goes to the base class. The claim type is taken as read, and IsValid later
// rejects a value other than TAKE or SEND.
bool CSendExpeditionaryForceAction::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_unit:   ReadRefMember(reader, m_Unit); return true;
    case TOKEN_action: m_ClaimType = reader.ReadInt(); return true;
    default:           return CDiplomaticAction::ReadMember(reader, token);
    }
}

int CSendExpeditionaryForceAction::GetActionType() const
{
    return TOKEN_send_expedition;
}

// The value decides first: an offer gives SENDEXPED whatever its claim type, which stays at the
// default SEND unless set.
std::string CSendExpeditionaryForceAction::GetCommandKey() const
{
    if (GetValue())
        return "SENDEXPED";
    return m_ClaimType != TAKE ? "RESENDEXPED" : "RETRIEVEEXPED";
}

void CSendExpeditionaryForceAction::SetUnit(CUnit* unit)
{
    m_Unit = CRef<CUnit>(unit);
}

// Resolves the stored id anew on each call instead of keeping a pointer, because the unit may
// disappear between the proposal and its answer. Callers must handle null.
CUnit* CSendExpeditionaryForceAction::FindUnit() const
{
    return CRef<CUnit>::Resolve(m_Unit.GetId());
}

bool CSendExpeditionaryForceAction::PairMayLend() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    // Both countries are dereferenced for their factions below, so a missing one ends the test
    // here. A missing status only rules out the alliance.
    if (actor == nullptr || recipient == nullptr)
        return false;
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    return &actor->GetFaction() == &recipient->GetFaction() || (status != nullptr && status->HasAlliance());
}

// An offer or a send-back needs the unit in the actor's list; a take-back needs it in the
// recipient's. Both return forms also need the other side of the loan to match, so a country
// cannot return or reclaim a unit lent by a third one.
bool CSendExpeditionaryForceAction::UnitStandsForForm(const CUnit& unit) const
{
    if (GetValue())
        return ExpeditionUnitIsListedBy(GetActor(), unit);
    if (m_ClaimType == SEND)
        return ExpeditionUnitIsListedBy(GetActor(), unit) && ExpeditionUnitIsLentBy(unit, GetRecipient());
    return ExpeditionUnitIsListedBy(GetRecipient(), unit) && ExpeditionUnitIsLentBy(unit, GetActor());
}

bool CSendExpeditionaryForceAction::IsValid() const
{
    if (m_ClaimType != TAKE && m_ClaimType != SEND)
        return false;
    // The right to lend is asked for offers only, so a lent unit can still go home after the
    // alliance or shared faction has ended.
    if (GetValue() && !PairMayLend())
        return false;
    const CUnit* unit = FindUnit();
    return unit != nullptr && unit->GetLevel() != 0 && UnitStandsForForm(*unit);
}

bool CSendExpeditionaryForceAction::IsSelectable() const
{
    const CCountry* actor = GetActor().GetCountry();
    if (GetActor().GetIndex() == GetRecipient().GetIndex() || actor == nullptr)
        return false;
    // Only an offer needs a free diplomat and influence; a return needs neither.
    if (GetValue() && (actor->HasDiplomatEnroute(GetRecipient()) ||
                       !HasWarActionInfluence(GetActor(), EDiplomacyDefine::EXPEDITION_INFLUENCE_COST)))
        return false;
    // An action whose unit is still to be chosen stays selectable.
    const CUnit* unit = FindUnit();
    return unit == nullptr || unit->GetLevel() != 0;
}

// The result is a text for the player and not a yes or no: a refusal if one applies, otherwise the
// description of the form. A non-empty string therefore does not mean the action is barred.
std::string CSendExpeditionaryForceAction::CanDo() const
{
    if (GetActor().GetIndex() == GetRecipient().GetIndex())
        return GetLocalisedText("ACT_NO_SELF");
    if (GetValue())
    {
        if (std::string refusal = GetCommonRefusal(); !refusal.empty())
            return refusal;
        if (std::string refusal = GetInfluenceRefusal(WarActionDefine(EDiplomacyDefine::EXPEDITION_INFLUENCE_COST), 0);
            !refusal.empty())
            return refusal;
        return GetLocalisedText("SENDEXPEDDESC");
    }
    return GetLocalisedText(m_ClaimType == TAKE ? "RETRIEVEEXPEDDESC" : "RESENDEXPEDDESC");
}

int CSendExpeditionaryForceAction::GetAIAcceptance() const
{
    return CallDiploScore("DiploScore_SendExpeditionaryForce", GetActor(), GetRecipient(), GetRecipient());
}

// An offer runs through here once per stage: the proposal charges the actor, acceptance hands the
// unit over, and a refusal only informs a local actor, with no refund. A return has no answer to
// wait for and is scheduled at once.
void CSendExpeditionaryForceAction::Execute()
{
    CUnit* unit = FindUnit();
    if (unit == nullptr)
        return;
    if (!GetValue())
        ScheduleReturn(*unit);
    else if (GetAnswer() == PROPOSE)
        PayWarActionInfluence(GetActor(), EDiplomacyDefine::EXPEDITION_INFLUENCE_COST);
    else if (GetAnswer() == ACCEPT)
        ExecuteHandOver(*unit);
    else if (GetAnswer() == DECLINE && IsLocalPlayerCountry(GetActor()))
    {
        PlayActorSound("diplomaticfailure");
        ShowExpeditionMessage(MESSAGE_OUREXPDEC, GetRecipient(), *unit);
    }
}

void CSendExpeditionaryForceAction::ExecuteHandOver(CUnit& unit) const
{
    CCountry* recipient = GetRecipient().GetCountry();
    // When the transfer fails, the method stops before the map refresh and the messages, so no
    // success is announced.
    if (recipient == nullptr || !SendUnitTreeAsExpedition(unit, *recipient))
        return;
    RefreshActionMap();
    if (IsLocalPlayerCountry(GetActor()))
    {
        PlayActorSound("diplomaticsuccess");
        ShowExpeditionMessage(MESSAGE_OUREXPACC, GetRecipient(), unit);
    }
    else
        ShowExpeditionMessage(MESSAGE_EXPOTHER, GetActor(), unit);
}

void CSendExpeditionaryForceAction::ScheduleReturn(CUnit& unit) const
{
    COrvDate home = CCurrentGameState::Get().GetDate();
    // The define is in thousandths of a day and the division drops the fraction before hours are
    // formed: 2500 gives 2 days, hence 48 hours.
    home.AddHours(WarActionDefine(EDiplomacyDefine::EXPEDITION_RETURN_TIME) / 1000 * 24);
    // The lender is passed back unchanged and only the date is new, so the unit still knows whom
    // to return to.
    unit.SetExpeditionary(unit.GetExpeditionaryOwner(), home);
}

void CSendExpeditionaryForceAction::ShowExpeditionMessage(const char* messageType, const CCountryTag& at,
                                                          const CUnit& unit) const
{
    ShowActionMessage(messageType, at, {{"RECPIENT", GetRecipient().GetName()}, {"UNIT", unit.GetName()}});
}
