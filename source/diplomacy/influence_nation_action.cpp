// Influencing a country towards the actor's faction, and stopping it.

#include "diplomacy/influence_nation_action.h"

#include "diplomacy/diplomacy_members.h"
#include "diplomacy/war_action_helpers.h"
#include "institutions/faction.h"
#include "messagehandler/message_type_names.h"
#include "persistence/keywords.h"
#include "rules/date_text.h"

#include <vector>

namespace
{
// Starts or stops one country's influence on another, with the action's value choosing the form.
// Selection and texts judge the recipient mostly by the timed modifier of the actor's faction,
// while the start itself is guarded by the recipient's diplomacy status towards each faction
// member. Execute hands value yes to ExecuteStart, which adds a CInfluence relation, then pays,
// then shows the message and rebuilds both countries. Value no ends the influence and rebuilds.
// The countries and the faction are looked up from the tags at each step, so no step relies on a
// pointer kept from an earlier one.
std::vector<CCountryTag> InfluenceFactionMembers(const CCountryTag& tag)
{
    std::vector<CCountryTag> members;
    // A missing country or an invalid faction leaves the list empty, so the loops over it find
    // nothing and the tests built on them answer false.
    if (const CCountry* country = tag.GetCountry(); country != nullptr && country->GetFaction().IsValid())
        for (const CCountryTag& member : country->GetFaction().GetMembers())
            members.push_back(member);
    return members;
}
} // namespace

int CInfluenceNation::GetActionType() const
{
    return TOKEN_influence;
}

const CStaticModifier* CInfluenceNation::GetFactionModifier() const
{
    const CCountry* actor = GetActor().GetCountry();
    return actor != nullptr ? actor->GetFaction().GetModifier() : nullptr;
}

bool CInfluenceNation::RecipientHoldsFactionModifier() const
{
    const CStaticModifier* modifier = GetFactionModifier();
    const CCountry* recipient = GetRecipient().GetCountry();
    // A faction without a modifier counts as not held, which shuts the stop form in both IsValid
    // and IsSelectable.
    return modifier != nullptr && recipient != nullptr && recipient->HasTimedModifier(modifier);
}

bool CInfluenceNation::IsRecipientAtWarWithFaction() const
{
    for (const CCountryTag& member : InfluenceFactionMembers(GetActor()))
        if (WarActionAtWar(GetRecipient(), member))
            return true;
    return false;
}

bool CInfluenceNation::IsInfluencedByFaction() const
{
    for (const CCountryTag& member : InfluenceFactionMembers(GetActor()))
    {
        // The status is read from the recipient's side. One member found influencing is enough, so
        // a country already influenced by an ally of the actor blocks a second start.
        const CDiplomacyStatus* status = WarActionStatus(GetRecipient(), member);
        if (status != nullptr && status->IsBeingInfluenced())
            return true;
    }
    return false;
}

bool CInfluenceNation::IsValid() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr || WarActionAtWar(GetActor(), GetRecipient()))
        return false;
    if (!actor->GetFaction().IsValid() || IsPuppetOfAnother(*recipient, GetActor()) || !actor->IsMajor())
        return false;
    if (!actor->Exists() || !recipient->Exists())
        return false;
    // The start form passes whatever modifier the recipient holds. The stop form needs the
    // modifier, since without it there is nothing to end.
    return GetValue() || RecipientHoldsFactionModifier();
}

bool CInfluenceNation::IsSelectable() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr || GetActor().GetIndex() == GetRecipient().GetIndex())
        return false;
    if (!recipient->Exists() || actor->IsPuppet() || !actor->IsMajor() || WarActionAtWar(GetActor(), GetRecipient()))
        return false;
    // The two forms ask opposite things of the modifier: a start needs it absent and the influence
    // cost at hand, a stop needs it present and costs nothing.
    if (GetValue())
    {
        if (RecipientHoldsFactionModifier() ||
            !HasWarActionInfluence(GetActor(), EDiplomacyDefine::INFLUENCE_INFLUENCE_COST))
            return false;
    }
    else if (!RecipientHoldsFactionModifier())
        return false;
    // Applies to both forms. A recipient at peace skips the walk over the faction's members.
    return !recipient->IsAtWar() || !IsRecipientAtWarWithFaction();
}

// The first reason that fits is returned, so the order of the tests decides what the player reads.
// A text comes back for an open action too (INFLDESC, STOPNFLDESC), so a filled result does not
// mean a refusal.
std::string CInfluenceNation::CanDo() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr)
        return {};
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return GetCommonRefusal();
    if (!GetValue())
        return GetLocalisedText("STOPNFLDESC");
    if (std::string refusal = GetInfluenceRefusal(WarActionDefine(EDiplomacyDefine::INFLUENCE_INFLUENCE_COST), 2);
        !refusal.empty())
        return refusal;
    if (AreAtWar())
        return GetLocalisedText("WEWAR");
    if (recipient->IsAtWar() && IsRecipientAtWarWithFaction())
        return GetLocalisedText("THEY_AT_WAR_WITH_FACTION");
    if (!RecipientHoldsFactionModifier())
        return GetLocalisedText("INFLDESC");
    return GetAlreadyInfluencedText();
}

