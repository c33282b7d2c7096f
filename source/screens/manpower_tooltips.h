#pragma once
// The tooltips of a country's officers and manpower, which the top bar and
// the staged setup's bar show: the officers against the need and the day's
// new officers, and the manpower in use against the need, the month's gain
// and the base it grows from, each with the modifiers behind it.

#include "gui/tooltip.h"

class CCountryTag;

STooltip GetOfficerTooltip(const CCountryTag& tag);
STooltip GetManpowerTooltip(const CCountryTag& tag);
