// Declaring war: the button's tests and texts, and the declaration itself.

#include "diplomacy/declare_war_action.h"

#include "ai/ai_strategy.h"
#include "country/name_lists.h"
#include "diplomacy/call_ally_action.h"
#include "diplomacy/casus_belli_type.h"
#include "diplomacy/diplomacy_members.h"
#include "diplomacy/undeclared_war.h"
#include "diplomacy/war.h"
#include "diplomacy/war_action_helpers.h"
#include "gamestate/player_screen.h"
#include "institutions/faction.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "rules/date_text.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>

namespace
{
// Tests, explains and carries out a declaration of war. The button's tests share KeepsPairRules
// and CanBreakEveryPact with the standing rules, while GetReason walks through its own list of
// refusals to find a sentence. Execute first settles which war is used and on which side the
// recipient stands, then brings in puppets, guarantors, the overlord, factions and allies in that
// order. These steps share the lists of attackers and defenders, so that a country called by one
// step is not called again by a later one, and the joined list, whose countries hear of their
// changed status at the end.
bool DeclarationListed(const std::vector<CCountryTag>& list, const CCountryTag& tag)
{
    return std::find(list.begin(), list.end(), tag) != list.end();
}

bool DeclarationPuppetOf(const CCountry& country, const CCountryTag& overlord)
{
    return country.IsPuppet() && country.GetOverlord() == overlord;
}

// The pact is looked up on the actor's status towards the partner; null means either no status or
// no pact, and callers treat both alike.
const CNap* DeclarationPactWith(const CCountryTag& actor, const CCountryTag& partner)
{
    const CDiplomacyStatus* status = WarActionStatus(actor, partner);
    return status != nullptr ? status->GetPact() : nullptr;
}

std::string DeclarationText(const char* key)
{
    return GetLocalisedText(key);
}
} // namespace

int CDeclareWarAction::GetActionType() const
{
    return TOKEN_declarewar;
}

std::string CDeclareWarAction::GetBadWord() const
{
    static const char* const BAD_WORDS[] = {"MESS_BADWORDS1", "MESS_BADWORDS2", "MESS_BADWORDS3", "MESS_BADWORDS4"};
    // The remainder keeps the choice inside the four entries and fixed for each country: index 6
    // gives 6 % 4 = 2, which is the third entry, MESS_BADWORDS3.
    return GetLocalisedText(BAD_WORDS[GetActor().GetIndex() % 4]);
}

bool CDeclareWarAction::IsValid() const
{
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (status == nullptr || actor == nullptr || recipient == nullptr || status->HasWar() || status->HasAlliance())
        return false;
    // Factions are compared by address. The validity test has to come first, since two countries
    // without a real faction could otherwise compare as members of the same one.
    if (actor->GetFaction().IsValid() && &actor->GetFaction() == &recipient->GetFaction())
        return false;
    return m_WarGoal.IsApplicable(nullptr);
}

// The recipient comes first and is in the list even when it has no country. The same tag may
// appear twice, for example when the recipient leads its own faction or its faction leader is also
// an ally; the callers only test each entry, so a repeat changes nothing.
std::vector<CCountryTag> CDeclareWarAction::GetPactPartners() const
{
    std::vector<CCountryTag> partners{GetRecipient()};
    const CCountry* recipient = GetRecipient().GetCountry();
    if (recipient == nullptr)
        return partners;
    if (recipient->GetFaction().IsValid())
        partners.push_back(recipient->GetFaction().GetFactionLeader());
    if (recipient->IsPuppet())
        partners.push_back(recipient->GetOverlord());
    const std::vector<CCountryTag>& allies = recipient->GetAllies();
    partners.insert(partners.end(), allies.begin(), allies.end());
    return partners;
}

bool CDeclareWarAction::CanBreakEveryPact() const
{
    const CCountry* actor = GetActor().GetCountry();
    if (actor == nullptr)
        return false;
    // A partner without a pact with the actor never blocks. One pact that cannot be broken yet is
    // enough to refuse the whole declaration, even if it is with an ally of the recipient and not
    // with the recipient itself.
    for (const CCountryTag& partner : GetPactPartners())
        if (DeclarationPactWith(GetActor(), partner) != nullptr && !actor->CanBreakNAPWith(partner))
            return false;
    return true;
}

