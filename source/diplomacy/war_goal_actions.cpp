// Adding a war goal to a running war, as an act or as the joining offer.

#include "diplomacy/war_goal_actions.h"

#include "country/country.h"
#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomatic_score.h"
#include "diplomacy/war.h"
#include "diplomacy/war_action_helpers.h"
#include "institutions/ideology.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

// The two actions here carry one goal each and share the way to their war: the tags give the
// actor's status, the status gives the war, both looked up anew on each call. The text queries ask
// the actor country whether a goal may be added now and turn a no into its wait text. AddGoal then
// files the goal in the war, runs its effects and ends the casus belli behind it. The Execute
// methods differ in the answer that sets this off: PROPOSE for the act, ACCEPT for the joining
// offer.
CDiplomacyStatus* CWarGoalAddingAction::GetActorStatus() const
{
    return WarActionStatus(GetActor(), GetRecipient());
}

CWar* CWarGoalAddingAction::GetPairWar() const
{
    const CDiplomacyStatus* status = GetActorStatus();
    return status != nullptr ? status->GetWar() : nullptr;
}

bool CWarGoalAddingAction::MayAddGoalNow() const
{
    const CCountry* actor = GetActor().GetCountry();
    return actor != nullptr && actor->CanAddWarGoal(GetRecipient(), GetPairWar());
}

bool CWarGoalAddingAction::IsValid() const
{
    const CWar* war = GetPairWar();
    // Null has to be refused first: IsApplicable accepts a missing war and then leaves out the
    // check for an equal goal.
    return war != nullptr && m_WarGoal.IsApplicable(war);
}

std::string CWarGoalAddingAction::CanDo() const
{
    if (GetPairWar() == nullptr)
        return GetLocalisedText("DIPL_NOT_AT_WAR");
    return GetDescriptionOrWait(false);
}

std::string CWarGoalAddingAction::GetDescription() const
{
    return GetDescriptionOrWait(true);
}

std::string CWarGoalAddingAction::GetDescriptionOrWait(bool describe) const
{
    if (MayAddGoalNow())
    {
        // For CanDo an empty text means that nothing stands in the way.
        if (!describe)
            return {};
        CLocalisedText text("WARGOALDESC");
        text.SetParameter("COUNTRY", GetRecipient().GetName());
        return text.Format(GetCurrentTextFormat());
    }
    const CCountry* actor = GetActor().GetCountry();
    return actor != nullptr ? actor->GetWarGoalWaitText(GetRecipient()) : std::string();
}

void CWarGoalAddingAction::AddGoal()
{
    CWar* war = GetPairWar();
    CDiplomacyStatus* status = GetActorStatus();
    if (war == nullptr || status == nullptr)
        return;
    war->AddWarGoal(m_WarGoal, GetActor().GetIndex());
    m_WarGoal.ExecuteOnAdd();
    // A goal of the null type has no casus belli to use up.
    if (m_WarGoal.IsValid())
        EndCasusBelliOfType(*status, m_WarGoal.GetType().GetIndex());
}

int CAddWarGoalAction::GetActionType() const
{
    return TOKEN_add_war_goal;
}

bool CAddWarGoalAction::IsValid() const
{
    // The wait is tested for this act alone; the joining offer keeps the base check, which asks
    // for a war and an applicable goal.
    return MayAddGoalNow() && CWarGoalAddingAction::IsValid();
}

bool CAddWarGoalAction::IsSelectable() const
{
    return CDiplomaticAction::IsSelectable() && MayAddGoalNow();
}

void CAddWarGoalAction::Execute()
{
    if (GetAnswer() == PROPOSE)
        AddGoal();
}

CJoinFactionGoalAction::CJoinFactionGoalAction(const CCountryTag& actor, const CCountryTag& recipient)
    : CWarGoalAddingAction(actor, recipient)
{
    const CFaction& axis = CIdeologyDataBase::GetInstance().GetFaction("axis");
    // The member count guards begin(), which must not be dereferenced on an empty faction.
    if (axis.IsValid() && axis.GetNumberOfMembers() > 0)
        m_Leader = *axis.GetMembers().begin();
}

void CJoinFactionGoalAction::WriteMembers(CWriter& writer) const
{
    CWarGoalBaseAction::WriteMembers(writer);
    if (m_Leader.GetIndex() != 0)
        writer.WriteStringMember(TOKEN_leader, m_Leader.GetLetters());
}

bool CJoinFactionGoalAction::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_leader)
        return CWarGoalBaseAction::ReadMember(reader, token);
    m_Leader = ReadTagMember(reader);
    return true;
}

int CJoinFactionGoalAction::GetActionType() const
{
    return TOKEN_join_with_war_goal;
}

int CJoinFactionGoalAction::GetAIAcceptance() const
{
    // The goal reaches the script as nil until its class is bound.
    return CallDiploScoreWithObject("DiploScore_JoinFactionGoal", GetActor(), GetRecipient(), GetRecipient(),
                                    SScoreObject{});
}

void CJoinFactionGoalAction::Execute()
{
    if (GetAnswer() == ACCEPT)
        AddGoal();
}
