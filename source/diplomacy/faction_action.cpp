// Asking to join a faction, inviting into one, and the entry on acceptance.

#include "diplomacy/faction_action.h"

#include "country/alignment.h"
#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomatic_score.h"
#include "diplomacy/war_action_helpers.h"
#include "gamestate/player_screen.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "persistence/keywords.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace
{
using CFactionTexts = std::vector<std::pair<std::string, std::string>>;

// Looks up the text by key, fills in each name and value pair, then formats it for the current
// text format.
std::string FactionTextWith(const char* key, const CFactionTexts& parameters)
{
    CLocalisedText text(key);
    for (const auto& [name, value] : parameters)
        text.SetParameter(name, value);
    return text.Format(GetCurrentTextFormat());
}

// The faction's shown distance from the country with two decimals.
std::string FactionDistanceText(const CCountry& country, const CFaction& faction)
{
    // A faction without an ideology group has no corner to measure from, and the text then reads
    // 0.00.
    const CIdeologyGroup* group = faction.GetIdeologyGroup();
    const float distance = group != nullptr ? country.GetAlignment().GetDistance(*group) : 0.0f;
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(distance));
    return text;
}

// The raw join distance in thousandths, for display only: 25000 is shown as 25.00 by CanDo. The
// test itself is made by IsCountryCloseToFaction.
int FactionJoinDistanceRaw()
{
    return CDefines::GetInstance().Get(EAlignmentDefine::FACTION_JOIN_DIST).GetRaw();
}

// A country outside any faction still returns a faction object, so IsValid must tell a real one
// apart before its leader is compared.
bool IsLeaderOfRealFaction(const CCountry& country)
{
    const CFaction& faction = country.GetFaction();
    return faction.IsValid() && faction.GetFactionLeader().GetIndex() == country.GetTag().GetIndex();
}
} // namespace

bool IsCountryAtWarWithFaction(const CCountry& country, const CFaction& faction)
{
    // The flag spares a country at peace the walk over all members, with a relation lookup for
    // each.
    if (!country.IsAtWar())
        return false;
    for (const CCountryTag& member : faction.GetMembers())
        if (WarActionAtWar(country.GetTag(), member))
            return true;
    return false;
}

bool IsCountryCloseToFaction(const CCountry& country, const CFaction& faction)
{
    return country.GetAlignment().IsCloseTo(faction);
}

int CFactionAction::GetActionType() const
{
    return TOKEN_faction_action;
}

// Asking and inviting have separate prices. Selection, refusal text, description and payment all
// take the cost from here, so the sum shown is the sum charged.
int CFactionAction::GetCostRaw() const
{
    return WarActionDefine(GetValue() ? EDiplomacyDefine::JOIN_FACTION_INFLUENCE_COST
                                      : EDiplomacyDefine::INVITE_FACTION_INFLUENCE_COST);
}

bool CFactionAction::IsValid() const
{
    const CCountry* owner = GetFactionOwner().GetCountry();
    const CCountry* joiner = GetJoiner().GetCountry();
    if (owner == nullptr || joiner == nullptr || owner->IsGovernmentInExile() || joiner->IsGovernmentInExile())
        return false;
    // The joiner must be outside every real faction, so changing sides takes leaving the old one
    // first.
    return IsLeaderOfRealFaction(*owner) && !joiner->GetFaction().IsValid();
}

// Adds to IsValid's pair rules what depends on the moment: diplomats, influence, neutrality,
// closeness and wars. The influence must be there when proposing, although it is only taken on
// acceptance.
bool CFactionAction::IsSelectable() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (GetActor().GetIndex() == GetRecipient().GetIndex() || actor == nullptr || recipient == nullptr ||
        actor->HasDiplomatEnroute(GetRecipient()))
        return false;
    // The recipient may not be a puppet in either form. Influence exactly equal to the cost is
    // enough.
    if (recipient->IsPuppet() || actor->GetDiplomaticInfluence().GetRaw() < GetCostRaw())
        return false;
    // The neutrality limit applies to the country that would join: the actor when asking, the
    // recipient when invited, each with its own define.
    if (GetValue() ? IsAboveNeutralityLimit(*actor, EDiplomacyDefine::JOIN_FACTION_NEUTRALITY)
                   : IsAboveNeutralityLimit(*recipient, EDiplomacyDefine::INVITE_FACTION_NEUTRALITY))
        return false;
    // Joiner and faction come from opposite sides of the pair, and the value swaps them: asking
    // measures the actor against the recipient's faction, inviting the recipient against the
    // actor's.
    const CCountry& joiner = GetValue() ? *actor : *recipient;
    const CFaction& faction = (GetValue() ? recipient : actor)->GetFaction();
    if (!IsCountryCloseToFaction(joiner, faction))
        return false;
    if (GetValue() && IsCountryAtWarWithFaction(*actor, recipient->GetFaction()))
        return false;
    // For an invitation this is the joiner's own war test. The test above covers the joiner that
    // asks, whose enemies would be its new partners.
    return !IsCountryAtWarWithFaction(*recipient, actor->GetFaction());
}

