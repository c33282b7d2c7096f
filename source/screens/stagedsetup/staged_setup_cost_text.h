#pragma once

// The cost line of the staged setup's tooltips: the figure in green when
// the stage's points cover it, in red when they do not.

#include <string>

std::string FormatStagedCostText(const std::string& figure, bool affordable);
