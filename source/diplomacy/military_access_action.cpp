// Requesting, offering, giving up and revoking military access.

#include "diplomacy/military_access_action.h"

#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomatic_score.h"
#include "diplomacy/war_action_helpers.h"
#include "map/province.h"
#include "messagehandler/message_type_names.h"
#include "persistence/keywords.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "units/unit_list.h"

#include <memory>

namespace
{
// The offer's fixed relation changes.
constexpr int OFFERED_ACCESS_RELATION_CHANGE = 10000;
// Relation changes are raw fixed-point values counted in thousandths, so -20000 takes 20 points
// off. Unlike the changes the request makes, the offer's two do not come from the diplomacy
// defines.
constexpr int REVOKED_ACCESS_RELATION_CHANGE = -20000;

// Any controller other than CONTROLLER_AI counts as human here. The refusal and the revocation use
// this to spare pairs of two AI countries the relation loss.
bool IsHumanCountry(const CCountryTag& tag)
{
    return CCurrentGameState::Get().GetController(tag.GetIndex()) != CGameState::CONTROLLER_AI;
}

// The raw value goes in unscaled: 10000 becomes a change of 10. The change is made through the
// actor's country, and an actor without one is skipped silently.
void ChangeAccessRelation(const CCountryTag& actor, const CCountryTag& recipient, int raw)
{
    if (CCountry* country = actor.GetCountry())
        country->ChangeRelation(recipient, CFixedPoint::FromRaw(raw));
}

// The text behind the key must use the COUNTRY parameter, which is filled with the recipient's
// name for both actions and both values.
std::string AccessDescription(const char* key, const CCountryTag& recipient)
{
    CLocalisedText text(key);
    text.SetParameter("COUNTRY", recipient.GetName());
    return text.Format(GetCurrentTextFormat());
}
} // namespace

// The status passed in decides who gains or loses access, so callers must pick the direction
// first. The changed mark is set even if the flag already had this value.
void SetStatusMilitaryAccess(CDiplomacyStatus& status, bool access)
{
    status.SetMilitaryAccess(access);
    status.SetChanged(true);
}

// Call this after the access flag has been cleared, as both callers here do; run earlier, the
// units would still be covered by the old access.
void MarkCountryUnitsOutsideAccess(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    if (country == nullptr)
        return;
    // The list is a temporary view holding plain pointers. The country's unique_ptrs go on owning
    // the units.
    CUnitList units;
    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        units.AddTail(unit.get());
    units.MarkUnitsOutsideAccess();
}

// The request.

int CMilitaryAccessAction::GetActionType() const
{
    return TOKEN_milaccess;
}

// Reads the status of the actor towards the recipient, the direction that covers the recipient's
// land. A missing status counts as no access.
bool CMilitaryAccessAction::HoldsAccess() const
{
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    return status != nullptr && status->HasMilitaryAccess();
}

// The province's owner is compared, not its controller, so an occupied province still counts as
// the owner's land. Units without a location are passed over, and the first match ends the search.
bool CMilitaryAccessAction::HasTroopsInside() const
{
    const CCountry* actor = GetActor().GetCountry();
    if (actor == nullptr)
        return false;
    for (const std::unique_ptr<CUnit>& unit : actor->GetUnits().GetUnits())
    {
        const CProvince* location = unit->GetLocation();
        if (location != nullptr && location->GetOwner().GetIndex() == GetRecipient().GetIndex())
            return true;
    }
    return false;
}

bool CMilitaryAccessAction::IsValid() const
{
    if (WarActionStatus(GetActor(), GetRecipient()) == nullptr || InSameRealFaction(GetActor(), GetRecipient()))
        return false;
    // The value is the wanted state and must differ from the present one: yes with no access held
    // is valid, yes with access held is not, and no works the other way round.
    return GetValue() != HoldsAccess();
}

// Stricter than IsValid: it also bars the actor itself, a war between the two, too little
// influence and giving up access while troops are inside. The influence test comes before the
// value is looked at, so it applies to giving up as well.
bool CMilitaryAccessAction::IsSelectable() const
{
    if (GetActor().GetIndex() == GetRecipient().GetIndex() || AreAtWar() ||
        !HasWarActionInfluence(GetActor(), EDiplomacyDefine::MILACCESS_INFLUENCE_COST) ||
        InSameRealFaction(GetActor(), GetRecipient()))
        return false;
    if (GetValue())
        return !HoldsAccess();
    return HoldsAccess() && !HasTroopsInside();
}