// Returns the first obstacle found, in the order common refusal, puppet, influence, neutrality,
// distance, and the plain description of the form when none applies. The neutrality and distance
// tests use the same sides as IsSelectable and must be changed together with it.
std::string CFactionAction::CanDo() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr)
        return {};
    if (std::string refusal = GetCommonRefusal(); !refusal.empty())
        return refusal;
    if (recipient->IsPuppet())
        return FactionTextWith("DIP_THEY_PUPPET", {{"OVERLORD", recipient->GetOverlord().GetName()}});
    if (std::string refusal = GetInfluenceRefusal(GetCostRaw(), 0); !refusal.empty())
        return refusal;
    if (GetValue() && IsAboveNeutralityLimit(*actor, EDiplomacyDefine::JOIN_FACTION_NEUTRALITY))
        return NeutralityLimitText("DIP_TO_NEUTR_THREAT", *actor, EDiplomacyDefine::JOIN_FACTION_NEUTRALITY);
    if (!GetValue() && IsAboveNeutralityLimit(*recipient, EDiplomacyDefine::INVITE_FACTION_NEUTRALITY))
        return NeutralityLimitText("DIP_THEY_TO_NEUTR_THREAT", *recipient, EDiplomacyDefine::INVITE_FACTION_NEUTRALITY);
    const CCountry& joiner = GetValue() ? *actor : *recipient;
    const CFaction& faction = (GetValue() ? recipient : actor)->GetFaction();
    // The text sets the allowed distance beside the joiner's actual one, both with two decimals,
    // so the player sees how much is lacking.
    if (!IsCountryCloseToFaction(joiner, faction))
        return FactionTextWith(GetValue() ? "FACTION_DISTANCE" : "FACTION_DISTANCE_2",
                               {{"VAL", ThousandthsToString(FactionJoinDistanceRaw(), 2)},
                                {"FACTION", faction.GetName()},
                                {"VALC", FactionDistanceText(joiner, faction)}});
    return GetLocalisedText(GetValue() ? "JOINFACTIONDESC" : "INVITEFACTIONDESC");
}

std::string CFactionAction::GetDescription() const
{
    const CCountry* owner = GetFactionOwner().GetCountry();
    // Without an owner country the faction name stays empty, and the text and cost are still
    // built.
    const std::string faction = owner != nullptr ? owner->GetFaction().GetName() : std::string();
    const std::string text = GetValue() ? FactionTextWith("JOINFACTIONNEWDESC", {{"FACTION", faction}})
                                        : FactionTextWith("INVITEFACTIONNEWDESC",
                                                          {{"COUNTRY", GetRecipient().GetName()}, {"FACTION", faction}});
    return text + "\n" + GetInfluenceCostText(GetCostRaw(), 2);
}

int CFactionAction::GetAIAcceptance() const
{
    // The third argument is the recipient, the side that answers: the faction owner when a country
    // asks, the joiner when it is invited.
    return CallDiploScore("DiploScore_InviteToFaction", GetFactionOwner(), GetJoiner(), GetRecipient());
}

void CFactionAction::Execute()
{
    const CCountry* owner = GetFactionOwner().GetCountry();
    const CCountry* joiner = GetJoiner().GetCountry();
    // The war test is repeated because a war may have begun while the proposal was under way. In
    // that case neither an acceptance nor a refusal has any effect, and nothing is paid.
    if (owner == nullptr || joiner == nullptr || IsCountryAtWarWithFaction(*joiner, owner->GetFaction()))
        return;
    if (GetAnswer() == ACCEPT)
        ExecuteAcceptance();
    else if (GetAnswer() == DECLINE)
        ExecuteRefusal();
    RefreshActionMap();
}

// The owner's faction is checked again, as it may have ceased to be real since the proposal. The
// payment comes from the actor in both forms, so an inviting leader pays for the invitation. Entry
// must precede the messages, since ShowAcceptance reads the member list.
void CFactionAction::ExecuteAcceptance() const
{
    CCountry* owner = GetFactionOwner().GetCountry();
    if (owner == nullptr || !owner->GetFaction().IsValid())
        return;
    CFaction& faction = owner->GetFaction();
    if (CCountry* actor = GetActor().GetCountry())
        actor->ChangeDiplomaticInfluence(CFixedPoint::FromRaw(-GetCostRaw()));
    EnterFaction(faction);
    ShowAcceptance(faction);
}

