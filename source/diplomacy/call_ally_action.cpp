// Calls to arms: sending, accepting and declining them.

#include "diplomacy/call_ally_action.h"

#include "commands/command_members.h"
#include "diplomacy/casus_belli_use.h"
#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomatic_action_command.h"
#include "diplomacy/diplomatic_score.h"
#include "diplomacy/proposal_dialogs.h"
#include "diplomacy/undeclared_war.h"
#include "diplomacy/war.h"
#include "diplomacy/war_action_helpers.h"
#include "gamestate/player_screen.h"
#include "gamestate/session_door.h"
#include "institutions/faction.h"
#include "map/area_group.h"
#include "net/session.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/rule.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>

namespace
{
// Carries a call to arms from its offer to its answer and applies the result to the war, the
// relations and the casus belli. IsValid decides whether the call can still run, while
// IsSelectable and CanDo add the conditions for offering it. Execute then branches on the answer:
// a proposal sets the war's call mark for the recipient, and accepting or declining clears it. An
// acceptance may run further acceptances for the recipient's faction through ExecuteAtOnce. The
// war is not stored but looked up from actor and versus each time, so a call whose war has ended
// does nothing.
bool CallOnSide(const std::vector<CCountryTag>& side, const CCountryTag& tag)
{
    return std::find(side.begin(), side.end(), tag) != side.end();
}

// Compares the factions by address, so both countries must refer to the same object. The validity
// test comes first so that two countries sharing a faction that is not valid do not count as
// partners.
bool CallSameRealFaction(const CCountryTag& versus, const CCountryTag& recipient)
{
    const CCountry* them = versus.GetCountry();
    const CCountry* other = recipient.GetCountry();
    return them != nullptr && other != nullptr && them->GetFaction().IsValid() &&
           &them->GetFaction() == &other->GetFaction();
}

bool IsCallRealTag(const CCountryTag& tag)
{
    return tag.GetIndex() != 0 && !tag.IsRebel();
}
} // namespace

void CCallAllyAction::WriteMembers(CWriter& writer) const
{
    CDiplomaticAction::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_versus, m_Versus);
}

bool CCallAllyAction::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_versus)
        return CDiplomaticAction::ReadMember(reader, token);
    ReadCountryMember(reader, m_Versus);
    // Any tag read with index 0 is replaced by the default tag, so a loaded call without a versus
    // equals the factory's empty one.
    if (m_Versus.GetIndex() == 0)
        m_Versus = CCountryTag();
    return true;
}

int CCallAllyAction::GetActionType() const
{
    return TOKEN_callaction;
}

CWar* CCallAllyAction::GetWar() const
{
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), m_Versus);
    return status != nullptr ? status->GetWar() : nullptr;
}

bool CCallAllyAction::IsValid() const
{
    // A recipient already fighting the versus, in whatever war, cannot be called against it.
    if (WarActionAtWar(m_Versus, GetRecipient()))
        return false;
    const CWar* war = GetWar();
    if (war == nullptr || CallSameRealFaction(m_Versus, GetRecipient()) || war->IsPartOfWar(GetRecipient()))
        return false;
    // The mark blocks only a new proposal. With the mark at 1 a second call with answer PROPOSE is
    // invalid, but ACCEPT or DECLINE still passes; without that exception the mark set by the
    // proposal would invalidate its own answer.
    return war->GetCallMark(GetRecipient().GetIndex()) == 0 || GetAnswer() != PROPOSE;
}

// Looks at the recipient's pacts, not the actor's, and walks the game's country list, so with
// several partners on the enemy side the first in that list is returned. The result is tested with
// IsValid by the callers.
CCountryTag CCallAllyAction::FindPactWithEnemySide(const CWar& war, bool actorAttacks) const
{
    const std::vector<CCountryTag>& enemies = actorAttacks ? war.GetDefenders() : war.GetAttackers();
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
    {
        if (country == nullptr || !IsCallRealTag(country->GetTag()))
            continue;
        const CDiplomacyStatus* status = WarActionStatus(GetRecipient(), country->GetTag());
        if (status != nullptr && status->HasNap() && CallOnSide(enemies, country->GetTag()))
            return country->GetTag();
    }
    return {};
}

