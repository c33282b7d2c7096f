#pragma once
// A finished ladder game waiting to be rated: its winner (-1 for none), its
// losers and the players who drew, with the rating's two coefficients.

#include <cstdint>
#include <vector>

class CLadderCalculator
{
public:
    CLadderCalculator(std::int32_t winner, std::vector<std::int32_t> losers, std::vector<std::int32_t> drawers);

    double m_FirstCoefficient = 1.0;
    double m_SecondCoefficient = static_cast<double>(0.1f);
    std::int32_t m_Winner;
    std::vector<std::int32_t> m_Losers;
    std::vector<std::int32_t> m_Drawers;
    std::vector<std::int32_t> m_ThirdIds;
};
