// The war goal that an action carries.

#include "diplomacy/war_goal_base_action.h"

#include "country/country.h"
#include "diplomacy/casus_belli_type.h"
#include "diplomacy/casus_belli_use.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

// The goal travels as a nested block in the action's saved form, is read back into m_WarGoal and
// can then be held against the action's own pair of countries. Keys other than the goal's go to
// the base class.
void CWarGoalBaseAction::WriteMembers(CWriter& writer) const
{
    CDiplomaticAction::WriteMembers(writer);
    if (m_WarGoal.IsValid())
        writer.WriteObjectMember(TOKEN_war_goal, m_WarGoal);
}

bool CWarGoalBaseAction::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_war_goal)
        return CDiplomaticAction::ReadMember(reader, token);
    // Start from an empty goal: a block names only the members that were set, so the rest would
    // keep old values.
    m_WarGoal = CWarGoal();
    reader.ReadBlock(m_WarGoal);
    return true;
}

bool CWarGoalBaseAction::IsOwnWarGoal() const
{
    if (m_WarGoal.GetActor() != GetActor() || m_WarGoal.GetRecipient() != GetRecipient())
        return false;
    const CCurrentGameState& state = CCurrentGameState::Get();
    // An AI actor needs only the matching pair; the tests below are for the others.
    if (state.GetController(GetActor().GetIndex()) == CGameState::CONTROLLER_AI)
        return true;
    const CCountry* actor = GetActor().GetCountry();
    const CDiplomacyStatus* status = actor != nullptr ? actor->GetRelation(GetRecipient().GetIndex()) : nullptr;
    return status != nullptr && CanUseCasusBelli(m_WarGoal.GetType().GetIndex(), *status, GetActor(), GetRecipient()) &&
           m_WarGoal.CheckConditions();
}
