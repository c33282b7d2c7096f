// The peace offer: its terms, its tests and the peace itself.

#include "diplomacy/peace_action.h"

#include "ai/ai_strategy.h"
#include "country/country.h"
#include "country/name_lists.h"
#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomatic_score.h"
#include "diplomacy/war.h"
#include "diplomacy/war_action_helpers.h"
#include "gamestate/player_screen.h"
#include "map/province.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "persistence/keywords.h"
#include "rules/date_text.h"

#include <algorithm>

namespace
{
// Handles a peace offer between two countries at war, from testing and describing it to carrying
// it out. The terms are not stored in the action: CollectPeaceProvinces works them out from the
// war each time, so the description and the peace itself share one source. GetRefusalKey decides
// whether the offer may be made, and both IsSelectable and CanDo rest on it. On acceptance,
// provinces change owner first, then control is returned between the opponents, then countries
// leave the war, and last the wars' effects on each country are settled and the message is shown.
bool PeaceListHolds(const std::vector<CCountryTag>& list, const CCountryTag& tag)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const CCountryTag& listed) { return listed.GetIndex() == tag.GetIndex(); });
}

// The front of a side's list acts as its leader in the peace rules. An empty side has none, and
// the test for that must come first because front() needs an element.
bool PeaceFirstListed(const std::vector<CCountryTag>& side, const CCountryTag& tag)
{
    return !side.empty() && side.front().GetIndex() == tag.GetIndex();
}

std::string PeaceText(const char* key, const char* parameter, const std::string& value)
{
    CLocalisedText text(key);
    text.SetParameter(parameter, value);
    return text.Format(GetCurrentTextFormat());
}

// A line per receiver and losing country: the provinces the country hands
// to that receiver.
std::string PeaceDescribeLosses(const std::vector<CPeaceAction::SPeaceEntry>& entries,
                           const std::vector<CCountryTag>& receivers, const char* key)
{
    std::string text;
    for (const CCountryTag& receiver : receivers)
        for (const CPeaceAction::SPeaceEntry& entry : entries)
        {
            std::vector<const CProvince*> lost;
            // m_Provinces and m_Receivers run in parallel: index i in one belongs to index i in
            // the other.
            for (std::size_t i = 0; i < entry.m_Provinces.size(); ++i)
                if (entry.m_Receivers[i].GetIndex() == receiver.GetIndex())
                    lost.push_back(entry.m_Provinces[i]);
            // A country that hands nothing to this receiver gets no line. If A loses two provinces
            // to X and one to Y, the result is two lines, one per receiver.
            if (lost.empty())
                continue;
            text += PeaceText(key, "NATION", entry.m_Country.GetName()) + FormatNameList(lost) + "\xA7W " +
                    PeaceText("PEACETO", "REC", receiver.GetName()) + "\n";
        }
    return text;
}
} // namespace

int CPeaceAction::GetActionType() const
{
    return TOKEN_peace_action;
}

int CPeaceAction::GetAIAcceptance() const
{
    return CallDiploScore("DiploScore_PeaceAction", GetActor(), GetRecipient(), GetRecipient());
}

// The war is looked up through the pair's status on every call, so it is null once the two are no
// longer at war.
CWar* CPeaceAction::GetPairWar() const
{
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    return status != nullptr ? status->GetWar() : nullptr;
}

// Validity asks only for a war between the two. Leadership, factions and diplomats are left to
// GetRefusalKey.
bool CPeaceAction::IsValid() const
{
    return GetPairWar() != nullptr;
}

// Tested by absence from the defenders, so a country on neither list counts as attacking.
bool CPeaceAction::ActorAttacks(const CWar& war) const
{
    return !PeaceListHolds(war.GetDefenders(), GetActor());
}

