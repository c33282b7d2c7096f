#pragma once
// The answer dialogs of proposals to the local player, one maker a proposal
// class, keyed by the action's type token. The screens fill the table; where
// none stands (a headless game) an open proposal opens nothing.

class CDiplomaticAction;

namespace ProposalDialogs
{
// Builds the answer dialog of the action and hands it to the screen.
using FMaker = void (*)(const CDiplomaticAction& action);

// A later maker of the same type replaces the earlier; null removes it.
void Register(int actionType, FMaker maker);
// Whether a maker of the action's type stood and was called.
bool Open(const CDiplomaticAction& action);
// Open, for a proposal that is still unanswered and, where the class asks
// for it, carries the offer flag.
bool OpenIfOpenOffer(const CDiplomaticAction& action, bool needsOfferFlag);
} // namespace ProposalDialogs