bool CDeclareWarAction::KeepsPairRules() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    if (actor == nullptr || recipient == nullptr || status == nullptr)
        return false;
    // A country that owns no province cannot be declared on, and a truce counts only as of today's
    // game date.
    if (GetActor().GetIndex() == GetRecipient().GetIndex() || recipient->GetNumberOfOwnedProvinces() == 0 ||
        GetRecipient().IsRebel() || status->HasTruce(CCurrentGameState::Get().GetDate()))
        return false;
    // A puppet may be attacked only once the actor is at war with its overlord. If P is the puppet
    // of O, the actor has to be fighting O before it can declare on P.
    if (recipient->IsPuppet() && !WarActionAtWar(GetActor(), recipient->GetOverlord()))
        return false;
    // A puppet actor has a single possible target, its own overlord; against any other country
    // this returns false.
    if (actor->IsPuppet() && actor->GetOverlord() != GetRecipient())
        return false;
    return !DeclarationPuppetOf(*recipient, GetActor());
}

bool CDeclareWarAction::KeepsStandingRules() const
{
    return KeepsPairRules() && CanBreakEveryPact() && IsOwnWarGoal();
}

bool CDeclareWarAction::HasArmyInRecipientLand() const
{
    const CCountry* actor = GetActor().GetCountry();
    if (actor == nullptr)
        return false;
    for (const auto& unit : actor->GetUnits().GetUnits())
    {
        // Ships and aircraft are passed over, and a land unit without a location is skipped. The
        // test asks who controls the province, not who owns it, so land of the recipient that
        // another country occupies does not count, while foreign land the recipient holds does.
        const CProvince* location = unit->IsLand() ? unit->GetLocation() : nullptr;
        if (location != nullptr && location->GetController() == GetRecipient())
            return true;
    }
    return false;
}

bool CDeclareWarAction::IsSelectable() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    if (!KeepsPairRules() || actor == nullptr || recipient == nullptr || status == nullptr)
        return false;
    // These repeat part of IsValid because the button is tested without calling it; a diplomat
    // already on the way to the recipient also blocks the button.
    if (!HasWarActionInfluence(GetActor(), EDiplomacyDefine::WARDEC_INFLUENCE_COST) ||
        actor->HasDiplomatEnroute(GetRecipient()) || status->HasWar() || status->HasAlliance())
        return false;
    if (recipient->GetFaction().IsValid() && &recipient->GetFaction() == &actor->GetFaction())
        return false;
    if (!CanBreakEveryPact())
        return false;
    // Neutrality equal to the limit still passes; only a higher value refuses. GetReason uses the
    // same comparison for its sentence.
    if (actor->GetNeutrality() > actor->GetMaxNeutralityForWarWith(GetRecipient()))
        return false;
    return !HasArmyInRecipientLand();
}

std::string CDeclareWarAction::GetPactText() const
{
    const CCountry* actor = GetActor().GetCountry();
    if (actor == nullptr)
        return {};
    // The text is about the first partner whose pact blocks the war, in the order of
    // GetPactPartners. If none blocks, it stays with the recipient, so a breakable pact with an
    // ally alone gives no text.
    CCountryTag chosen = GetRecipient();
    for (const CCountryTag& partner : GetPactPartners())
        if (DeclarationPactWith(GetActor(), partner) != nullptr && !actor->CanBreakNAPWith(partner))
        {
            chosen = partner;
            break;
        }
    const CNap* pact = DeclarationPactWith(GetActor(), chosen);
    if (pact == nullptr)
        return {};
    const COrvDate& now = CCurrentGameState::Get().GetDate();
    // The pact's start plus the unbreakable months gives the first day on which time no longer
    // protects it. If the define stood for 6 months, a pact of 1 January would give the date text
    // until 30 June and move on to the troop balance from 1 July.
    COrvDate end = pact->GetStartDate();
    end.AddMonths(WarActionMonths(EDiplomacyDefine::NAP_UNBREAKABLE_MONTHS));
    if (now < end)
    {
        CLocalisedText text("DECLARE_WAR_NAP_LIMIT_DATE");
        text.SetParameter("DATE", ToShortText(end, false, false));
        return text.Format(GetCurrentTextFormat());
    }
    // The helper fills the limit only for the text below; the current balance is worked out
    // separately, from the actor's view of the pact.
    int limit = 0;
    if (FindPactBalanceLimit(*pact, GetActor(), now, limit))
    {
        CLocalisedText text("DECLARE_WAR_NAP_LIMIT_TROOPS_BALANCE");
        text.SetParameter("LIMIT_PERC", PactBalancePercent(limit));
        text.SetParameter("CURR_PERC", PactBalancePercent(GetPactBalanceOf(*pact, GetActor())));
        return text.Format(GetCurrentTextFormat());
    }
    return DeclarationText("DECLARE_WAR_NAP_BREAKABLE");
}