// Collects the losses of one side: for each member, the provinces it gives up to the counterparty
// and their new owners. Members without a country or without losses get no entry. The receivers
// list is added to, not cleared, and holds each new owner once, in the order found.
std::vector<CPeaceAction::SPeaceEntry> CPeaceAction::CollectPeaceProvinces(const CWar& war, bool attackers,
                                                                         std::vector<CCountryTag>& receivers,
                                                                         const CCountryTag& counterParty)
{
    std::vector<SPeaceEntry> entries;
    for (const CCountryTag& tag : attackers ? war.GetAttackers() : war.GetDefenders())
    {
        const CCountry* country = tag.GetCountry();
        if (country == nullptr)
            continue;
        SPeaceEntry entry{tag, country->GetProvincesLostAtPeace(counterParty), {}};
        if (entry.m_Provinces.empty())
            continue;
        for (const CProvince* province : entry.m_Provinces)
        {
            // Pushed for every province, even when the receiver is already known, to keep the two
            // vectors of the entry the same length.
            entry.m_Receivers.push_back(province->GetNewOwner());
            if (!PeaceListHolds(receivers, province->GetNewOwner()))
                receivers.push_back(province->GetNewOwner());
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Sorts the two parties into attacker and defender first, because each side's losses are collected
// against the opposing party. If neither side loses a province, a single text without a list is
// returned.
std::string CPeaceAction::GetPeaceTermsText() const
{
    const CWar* war = GetPairWar();
    if (war == nullptr)
        return {};
    const bool actorAttacks = ActorAttacks(*war);
    const CCountryTag& attackerParty = actorAttacks ? GetActor() : GetRecipient();
    const CCountryTag& defenderParty = actorAttacks ? GetRecipient() : GetActor();
    std::vector<CCountryTag> defenderReceivers;
    std::vector<CCountryTag> attackerReceivers;
    const std::vector<SPeaceEntry> defenders =
        CollectPeaceProvinces(*war, false, defenderReceivers, attackerParty);
    const std::vector<SPeaceEntry> attackers =
        CollectPeaceProvinces(*war, true, attackerReceivers, defenderParty);
    if (defenders.empty() && attackers.empty())
        return GetLocalisedText("PEACENEWWITHE");
    // The keys follow the actor's view: when the actor attacks, the attackers' losses read as ours
    // and the defenders' as theirs. When it defends, the keys swap.
    return PeaceDescribeLosses(attackers, attackerReceivers, actorAttacks ? "PEACENEWPROVUS" : "PEACENEWPROVTHEM") +
           PeaceDescribeLosses(defenders, defenderReceivers, actorAttacks ? "PEACENEWPROVTHEM" : "PEACENEWPROVUS");
}

std::string CPeaceAction::GetDescription() const
{
    const CWar* war = GetPairWar();
    // Only an offer of value yes in a running war has terms to describe.
    if (!GetValue() || war == nullptr)
        return {};
    // Either list will do, since the question is only whether the recipient stands first on its
    // own side.
    const bool leads = PeaceFirstListed(war->GetAttackers(), GetRecipient()) ||
                       PeaceFirstListed(war->GetDefenders(), GetRecipient());
    CLocalisedText text("PEACENEWDESC");
    text.SetParameter("COUNTRY", GetRecipient().GetName());
    text.SetParameter("RESULT", GetPeaceTermsText());
    text.SetParameter("SELF", GetLocalisedText(leads ? "PEACENEWALLY" : "PEACESELF"));
    return text.Format(GetCurrentTextFormat());
}

// Decides whether a party may make peace with the other. Without a faction it must be first on its
// side. In a faction, the leader or a country alone on its side may always do so; another member
// must be first on its side, and its leader must not be at war with the other party. So in a side
// listed as A, B, a member B that is not the leader is refused.
bool CPeaceAction::MayLeadPeace(const CWar& war, const CCountryTag& party, const CCountryTag& other) const
{
    const CCountry* country = party.GetCountry();
    if (country == nullptr)
        return false;
    // A party not found among the attackers is treated as a defender.
    const std::vector<CCountryTag>& side =
        PeaceListHolds(war.GetAttackers(), party) ? war.GetAttackers() : war.GetDefenders();
    const CFaction& faction = country->GetFaction();
    if (!faction.IsValid())
        return PeaceFirstListed(side, party);
    if (country->IsFactionLeader() || side.size() <= 1)
        return true;
    const CCountryTag leader = faction.GetFactionLeader();
    return !WarActionAtWar(leader, other) && PeaceFirstListed(side, party);
}

// Returns the key of the first reason against the offer, or an empty string when there is none.
// The order matters: the countries must be known to exist before they are asked about diplomats
// and factions, and the war must be found before leadership in it is tested.
std::string CPeaceAction::GetRefusalKey() const
{
    if (GetActor().GetIndex() == GetRecipient().GetIndex())
        return "ACT_NO_SELF";
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr)
        return "ACT_NO_SELF";
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return "ENROUTE";
    // Two countries that are both in factions cannot make a separate peace, so the leadership test
    // below meets at most one party with a faction.
    if (actor->GetFaction().IsValid() && recipient->GetFaction().IsValid())
        return "PEACE_FACTION";
    const CWar* war = GetPairWar();
    if (war == nullptr)
        return "DIPL_NOT_AT_WAR";
    // Both parties must be entitled to make peace, each tested against the other.
    if (!MayLeadPeace(*war, GetActor(), GetRecipient()) || !MayLeadPeace(*war, GetRecipient(), GetActor()))
        return "PEACE_NOT_LEADER";
    return {};
}

bool CPeaceAction::IsSelectable() const
{
    return GetRefusalKey().empty();
}

std::string CPeaceAction::CanDo() const
{
    const std::string key = GetRefusalKey();
    // This key is compared as text, so it must stay the same as the one in GetRefusalKey. It is
    // swapped for the common refusal instead of being looked up directly.
    if (key == "ENROUTE")
        return GetCommonRefusal();
    return GetLocalisedText(key.empty() ? "PEACEDESC" : key.c_str());
}

// A proposal has no effect by itself. A refusal is only heard and shown when the local player sent
// the offer.
void CPeaceAction::Execute()
{
    if (GetAnswer() == ACCEPT)
    {
        // The war is fetched again at the time of the answer, and an acceptance without one does
        // nothing.
        if (CWar* war = GetPairWar())
            ExecuteAcceptance(*war);
    }
    else if (GetAnswer() == DECLINE && IsLocalPlayerCountry(GetActor()))
    {
        PlayActorSound("diplomaticfailure");
        ShowPeaceMessage(MESSAGE_PEACEDECLINE);
    }
}

// Carries out the peace for whole sides, not just the two parties. The steps build on one another,
// so keep their order.
void CPeaceAction::ExecuteAcceptance(CWar& war)
{
    const COrvDate now = CCurrentGameState::Get().GetDate();
    const bool actorAttacks = ActorAttacks(war);
    const CCountryTag attackerParty = actorAttacks ? GetActor() : GetRecipient();
    const CCountryTag defenderParty = actorAttacks ? GetRecipient() : GetActor();
    std::vector<CCountryTag> receivers;
    // Both sides' losses are gathered before any province changes hands, so the first transfers
    // cannot alter what is found for the second side.
    std::vector<SPeaceEntry> entries = CollectPeaceProvinces(war, false, receivers, attackerParty);
    std::vector<SPeaceEntry> attackerEntries = CollectPeaceProvinces(war, true, receivers, defenderParty);
    entries.insert(entries.end(), attackerEntries.begin(), attackerEntries.end());
    for (const SPeaceEntry& entry : entries)
        for (std::size_t i = 0; i < entry.m_Provinces.size(); ++i)
            entry.m_Provinces[i]->ChangeOwnerAndController(entry.m_Receivers[i], now, true, false, true);

    // The lists are copied before anyone leaves. The size tests and loops below need the sides as
    // they stood at the moment of peace, while the removals change the war.
    const std::vector<CCountryTag> attackers = war.GetAttackers();
    const std::vector<CCountryTag> defenders = war.GetDefenders();
    for (const CCountryTag& attacker : attackers)
        for (const CCountryTag& defender : defenders)
        {
            CCountry* a = attacker.GetCountry();
            CCountry* d = defender.GetCountry();
            if (a == nullptr || d == nullptr)
                continue;
            // Each opposing pair is handled in both directions: 2 attackers and 3 defenders make 6
            // pairs and 12 calls.
            CCountry::ReturnControlTo(*a, defender);
            CCountry::ReturnControlTo(*d, attacker);
        }

    // With several countries on both sides, everyone is taken out. Otherwise only a side of one is
    // removed: 1 attacker against 3 defenders removes just the attacker, and 1 against 1 removes
    // both.
    if (attackers.size() > 1 && defenders.size() > 1)
    {
        for (const CCountryTag& defender : defenders)
            war.RemoveDefender(true, defender);
        for (const CCountryTag& attacker : attackers)
            war.RemoveAttacker(true, attacker);
    }
    else
    {
        if (attackers.size() == 1)
            war.RemoveAttacker(true, attackers.front());
        if (defenders.size() == 1)
            war.RemoveDefender(true, defenders.front());
    }

    // Runs over the copy, so attackers that have just left are still reached.
    for (const CCountryTag& attacker : attackers)
        if (CCountry* country = attacker.GetCountry())
        {
            country->OnWarStatusChanged();
            country->GetAIStrategy().Recalculate();
            country->GetAIStrategy().UpdateTheatres();
        }
    // Leaving the war does not settle a defender's battles and mobilisation:
    // those that left are settled here too.
    for (const CCountryTag& defender : defenders)
        if (CCountry* country = defender.GetCountry(); country != nullptr && !war.IsDefender(defender))
            country->OnWarStatusChanged();

    const CCountryTag& local = CCurrentGameState::Get().GetLocalTag();
    if (IsLocalPlayerCountry(GetActor()) || (local.IsValid() && PeaceListHolds(war.GetAttackers(), local)))
    {
        // Without a player screen the sound is dropped, but the message still goes out.
        if (CPlayerScreen* view = CCurrentGameState::Get().GetInGameIdler())
            view->PlayInterfaceSound("diplomaticsuccess");
        ShowPeaceMessage(MESSAGE_PEACEACCEPT);
    }
}

void CPeaceAction::ShowPeaceMessage(const char* type) const
{
    CMessage::CTextValues values;
    // The local country's values come first, if there is one. The names of the two parties are
    // added in any case.
    if (CCountry* local = CCurrentGameState::Get().GetLocalTag().GetCountry())
        values = local->UpdateTextParameters();
    values.emplace_back("ACTOR", GetActor().GetName());
    values.emplace_back("RECIPIENT", GetRecipient().GetName());
    const CCountry* recipient = GetRecipient().GetCountry();
    // One handler supplies the message type and also receives the jump to the location. The
    // message carries no province when the recipient has no country.
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage message(handler.GetMessageType(type), std::move(values),
                     recipient != nullptr ? FindMessageProvince(recipient->GetActingCapital()) : nullptr, {}, {},
                     GetActor(), GetRecipient());
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation, std::move(message));
}