// Names the member behind the existing influence or alignment. When several members fit, the last
// one in the faction's list is named, because each match overwrites the one before.
std::string CInfluenceNation::GetAlreadyInfluencedText() const
{
    // Points into `members` below, so that list has to stay alive and unchanged until the last use
    // of `found`.
    const CCountryTag* found = nullptr;
    std::vector<CCountryTag> members = InfluenceFactionMembers(GetActor());
    for (const CCountryTag& member : members)
    {
        const CDiplomacyStatus* theirs = WarActionStatus(GetRecipient(), member);
        const CDiplomacyStatus* memberStatus = WarActionStatus(member, GetRecipient());
        // Influence is looked for in the recipient's status alone, an alignment in the statuses of
        // both directions.
        if ((theirs != nullptr && (theirs->IsBeingInfluenced() || theirs->IsAligning())) ||
            (memberStatus != nullptr && memberStatus->IsAligning()))
            found = &member;
    }
    if (found == nullptr)
        return GetLocalisedText("ERROR");
    CLocalisedText text("DIP_ALLREADY_INF");
    text.SetParameter("NATION", found->GetName());
    text.SetParameter("RECIPIENT", GetRecipient().GetName());
    const CDiplomacyStatus* theirs = WarActionStatus(GetRecipient(), *found);
    if (theirs != nullptr && theirs->GetInfluence() != nullptr)
    {
        COrvDate end = theirs->GetInfluence()->GetStartDate();
        // The define is held in thousandths of a day: 90000 gives 90 days, then 2160 hours to add
        // to the start date. An alignment carries its own end date and needs no such sum.
        end.AddHours(WarActionDefine(EDiplomacyDefine::DAYS_OF_INFLUENCE_RELATION_CHANGE) / 1000 * 24);
        text.SetParameter("DATE", ToLongText(end));
    }
    else if (theirs != nullptr && theirs->GetAlignment() != nullptr)
        text.SetParameter("DATE", ToLongText(theirs->GetAlignment()->GetEndDate()));
    return text.Format(GetCurrentTextFormat());
}

std::string CInfluenceNation::GetDescription() const
{
    CLocalisedText text(GetValue() ? "INFLNEWDESC" : "STOPINFLNEWDESC");
    text.SetParameter("RECIPIENT", GetRecipient().GetName());
    if (GetValue())
    {
        const CCountry* actor = GetActor().GetCountry();
        text.SetParameter("TIME", DaysOrUnlimitedText(EDiplomacyDefine::DAYS_OF_INFLUENCE_RELATION_CHANGE));
        text.SetParameter("VAL", AlignTowardsValueText(GetFactionModifier()));
        text.SetParameter("FACTION", actor != nullptr ? actor->GetFaction().GetName() : std::string());
    }
    return text.Format(GetCurrentTextFormat());
}

void CInfluenceNation::Execute()
{
    if (GetValue())
    {
        ExecuteStart();
        return;
    }
    CCountry* actor = GetActor().GetCountry();
    CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr)
        return;
    // Reached with value no; no influence is paid or given back.
    actor->EndInfluence(*recipient);
    RebuildActorAndRecipient();
}

void CInfluenceNation::ExecuteStart()
{
    // One influence per faction on a country at a time.
    if (IsInfluencedByFaction())
        return;
    auto* influence = new CInfluence;
    influence->SetFirst(GetActor());
    influence->SetSecond(GetRecipient());
    influence->SetStartDate(GetDate());
    // Payment, message and rebuild wait for AddRelation to accept, so a refused relation costs the
    // actor nothing.
    if (!CCurrentGameState::Get().GetDiplomacy().AddRelation(influence))
        return;
    PayWarActionInfluence(GetActor(), EDiplomacyDefine::INFLUENCE_INFLUENCE_COST);
    ShowStartMessage();
    RebuildActorAndRecipient();
}

void CInfluenceNation::ShowStartMessage() const
{
    const CCountry* actor = GetActor().GetCountry();
    if (actor == nullptr)
        return;
    const CCountryTag& local = CCurrentGameState::Get().GetLocalTag();
    // Picks whose government title fills MONARCHTITLE: the actor's if the local player plays it,
    // else the recipient's if the player plays that, else the local country's own.
    const CCountryTag& titled = IsLocalPlayerCountry(GetActor())       ? GetActor()
                                : IsLocalPlayerCountry(GetRecipient()) ? GetRecipient()
                                                                       : local;
    const CCountry* titledCountry = titled.GetCountry();
    const CExtraTexts extra{
        {"VAL", AlignTowardsValueText(FindAlignTowardsModifier(actor->GetFaction()))},
        {"TIME", DaysOrUnlimitedText(EDiplomacyDefine::DAYS_OF_INFLUENCE_RELATION_CHANGE)},
        {"FACTION", actor->GetFaction().GetName()},
        {"MONARCHTITLE", titledCountry != nullptr ? titledCountry->GetGovernmentTitle() : std::string()}};
    ShowViewpointMessage(MESSAGE_WEINFLUENCE, MESSAGE_THEYINFLUENCE, MESSAGE_OTHERINFLUENCE, extra);
}