std::string CMilitaryAccessAction::CanDo() const
{
    const CCountry* actor = GetActor().GetCountry();
    if (actor == nullptr)
        return {};
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return GetCommonRefusal();
    // A non-empty text means the influence does not suffice, and it is returned ahead of the
    // reasons below.
    if (std::string refusal = GetInfluenceRefusal(WarActionDefine(EDiplomacyDefine::MILACCESS_INFLUENCE_COST), 2);
        !refusal.empty())
        return refusal;
    // Troops inside block giving up in IsSelectable, so the same test picks the text that explains
    // it.
    if (!GetValue() && HoldsAccess())
        return GetLocalisedText(HasTroopsInside() ? "CANCELMILACCDESC_NOPES_TROOPS" : "CANCELMILACCDESC");
    return GetLocalisedText(AreAtWar() ? "ISATWAR" : "MILACCDESC");
}

std::string CMilitaryAccessAction::GetDescription() const
{
    return AccessDescription(GetValue() ? "MILACCNEWDESC" : "CANCELMILACCNEWDESC", GetRecipient());
}

int CMilitaryAccessAction::GetAIAcceptance() const
{
    return CallDiploScore("DiploScore_DemandMilitaryAccess", GetActor(), GetRecipient(), GetRecipient());
}

// Giving up takes effect at once, whatever the answer. A request passes through here in stages:
// PROPOSE charges the actor, then ACCEPT grants the access or DECLINE returns the influence.
void CMilitaryAccessAction::Execute()
{
    if (!GetValue())
        ExecuteGivingUp();
    else if (GetAnswer() == PROPOSE)
        PayWarActionInfluence(GetActor(), EDiplomacyDefine::MILACCESS_INFLUENCE_COST);
    else if (GetAnswer() == ACCEPT)
        ExecuteAcceptance();
    else if (GetAnswer() == DECLINE)
        ExecuteRefusal();
    RefreshActionMap();
}

// Without a status there is nowhere to store the access, so the relation change, sound and message
// are left out too.
void CMilitaryAccessAction::ExecuteAcceptance() const
{
    CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    if (status == nullptr)
        return;
    SetStatusMilitaryAccess(*status, true);
    ChangeAccessRelation(GetActor(), GetRecipient(), WarActionDefine(EDiplomacyDefine::MILACC_ACCEPT_RELATION_CHANGE));
    PlayActorSound("diplomaticsuccess");
    ShowViewpointMessage(MESSAGE_ACCMILUS, MESSAGE_WEACCMIL, MESSAGE_ACCMILOTHER);
}

// The relation loss needs a human on at least one side, but the refund does not. It reads the same
// define as the charge in Execute, so the two must be changed together.
void CMilitaryAccessAction::ExecuteRefusal() const
{
    if (IsHumanCountry(GetActor()) || IsHumanCountry(GetRecipient()))
        ChangeAccessRelation(GetActor(), GetRecipient(),
                             WarActionDefine(EDiplomacyDefine::MILACC_DECLINE_RELATION_CHANGE));
    // The request's cost comes back.
    if (CCountry* actor = GetActor().GetCountry())
        actor->ChangeDiplomaticInfluence(
            CFixedPoint::FromRaw(WarActionDefine(EDiplomacyDefine::MILACCESS_INFLUENCE_COST)));
    PlayActorSound("diplomaticfailure");
    ShowViewpointMessage(MESSAGE_DECMILUS, MESSAGE_WEDECMIL, MESSAGE_DECMILOTHER);
}

void CMilitaryAccessAction::ExecuteGivingUp() const
{
    CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    if (status == nullptr)
        return;
    // Giving up shares the define of a declined request, so tuning that value moves both. Here it
    // applies to AI pairs as well.
    ChangeAccessRelation(GetActor(), GetRecipient(), WarActionDefine(EDiplomacyDefine::MILACC_DECLINE_RELATION_CHANGE));
    // The flag has to be cleared before the units are checked against the remaining access.
    SetStatusMilitaryAccess(*status, false);
    MarkCountryUnitsOutsideAccess(GetActor());
    PlayActorSound("diplomaticfailure");
    ShowViewpointMessage(MESSAGE_WECANMIL, MESSAGE_CANCMILUS, MESSAGE_CANMILOTHE);
}

// The offer.

