// The table of answer-dialog makers.

#include "diplomacy/proposal_dialogs.h"

#include "diplomacy/diplomatic_action.h"

#include <map>

namespace
{
// Read and written on the main thread only: the proposal pass and the
// screens' start.
std::map<int, ProposalDialogs::FMaker>& Makers()
{
    static std::map<int, ProposalDialogs::FMaker> makers;
    return makers;
}
} // namespace

void ProposalDialogs::Register(int actionType, FMaker maker)
{
    if (maker == nullptr)
        Makers().erase(actionType);
    else
        Makers()[actionType] = maker;
}

bool ProposalDialogs::Open(const CDiplomaticAction& action)
{
    const auto found = Makers().find(action.GetActionType());
    if (found == Makers().end())
        return false;
    found->second(action);
    return true;
}

bool ProposalDialogs::OpenIfOpenOffer(const CDiplomaticAction& action, bool needsOfferFlag)
{
    if (action.GetAnswer() != CDiplomaticAction::PROPOSE || (needsOfferFlag && !action.GetValue()))
        return false;
    return Open(action);
}
