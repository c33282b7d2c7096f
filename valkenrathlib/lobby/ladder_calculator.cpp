// A ladder game waiting to be rated.

#include "lobby/ladder_calculator.h"

#include "platform/log.h"

CLadderCalculator::CLadderCalculator(std::int32_t winner, std::vector<std::int32_t> losers,
                                     std::vector<std::int32_t> drawers)
    : m_Winner(winner), m_Losers(std::move(losers)), m_Drawers(std::move(drawers))
{
    LOG(LOG_CATEGORY_METASERVER) << "Calculator: Creating calculator. Winner is " << m_Winner << std::endl;
}