// Decides whether the actor may offer the call. Normally the actor must lead its side, which means
// standing first in the attackers or defenders; a puppet recipient follows its own rules, and a
// pact with the enemy side rules the call out in either case.
bool CCallAllyAction::IsSelectable() const
{
    if (GetActor().GetIndex() == GetRecipient().GetIndex())
        return false;
    const CWar* war = GetWar();
    if (war == nullptr || CallSameRealFaction(m_Versus, GetRecipient()) || !war->IsLimited())
        return false;
    if (!HasWarActionInfluence(GetActor(), EDiplomacyDefine::CALLALLY_INFLUENCE_COST))
        return false;
    const std::vector<CCountryTag>& attackers = war->GetAttackers();
    const std::vector<CCountryTag>& defenders = war->GetDefenders();
    // Both lists must have an entry before front() is read below.
    if (attackers.empty() || defenders.empty())
        return false;
    const bool leadsAttackers = attackers.front() == GetActor();
    const bool leadsDefenders = defenders.front() == GetActor();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (recipient != nullptr && recipient->IsPuppet())
    {
        const CCountryTag& overlord = recipient->GetOverlord();
        // An overlord may call its own puppet while merely taking part in the war. A puppet of
        // someone else can be called only by the leader of the side on which its overlord already
        // fights: if A leads the attackers and B is among them, A may call B's puppet, but a
        // defender may not.
        if (overlord.GetIndex() == GetActor().GetIndex())
        {
            if (!war->IsPartOfWar(GetActor()))
                return false;
        }
        else if (!(leadsAttackers && CallOnSide(attackers, overlord)) &&
                 !(leadsDefenders && CallOnSide(defenders, overlord)))
            return false;
    }
    else if (!leadsAttackers && !leadsDefenders)
        return false;
    if (war->IsAttacker(GetActor()))
        return !FindPactWithEnemySide(*war, true).IsValid();
    if (war->IsDefender(GetActor()))
        return !FindPactWithEnemySide(*war, false).IsValid();
    return true;
}

// Returns the text for the player: the first refusal that applies, or the plain description when
// none does. A non-empty result therefore does not by itself mean that the call is refused.
std::string CCallAllyAction::CanDo() const
{
    if (std::string refusal = GetCommonRefusal(); !refusal.empty())
        return refusal;
    if (std::string refusal =
            GetInfluenceRefusal(WarActionDefine(EDiplomacyDefine::CALLALLY_INFLUENCE_COST), 2);
        !refusal.empty())
        return refusal;
    const CWar* war = GetWar();
    if (war != nullptr)
    {
        const bool leadsAttackers = !war->GetAttackers().empty() && war->GetAttackers().front() == GetActor();
        const bool leadsDefenders = !war->GetDefenders().empty() && war->GetDefenders().front() == GetActor();
        if (leadsAttackers || leadsDefenders)
        {
            // An actor that leads the attackers passes true and has the defenders searched; one
            // that leads the defenders passes false and has the attackers searched.
            const CCountryTag partner = FindPactWithEnemySide(*war, leadsAttackers);
            if (partner.IsValid())
            {
                CLocalisedText text("CAN_NOT_JOIN_WAR_NAP");
                text.SetParameter("COUNTRY", partner.GetName());
                return text.Format(GetCurrentTextFormat());
            }
        }
    }
    return GetLocalisedText("CALLDESC");
}

std::string CCallAllyAction::GetDescription() const
{
    CLocalisedText text("CALLNEWDESC");
    text.SetParameter("COUNTRY", GetRecipient().GetName());
    return text.Format(GetCurrentTextFormat()) + "\n" +
           GetInfluenceCostText(WarActionDefine(EDiplomacyDefine::CALLALLY_INFLUENCE_COST), 2);
}

int CCallAllyAction::GetAIAcceptance() const
{
    return CallDiploScoreWithObject("DiploScore_CallAlly", GetActor(), GetRecipient(), GetRecipient(),
                                    GetScoreActionObject(*this));
}

void CCallAllyAction::OpenDialog()
{
    // Only an unanswered call needs handling; this also keeps a call already accepted below from
    // being posted again.
    if (GetAnswer() != PROPOSE)
        return;
    if (GetValue())
    {
        const CWar* war = GetWar();
        if (war != nullptr && !war->IsPartOfWar(GetRecipient()))
            ProposalDialogs::Open(*this);
        return;
    }
    // The answer is set before the command is made, so that the command is built from an accepted
    // call. It is posted only when a player screen and a game session exist.
    SetAnswer(ACCEPT);
    const CPlayerScreen* view = CCurrentGameState::Get().GetInGameIdler();
    if (CSession* session = view != nullptr ? GetGameSession() : nullptr)
        session->PostCommand(MakeCommand());
}

