#pragma once
// The rating of a finished ladder game by the Elo rule: each player's
// expected score against the mean score of the others, a win counting 1, a
// draw 0.5 and a loss 0, K = 32 times the calculator's first coefficient, the
// new scores rounded to integers. The second coefficient has no part in it.

#include <cstdint>
#include <map>

class CLadderCalculator;

namespace LadderRating
{
// The players' scores before the game, by user id.
using CScores = std::map<std::int32_t, int>;

// The players of the game: the winner (1), the drawers (0.5) and the losers
// (0); a winner who also drew counts as the winner.
std::map<std::int32_t, double> ResultsOf(const CLadderCalculator& calculator);
// The expected score of a player against the others' mean score.
double ExpectedScore(double own, double othersMean);
// The new scores of the game's players that have a score; a game of fewer
// than two such players changes none.
CScores Rate(const CLadderCalculator& calculator, const CScores& before);
} // namespace LadderRating
