// The war, undeclared war and war goal effects.

#include "script/war_effects.h"

#include "country/country.h"
#include "diplomacy/declare_war_action.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/undeclared_war.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "map/map.h"
#include "map/region.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "platform/log.h"
#include "script/country_pair.h"
#include "script/event_scope.h"
#include "text/colour_codes.h"
#include "text/localised_text.h"

#include <algorithm>
#include <strings.h>
#include <string>

namespace
{
// The goal as the data gives it, with the sides the effect decides.
CWarGoal WithSides(const CWarGoal& goal, const CCountryTag& actor, const CCountryTag& recipient)
{
    // A new goal is built and its other details are copied one by one. A detail added to CWarGoal
    // that the data can set has to be copied here too, or it is lost on the way into the war.
    CWarGoal sided(goal.GetType(), actor, recipient);
    sided.SetCountry(goal.GetCountry());
    sided.SetRegion(goal.GetRegion());
    return sided;
}

// The scope's country and the target are two countries and not yet at war.
bool MayStartWar(const CCountryTag& own, const CCountryTag& target)
{
    // The order matters: the country found for own is used without a null test, which relies on
    // IsOtherCountry having already turned down a null country.
    return IsOtherCountry(own, target) && !FindEffectCountry(own)->IsEnemy(target);
}

// The "target" key read; other keys are left to the caller.
bool ReadTarget(CReader& reader, int keyToken, CWarTarget& target)
{
    // The reader is not touched on this path, so the caller can still handle the key itself.
    if (keyToken != TOKEN_target)
        return false;
    if (!reader.IsValueBlock())
        target.Read(reader.GetValueToken());
    reader.SkipValue();
    return true;
}

void ReadGoal(CReader& reader, std::vector<CWarGoal>& goals)
{
    CWarGoal goal;
    // A goal is kept when its block was read. The list follows the order of the data, which
    // decides the attacker goal that goes into the declaration.
    if (reader.ReadBlock(goal))
        goals.push_back(goal);
}
} // namespace

bool CWarEffect::ReadMember(CReader& reader, int keyToken)
{
    if (ReadTarget(reader, keyToken, m_Target))
        return true;
    switch (keyToken)
    {
    case TOKEN_limited:
        // Anything but "yes" makes the war unlimited, while leaving the key out keeps the default,
        // limited.
        if (!reader.IsValueBlock())
            m_Limited = reader.GetValueToken().Is(TOKEN_yes);
        reader.SkipValue();
        return true;
    case TOKEN_call_ally:
        if (!reader.IsValueBlock())
        {
            // strcasecmp needs a terminated string, hence the copy. Case is ignored, and a word
            // other than yes or no leaves the flag as it was.
            const std::string text(reader.GetValueText());
            if (strcasecmp(text.c_str(), "yes") == 0)
                m_CallAlly = true;
            else if (strcasecmp(text.c_str(), "no") == 0)
                m_CallAlly = false;
        }
        reader.SkipValue();
        return true;
    case TOKEN_attacker_goal: ReadGoal(reader, m_AttackerGoals); return true;
    case TOKEN_defender_goal: ReadGoal(reader, m_DefenderGoals); return true;
    default: return CEffect::ReadMember(reader, keyToken);
    }
}

std::string CWarEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    // The target is worked out afresh on each call, since "this" and "from" depend on the scope.
    const CCountryTag target = m_Target.GetTarget(scope);
    // The test is the one Execute makes, so no war is announced that the effect would not try to
    // start.
    if (!MayStartWar(scope.GetCountry(), target))
        return std::string();
    return GetLocalisedTextWithParameter("WHO", "WAR_EFFECT", YellowText(target.GetName()));
}

void CWarEffect::Execute(CEventScope& scope, int) const
{
    const CCountryTag own = scope.GetCountry();
    const CCountryTag target = m_Target.GetTarget(scope);
    if (!MayStartWar(own, target))
        return;
    CDeclareWarAction declaration(own, target);
    declaration.SetDate(GetEffectDate());
    declaration.SetLastCommandDate(GetEffectDate());
    // The declaration holds the opposite sense of the key: limited = yes passes false.
    declaration.SetValue(!m_Limited);
    // front() must not be called on an empty list, so a war without attacker goals is declared
    // without one.
    if (!m_AttackerGoals.empty())
        declaration.SetWarGoal(WithSides(m_AttackerGoals.front(), own, target));
    declaration.Execute();

    // The war is looked up after the declaration has run, as it does not exist before. If the
    // declaration brought none about, the remaining goals have nowhere to go.
    CWar* war = FindPairStatus(own, target)->GetWar();
    if (war == nullptr)
        return;
    // Counting starts at 1 because goal 0 went in with the declaration. With three attacker goals,
    // this adds the second and third.
    for (std::size_t i = 1; i < m_AttackerGoals.size(); ++i)
        war->AddWarGoal(WithSides(m_AttackerGoals[i], own, target), own.GetIndex());
    // The sides are swapped here: the target is the actor and the scope's country the recipient.
    for (const CWarGoal& goal : m_DefenderGoals)
        war->AddWarGoal(WithSides(goal, target, own), target.GetIndex());
}