bool CCallAllyAction::ExecuteAtOnce(const CCountryTag& actor, const CCountryTag& recipient, const CCountryTag& versus,
                                    bool value, int answer)
{
    // The call is a local object given its answer directly, so no proposal has to come first and
    // no call mark is needed. IsSelectable is not asked, which means that influence, leadership
    // and pacts do not stop it.
    CCallAllyAction call(actor, recipient, versus);
    call.SetValue(value);
    call.SetAnswer(answer);
    if (!call.IsValid())
        return false;
    call.MakeCommand()->Execute();
    return true;
}

void CCallAllyAction::Execute()
{
    CWar* war = GetWar();
    if (war == nullptr)
        return;
    switch (GetAnswer())
    {
    case PROPOSE:
        // Marks the recipient as called, which makes IsValid turn down another proposal until the
        // acceptance or refusal resets the mark to 0.
        war->SetCallMark(GetRecipient().GetIndex(), 1);
        if (!GetValue())
            PayWarActionInfluence(GetActor(), EDiplomacyDefine::CALLALLY_INFLUENCE_COST);
        return;
    case ACCEPT: ExecuteAcceptance(*war); return;
    case DECLINE: ExecuteRefusal(*war); return;
    default: return;
    }
}

void CCallAllyAction::EndTiesWithVersus() const
{
    CDiplomacyStatus* status = WarActionStatus(GetRecipient(), m_Versus);
    if (status == nullptr)
        return;
    EndWarActionRelation(status->GetAlliance());
    EndWarActionRelation(status->GetGuarantee());
    EndWarActionRelation(status->GetPact());
    EndUndeclaredWar(status->GetUndeclaredWar());
}

// Tells whether the recipient asks to lead the side it joins. The rules run in order and later
// ones override earlier ones. A first country with 10 owned provinces against a recipient with 25
// gives true, and equal numbers give false. A puppet recipient then loses the request, but a
// recipient that is the actor's overlord gets it whatever its size.
bool CCallAllyAction::AsksForLead(const CWar& war, bool attackers) const
{
    const std::vector<CCountryTag>& side = attackers ? war.GetAttackers() : war.GetDefenders();
    // The first country of the side counts as its leader; the actor stands in if the side is
    // empty.
    const CCountryTag reference = !side.empty() ? side.front() : GetActor();
    const CCountry* leader = reference.GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    const CCountry* actor = GetActor().GetCountry();
    bool request = leader != nullptr && recipient != nullptr &&
                   leader->GetNumberOfOwnedProvinces() < recipient->GetNumberOfOwnedProvinces();
    if (recipient != nullptr && recipient->IsPuppet())
        request = false;
    if (actor != nullptr && actor->IsPuppet() && actor->GetOverlord() == GetRecipient())
        request = true;
    return request;
}

// Applies the acceptance in a fixed order: ties with the enemy end, the recipient joins the
// actor's side, relations and casus belli change, and only then are the faction partners called,
// since their calls look up the recipient's own war with the versus.
void CCallAllyAction::ExecuteAcceptance(CWar& war)
{
    war.SetCallMark(GetRecipient().GetIndex(), 0);
    EndTiesWithVersus();
    const bool attackers = war.IsAttacker(GetActor());
    // Must be worked out before the recipient joins, because it compares the recipient with the
    // country that is first on the side at this moment.
    const bool request = AsksForLead(war, attackers);
    // Access is held separately for each direction, so both the recipient's status towards the
    // versus and the reverse one are cleared.
    if (CDiplomacyStatus* status = WarActionStatus(GetRecipient(), m_Versus))
        status->SetMilitaryAccess(false);
    if (CDiplomacyStatus* status = WarActionStatus(m_Versus, GetRecipient()))
        status->SetMilitaryAccess(false);
    CCountry* recipient = GetRecipient().GetCountry();
    if (attackers)
    {
        war.AddAttacker(true, request, GetRecipient());
        // A puppet following its own overlord into an attack is exempt from this casus belli.
        // Joining the defenders neither adds one here nor ends those between recipient and versus.
        if (recipient != nullptr && !(recipient->IsPuppet() && recipient->GetOverlord() == GetActor()))
            AddCasusBelliFor(m_Versus, GetRecipient());
        if (CDiplomacyStatus* status = WarActionStatus(GetRecipient(), m_Versus))
            EndAllCasusBelli(*status);
    }
    else
        war.AddDefender(true, request, GetRecipient());
    // The define is negated here, so a positive value lowers the relation.
    if (recipient != nullptr)
        recipient->ChangeRelation(m_Versus,
                                  -CFixedPoint::FromRaw(WarActionDefine(EDiplomacyDefine::WARDEC_WAR_DIPLOMACY_HIT)));
    // The cast gives all three pointers one type, without which the braced list could not be
    // deduced: m_Versus is not const in this method, while the other two tags are.
    for (const CCountryTag* tag : {&GetActor(), &GetRecipient(), static_cast<const CCountryTag*>(&m_Versus)})
        if (CCountry* country = tag->GetCountry())
            country->OnWarStatusChanged();
    const std::string targets = JoinWarActionNames(attackers ? war.GetDefenders() : war.GetAttackers());
    CallFactionPartners(war);
    ShowAcceptanceMessages(attackers, targets);
    RebuildAreaGroups();
}