std::string CDeclareWarAction::GetReason() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    // Missing countries or a missing status share the sentence for declaring on oneself, and
    // leaving here makes the pointers usable in the rest of the method.
    if (GetActor().GetIndex() == GetRecipient().GetIndex() || actor == nullptr || recipient == nullptr ||
        status == nullptr)
        return DeclarationText("ACT_NO_SELF");
    // The escape ends after A7 because Y and W are not hexadecimal digits; a letter from A to F in
    // that place would be read as part of the number.
    if (status->HasTruce(CCurrentGameState::Get().GetDate()))
        return DeclarationText("HAS_TRUCE_WITH") + "\xA7Y" + GetRecipient().GetName() + "\xA7W";
    if (std::string refusal = GetCommonRefusal(); !refusal.empty())
        return refusal;
    // The text for a breakable pact is returned here as well, so the reasons below are reached
    // only when GetPactText finds nothing to say.
    if (std::string pact = GetPactText(); !pact.empty())
        return pact;
    if ((recipient->GetFaction().IsValid() && &recipient->GetFaction() == &actor->GetFaction()) ||
        status->HasAlliance())
        return DeclarationText("NO_WAR_ALLIED");
    if (std::string refusal = GetInfluenceRefusal(WarActionDefine(EDiplomacyDefine::WARDEC_INFLUENCE_COST), 2);
        !refusal.empty())
        return refusal;
    const CFixedPoint limit = actor->GetMaxNeutralityForWarWith(GetRecipient());
    if (actor->GetNeutrality() > limit)
    {
        CLocalisedText text("DIP_WAR_NEUTR");
        text.SetParameter("NEUT", ThousandthsToString(actor->GetNeutrality().GetRaw(), 2));
        text.SetParameter("THEM", GetRecipient().GetName());
        text.SetParameter("THREAT", ThousandthsToString(limit.GetRaw(), 2));
        return text.Format(GetCurrentTextFormat());
    }
    if (status->HasMilitaryAccess())
        return DeclarationText("NO_WAR_MILITARY_ACCESS");
    return DeclarationText("ACT_WARDESC");
}

std::string CDeclareWarAction::CanDo() const
{
    // The limited-war line is added after whatever GetReason returns, a refusal as well as the
    // ordinary description.
    std::string text = GetReason();
    if (IsLimited())
        text += "\n" + DeclarationText("LIMITED_WARDESC");
    return text;
}