void CFactionAction::EnterFaction(CFaction& faction) const
{
    CCountry* joiner = GetJoiner().GetCountry();
    // The joiner enters before its puppets. The loop below leaves out the joiner itself and
    // puppets that already belong to a real faction.
    joiner->JoinFaction(&faction, false, true);
    // Only true puppets follow: a stale overlord tag on a freed country does not.
    for (CCountry* country : CCurrentGameState::Get().GetCountries())
        if (country != nullptr && country != joiner && country->IsPuppet() &&
            country->GetOverlord().GetIndex() == GetJoiner().GetIndex() && !country->GetFaction().IsValid())
            country->JoinFaction(&faction, false, true);
    // The members are copied after the entry, so the loop that ends alliances does not depend on
    // the faction's own list staying unchanged.
    std::vector<CCountryTag> members;
    for (const CCountryTag& member : faction.GetMembers())
        members.push_back(member);
    for (const CCountryTag& member : members)
        if (const CDiplomacyStatus* status = WarActionStatus(GetJoiner(), member))
            EndWarActionRelation(status->GetAlliance());
}

// Picks at most one message by the local player's part: the inviter whose offer was accepted, a
// member of the faction that a country asked to join, or an onlooker. A local player who has just
// accepted an invitation gets none here.
void CFactionAction::ShowAcceptance(const CFaction& faction) const
{
    const CFactionTexts extra = {{"JOINER", GetJoiner().GetName()},
                                 {"FACTION", faction.GetName()},
                                 {"COMMENT", "FACTIONCOMMENT_" + faction.GetTag()}};
    const CCountryTag& local = CCurrentGameState::Get().GetLocalTag();
    bool localIsMember = false;
    // Without a valid local tag nobody counts as a member, and an invalid tag cannot match by
    // chance.
    for (const CCountryTag& member : faction.GetMembers())
        localIsMember = localIsMember || (local.IsValid() && member == local);
    if (IsLocalPlayerCountry(GetActor()) && !GetValue())
    {
        PlayActorSound("diplomaticsuccess");
        ShowFactionMessage(MESSAGE_FACTIONINVITEACCEPT, GetRecipient(), extra);
    }
    else if (GetValue() && localIsMember)
    {
        if (CPlayerScreen* view = CCurrentGameState::Get().GetInGameIdler())
            view->PlayInterfaceSound("diplomaticsuccess");
        ShowFactionMessage(MESSAGE_FACTIONJOINACCEPT, GetRecipient(), extra);
    }
    else if (!IsLocalPlayerCountry(GetRecipient()))
        ShowFactionMessage(MESSAGE_FACTIONJOINACCEPTOTHER, GetActor(), extra);
}

// A refusal changes no state and charges nothing; it only tells a local actor. Other players hear
// nothing of it.
void CFactionAction::ExecuteRefusal() const
{
    if (!IsLocalPlayerCountry(GetActor()))
        return;
    const CCountry* owner = GetFactionOwner().GetCountry();
    if (owner == nullptr)
        return;
    const CFaction& faction = owner->GetFaction();
    // The comment key ends in the faction's tag, so each faction needs its own text. The same key
    // is passed under two parameter names.
    const std::string comment = "FACTIONCOMMENTBAD_" + faction.GetTag();
    PlayActorSound("diplomaticfailure");
    ShowFactionMessage(GetValue() ? MESSAGE_FACTIONJOINDECLINCE : MESSAGE_FACTIONINVITEDECLINCE, GetActor(),
                       {{"FACTION", faction.GetName()}, {"BAD_COMMENT", comment}, {"COMMENT_BAD", comment}});
}

void CFactionAction::ShowFactionMessage(const char* messageType, const CCountryTag& at,
                                        const std::vector<std::pair<std::string, std::string>>& extra) const
{
    CMessage::CTextValues values;
    // The local country's texts come first, then the two names, then the caller's extras. Without
    // a local country the list simply starts with ACTOR.
    if (const CCountry* local = CCurrentGameState::Get().GetLocalTag().GetCountry())
        values = local->GetTextParameters();
    values.emplace_back("ACTOR", GetActor().GetName());
    values.emplace_back("RECIPIENT", GetRecipient().GetName());
    values.insert(values.end(), extra.begin(), extra.end());
    const CCountry* country = at.GetCountry();
    CMessageHandler& handler = CMessageHandler::GetInstance();
    // A country that cannot be found gives a null province, so the message is built without a
    // location.
    CMessage message(handler.GetMessageType(messageType), std::move(values),
                     country != nullptr ? FindMessageProvince(country->GetActingCapital()) : nullptr, {}, {}, GetActor(),
                     GetRecipient());
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation, std::move(message));
}