// Each partner's call is a whole acceptance of its own, before this one's
// messages; members already fighting are dropped by the call's validity.
void CCallAllyAction::CallFactionPartners(const CWar& war) const
{
    const CCountry* recipient = GetRecipient().GetCountry();
    if (recipient == nullptr || !recipient->GetRules().GetValue(_RULE_ALLIANCE_GUARANTEE_))
        return;
    const CFaction& faction = recipient->GetFaction();
    if (faction.GetNumberOfMembers() == 0)
        return;
    // The members are copied first because every call below runs a whole acceptance, which should
    // not happen while the faction's own list is being walked.
    std::vector<CCountryTag> members;
    for (const CCountryTag& member : faction.GetMembers())
        members.push_back(member);
    // Each partner is called by the recipient, not by the original actor. A partner's acceptance
    // comes back to this method for its own faction; the chain ends because countries already in
    // the war fail IsValid.
    for (const CCountryTag& member : members)
        if (!war.IsDefender(member))
            ExecuteAtOnce(GetRecipient(), member, m_Versus, true, ACCEPT);
}

void CCallAllyAction::ShowAcceptanceMessages(bool attackers, const std::string& targets) const
{
    CExtraTexts extra{{"VERSUS", m_Versus.GetName()}, {"TARGETLIST", targets}};
    if (IsLocalPlayerCountry(GetActor()))
    {
        PlayAnswerSound();
        ShowActionMessage("MILALLHONOUR", GetRecipient(), extra);
    }
    else if (IsLocalPlayerCountry(GetRecipient()))
    {
        // Value yes tells the player that its country honoured the call. Value no, the call
        // accepted without a dialog, gets a faction war message instead, with separate texts for
        // attack and defence. Partners called by CallFactionPartners carry value yes and so get
        // the first kind.
        if (GetValue())
        {
            ShowActionMessage("WEMILALLHONOUR", GetActor(), extra);
            return;
        }
        const CCountry* actor = GetActor().GetCountry();
        extra.emplace_back("VICTIM", m_Versus.GetName());
        extra.emplace_back("FACTION", actor != nullptr ? actor->GetFaction().GetName() : std::string());
        ShowActionMessage(attackers ? "FACTIONWAROFF" : "FACTIONWARDEF", GetActor(), extra);
    }
    else
        ShowActionMessage("OTHERMILALLHONOUR", GetActor(), extra);
}

void CCallAllyAction::ExecuteRefusal(CWar& war)
{
    war.SetCallMark(GetRecipient().GetIndex(), 0);
    // The define is passed with its own sign, unlike the hit in ExecuteAcceptance, so it has to be
    // negative to lower the relation.
    if (CCountry* actor = GetActor().GetCountry())
        actor->ChangeRelation(GetRecipient(),
                              CFixedPoint::FromRaw(WarActionDefine(EDiplomacyDefine::ALLIANCE_REJECT_RELATION_CHANGE)));
    AddCasusBelliFor(GetRecipient(), GetActor());
    CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    CAlliance* alliance = status != nullptr ? status->GetAlliance() : nullptr;
    // Without an alliance between the two, the refusal ends here: the relation change and the
    // casus belli stand, but no message or sound follows.
    if (alliance == nullptr)
        return;
    EndWarActionRelation(alliance);
    const CExtraTexts extra{
        {"VERSUS", m_Versus.GetName()},
        {"TARGETLIST", JoinWarActionNames(war.IsAttacker(GetActor()) ? war.GetDefenders() : war.GetAttackers())}};
    if (IsLocalPlayerCountry(GetActor()))
    {
        PlayAnswerSound();
        ShowActionMessage("MILALLDISHONOUR", GetRecipient(), extra);
    }
    else if (IsLocalPlayerCountry(GetRecipient()))
        ShowActionMessage("WEMILALLDISHONOUR", GetActor(), extra);
    else
        ShowActionMessage("OTHERMILALLDISHONOUR", GetActor(), extra);
}