std::string CDeclareWarAction::GetDescription() const
{
    CLocalisedText head("DECWARREQDESC2");
    head.SetParameter("COUNTRY", GetRecipient().GetName());
    std::string text = head.Format(GetCurrentTextFormat()) + "\n";
    if (IsLimited())
        text += "\n" + DeclarationText("LIM_WARDESC") + "\n";
    const CCountry* recipient = GetRecipient().GetCountry();
    const CCountry* actor = GetActor().GetCountry();
    if (recipient != nullptr && !recipient->GetAllies().empty())
    {
        CLocalisedText allies("CW_WARNALLIES");
        allies.SetParameter("COUNTRY", FormatCountryNameList(recipient->GetAllies()));
        text += allies.Format(GetCurrentTextFormat());
    }
    std::vector<CCountryTag> guarantors;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
    {
        // The guarantee is read from the recipient's status towards the other country, the same
        // direction in which JoinPuppetsAndGuarantors looks for guarantors.
        const CDiplomacyStatus* status = country != nullptr ? WarActionStatus(GetRecipient(), country->GetTag()) : nullptr;
        if (status != nullptr && status->IsGuaranteed())
            guarantors.push_back(country->GetTag());
    }
    if (!guarantors.empty())
    {
        CLocalisedText guaranteed("CW_WARNGUARANTEED");
        guaranteed.SetParameter("COUNTRY", FormatCountryNameList(guarantors));
        text += guaranteed.Format(GetCurrentTextFormat());
    }
    text += "\n" + GetInfluenceCostText(WarActionDefine(EDiplomacyDefine::WARDEC_INFLUENCE_COST), 2);
    // Looks for a war of the actor against a country that leads its own faction. Only an actor in
    // a real faction can have one here; for any other actor the threat text is always added.
    bool factionWar = false;
    if (actor != nullptr && actor->GetFaction().IsValid())
        for (const CCountryTag& enemy : actor->GetCurrentAtWarWith())
        {
            const CCountry* country = enemy.GetCountry();
            factionWar = factionWar || (country != nullptr && country->GetFaction().IsValid() &&
                                        country->GetFaction().GetFactionLeader() == enemy);
        }
    if (!factionWar)
    {
        CLocalisedText threat("DIP_THREAT");
        threat.SetParameter("AMOUNT", ThousandthsToString(WarActionDefine(EDiplomacyDefine::WARDEC_BELIGERENCY), 2));
        // Without an acting capital the province name is left empty, but the threat line is still
        // shown.
        const CProvince* capital = recipient != nullptr ? recipient->GetActingCapitalLocation() : nullptr;
        threat.SetParameter("PROV", capital != nullptr ? capital->GetName() : std::string());
        text += "\n" + threat.Format(GetCurrentTextFormat());
    }
    return text;
}

// Finds the running war that the declaration should join, and may change the recipient's faction
// on the way. Suppose the actor is at war with L, the leader of faction G. A recipient in G gives
// the war with L; a recipient without a faction is first put into G and gives the same war; a
// recipient in another faction is passed over, and if no other enemy fits, null tells Execute to
// start a new war.
CWar* CDeclareWarAction::FindFactionWar() const
{
    const CCountry* actor = GetActor().GetCountry();
    CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr || !actor->GetFaction().IsValid())
        return nullptr;
    for (const CCountryTag& enemy : actor->GetCurrentAtWarWith())
    {
        const CCountry* country = enemy.GetCountry();
        if (country == nullptr)
            continue;
        CFaction& faction = country->GetFaction();
        // Only an enemy that leads its faction counts, and the member count is tested before the
        // leader is asked for. Being at war with an ordinary member is not enough.
        if (!faction.IsValid() || faction.GetNumberOfMembers() == 0 || faction.GetFactionLeader() != enemy)
            continue;
        const bool factionless = !recipient->GetFaction().IsValid();
        if (!factionless && &recipient->GetFaction() != &faction)
            continue;
        CWar* war = WarActionStatus(GetActor(), enemy) != nullptr ? WarActionStatus(GetActor(), enemy)->GetWar() : nullptr;
        // The declaration itself puts the recipient into the war.
        if (factionless)
            recipient->JoinFaction(&faction, true, false);
        return war;
    }
    return nullptr;
}

void CDeclareWarAction::EndTreaties() const
{
    CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    if (status == nullptr)
        return;
    // Only the actor's status towards the recipient is read here. The guarantees, access and debt
    // permission are left for EndAccessAndBonds, which handles both directions.
    EndWarActionRelation(status->GetAlliance());
    EndWarActionRelation(status->GetPact());
    EndUndeclaredWar(status->GetUndeclaredWar());
}

