/*
 * Puts the figure between a colour marker with G or R and a marker with "!", then inserts it as
 * COST into CGM_TOOLTIP_COST.
 */
#include "screens/stagedsetup/staged_setup_cost_text.h"

#include "text/localised_text.h"

namespace
{
constexpr char COLOUR_CODE = '\xA7';
} // namespace

std::string FormatStagedCostText(const std::string& figure, bool affordable)
{
    const std::string cost =
        std::string(1, COLOUR_CODE) + (affordable ? "G" : "R") + figure + COLOUR_CODE + "!";
    return GetLocalisedTextWithParameter("COST", "CGM_TOOLTIP_COST", cost);
}
