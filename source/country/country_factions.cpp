// A country's faction membership: joining, with the wars of the new
// leader, leaving, and the tests and tooltip of the diplomacy screen.

#include "country/country.h"

#include "map/country_label_marks.h"
#include "ai/ai_strategy.h"
#include "diplomacy/ties_revision.h"
#include "diplomacy/war.h"
#include "gamestate/country_history.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "map/search_inputs.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <vector>

namespace
{
// The relation lost towards each enemy when the country enters a war.
CFixedPoint WarEntryRelationHit()
{
    // The define is negated, so a define of 50 changes the relation by -50.
    return CFixedPoint() - CDefines::GetInstance().Get(EDiplomacyDefine::WARDEC_WAR_DIPLOMACY_HIT);
}

void LowerRelations(CCountry& country, const std::vector<CCountryTag>& enemies)
{
    const CFixedPoint hit = WarEntryRelationHit();
    for (const CCountryTag& enemy : enemies)
        country.ChangeRelation(enemy, hit);
}

// A game in play, not one being read: a save brings the derived state along.
// The strategy and theatres of the country and of its neighbours.
void RecalculateStrategyWithNeighbours(CCountry& country)
{
    // Within each country the strategy is refreshed before its theatres, and this country goes
    // before its neighbours. Neighbour tags that lead to no country are passed over.
    country.GetAIStrategy().Recalculate();
    country.GetAIStrategy().UpdateTheatres();
    for (const CCountryTag& tag : country.GetNeighbours())
        if (CCountry* neighbour = tag.GetCountry())
        {
            neighbour->GetAIStrategy().Recalculate();
            neighbour->GetAIStrategy().UpdateTheatres();
        }
}

bool IsGameStarted()
{
    // Peek may give null, which counts as a game that hasn't started.
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr && state->IsGameRunning() && !state->IsLoading();
}

COrvDate FactionChangeDate()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    // Without a game state, history entries get the default date.
    return state != nullptr ? state->GetDate() : DEFAULT_DATE;
}
} // namespace

void CCountry::JoinFaction(CFaction* faction, bool recordHistory, bool joinWars)
{
    MarkCountryLabel(m_Tag.GetIndex());
    if (faction != m_Faction)
        m_Faction->RemoveMember(m_Tag);
    if (faction == nullptr)
    {
        LOG(LOG_CATEGORY_GAME) << "CCountry: " << GetName() << " failed to join faction 0 faction" << std::endl;
        return;
    }
    if (!faction->IsValid())
    {
        // Having no faction is expressed by the shared null faction, not by a null pointer. That
        // is why other methods here can call m_Faction->IsValid() without testing the pointer. No
        // history entry is written on this path.
        m_Faction = &CNullFaction::GetInstance();
        NoteTiesChange();
        CSearchInputs::CloseWatch();
        return;
    }
    // Joining the present faction again stops here, so the country isn't added twice, gets no
    // second history entry and enters no wars.
    if (faction == m_Faction)
    {
        LOG(LOG_CATEGORY_GAME) << "CCountry: " << GetName() << " failed to join faction " << faction->GetName()
                               << std::endl;
        return;
    }
    m_Faction = faction;
    NoteTiesChange();
    CSearchInputs::CloseWatch();
    faction->AddMember(m_Tag, false);
    if (recordHistory)
    {
        auto entry = std::make_unique<CFactionJoin>(*this, *faction);
        entry->SetDate(FactionChangeDate());
        m_History->AddEntry(std::move(entry));
    }
    // Wars come before the refresh below, so the war status, modifiers and strategy are figured
    // with the new enemies already in place.
    if (joinWars)
        JoinFactionWars(faction->GetFactionLeader());
    if (IsGameStarted())
    {
        OnWarStatusChanged();
        UpdateModifiers();
        UpdateRulesFromFaction();
        RecalculateStrategyWithNeighbours(*this);
    }
}