void CDeclareWarAction::Execute()
{
    CCountry* actor = GetActor().GetCountry();
    CCountry* recipient = GetRecipient().GetCountry();
    CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    if (actor == nullptr || recipient == nullptr || status == nullptr)
        return;
    // Everything below fills these lists by appending, so what an earlier execution of the same
    // object left behind would make countries count as already called.
    m_Attackers.clear();
    m_Defenders.clear();
    m_Joined.clear();
    CWar* war = FindFactionWar();
    EndTreaties();
    // The preparation is dropped once the declaration goes ahead, as the war it was aimed at now
    // exists.
    if (actor->GetAIStrategy().IsPreparingWarWith(GetRecipient()))
        actor->GetAIStrategy().CancelPrepareWar(GetRecipient());
    const bool isNew = war == nullptr;
    bool recipientAttacks = false;
    CCurrentGameState& state = CCurrentGameState::Get();
    // Three cases decide the sides. A new war has the actor attacking and the recipient defending.
    // In a joined war where the actor already attacks, the recipient defends. In a joined war
    // where the actor defends, the recipient has to go on the attacking side although it is the
    // one declared on, and recipientAttacks carries this to the later steps.
    if (isNew)
    {
        war = new CWar;
        state.AddActiveWar(war);
        war->AddAttacker(true, false, GetActor());
        war->AddDefender(true, false, GetRecipient());
    }
    else if (war->IsAttacker(GetActor()))
        war->AddDefender(true, false, GetRecipient());
    else
    {
        war->AddAttacker(true, false, GetRecipient());
        recipientAttacks = true;
    }
    war->AddWarGoal(m_WarGoal, GetActor().GetIndex());
    m_WarGoal.ExecuteOnAdd();
    EndCasusBelliOfType(*status, m_WarGoal.GetType().GetIndex());
    war->SetActionDate(state.GetDate());
    // A joined war keeps its own name and its own limited flag, whatever form of declaration was
    // chosen. For a new war the flag must be set before the messages, JoinFactions and CallAllies,
    // which ask the war and not the action whether it is limited.
    if (isNew)
    {
        war->GenerateName(false);
        if (IsLimited())
            war->SetLimited(true);
    }
    // The define is a positive size of the loss, so it is negated before it is applied.
    actor->ChangeRelation(GetRecipient(),
                          -CFixedPoint::FromRaw(WarActionDefine(EDiplomacyDefine::WARDEC_WAR_DIPLOMACY_HIT)));
    m_Attackers.clear();
    m_Defenders.clear();
    // Joining a running war spreads no threat, and neither does a recipient without an acting
    // capital.
    if (isNew)
        if (const CProvince* capital = recipient->GetActingCapitalLocation())
            actor->SpreadThreatFromProvince(CFixedPoint::FromRaw(WarActionDefine(EDiplomacyDefine::WARDEC_BELIGERENCY)),
                                            CFixedPoint::FromRaw(1000), *capital);
    PayWarActionInfluence(GetActor(), EDiplomacyDefine::WARDEC_INFLUENCE_COST);
    JoinPuppetsAndGuarantors(*war, recipientAttacks);
    EndAccessAndBonds();
    ShowDeclarationMessages(*war);
    CallOverlord();
    JoinFactions(*war, recipientAttacks);
    // The actor and the recipient were already notified in EndAccessAndBonds, so this covers only
    // the puppets and faction members entered directly.
    for (const CCountryTag& joined : m_Joined)
        if (CCountry* country = joined.GetCountry())
            country->OnWarStatusChanged();
    // In a limited war the actor's allies are not called, while the recipient's are called in
    // either case. Both calls come after JoinFactions, so that faction members already in the war
    // are recognised and left alone.
    if (!war->IsLimited())
        CallAllies(*war, GetActor(), GetRecipient(), m_Attackers);
    CallAllies(*war, GetRecipient(), GetActor(), m_Defenders);
    if (GetProvinceGameView().IsGameRunning())
        GetProvinceGameView().QueueProvinceUpdate(-1);
    for (CCountry* country : {actor, recipient})
    {
        country->UpdateRelationsAndLists();
        country->DailyPactAndStrategyCheck();
    }
}

