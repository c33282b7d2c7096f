// The command that carries a diplomatic action, its answer rules and its
// execution on every machine.

#include "diplomacy/diplomatic_action_command.h"

#include "commands/command_members.h"
#include "country/country.h"
#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/diplomatic_action.h"
#include "diplomacy/diplomatic_action_registry.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"

namespace
{
// Brings one diplomatic action to the machines, checks it and runs it. Reading either fills in the
// action or spoils the command. IsValid tests the parties, the sender, the open offer and the
// human's choice, and leaves the action's own rules to IsValidAtOnce, which ExecuteAtOnce uses
// alone. The answer decides the path: 0 and 3 belong to the actor, 1 and 2 to the recipient, and
// IsValid refuses other values. Execute files a new act with the recipient, while an answer takes
// its offer off that list and is filed with the actor.
bool IsBaseKey(int token)
{
    return token == TOKEN_tickstamp || token == TOKEN_istargetasynchronous || token == TOKEN_identity ||
           token == TOKEN_machine;
}

bool IsAnswer(int answer)
{
    return answer == CDiplomaticAction::DECLINE || answer == CDiplomaticAction::ACCEPT;
}

// Both values are sent by the actor and dated anew in Execute, but only PROPOSE starts a
// diplomat's journey and is filed with the recipient.
bool IsActorsOwn(int answer)
{
    return answer == CDiplomaticAction::PROPOSE || answer == CDiplomaticAction::ANSWERED_ACT;
}

// What the rebuild of both countries shows on this machine: their diplomacy
// views while a game runs.
void RefreshDiplomacyViews(const CCountry* actor, const CCountry* recipient)
{
    const CCurrentGameState& state = CCurrentGameState::Get();
    CPlayerScreen* idler = state.IsGameRunning() ? state.GetInGameIdler() : nullptr;
    if (idler == nullptr)
        return;
    for (const CCountry* country : {actor, recipient})
        if (country != nullptr)
            idler->RefreshDiplomacyView(country->GetTag());
}
} // namespace

CDiplomaticActionCommand::CDiplomaticActionCommand() : CCommand(TYPE)
{
}

CDiplomaticActionCommand::CDiplomaticActionCommand(std::unique_ptr<CDiplomaticAction> action)
    : CCommand(TYPE), m_Action(std::move(action))
{
}

CDiplomaticActionCommand::CDiplomaticActionCommand(const CDiplomaticActionCommand& other)
    : CCommand(other), m_Spoilt(other.m_Spoilt)
{
    if (other.m_Action == nullptr)
        return;
    m_Action = other.m_Action->Clone();
    // Clone has set this date back to the action's own date; without the line a copied command
    // would be written differently from its source.
    m_Action->SetLastCommandDate(other.m_Action->GetLastCommandDate());
}

CDiplomaticActionCommand::~CDiplomaticActionCommand() = default;

void CDiplomaticActionCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    if (m_Action != nullptr)
        writer.WriteObjectMember(m_Action->GetActionType(), *m_Action);
}

// Base keys are tested first, so they are still read after the command is spoilt. The other paths
// consume the value and return true, which keeps the reader in step with the keys that follow.
bool CDiplomaticActionCommand::ReadMember(CReader& reader, int token)
{
    if (IsBaseKey(token))
        return CCommand::ReadMember(reader, token);
    if (m_Spoilt)
    {
        reader.SkipValue();
        return true;
    }
    // A spoilt command carries no action, so that it writes (and is passed
    // on) as the empty command, which no machine runs.
    if (m_Action != nullptr && IsDiplomaticActionType(token))
    {
        reader.ReportMalformed(reader.GetKeyText());
        reader.SkipValue();
        Spoil();
        return true;
    }
    // A second action was caught above, so what arrives here is a key that names no action type,
    // whether or not an action has been read.
    if (m_Action != nullptr || !IsDiplomaticActionType(token))
    {
        LOG(LOG_CATEGORY_ERROR) << "Unknown diplomatic action '" << reader.GetKeyText() << "' in "
                                << reader.GetPath() << " # " << reader.GetLine() << ": the command is dropped"
                                << std::endl;
        reader.SkipValue();
        Spoil();
        return true;
    }
    // Set before the block is read, so that the next action key counts as a second one.
    m_Action = CreateDiplomaticAction(token);
    reader.ReadBlock(*m_Action);
    return true;
}

// Dropping the action alone would not do: with m_Action null again, the next action key would
// create a new one. The flag prevents that.
void CDiplomaticActionCommand::Spoil()
{
    m_Action.reset();
    m_Spoilt = true;
}

std::unique_ptr<CCommand> CDiplomaticActionCommand::Clone(const std::string&) const
{
    return std::make_unique<CDiplomaticActionCommand>(*this);
}

bool CDiplomaticActionCommand::IsValid() const
{
    // Comes first because the private tests below use m_Action without checking it.
    if (m_Action == nullptr || m_Spoilt)
        return false;
    const CCountryTag& actor = m_Action->GetActor();
    const CCountryTag& recipient = m_Action->GetRecipient();
    if (actor.GetIndex() == 0 || recipient.GetIndex() == 0 || actor == recipient || actor.GetCountry() == nullptr ||
        recipient.GetCountry() == nullptr)
        return false;
    if (!IsSentByController())
        return false;
    // Executing an answer removes its offer from the recipient's list, so a second answer to the
    // same offer finds none and is refused.
    if (IsAnswer(m_Action->GetAnswer()) && !AnswersOpenOffer())
        return false;
    return PassesHumanChoice() && IsValidAtOnce();
}

