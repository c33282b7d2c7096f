// A country's incoming proposals: the copies of the diplomatic actions that
// reached it, kept alike on every machine.

#include "country/country.h"

#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomatic_action.h"
#include "diplomacy/diplomatic_action_registry.h"
#include "persistence/keywords.h"

#include <algorithm>

// Creates diplomatic actions in this country's name and manages the list of those that came in to
// it. A new action is handed to the caller and not listed here; an unknown type gives null. The
// list owns what AddIncomingProposal puts in, so a pointer lent by FindOpenOffer is dead once its
// entry is removed, cleared or pruned.
std::unique_ptr<CDiplomaticAction> CCountry::MakeDiplomaticAction(int type, const CCountryTag& recipient,
                                                                   bool value) const
{
    std::unique_ptr<CDiplomaticAction> action = CreateDiplomaticAction(type);
    if (action == nullptr)
        return nullptr;
    action->SetActor(m_Tag);
    action->SetRecipient(recipient);
    action->SetValue(value);
    action->SetDate(GetGameDate());
    action->SetLastCommandDate(GetGameDate());
    return action;
}

void CCountry::AddIncomingProposal(std::unique_ptr<CDiplomaticAction> action)
{
    if (action == nullptr)
        return;
    // Only the command date is set to the day of arrival. The action's own date stays, and pruning
    // measures age by that one.
    action->SetLastCommandDate(GetGameDate());
    m_IncomingProposals.push_back(std::move(action));
}

const CDiplomaticAction* CCountry::FindOpenOffer(const CDiplomaticAction& answer) const
{
    // The earliest arrival wins if several open offers match.
    for (const std::unique_ptr<CDiplomaticAction>& offer : m_IncomingProposals)
        if (offer->IsOpenOffer() && answer.IsAnswerTo(*offer))
            return offer.get();
    return nullptr;
}

void CCountry::RemoveIncomingProposal(const CDiplomaticAction* action)
{
    const auto found = std::find_if(m_IncomingProposals.begin(), m_IncomingProposals.end(),
                                    [action](const auto& entry) { return entry.get() == action; });
    // Erasing destroys the action, so the caller's pointer is void afterwards. Null or an unlisted
    // action changes nothing.
    if (action != nullptr && found != m_IncomingProposals.end())
        m_IncomingProposals.erase(found);
}

bool CCountry::HasIncomingTradeOffer() const
{
    return std::any_of(m_IncomingProposals.begin(), m_IncomingProposals.end(), [](const auto& action) {
        return action->GetActionType() == TOKEN_trade_action && action->GetAnswer() == CDiplomaticAction::PROPOSE;
    });
}

void CCountry::ClearIncomingProposals()
{
    m_IncomingProposals.clear();
}

void CCountry::PruneIncomingProposals()
{
    COrvDate oldest = GetGameDate();
    oldest.AddMonths(-PROPOSAL_LIFE_MONTHS);
    // An offer dated exactly on the limit is kept; closed or no longer valid ones go at any age.
    std::erase_if(m_IncomingProposals, [&oldest](const std::unique_ptr<CDiplomaticAction>& action) {
        return !action->IsOpenOffer() || action->GetDate() < oldest || !action->IsValid();
    });
}