void CDeclareWarAction::JoinPuppetsAndGuarantors(CWar& war, bool recipientAttacks)
{
    // The loop runs over its own copy of the list, because the calls inside change the state of
    // the game.
    const std::vector<CCountry*> countries = CCurrentGameState::Get().GetCountries();
    for (CCountry* country : countries)
    {
        if (country == nullptr || country->GetTag() == GetActor() || country->GetTag().GetIndex() == 0)
            continue;
        const CCountryTag tag = country->GetTag();
        // Puppets follow their overlord's side, which recipientAttacks may have swapped. They are
        // put into the war without being asked, in a limited war too, and one already on that side
        // is neither added nor notified again.
        if (DeclarationPuppetOf(*country, GetRecipient()))
        {
            if (war.IsDefender(tag))
                continue;
            recipientAttacks ? war.AddAttacker(true, false, tag) : war.AddDefender(true, false, tag);
            (recipientAttacks ? m_Attackers : m_Defenders).push_back(tag);
            m_Joined.push_back(tag);
        }
        else if (DeclarationPuppetOf(*country, GetActor()))
        {
            if (war.IsAttacker(tag))
                continue;
            recipientAttacks ? war.AddDefender(true, false, tag) : war.AddAttacker(true, false, tag);
            (recipientAttacks ? m_Defenders : m_Attackers).push_back(tag);
            m_Joined.push_back(tag);
        }
        else
        {
            // A country that is no puppet of either side is called only if it guarantees the
            // recipient, is not yet listed and is not already at war with the recipient.
            const CDiplomacyStatus* guarded = WarActionStatus(GetRecipient(), tag);
            if (guarded == nullptr || !guarded->IsGuaranteed() || DeclarationListed(m_Defenders, tag) ||
                WarActionAtWar(tag, GetRecipient()))
                continue;
            // A guarantee given for a faction partner calls nobody.
            if (guarded->GetGuarantee()->IsFaction())
                continue;
            // The answer is given as accepted, so a guarantor gets no choice, unlike the overlord
            // and the allies, who are sent a proposal. Listing it keeps CallOverlord and
            // CallAllies from calling it a second time.
            CCallAllyAction::ExecuteAtOnce(GetRecipient(), tag, GetActor(), true, ACCEPT);
            m_Defenders.push_back(tag);
        }
    }
}

// The pair's guarantee ends for good, so that a reload does not bring it back.
void CDeclareWarAction::EndAccessAndBonds() const
{
    // Both directions are cleared, since either country may have given the other access, a
    // guarantee or leave to run debts. A missing status on one side does not stop the other from
    // being cleared.
    for (CDiplomacyStatus* status :
         {WarActionStatus(GetActor(), GetRecipient()), WarActionStatus(GetRecipient(), GetActor())})
    {
        if (status == nullptr)
            continue;
        status->SetMilitaryAccess(false);
        EndWarActionRelation(status->GetGuarantee());
        status->SetAllowDebts(false);
        status->SetChanged(true);
    }
    for (const CCountryTag* tag : {&GetActor(), &GetRecipient()})
        if (CCountry* country = tag->GetCountry())
            country->OnWarStatusChanged();
}

void CDeclareWarAction::ShowDeclarationMessages(const CWar& war) const
{
    const CCountry* actor = GetActor().GetCountry();
    // The limited-war wording is added only if the actor has a real faction, and it follows the
    // flag of the war, which for a joined war may differ from the form of the declaration.
    const bool limitedFaction = war.IsLimited() && actor != nullptr && actor->GetFaction().IsValid();
    const CExtraTexts extra{{"AGRESSOR", GetActor().GetName()},
                            {"DEFENDER", GetRecipient().GetName()},
                            {"BADWORD", GetBadWord()},
                            {"LIM", limitedFaction ? DeclarationText("DECLWAR_LIMITED") : std::string()}};
    CPlayerScreen* view = CCurrentGameState::Get().GetInGameIdler();
    // Exactly one of the three messages is shown on a machine: the declaring player reads about
    // the recipient, while the attacked player and onlookers read about the actor. Only the two
    // countries involved hear a sound.
    if (IsLocalPlayerCountry(GetActor()))
    {
        if (view != nullptr)
            view->PlayInterfaceSound("declarewar");
        ShowMessageWith("WEDECLWAR", GetRecipient(), true, extra);
    }
    else if (IsLocalPlayerCountry(GetRecipient()))
    {
        if (view != nullptr)
            view->PlayInterfaceSound("declarewar_onus");
        ShowMessageWith("DECLWAR", GetActor(), true, extra);
    }
    else
        ShowMessageWith("DECLWAROTHER", GetActor(), true, extra);
}

