// The in-game element tooltips: which panel, provider or text answers for
// the element under the mouse, and where its box stands.

#include "application/in_game_idler.h"

STooltip CInGameIdler::GetElementTooltip(const CGuiObject* element) const
{
    return GetUpdateableTooltip(element);
}

STooltip CInGameIdler::GetGeneralTooltip(const CGuiObject*) const
{
    return STooltip();
}