void CCountry::JoinFactionWars(const CCountryTag& leader)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    if (state == nullptr)
        return;
    // Joining a war may reorder the war's sides and the game state's lists:
    // walk a copy of the wars, and of each side.
    std::vector<CWar*> wars;
    for (CWar* war : state->GetActiveWars())
        wars.push_back(war);
    for (CWar* war : wars)
    {
        // A war with an empty side is skipped, as is one the country already fights in on either
        // side; this keeps it from being entered twice or on both sides.
        if (war->GetAttackers().empty() || war->GetDefenders().empty() || war->IsPartOfWar(m_Tag))
            continue;
        // A puppet follows the leader only into wars its overlord is part of.
        if (IsPuppet() && !war->IsPartOfWar(m_Overlord))
            continue;
        // The leader's limited wars are not joined on the attacking side. When the leader defends,
        // the country joins whether the war is limited or not.
        if (war->IsAttacker(leader) && !war->IsLimited())
        {
            war->AddAttacker(false, false, m_Tag);
            LowerRelations(*this, std::vector<CCountryTag>(war->GetDefenders()));
        }
        else if (war->IsDefender(leader))
        {
            war->AddDefender(false, false, m_Tag);
            LowerRelations(*this, std::vector<CCountryTag>(war->GetAttackers()));
        }
    }
}

void CCountry::LeaveFaction(bool recordHistory)
{
    if (!m_Faction->IsValid())
        return;
    // The old faction is held by reference because m_Faction is pointed elsewhere before the
    // history entry needs it.
    CFaction& old = *m_Faction;
    old.RemoveMember(m_Tag);
    m_Faction = &CNullFaction::GetInstance();
    NoteTiesChange();
    CSearchInputs::CloseWatch();
    MarkCountryLabel(m_Tag.GetIndex());
    if (recordHistory)
    {
        auto entry = std::make_unique<CFactionLeave>(*this, old);
        entry->SetDate(FactionChangeDate());
        m_History->AddEntry(std::move(entry));
    }
    // Leaving refreshes less than joining does: wars already entered go on, and the strategy and
    // theatres aren't recalculated here.
    if (IsGameStarted())
    {
        UpdateModifiers();
        UpdateRulesFromFaction();
    }
}

bool CCountry::IsFactionLeader() const
{
    // The member count is tested first, so the leader is never asked of an empty faction.
    return m_Faction->GetNumberOfMembers() > 0 && m_Faction->GetFactionLeader() == m_Tag;
}

bool CCountry::IsHeldInFactionByOverlord() const
{
    if (!IsPuppet())
        return false;
    const CCountry* overlord = m_Overlord.GetCountry();
    // Any valid faction of the overlord counts; it isn't compared with the puppet's own.
    return overlord != nullptr && overlord->GetFaction().IsValid();
}

bool CCountry::CanLeaveFaction() const
{
    return m_Faction->IsValid() && !IsFactionLeader() && !IsHeldInFactionByOverlord();
}

// The cases follow the tests of CanLeaveFaction, so the empty result at the end is reached exactly
// when leaving is allowed. The first two refusals return a bare text key, while the puppet's
// returns finished text because it must name the overlord.
std::string CCountry::GetLeaveFactionTooltip() const
{
    if (!m_Faction->IsValid())
        return "CGM_TOOLTIP_LEAVE_FACTION_NON_FACTIONED";
    if (IsFactionLeader())
        return "CGM_TOOLTIP_LEAVE_FACTION_LEADER";
    if (IsHeldInFactionByOverlord())
    {
        CLocalisedText text("CGM_TOOLTIP_LEAVE_FACTION_PUPPET");
        // The overlord needs no null test here, as IsHeldInFactionByOverlord is true only if that
        // country exists.
        text.SetParameter("COUNTRY", m_Overlord.GetCountry()->GetName());
        return text.Format(GetCurrentTextFormat());
    }
    return {};
}