int COfferMilitaryAccessAction::GetActionType() const
{
    return TOKEN_offermilaccess;
}

// The tags are swapped compared with HoldsAccess: the actor owns the land here, so the flag lies
// in the recipient's status towards the actor.
bool COfferMilitaryAccessAction::RecipientHoldsAccess() const
{
    const CDiplomacyStatus* status = WarActionStatus(GetRecipient(), GetActor());
    return status != nullptr && status->HasMilitaryAccess();
}

bool COfferMilitaryAccessAction::IsValid() const
{
    if (WarActionStatus(GetRecipient(), GetActor()) == nullptr)
        return false;
    return GetValue() != RecipientHoldsAccess();
}

// Unlike the request, the offer is not barred between members of one real faction.
bool COfferMilitaryAccessAction::IsSelectable() const
{
    if (GetActor().GetIndex() == GetRecipient().GetIndex() || AreAtWar() ||
        !HasWarActionInfluence(GetActor(), EDiplomacyDefine::MILACCESS_INFLUENCE_COST))
        return false;
    return IsValid();
}

std::string COfferMilitaryAccessAction::CanDo() const
{
    const CCountry* actor = GetActor().GetCountry();
    if (actor == nullptr)
        return {};
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return GetCommonRefusal();
    if (std::string refusal = GetInfluenceRefusal(WarActionDefine(EDiplomacyDefine::MILACCESS_INFLUENCE_COST), 2);
        !refusal.empty())
        return refusal;
    return GetLocalisedText(GetValue() ? "OFFERMILACCDESC" : "REVOKEMILACCTITLE");
}

std::string COfferMilitaryAccessAction::GetDescription() const
{
    return AccessDescription(GetValue() ? "OFFERMILACCNEWDESC" : "REVOKEMILACCNEWDESC", GetRecipient());
}

int COfferMilitaryAccessAction::GetAIAcceptance() const
{
    return CallDiploScore("DiploScore_OfferMilitaryAccess", GetActor(), GetRecipient(), GetRecipient());
}

// PROPOSE has no branch, so sending an offer changes nothing but the map refresh. A revocation
// skips the answer altogether.
void COfferMilitaryAccessAction::Execute()
{
    if (!GetValue())
        ExecuteRevocation();
    else if (GetAnswer() == ACCEPT)
        ExecuteAcceptance();
    else if (GetAnswer() == DECLINE)
    {
        PlayActorSound("diplomaticfailure");
        ShowViewpointMessage(MESSAGE_OFFDECMILUS, MESSAGE_WEDECOFFMIL, MESSAGE_DECOFFMILOTHER);
    }
    RefreshActionMap();
}

// The access goes to the recipient, while the relation gain of 10 is made through the actor's
// country.
void COfferMilitaryAccessAction::ExecuteAcceptance() const
{
    CDiplomacyStatus* status = WarActionStatus(GetRecipient(), GetActor());
    if (status == nullptr)
        return;
    SetStatusMilitaryAccess(*status, true);
    ChangeAccessRelation(GetActor(), GetRecipient(), OFFERED_ACCESS_RELATION_CHANGE);
    PlayActorSound("diplomaticsuccess");
    ShowViewpointMessage(MESSAGE_OFFACCMILUS, MESSAGE_WEOFFACCMIL, MESSAGE_OFFACCMILOTHER);
}

// Each direction has its own status and is cleared on its own, so a missing one does not keep the
// other from being cleared.
void COfferMilitaryAccessAction::ExecuteRevocation() const
{
    if (IsHumanCountry(GetActor()) || IsHumanCountry(GetRecipient()))
        ChangeAccessRelation(GetActor(), GetRecipient(), REVOKED_ACCESS_RELATION_CHANGE);
    if (CDiplomacyStatus* offered = WarActionStatus(GetRecipient(), GetActor()))
        SetStatusMilitaryAccess(*offered, false);
    if (CDiplomacyStatus* own = WarActionStatus(GetActor(), GetRecipient()))
        SetStatusMilitaryAccess(*own, false);
    // Both countries may have lost access, so the units of both are checked, and only after both
    // flags are down.
    MarkCountryUnitsOutsideAccess(GetRecipient());
    MarkCountryUnitsOutsideAccess(GetActor());
    ShowViewpointMessage(MESSAGE_WECANMIL, MESSAGE_CANCMILUS, MESSAGE_CANMILOTHE);
}