// Follows the same split by answer as IsSentByController; the two must be changed together.
int CDiplomaticActionCommand::GetControllingCountry() const
{
    if (m_Action == nullptr)
        return 0;
    const int answer = m_Action->GetAnswer();
    if (IsActorsOwn(answer))
        return m_Action->GetActor().GetIndex();
    if (IsAnswer(answer))
        return m_Action->GetRecipient().GetIndex();
    return 0;
}

bool CDiplomaticActionCommand::IsSentByController() const
{
    const int answer = m_Action->GetAnswer();
    if (IsActorsOwn(answer))
        return SenderControls(*this, m_Action->GetActor());
    if (IsAnswer(answer))
        return SenderControls(*this, m_Action->GetRecipient());
    return false;
}

bool CDiplomaticActionCommand::AnswersOpenOffer() const
{
    const CCountry* recipient = m_Action->GetRecipient().GetCountry();
    return m_Action->IsOffer() && recipient != nullptr && recipient->FindOpenOffer(*m_Action) != nullptr;
}

// What the diplomacy screen refuses a human, the human's command may not do.
bool CDiplomaticActionCommand::PassesHumanChoice() const
{
    if (!IsActorsOwn(m_Action->GetAnswer()))
        return true;
    const int controller = CCurrentGameState::Get().GetController(m_Action->GetActor().GetIndex());
    // Only a country run by the computer may skip IsSelectable.
    return controller == CGameState::CONTROLLER_AI || m_Action->IsSelectable();
}

// Repeats the test for an empty or spoilt command because ExecuteAtOnce comes here without
// IsValid.
bool CDiplomaticActionCommand::IsValidAtOnce() const
{
    if (m_Action == nullptr || m_Spoilt || !m_Action->KeepsStandingRules() || !m_Action->IsValid())
        return false;
    // Only a new proposal waits for the diplomat. An answer names the same actor and recipient as
    // its offer, so the journey begun by that offer would otherwise block it for 168 hours.
    if (m_Action->GetAnswer() != CDiplomaticAction::PROPOSE || !m_Action->NeedsDiplomat())
        return true;
    const CCountry* actor = m_Action->GetActor().GetCountry();
    return actor == nullptr || !actor->HasDiplomatEnroute(m_Action->GetRecipient());
}

bool CDiplomaticActionCommand::ExecuteAtOnce()
{
    if (!IsValidAtOnce())
        return false;
    Execute();
    return true;
}

void CDiplomaticActionCommand::Execute()
{
    if (m_Action == nullptr)
        return;
    CDiplomaticAction& action = *m_Action;
    // Read once before the action runs, so the later branches keep to this value even if the
    // action changes its answer.
    const int answer = action.GetAnswer();
    // The payload's date is the maker's word: every machine dates a new act
    // by the hour it runs, so that no sender picks the diplomat's or a
    // treaty's dates.
    if (IsActorsOwn(answer))
        action.SetDate(GetGameDate());
    // Tested again at the hour of execution, after the new date is set and before either country
    // is touched.
    if (!action.IsValid())
        return;
    CCountry* actor = action.GetActor().GetCountry();
    CCountry* recipient = action.GetRecipient().GetCountry();
    // Has to precede action.Execute: the offer is found by comparing written members, which the
    // run might change.
    if (IsAnswer(answer) && recipient != nullptr)
        recipient->RemoveIncomingProposal(recipient->FindOpenOffer(action));
    if (answer == CDiplomaticAction::PROPOSE && action.GetActionType() != TOKEN_callaction && actor != nullptr)
        if (CDiplomacyStatus* status = actor->GetRelation(action.GetRecipient().GetIndex()))
        {
            // An act run at noon on the 1st stores noon on the 8th. This is set before the action
            // runs, so the action already finds its diplomat under way.
            COrvDate arrival = action.GetDate();
            arrival.AddHours(CDiplomaticAction::DIPLOMAT_HOURS);
            status->SetLastSendDiplomat(arrival);
        }
    // A flag left from an earlier run would make this one skip a rebuild it still owes.
    action.ClearRebuiltBothLast();
    action.Execute();
    if (answer == CDiplomaticAction::PROPOSE)
    {
        // The list gets a clone, as the command keeps its own action. A new act ends here, without
        // the rebuild below.
        if (recipient != nullptr)
            recipient->AddIncomingProposal(action.Clone());
        return;
    }
    // The copy carries a non-zero answer, so it does not count as an open offer in the actor's
    // list.
    if (actor != nullptr)
        actor->AddIncomingProposal(action.Clone());
    // The rebuild reads nothing that the answer's filing or the rebuild
    // itself changes: a second one would find all as the first left it.
    if (action.HasRebuiltBothLast())
    {
        // The relations are already rebuilt, so only this machine's views remain to be brought up
        // to date.
        RefreshDiplomacyViews(actor, recipient);
        return;
    }
    if (actor != nullptr)
        actor->RefreshRelations();
    if (recipient != nullptr)
        recipient->RefreshRelations();
}
