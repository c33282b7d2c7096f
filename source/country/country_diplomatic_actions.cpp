// The diplomatic actions a country is offered towards another: the
// diplomacy screen's menu, in a fixed order. Each row is an empty action of
// the factory's class with the actor, recipient and direction set; a row
// whose class is not filed is left out.

#include "country/country.h"

#include "diplomacy/call_ally_action.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/diplomatic_action.h"
#include "diplomacy/diplomatic_action_registry.h"
#include "diplomacy/expeditionary_force_action.h"
#include "diplomacy/relation.h"
#include "diplomacy/trade_action.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/technology.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "units/owned_units.h"
#include "units/unit.h"

namespace
{
// The first member of the faction's list.
bool LeadsFaction(const CCountry& country)
{
    const CFaction& faction = country.GetFaction();
    // An empty list has no head to read, so it is ruled out before GetHead is called. A country in
    // a valid faction without members leads nothing.
    if (!faction.IsValid() || faction.GetMembers().IsEmpty())
        return false;
    return faction.GetMembers().GetHead()->GetValue() == country.GetTag();
}

bool InSameFaction(const CCountry& country, const CCountry& target)
{
    // Factions are compared by address, so the validity check comes first: two countries without a
    // valid faction must not pass as partners even if both refer to the same object.
    return country.GetFaction().IsValid() && &target.GetFaction() == &country.GetFaction();
}

// The first unit of the lender lent to the borrower whose loan runs at
// least until the end of the game's dates.
CUnit* FindLentUnit(const CCountry& lender, const CCountryTag& borrower)
{
    const COrvDate& end = CDefines::GetInstance().GetEndDate();
    // The test is "not before the end", so a loan that runs out exactly on the end date still
    // counts. A loan with an earlier end gets no recall row.
    for (const std::unique_ptr<CUnit>& unit : lender.GetUnits().GetUnits())
        if (unit->GetExpeditionaryOwner() == borrower && !(unit->GetExpeditionaryEnd() < end))
            return unit.get();
    return nullptr;
}

// Collects the rows for one actor and one recipient. The menu's order is simply the order of the
// calls, so moving a call moves its row.
class CActionRows
{
public:
    CActionRows(const CCountryTag& actor, const CCountryTag& recipient) : m_Actor(actor), m_Recipient(recipient) {}

