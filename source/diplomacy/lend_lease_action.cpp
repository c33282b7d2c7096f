// Requesting and offering lend-lease, and ending it from either side.

#include "diplomacy/lend_lease_action.h"

#include "country/lend_lease_route.h"
#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomatic_score.h"
#include "diplomacy/war_action_helpers.h"
#include "gamestate/player_screen.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "persistence/keywords.h"

#include <utility>

namespace
{
// Two mirrored actions work on one lend-lease link: in a request the actor receives, in an offer
// the actor gives. Whichever side acts, StartLendLease is called on the giver with the receiver as
// its argument, so the roles must be swapped with care when code is carried from one class to the
// other. Value yes is settled by the answer, value no takes effect at PROPOSE. Each class has one
// test that serves IsSelectable without a text and CanDo with one.
bool LendLeasePairIsValid(const CCountryTag& actor, const CCountryTag& recipient)
{
    const CCountry* country = recipient.GetCountry();
    // Existence is asked of the recipient alone; for the actor a country behind the tag is enough.
    return actor.GetIndex() != recipient.GetIndex() && actor.GetCountry() != nullptr && country != nullptr &&
           country->Exists();
}

// The answer comes from the giver's own records, so the order of the arguments matters. A missing
// giver counts as not giving.
bool IsLendLeaseGiving(const CCountryTag& giver, const CCountryTag& receiver)
{
    const CCountry* country = giver.GetCountry();
    return country != nullptr && country->IsGivingLendLeaseToTarget(receiver);
}

// On the local player's machine, when it plays the country given: the message
// at the recipient's acting capital, with the local country's texts, ACTOR
// and RECIPIENT.
void ShowLendLeaseMessage(const char* messageType, const CCountryTag& seenBy, const CCountryTag& actor,
                          const CCountryTag& recipient)
{
    if (!IsLocalPlayerCountry(seenBy))
        return;
    CMessage::CTextValues values;
    if (const CCountry* local = seenBy.GetCountry())
        values = local->GetTextParameters();
    // Appended after the local country's texts, because the assignment above replaces the whole
    // list.
    values.emplace_back("ACTOR", actor.GetName());
    values.emplace_back("RECIPIENT", recipient.GetName());
    const CCountry* at = recipient.GetCountry();
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage message(handler.GetMessageType(messageType), std::move(values),
                     at != nullptr ? FindMessageProvince(at->GetActingCapital()) : nullptr, {}, {}, actor, recipient);
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation, std::move(message));
}

void PlayLendLeaseSound(const CCountryTag& seenBy, const char* sound)
{
    if (!IsLocalPlayerCountry(seenBy))
        return;
    if (CPlayerScreen* view = CCurrentGameState::Get().GetInGameIdler())
        view->PlayInterfaceSound(sound);
}
} // namespace

// The request: the actor receives, the recipient gives.

int CRequestLendLeaseAction::GetActionType() const
{
    return TOKEN_request_lendlease;
}

bool CRequestLendLeaseAction::IsValid() const
{
    return LendLeasePairIsValid(GetActor(), GetRecipient());
}

// The actor is the receiver here, so the diplomat under way is the receiver's. When the two are
// the same or a country is missing, `text` stays as it was and CanDo returns an empty string.
bool CRequestLendLeaseAction::PassesRequestTest(std::string* text) const
{
    const CCountry* receiver = GetActor().GetCountry();
    const CCountry* giver = GetRecipient().GetCountry();
    if (GetActor().GetIndex() == GetRecipient().GetIndex() || receiver == nullptr || giver == nullptr)
        return false;
    if (receiver->HasDiplomatEnroute(GetRecipient()))
    {
        if (text != nullptr)
            *text = GetCommonRefusal();
        return false;
    }
    return GetLendLeaseRouteType(*giver, *receiver, ELendLeaseWording::REQUEST, text) != LEND_LEASE_ROUTE_NONE;
}

bool CRequestLendLeaseAction::IsSelectable() const
{
    if (GetActor().GetIndex() == GetRecipient().GetIndex())
        return false;
    // A stop asks just whether lend-lease is running now; neither a route nor a diplomat under way
    // matters to it.
    return GetValue() ? PassesRequestTest(nullptr) : IsLendLeaseGiving(GetRecipient(), GetActor());
}

std::string CRequestLendLeaseAction::CanDo() const
{
    if (!GetValue())
        return IsLendLeaseGiving(GetRecipient(), GetActor()) ? GetLocalisedText("LEND_LEASE_CANCEL_DESC")
                                                             : std::string();
    std::string reason;
    if (!PassesRequestTest(&reason))
        return reason;
    // The route's text is used on success as well, on its own line under the description.
    return GetLocalisedText("LEND_LEASE_DESC") + "\n" + reason;
}

std::string CRequestLendLeaseAction::GetDescription() const
{
    return GetLocalisedText(GetValue() ? "LEND_LEASE_DESCRIPTION" : "LEND_LEASE_BREAK_DESCRIPTION");
}

int CRequestLendLeaseAction::GetAIAcceptance() const
{
    return CallDiploScoreWithObject("DiploScore_RequestLendLease", GetActor(), GetRecipient(), GetRecipient(),
                                    GetScoreActionObject(*this));
}

