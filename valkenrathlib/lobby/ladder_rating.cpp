// The Elo rating of finished ladder games.

#include "lobby/ladder_rating.h"

#include "lobby/ladder_calculator.h"

#include <cmath>

namespace
{
constexpr double BASE_K = 32.0;
constexpr double WIN = 1.0;
constexpr double DRAW = 0.5;
constexpr double LOSS = 0.0;
} // namespace

std::map<std::int32_t, double> LadderRating::ResultsOf(const CLadderCalculator& calculator)
{
    std::map<std::int32_t, double> results;
    for (const std::int32_t loser : calculator.m_Losers)
        results.emplace(loser, LOSS);
    for (const std::int32_t drawer : calculator.m_Drawers)
        results[drawer] = DRAW;
    if (calculator.m_Winner >= 0)
        results[calculator.m_Winner] = WIN;
    return results;
}

double LadderRating::ExpectedScore(double own, double othersMean)
{
    return 1.0 / (1.0 + std::pow(10.0, (othersMean - own) / 400.0));
}

LadderRating::CScores LadderRating::Rate(const CLadderCalculator& calculator, const CScores& before)
{
    std::map<std::int32_t, double> results = ResultsOf(calculator);
    std::erase_if(results, [&before](const auto& entry) { return !before.contains(entry.first); });
    CScores after;
    if (results.size() < 2)
        return after;
    double total = 0.0;
    for (const auto& entry : results)
        total += before.at(entry.first);
    const double k = BASE_K * calculator.m_FirstCoefficient;
    const double others = static_cast<double>(results.size() - 1);
    for (const auto& [id, result] : results)
    {
        const double own = before.at(id);
        const double expected = ExpectedScore(own, (total - own) / others);
        after[id] = static_cast<int>(std::lround(own + k * (result - expected)));
    }
    return after;
}