    // A new action of the token's class, or null when none is filed.
    std::unique_ptr<CDiplomaticAction> Make(int token, bool value) const
    {
        std::unique_ptr<CDiplomaticAction> action = CreateDiplomaticAction(token);
        if (action == nullptr)
            return nullptr;
        action->SetActor(m_Actor);
        action->SetRecipient(m_Recipient);
        action->SetValue(value);
        // A deal runs between the two: a route of nobody's would never pass.
        if (auto* trade = dynamic_cast<CTradeAction*>(action.get()))
            trade->SetRoute(CTradeRoute(m_Actor, m_Recipient));
        return action;
    }
    // No check of whether the action may be chosen now: the row appears regardless, unlike with
    // AddIfPossible.
    void Add(int token, bool value) { Keep(Make(token, value)); }
    void Keep(std::unique_ptr<CDiplomaticAction> action)
    {
        // Null is dropped here, which lets callers pass on the result of Make unchecked when the
        // token has no class filed.
        if (action != nullptr)
            m_Rows.push_back(std::move(action));
    }
    // Added only when the actor may choose it now.
    void AddIfPossible(int token, bool value)
    {
        // The action is built in full before it is asked, since IsSelectable is a question to an
        // action that already has its two countries and its direction.
        std::unique_ptr<CDiplomaticAction> action = Make(token, value);
        if (action != nullptr && action->IsSelectable())
            Keep(std::move(action));
    }
    // Moves the rows out of the collector, so it has to be the last call made on it.
    std::vector<std::unique_ptr<CDiplomaticAction>> Take() { return std::move(m_Rows); }

private:
    CCountryTag m_Actor;
    CCountryTag m_Recipient;
    std::vector<std::unique_ptr<CDiplomaticAction>> m_Rows;
};

// Adds the row that ends a loan, or nothing when no lent unit was found. With ownForces the unit
// is one this country lent to the target; without it, one the target lent to this country.
void AddRecall(CActionRows& rows, CUnit* unit, bool ownForces)
{
    if (unit == nullptr)
        return;
    std::unique_ptr<CDiplomaticAction> action = rows.Make(TOKEN_send_expedition, false);
    // A dynamic_cast of null gives null, so an unfiled class skips the block and is then dropped
    // by Keep.
    if (auto* expedition = dynamic_cast<CSendExpeditionaryForceAction*>(action.get()))
    {
        expedition->SetAnswer(CDiplomaticAction::ANSWERED_ACT);
        expedition->SetClaimType(ownForces ? CSendExpeditionaryForceAction::SEND : CSendExpeditionaryForceAction::TAKE);
        expedition->SetUnit(unit);
    }
    rows.Keep(std::move(action));
}

// The first research category in which the country could lend the target
// ability, in the database's order.
bool HasAbilityToShare(const CCountry& country, const CCountry& target)
{
    for (const CTechnologyCategory* category : CTechnologyDataBase::GetInstance().GetCategories())
        if (category != nullptr && category->IsTheoretical() &&
            country.GetOwnAbility(category->GetIndex()) > target.GetAbility(*category))
            return true;
    return false;
}

// This country at war with an enemy in a limited war that the target does
// not fight: the first such enemy of its list.
const CCountryTag* FindLimitedWarEnemy(const CCountry& country, const CCountry& target)
{
    for (const CCountryTag& enemy : country.GetCurrentAtWarWith())
    {
        const CDiplomacyStatus* ours = country.GetRelation(enemy.GetIndex());
        const CDiplomacyStatus* theirs = target.GetRelation(enemy.GetIndex());
        // The checks on our own record also guard the read of the war below. A target without a
        // record towards the enemy counts as not fighting it.
        if (ours == nullptr || !ours->HasWar() || (theirs != nullptr && theirs->HasWar()))
            continue;
        if (ours->GetWar()->IsLimited())
            return &enemy;
    }
    return nullptr;
}
} // namespace