bool CUndeclaredWarRegionEffect::ReadMember(CReader& reader, int keyToken)
{
    if (ReadTarget(reader, keyToken, m_Target))
        return true;
    if (keyToken != TOKEN_region)
        return CEffect::ReadMember(reader, keyToken);
    if (!reader.IsValueBlock())
    {
        const std::string name(reader.GetValueText());
        const CMap* map = CMap::GetInstance();
        // The region belongs to the map and is merely pointed to. The map therefore has to be
        // loaded before the script is read; without it every name ends as null and is logged.
        m_Region = map != nullptr ? map->FindRegionByName(name) : nullptr;
        if (m_Region == nullptr)
            LOG(LOG_CATEGORY_ERROR) << "non-existent region '" << name << "'. (" << reader.GetPath() << ", line "
                                    << reader.GetLine() << ")" << std::endl;
    }
    reader.SkipValue();
    return true;
}

std::string CUndeclaredWarRegionEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    if (m_Region == nullptr || !MayStartWar(scope.GetCountry(), m_Target.GetTarget(scope)))
        return std::string();
    return GetLocalisedText("ADD_UNDECLARED_REGION_EFFECT") + m_Region->GetName();
}

void CUndeclaredWarRegionEffect::Execute(CEventScope& scope, int) const
{
    const CCountryTag own = scope.GetCountry();
    const CCountryTag target = m_Target.GetTarget(scope);
    CCurrentGameState* state = CCurrentGameState::Peek();
    if (m_Region == nullptr || state == nullptr || !IsOtherCountry(own, target))
        return;
    // An undeclared war already running between the two is widened by the region, its sides left
    // as they are. Otherwise a new one is made with the scope's country attacking.
    CUndeclaredWar* war = FindPairStatus(own, target)->GetUndeclaredWar();
    if (war == nullptr)
    {
        war = new CUndeclaredWar;
        war->AddAttacker(own);
        war->AddDefender(target);
    }
    war->AddRegion(*m_Region);
    // A new war enters the state's list once its sides and region are set. The test keeps a war
    // that was already listed from being added twice.
    const CList<CUndeclaredWar*>& wars = state->GetUndeclaredWars();
    if (!wars.Contains(war))
        state->AddUndeclaredWar(war);
    // Both countries are told last, when the war they may look at is complete and listed.
    FindEffectCountry(own)->OnWarStatusChanged();
    FindEffectCountry(target)->OnWarStatusChanged();
}

bool CWarGoalEffect::ReadMember(CReader& reader, int keyToken)
{
    if (ReadTarget(reader, keyToken, m_Target))
        return true;
    if (keyToken != TOKEN_war_goal)
        return CEffect::ReadMember(reader, keyToken);
    // The goal is cleared first, so a second war_goal block replaces the first instead of mixing
    // with what it left.
    m_Goal = CWarGoal();
    reader.ReadBlock(m_Goal);
    return true;
}

std::string CWarGoalEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CCountryTag target = m_Target.GetTarget(scope);
    if (!IsOtherCountry(scope.GetCountry(), target))
        return std::string();
    CLocalisedText text("WARGOAL_EFFECT");
    // The sides are filled in before the text is made, so it names the countries that Execute
    // would use.
    text.SetParameter("GOAL", WithSides(m_Goal, scope.GetCountry(), target).GetSetupText());
    return text.Format(GetCurrentTextFormat());
}

void CWarGoalEffect::Execute(CEventScope& scope, int) const
{
    const CCountryTag own = scope.GetCountry();
    const CCountryTag target = m_Target.GetTarget(scope);
    // Here the status may be null, since the pair has not been tested beforehand. The goal is
    // entered under the scope's country, on whichever side of the war it stands.
    const CDiplomacyStatus* status = FindPairStatus(own, target);
    if (status != nullptr && status->GetWar() != nullptr)
        status->GetWar()->AddWarGoal(WithSides(m_Goal, own, target), own.GetIndex());
}
