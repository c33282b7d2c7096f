// The government, coup and faction effects.

#include "script/government_effects.h"

#include "country/country.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/government.h"
#include "institutions/ideology.h"
#include "map/rebel_faction.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "platform/log.h"
#include "rules/game_state_access.h"
#include "script/event_scope.h"
#include "text/colour_codes.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
// Script effects that change a country's government, stage a coup, or make it join or leave a
// faction. ReadValue parses the token once into a database entry or a "this"/"from" flag, and the
// country behind such a flag is looked up in the scope only when the effect is described or
// executed. A description is empty and an execution does nothing when the scope has no country.
// Government changes end by filling the minister positions, and leaving a faction first takes the
// country out of wars led by the faction's leader.
const CRebelFaction* FindRebelFaction(const CEventScope& scope)
{
    // An identity that resolves to nothing or to another kind of object ends up as null, which
    // FindGovernment handles.
    return dynamic_cast<const CRebelFaction*>(CIdRegistry::GetInstance().Find(scope.GetRebelFaction()));
}

// In these effects "this" means the root country of the scope.
CCountry* RootCountry(const CEventScope& scope)
{
    return scope.GetRootCountry().GetCountry();
}

CCountry* FromCountry(const CEventScope& scope)
{
    return scope.GetFromCountry().GetCountry();
}

// (a + b) x 1000 / 2000 in 64 bits.
CFixedPoint Midpoint(CFixedPoint a, CFixedPoint b)
{
    // Widening before the addition keeps the sum from overflowing. The result is cut toward zero:
    // raw 1500 and 2001 give 3501 x 1000 / 2000 = 1750.
    const std::int64_t sum = std::int64_t{a.GetRaw()} + b.GetRaw();
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum * 1000 / 2000, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
}

std::string Named(const std::string& name)
{
    // Switches back to white after the name, so that text following it is not coloured too.
    return COLOUR_YELLOW + name + COLOUR_WHITE;
}
} // namespace

void CGovernmentEffect::ReadValue(CToken token)
{
    // All state is reset first, so reading a second value leaves nothing behind from the first.
    // "REB" returns with both flags false and no government, because the rebels are known only
    // from the scope.
    m_Government = nullptr;
    m_Rebel = token.GetTextView() == "REB";
    SetThisFlag(false);
    SetFromFlag(false);
    if (m_Rebel)
        return;
    SetThisFlag(token.Is(TOKEN_this));
    SetFromFlag(token.Is(TOKEN_from));
    if (!IsThis() && !IsFrom())
        m_Government = CGovernmentDataBase::GetInstance().FindByName(token.GetTextView());
}

CGovernment* CGovernmentEffect::FindGovernment(const CEventScope& scope, bool resolveCountries) const
{
    if (m_Rebel)
    {
        const CRebelFaction* faction = FindRebelFaction(scope);
        // For "REB" m_Government is null since ReadValue, so a missing rebel faction or one
        // without a government makes the effect do nothing.
        if (faction == nullptr || faction->GetGovernment() == nullptr)
            return m_Government;
        // The database's own entry, which the country may point to.
        return CGovernmentDataBase::GetInstance().FindByName(faction->GetGovernment()->GetKey());
    }
    // GetDescription passes false, so an effect with "this" or "from" has no text; Execute passes
    // true and goes on to the model country.
    if (!resolveCountries)
        return IsThis() || IsFrom() ? nullptr : m_Government;
    if (IsThis() || IsFrom())
    {
        const CCountry* model = IsThis() ? RootCountry(scope) : FromCountry(scope);
        return model != nullptr ? &model->GetGovernment() : nullptr;
    }
    return m_Government;
}

std::string CGovernmentEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CGovernment* government = FindGovernment(scope, false);
    const CCountry* country = GetScopeCountry(scope);
    // Governments are compared by address, which works because they are shared database entries.
    // Nothing is announced if the country already has this one.
    if (government == nullptr || country == nullptr || &country->GetGovernment() == government)
        return std::string();
    CLocalisedText text("GOV_CHANGE");
    text.SetParameter("GOV", Named(government->GetName()));
    return text.Format(GetCurrentTextFormat());
}

void CGovernmentEffect::Execute(CEventScope& scope, int) const
{
    CGovernment* government = FindGovernment(scope, true);
    CCountry* country = GetScopeCountry(scope);
    if (government == nullptr || country == nullptr)
        return;
    // The government is set before the positions are filled, so the filling finds the new one in
    // place.
    country->SetGovernment(*government, true);
    country->FillMinisterPositions(true, false);
}

void CCoupEffect::ReadValue(CToken token)
{
    SetThisFlag(token.Is(TOKEN_this));
    SetFromFlag(token.Is(TOKEN_from));
    // The ideology is fixed here only for a named one. With "this" or "from" it stays null, and
    // FindIdeology takes the model country's ruling ideology at the time of use.
    m_Ideology = IsThis() || IsFrom() ? nullptr : CIdeologyDataBase::GetInstance().FindByName(token.GetTextView());
}

// Null for a named ideology, which Execute uses to tell a coup with a model country from one
// without.
CCountry* CCoupEffect::FindModel(const CEventScope& scope) const
{
    if (IsThis())
        return RootCountry(scope);
    if (IsFrom())
        return FromCountry(scope);
    return nullptr;
}

