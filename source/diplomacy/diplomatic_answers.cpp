// The computer's and the tutorial's answers to open offers.

#include "diplomacy/diplomatic_answers.h"

#include "country/country.h"
#include "diplomacy/diplomatic_action.h"
#include "diplomacy/diplomatic_action_command.h"
#include "diplomacy/diplomatic_score.h"
#include "maths/mersenne_twister.h"
#include "persistence/keywords.h"

namespace
{
// Works on a clone because the offer is const and stays in the country's list. The answer has to
// be set before MakeCommand, as the command is made from the reply's state at that moment.
std::unique_ptr<CCommand> MakeAnswer(const CDiplomaticAction& offer, int answer)
{
    std::unique_ptr<CDiplomaticAction> reply = offer.Clone();
    reply->SetAnswer(answer);
    return reply->MakeCommand();
}
} // namespace

std::vector<std::unique_ptr<CCommand>> MakeComputerAnswers(const CCountry& country, CMersenneTwister& random)
{
    std::vector<std::unique_ptr<CCommand>> answers;
    bool tradeAccepted = false;
    for (const std::unique_ptr<CDiplomaticAction>& offer : country.GetIncomingProposals())
    {
        if (!offer->IsOpenOffer())
            continue;
        const int score = offer->GetAIAcceptance();
        // The score is tested first so that a hopeless offer takes no number from the stream: a
        // score of 30 leaves the stream where it was, 31 advances it by one. Changing this order
        // would shift all later draws.
        const bool accepts =
            score >= LOWEST_ACCEPTED_SCORE && AcceptsOffer(score, static_cast<std::uint32_t>(random.Next()));
        const bool trade = offer->GetActionType() == TOKEN_trade_action;
        // A held-back trade has already used its draw but gets no answer, so it is still open next
        // time. Declined trades are answered even after an accepted one.
        if (accepts && trade && tradeAccepted)
            continue;
        tradeAccepted = tradeAccepted || (accepts && trade);
        answers.push_back(MakeAnswer(*offer, accepts ? CDiplomaticAction::ACCEPT : CDiplomaticAction::DECLINE));
    }
    return answers;
}

// Uses neither score nor draw, and has no limit of one trade at a time as MakeComputerAnswers has.
std::vector<std::unique_ptr<CCommand>> MakeTutorialAcceptances(const CCountry& country)
{
    std::vector<std::unique_ptr<CCommand>> answers;
    for (const std::unique_ptr<CDiplomaticAction>& offer : country.GetIncomingProposals())
        if (offer->IsOpenOffer())
            answers.push_back(MakeAnswer(*offer, CDiplomaticAction::ACCEPT));
    return answers;
}