// Runs once for each stage of the proposal. The influence goes at PROPOSE, and the DECLINE branch
// gives nothing back, so a refused request still costs the actor.
void CRequestLendLeaseAction::Execute()
{
    if (GetAnswer() == PROPOSE)
    {
        if (GetValue())
            PayWarActionInfluence(GetActor(), EDiplomacyDefine::ALLOW_DEBT_INFLUENCE_COST);
        else
            ExecuteStop();
        return;
    }
    if (GetAnswer() == ACCEPT)
    {
        // A stop was already carried out at PROPOSE, so an acceptance has nothing left to do.
        if (!GetValue())
            return;
        CCountry* giver = GetRecipient().GetCountry();
        CCountry* receiver = GetActor().GetCountry();
        if (giver != nullptr && receiver != nullptr)
            giver->StartLendLease(*receiver);
        // The link above starts without asking who plays here. The sound and the message test that
        // themselves and stay silent unless the local player is the actor.
        PlayLendLeaseSound(GetActor(), "diplomaticsuccess");
        ShowLendLeaseMessage(MESSAGE_LENDACCEPT, GetActor(), GetActor(), GetRecipient());
    }
    else if (GetAnswer() == DECLINE)
    {
        PlayLendLeaseSound(GetActor(), "diplomaticfailure");
        ShowLendLeaseMessage(MESSAGE_LENDDECLINE, GetActor(), GetActor(), GetRecipient());
    }
}

void CRequestLendLeaseAction::ExecuteStop() const
{
    CCountry* giver = GetRecipient().GetCountry();
    if (giver == nullptr)
        return;
    // Both sides' records go; the giver hears it as a refusal of its offer.
    giver->RemoveLendLeaseTo(GetActor().GetIndex());
    // The link is recorded on both sides, so the receiver's half has to go too, or it would still
    // list a giver that has stopped.
    if (CCountry* receiver = GetActor().GetCountry())
        receiver->RemoveLendLeaseFrom(GetRecipient());
    ShowLendLeaseMessage(MESSAGE_LENDOFFERREFUSED, GetRecipient(), GetActor(), GetRecipient());
}

// The offer: the actor gives, the recipient receives.

int COfferLendLeaseAction::GetActionType() const
{
    return TOKEN_offer_lendlease;
}

// NeedsDiplomat relies on this as well: with value no and lend-lease running it answers false,
// while value no with nothing running still asks for a diplomat.
bool COfferLendLeaseAction::IsGiving() const
{
    return IsLendLeaseGiving(GetActor(), GetRecipient());
}

bool COfferLendLeaseAction::IsValid() const
{
    return LendLeasePairIsValid(GetActor(), GetRecipient());
}

// `text` is filled whether or not a route is found, so it cannot be read as a refusal; the
// returned bool alone tells. It stays untouched for an equal or missing pair and for lend-lease
// already running.
bool COfferLendLeaseAction::PassesOfferTest(std::string* text) const
{
    const CCountry* giver = GetActor().GetCountry();
    const CCountry* receiver = GetRecipient().GetCountry();
    if (GetActor().GetIndex() == GetRecipient().GetIndex() || giver == nullptr || receiver == nullptr)
        return false;
    if (giver->HasDiplomatEnroute(GetRecipient()))
    {
        if (text != nullptr)
            *text = GetCommonRefusal();
        return false;
    }
    if (IsGiving())
        return false;
    std::string reason;
    // The reason is collected apart from `text` so that the offer's wording can be put before it.
    // Without a `text` the route search is asked for no reason at all.
    const ELendLeaseRoute route =
        GetLendLeaseRouteType(*giver, *receiver, ELendLeaseWording::OFFER, text != nullptr ? &reason : nullptr);
    if (text != nullptr)
        *text = GetLocalisedText("OFFERLL_DESCRIPTION") + "\n" + reason;
    return route != LEND_LEASE_ROUTE_NONE;
}

bool COfferLendLeaseAction::IsSelectable() const
{
    if (GetActor().GetIndex() == GetRecipient().GetIndex())
        return false;
    return GetValue() ? PassesOfferTest(nullptr) : IsGiving();
}

std::string COfferLendLeaseAction::CanDo() const
{
    if (!GetValue())
        return IsGiving() ? GetLocalisedText("STOPLL_DESCRIPTION") : std::string();
    std::string text;
    // The result is dropped on purpose: the wording and the route's reason are shown in both
    // cases.
    PassesOfferTest(&text);
    return text;
}

std::string COfferLendLeaseAction::GetDescription() const
{
    return GetLocalisedText(GetValue() ? "OFFERLL_DESCRIPTION" : "STOPLL_DESCRIPTION");
}

int COfferLendLeaseAction::GetAIAcceptance() const
{
    return CallDiploScore("DiploScore_OfferLendLease", GetActor(), GetRecipient(), GetRecipient());
}

void COfferLendLeaseAction::Execute()
{
    CCountry* giver = GetActor().GetCountry();
    CCountry* receiver = GetRecipient().GetCountry();
    // Both countries are needed by each branch below, the messages included, so one missing side
    // ends the whole step.
    if (giver == nullptr || receiver == nullptr)
        return;
    if (!GetValue())
    {
        // StopLendLease tells the receiver's player (LENDREVOKE).
        if (GetAnswer() == PROPOSE)
            giver->StopLendLease(*receiver);
        return;
    }
    // A proposal of value yes matches neither branch and changes nothing; unlike a request, an
    // offer costs no influence.
    if (GetAnswer() == ACCEPT)
    {
        giver->StartLendLease(*receiver);
        ShowLendLeaseMessage(MESSAGE_LENDOFFERACCEPT, GetActor(), GetActor(), GetRecipient());
    }
    else if (GetAnswer() == DECLINE)
        ShowLendLeaseMessage(MESSAGE_LENDOFFERREFUSED, GetActor(), GetActor(), GetRecipient());
}