// Builds the menu from the two relation records, this country's towards the target and the
// target's back. Rows that also make sense between enemies come first; the early return for a war
// cuts off the rest.
std::vector<std::unique_ptr<CDiplomaticAction>> CCountry::GetPossibleDiplomaticActions(const CCountryTag& targetTag) const
{
    CActionRows rows(m_Tag, targetTag);
    const CCountry* target = CCurrentGameState::Get().GetCountry(targetTag.GetIndex());
    const CDiplomacyStatus* status = GetRelation(targetTag.GetIndex());
    if (target == nullptr || status == nullptr)
        return rows.Take();
    // The target's record may be missing. Each later use tests it for null and then takes the
    // access, debt or influence as absent.
    const CDiplomacyStatus* back = target->GetRelation(m_Tag.GetIndex());
    const bool atWar = status->HasWar();
    const bool allied = status->HasAlliance();
    const bool sameFaction = InSameFaction(*this, *target);

    if (!atWar)
    {
        if (!allied && !sameFaction)
        {
            rows.Add(TOKEN_declarewar, true);
            if (GetRules().GetValue(_RULE_LIMITED_WAR_))
                rows.Add(TOKEN_limited_war, false);
        }
        if (IsAtWar() && (allied || sameFaction))
            if (const CCountryTag* enemy = FindLimitedWarEnemy(*this, *target))
            {
                // Built with Make instead of Add because the enemy has to be set before the row is
                // stored.
                std::unique_ptr<CDiplomaticAction> call = rows.Make(TOKEN_callaction, false);
                if (auto* ally = dynamic_cast<CCallAllyAction*>(call.get()))
                    ally->SetVersus(*enemy);
                rows.Keep(std::move(call));
            }
    }
    if (allied || sameFaction)
    {
        rows.Add(TOKEN_send_expedition, true);
        AddRecall(rows, FindLentUnit(*this, targetTag), true);
        AddRecall(rows, FindLentUnit(*target, m_Tag), false);
        // A category already shared with the target gives the row that ends it (false). Only
        // otherwise is a new sharing considered, which also needs the target to exist.
        if (GetSharedCategory(targetTag) != nullptr)
            rows.Add(TOKEN_share_technology, false);
        else if (target->Exists() && HasAbilityToShare(*this, *target))
            rows.Add(TOKEN_share_technology, true);
    }
    if (atWar && (status->GetWar()->IsPartOfWar(m_Tag) || status->GetWar()->IsPartOfWar(targetTag)))
    {
        rows.Add(TOKEN_peace_action, true);
        rows.Add(TOKEN_add_war_goal, true);
    }
    if (allied)
        rows.Add(TOKEN_allianceaction, false);
    else if (!(m_Faction->IsValid() && target->GetFaction().IsValid()) && !IsPuppet() && !IsGovernmentInExile() &&
             !(target->IsPuppet() && target->GetOverlord() != m_Tag))
        rows.Add(TOKEN_allianceaction, true);
    // The value is the state wanted, the opposite of the present one: true without a pact, false
    // with one.
    rows.Add(TOKEN_nap, !status->HasNap());
    // The first party gives the guarantee. One given by the target does not hide the row, while
    // one given by this country does.
    if (status->GetGuarantee() == nullptr || status->GetGuarantee()->GetFirst() == targetTag)
        rows.Add(TOKEN_guaranteeaction, true);
    if (!sameFaction)
    {
        // Access held by this country stands in its own record, access held by the target in the
        // target's record, hence the two different sources.
        rows.Add(TOKEN_milaccess, !status->HasMilitaryAccess());
        rows.Add(TOKEN_offermilaccess, !(back != nullptr && back->HasMilitaryAccess()));
    }
    // Here the value tells who leads: false when this country's faction would take in the target,
    // true when this country would join the target's. Either way the leader must be one of the
    // two.
    if (m_Faction->IsValid() && LeadsFaction(*this) && !target->GetFaction().IsValid())
        rows.Add(TOKEN_faction_action, false);
    else if (!m_Faction->IsValid() && target->GetFaction().IsValid() && LeadsFaction(*target))
        rows.Add(TOKEN_faction_action, true);
    // Starting needs no faction, no war and no overlord. Stopping asks only that the alignment is
    // under way, so it stays on offer after any of these changes.
    if (!m_Faction->IsValid() && !atWar && !status->IsAligning() && !IsPuppet())
        rows.Add(TOKEN_influence_leaders, true);
    else if (status->IsAligning())
        rows.Add(TOKEN_influence_leaders, false);
    if (!status->HasEmbargo())
        rows.Add(TOKEN_embargo_action, true);
    else if (status->GetEmbargo()->GetFirst() == m_Tag)
        rows.Add(TOKEN_embargo_action, false);
    if (atWar)
        return rows.Take();

    rows.Add(TOKEN_licence_technology, true);
    if (!IsGovernmentInExile() && !target->IsGovernmentInExile() && !IsPuppet())
        rows.Add(TOKEN_debtaction_action, !(back != nullptr && back->AllowDebts()));
    if (!target->GetFaction().IsValid() && !target->IsPuppet())
    {
        // Influence already running can be stopped by any country, but only a major may start it.
        if (back != nullptr && back->IsBeingInfluenced())
            rows.AddIfPossible(TOKEN_influence, false);
        else if (IsMajor())
            rows.AddIfPossible(TOKEN_influence, true);
    }
    rows.AddIfPossible(TOKEN_trade_action, true);
    // A request is true only when neither side gives lend-lease, while an offer looks at this
    // country's giving alone. If only the target gives, the request row is false and the offer row
    // true.
    const bool lendLeaseEitherWay = IsGivingLendLeaseToTarget(targetTag) || target->IsGivingLendLeaseToTarget(m_Tag);
    rows.AddIfPossible(TOKEN_request_lendlease, !lendLeaseEitherWay);
    rows.AddIfPossible(TOKEN_offer_lendlease, !IsGivingLendLeaseToTarget(targetTag));
    return rows.Take();
}
