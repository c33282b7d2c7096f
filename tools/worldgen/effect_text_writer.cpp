// The texts of the script effects' tooltips.

#include "worldgen/effect_text_writer.h"

std::vector<SLocalisationRow> GetEffectTextRows()
{
    return {
        {"GAIN", "gain"},
        {"LOSE", "lose"},
        {"RANDOM_EFFECT", "$CHANCE$% chance: "},
        {"RANDOM_LIST_EFFECT", "One of $SIZE$ outcomes:\n"},
        {"NO_EFFECT", "Nothing happens"},
    };
}
