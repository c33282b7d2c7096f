#pragma once
// The game rules in the sample world: the "rule" block of a faction's
// definition, and the localisation rows the rule texts look up.

#include "worldgen/localisation_writer.h"

#include <string>
#include <vector>

struct SRuleSettings
{
    bool m_LimitedWar = false;
    bool m_AllianceGuarantee = false;
    bool m_FreeResourceGifts = false;
};

// "rule =" and a block with the three rules as yes or no, at the given depth
// of tabs (LF line ends), for a faction definition to embed.
std::string BuildRuleBlock(const SRuleSettings& settings, int depth = 1);

// The names of the four rules and "YES" and "NO", each once.
std::vector<SLocalisationRow> GetRuleTextRows();
