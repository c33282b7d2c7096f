// One evaluation of the alert strip: every kind tested in the strip's
// order, and when each kind's tooltip text is made anew.

#include "screens/alerts/alert_manager.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "screens/alerts/alert_tests.h"

namespace
{
// Runs one pass over the alert kinds and hands each result, as an SOutcome, to Apply before the
// next kind is tested. Evaluate decides which kinds may be tested, EvaluateKind routes each to its
// test or to a helper, and the helpers decide whether the tooltip text is to be made anew. For
// that, some of them compare the fresh result with what the manager kept from the pass before, so
// the old value must be read before the test overwrites it.
bool IsScenarioProof(int kind)
{
    return kind == CAlertManager::VICTORY_CONDITIONS || kind == CAlertManager::ALLIED_OBJECTIVES;
}
} // namespace

void CAlertManager::Evaluate()
{
    CCurrentGameState& game = CCurrentGameState::Get();
    const CCountryTag& tag = game.GetLocalTag();
    const CCountry* country = tag.IsValid() ? tag.GetCountry() : nullptr;
    const bool scenario = game.GetScenario() != nullptr;
    for (const int kind : EVALUATION_ORDER)
    {
        // A default outcome counts as evaluated and not holding, so Apply takes down the icon of a
        // kind skipped here, as when there is no local country. LACK_OF_TROOPS in a scenario is
        // marked as not evaluated instead, and Apply leaves its icon as it stands.
        SOutcome outcome;
        if (scenario && kind == LACK_OF_TROOPS)
            outcome.m_Evaluated = false;
        else if (country != nullptr && (!scenario || IsScenarioProof(kind)))
            outcome = EvaluateKind(kind, *country, game);
        Apply(kind, outcome);
    }
}

CAlertManager::SOutcome CAlertManager::EvaluateKind(int kind, const CCountry& country, const CGameState& game)
{
    const CHumanPlayer& player = CCurrentGameState::Get().GetLocalHumanPlayer();
    SOutcome outcome;
    switch (kind)
    {
    // The kinds answered with a plain yes or no never ask for a refresh. Two of them keep the text
    // the constructor rendered; GetTooltip builds the text of the victory conditions and allied
    // objectives on request.
    case 7: outcome.m_Holds = AlertTests::TestFreeTechSlots(country, player); return outcome;
    case 13: outcome.m_Holds = AlertTests::TestMobilizedInPeace(country); return outcome;
    case VICTORY_CONDITIONS: outcome.m_Holds = AlertTests::TestVictoryConditions(country, game); return outcome;
    case ALLIED_OBJECTIVES: outcome.m_Holds = AlertTests::TestAlliedObjectives(country, game); return outcome;
    case REVOLT_RISK: return outcome;
    case TROOPS_IN_FOREIGN_TERRITORY: return EvaluateProvinces(country);
    case CAN_INVITE_TO_FACTION: return EvaluateInvitations(country, game);
    case NATIONAL_DECISIONS: return EvaluateDecisions(country);
    default: return EvaluateListedKind(kind, country, game);
    }
}

// The kinds whose lines replace the tooltip's text whenever they hold (the
// deployments only when they changed).
CAlertManager::SOutcome CAlertManager::EvaluateListedKind(int kind, const CCountry& country, const CGameState& game)
{
    const CHumanPlayer& player = CCurrentGameState::Get().GetLocalHumanPlayer();
    SAlertResult result;
    bool changed = true;
    switch (kind)
    {
    case NAP_EXPIRY: result = AlertTests::TestNapExpiry(country, game, &m_Pacts); break;
    case DEPLOYABLE_UNITS:
    {
        // The sum of the deployments' ids stands for the list: ids 5 and 7 give 12, and when 7 is
        // gone the sum of 5 asks for new text.
        std::uint32_t sum = 0;
        result = AlertTests::TestDeployableUnits(country, &sum);
        changed = sum != m_DeploymentSum;
        m_DeploymentSum = sum;
        break;
    }
    case 5: result = AlertTests::TestResourcePanic(country, player); break;
    case 6: result = AlertTests::TestPossibleLaw(country, player); break;
    case 8: result = AlertTests::TestWastedIC(country, player); break;
    case 9: result = AlertTests::TestTechFarAhead(country, player, game); break;
    case LACK_OF_TROOPS: result = AlertTests::TestLackOfTroops(country); break;
    // Of the kinds EvaluateKind passes on, only 11 is left for this branch.
    default: result = AlertTests::TestBadSupply(country); break;
    }
    SOutcome outcome;
    outcome.m_Holds = result.m_Holds;
    outcome.m_Refresh = result.m_Holds && changed;
    outcome.m_ListText = std::move(result.m_Lines);
    return outcome;
}

CAlertManager::SOutcome CAlertManager::EvaluateProvinces(const CCountry& country)
{
    // A copy, because the test clears and refills m_Provinces. The comparison also sees a change
    // of order.
    const std::vector<const CProvince*> previous = m_Provinces;
    SAlertResult result = AlertTests::TestTroopsInForeignTerritory(country, &m_Provinces);
    SOutcome outcome;
    outcome.m_Holds = result.m_Holds;
    // Only an icon already shown is refreshed here; ShowAlert sets the text of one that is just
    // appearing.
    outcome.m_Refresh = result.m_Holds && IsShown(TROOPS_IN_FOREIGN_TERRITORY) && previous != m_Provinces;
    outcome.m_ListText = std::move(result.m_Lines);
    return outcome;
}

CAlertManager::SOutcome CAlertManager::EvaluateInvitations(const CCountry& country, const CGameState& game)
{
    std::vector<CCountryTag>& invitable = m_CountryLists[CAN_INVITE_TO_FACTION];
    // Read before the test clears the list. Apply later renders the names from this same member,
    // so no text travels in the outcome.
    const std::size_t previous = invitable.size();
    SOutcome outcome;
    outcome.m_Holds = AlertTests::TestCanInviteToFaction(country, game, &invitable);
    outcome.m_Refresh = invitable.size() != previous;
    return outcome;
}

CAlertManager::SOutcome CAlertManager::EvaluateDecisions(const CCountry& country)
{
    SAlertResult result = AlertTests::TestNationalDecisions(country);
    SOutcome outcome;
    outcome.m_Holds = result.m_Holds;
    outcome.m_Refresh = result.m_Holds && IsShown(NATIONAL_DECISIONS) && result.m_Lines.size() != m_DecisionTextLength;
    // Stored after the comparison and before the move below, which leaves the string's content
    // unspecified. It is kept even when the kind does not hold.
    m_DecisionTextLength = result.m_Lines.size();
    outcome.m_ListText = std::move(result.m_Lines);
    return outcome;
}