void CDeclareWarAction::CallOverlord()
{
    const CCountry* recipient = GetRecipient().GetCountry();
    // An overlord that was already called as a guarantor is in the list and is not asked again.
    if (recipient == nullptr || !recipient->IsPuppet() || DeclarationListed(m_Defenders, recipient->GetOverlord()))
        return;
    const CCountryTag overlord = recipient->GetOverlord();
    CCallAllyAction::ExecuteAtOnce(GetRecipient(), overlord, GetActor(), true, PROPOSE);
    // Listed even though the proposal may still be refused, so that CallAllies does not send the
    // same overlord a second call.
    m_Defenders.push_back(overlord);
}

void CDeclareWarAction::JoinFactions(CWar& war, bool recipientAttacks)
{
    // The factions are chosen by the side each country really stands on. If the recipient was
    // entered as an attacker, the attacking faction is the recipient's and the defending one is
    // the actor's.
    const CCountryTag& attacking = recipientAttacks ? GetRecipient() : GetActor();
    const CCountryTag& defending = recipientAttacks ? GetActor() : GetRecipient();
    const auto join = [&](const CCountryTag& side, bool attackers) {
        const CCountry* leader = side.GetCountry();
        if (leader == nullptr || !leader->GetFaction().IsValid())
            return;
        const CFaction& faction = leader->GetFaction();
        // The members are copied first, so adding countries to the war cannot disturb the loop.
        std::vector<CCountryTag> members(faction.GetMembers().begin(), faction.GetMembers().end());
        for (const CCountryTag& member : members)
        {
            // The actor and the recipient were entered by Execute, and members already on this
            // side, such as puppets added before or fellow members in a joined war, are skipped to
            // avoid a second entry and message.
            if (member == GetActor() || member == GetRecipient() ||
                (attackers ? war.IsAttacker(member) : war.IsDefender(member)))
                continue;
            attackers ? war.AddAttacker(true, false, member) : war.AddDefender(true, false, member);
            m_Joined.push_back(member);
            if (!IsLocalPlayerCountry(member))
                continue;
            const CCountry* local = member.GetCountry();
            ShowMessageWith("FACTIONWAROFF", member, true,
                            {{"VICTIM", GetRecipient().GetName()},
                             {"BADWORD", GetBadWord()},
                             {"MONARCHTITLE", local != nullptr ? local->GetGovernmentTitle() : std::string()},
                             {"FACTION", faction.GetName()},
                             {"COUNTRY", member.GetAdjective()}});
        }
    };
    // In a limited war the attacking side's faction stays out, but the defending side's faction
    // joins in any case.
    if (!war.IsLimited())
        join(attacking, true);
    join(defending, false);
}

void CDeclareWarAction::CallAllies(const CWar& war, const CCountryTag& side, const CCountryTag& enemy,
                                   const std::vector<CCountryTag>& listed) const
{
    const CCountry* caller = side.GetCountry();
    if (caller == nullptr)
        return;
    const std::vector<CCountry*> countries = CCurrentGameState::Get().GetCountries();
    for (const CCountry* country : countries)
    {
        if (country == nullptr || country->GetTag().GetIndex() == 0)
            continue;
        const CCountryTag tag = country->GetTag();
        // The caller itself is skipped here too, as it is already part of the war.
        if (DeclarationListed(listed, tag) || war.IsPartOfWar(tag))
            continue;
        const CDiplomacyStatus* status = WarActionStatus(side, tag);
        const bool allied = status != nullptr && status->HasAlliance();
        const bool overlordIsActor = caller->IsPuppet() && caller->GetOverlord() == GetActor();
        // A country that is already fighting the enemy in another war gets no call. The others get
        // a proposal, so they enter by their own answer and not by this method.
        if ((allied || overlordIsActor) && !WarActionAtWar(tag, enemy))
            CCallAllyAction::ExecuteAtOnce(side, tag, enemy, war.IsLimited(), PROPOSE);
    }
}