CIdeology* CCoupEffect::FindIdeology(const CEventScope& scope) const
{
    if (!IsThis() && !IsFrom())
        return m_Ideology;
    const CCountry* model = FindModel(scope);
    return model != nullptr ? &model->GetRulingIdeology() : nullptr;
}

std::string CCoupEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CIdeology* ideology = FindIdeology(scope);
    const CCountry* country = GetScopeCountry(scope);
    // An ideology that already rules gives no text. Unlike the government effect, "this" and
    // "from" are resolved for the description as well.
    if (ideology == nullptr || !ideology->IsValid() || country == nullptr || &country->GetRulingIdeology() == ideology)
        return std::string();
    CLocalisedText text("PERFORM_COUP");
    text.SetParameter("PARTY", Named(ideology->GetSuffixedName(country->GetTag().ToString())));
    return text.Format(GetCurrentTextFormat());
}

void CCoupEffect::Execute(CEventScope& scope, int) const
{
    CIdeology* ideology = FindIdeology(scope);
    CCountry* country = GetScopeCountry(scope);
    if (ideology == nullptr || !ideology->IsValid() || country == nullptr)
        return;
    country->SetRulingIdeology(*ideology, true);
    // Only a coup with a model country also takes over its government and moves halfway toward its
    // alignment: own 4.0 and theirs 1.0 give 2.5. A named ideology leaves both as they are.
    if (const CCountry* model = FindModel(scope))
    {
        const CPoint<CFixedPoint> own = country->GetAlignmentPosition();
        const CPoint<CFixedPoint> theirs = model->GetAlignmentPosition();
        country->SetAlignmentPosition(Midpoint(own.m_X, theirs.m_X), Midpoint(own.m_Y, theirs.m_Y));
        country->SetGovernment(model->GetGovernment(), true);
    }
    // Comes after ideology and government are both settled, so the ministers are filled only once
    // for the final state.
    country->FillMinisterPositions(true, false);
    country->SetLastElection(GetCurrentGameDate());
    country->DistributeCabinetSeats();
}

// Starts with the null faction, so that m_Faction can be dereferenced even before ReadValue has
// run.
CFactionEffect::CFactionEffect() : m_Faction(&CNullFaction::GetInstance())
{
}

void CFactionEffect::ReadValue(CToken token)
{
    const std::string name = token.GetString();
    m_Faction = &CIdeologyDataBase::GetInstance().GetFaction(name);
    // An unknown name is only logged; the invalid faction object stays in place and the pointer is
    // never null.
    if (!m_Faction->IsValid())
        LOG(LOG_CATEGORY_ERROR) << "Unknown faction '" << name << "'." << std::endl;
}

std::string CFactionEffect::DescribeFaction(const char* key) const
{
    CLocalisedText text(key);
    text.SetParameter("FACTION", Named(m_Faction->GetName()));
    return text.Format(GetCurrentTextFormat());
}

std::string CJoinFactionEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CCountry* country = GetScopeCountry(scope);
    if (country == nullptr || GetFaction().IsMember(country->GetTag()))
        return std::string();
    return DescribeFaction("JOIN_FACTION_EFFECT");
}

void CJoinFactionEffect::Execute(CEventScope& scope, int) const
{
    CCountry* country = GetScopeCountry(scope);
    // The same test as in GetDescription, so a member country sees no text and does not join
    // again.
    if (country == nullptr || GetFaction().IsMember(country->GetTag()))
        return;
    country->JoinFaction(&GetFaction(), false, true);
}

std::string CLeaveFactionEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CCountry* country = GetScopeCountry(scope);
    // The leader of the faction gets no text either.
    if (country == nullptr || !GetFaction().IsMember(country->GetTag()) ||
        GetFaction().GetFactionLeader() == country->GetTag())
        return std::string();
    return DescribeFaction("LEAVE_FACTION_EFFECT");
}

void CLeaveFactionEffect::Execute(CEventScope& scope, int) const
{
    CCountry* country = GetScopeCountry(scope);
    if (country == nullptr || !GetFaction().IsMember(country->GetTag()))
        return;
    // Tag and leader are read before anything changes, because the war checks need the faction as
    // it stands while the country is still a member.
    const CCountryTag tag = country->GetTag();
    const CCountryTag leader = GetFaction().GetFactionLeader();
    // Leaving may end a war, which takes it out of the game state's list.
    std::vector<CWar*> wars;
    if (CCurrentGameState* state = CCurrentGameState::Peek())
        for (CWar* war : state->GetActiveWars())
            wars.push_back(war);
    for (CWar* war : wars)
    {
        // Touches only wars in which the faction leader stands first on the country's own side;
        // other wars go on. front() is valid, since the country itself is in that list.
        if (war->IsAttacker(tag) && war->GetAttackers().front() == leader)
            war->RemoveAttacker(false, tag);
        else if (war->IsDefender(tag) && war->GetDefenders().front() == leader)
            war->RemoveDefender(false, tag);
    }
    // Called once after all removals, not per war, and before membership ends.
    country->OnWarStatusChanged();
    country->LeaveFaction(false);
}
