// The answer dialogs by proposal class.

#include "screens/diplomacy/diplomacydialogs/answer_dialog_makers.h"

#include "application/orv_idler.h"
#include "diplomacy/diplomatic_action.h"
#include "diplomacy/proposal_dialogs.h"
#include "persistence/keywords.h"
#include "screens/diplomacy/diplomacydialogs/answer_dialogs.h"
#include "screens/diplomacy/diplomacydialogs/ask_join_war.h"

namespace
{
// Builds the dialog through the given maker and passes it to the current view with its icon number
// and the country that proposed it.
template <class TDialog>
void Hand(TDialog* (*make)(COrvIdler&, const CDiplomaticAction&), int stripType, const CDiplomaticAction& action)
{
    COrvIdler& view = COrvIdler::GetCurrent();
    // Tested before the maker runs, because a dialog made without an interface would have no one
    // to hand it to.
    if (view.GetGui() == nullptr)
        return;
    view.AddDiplomaticProposal(make(view, action), stripType, action.GetActor());
}

// TDialog is named explicitly because a lambda's type cannot be used to deduce a function pointer
// parameter. The lambda captures nothing, which is what allows the conversion.
template <class TDialog, int STRIP_TYPE>
void Make(const CDiplomaticAction& action)
{
    Hand<TDialog>([](COrvIdler& view, const CDiplomaticAction& proposal) { return new TDialog(view, proposal); },
                  STRIP_TYPE, action);
}

// The form is a template argument and not a captured value, so the lambda still converts to a
// plain function pointer.
template <int STRIP_TYPE, CAskLendLease::EForm FORM>
void MakeLendLease(const CDiplomaticAction& action)
{
    Hand<CAskLendLease>(
        [](COrvIdler& view, const CDiplomaticAction& proposal) { return new CAskLendLease(view, proposal, FORM); },
        STRIP_TYPE, action);
}
} // namespace

void AnswerDialogs::Register()
{
    using ProposalDialogs::Register;
    // The using declaration above is needed: inside this function the bare name would otherwise
    // find this function itself, which takes no arguments.
    Register(TOKEN_peace_action, &Make<CAskPeace, PEACE>);
    Register(TOKEN_allianceaction, &Make<CAskAlliance, ALLIANCE>);
    Register(TOKEN_trade_action, &Make<CAskTrade, TRADE>);
    Register(TOKEN_milaccess, &Make<CAskMilitaryAccess, ASK_MILITARY_ACCESS>);
    Register(TOKEN_offermilaccess, &Make<CAskOfferMilitaryAccess, OFFER_MILITARY_ACCESS>);
    Register(TOKEN_callaction, &Make<CAskJoinWar, CALL_TO_WAR>);
    Register(TOKEN_nap, &Make<CAskNap, NON_AGGRESSION>);
    Register(TOKEN_faction_action, &Make<CAskFaction, FACTION>);
    Register(TOKEN_send_expedition, &Make<CAskExpedition, EXPEDITION>);
    Register(TOKEN_licence_technology, &Make<CAskBuyLicence, LICENCE>);
    Register(TOKEN_debtaction_action, &Make<CAskDebt, DEBT>);
    Register(TOKEN_request_lendlease, &MakeLendLease<LEND_LEASE_REQUEST, CAskLendLease::REQUEST>);
    Register(TOKEN_offer_lendlease, &MakeLendLease<LEND_LEASE_OFFER, CAskLendLease::OFFER>);
}
