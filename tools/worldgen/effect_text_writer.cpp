// The texts of the script effects' tooltips.

#include "worldgen/effect_text_writer.h"

// Returns the fixed table of texts for the script effects' tooltips, as pairs of key and English
// text. Placeholders between dollar signs stay unfilled here, and each call builds the same rows
// again.
std::vector<SLocalisationRow> GetEffectTextRows()
{
    // Spies and practical experience have separate rows for more and less, so the wording carries
    // the direction and the value needs no sign: 2 reads "2 more spies in" or "2 spies withdrawn
    // from". Revolt risk, manpower and leadership use one row each with a $DIRECTION$ word.
    return {
        {"GAIN", "gain"},
        {"LOSE", "lose"},
        {"RANDOM_EFFECT", "$CHANCE$% chance: "},
        {"RANDOM_LIST_EFFECT", "One of $SIZE$ outcomes:\n"},
        {"NO_EFFECT", "Nothing happens"},
        {"NEW_CORE_EFFECT", "Gains national claims on $NEW$"},
        {"LOSE_CORE_EFFECT", "Gives up national claims on $LOSE$"},
        {"CAPITAL_CHANGE", "The capital moves to $NEW$"},
        {"CREATE_REBELS", "$TYPE$ rise in $WHERE$ ($SIZE$ units)"},
        {"CHANGE_CONTROLLER_EFFECT", "$WHERE$ passes under the control of $WHO$"},
        {"SECEDE_PROVINCE", "$WHERE$ secedes to $WHO$"},
        {"CREATE_REVOLT", "A revolt of $SIZE$ units breaks out in $WHERE$"},
        {"REVOLTRISK_EFFECT", "Revolt risk: $DIRECTION$ $VALUE$ in $WHERE$"},
        {"PROV_MANPOWER", "Manpower: $DIRECTION$ $VALUE$ in $WHERE$"},
        {"PROV_LEADERSHIP", "Leadership: $DIRECTION$ $VALUE$ in $WHERE$"},
        {"ADD_SUB_UNIT_EFFECT", "A new $UNIT$ is raised in $WHERE$"},
        {"ADD_SPIES_EFFECT", "$VAL$ more spies in $TARGET$"},
        {"REMOVE_SPIES_EFFECT", "$VAL$ spies withdrawn from $TARGET$"},
        {"LOCAL_INTEL_BOOST", "Our agents watch the forces around $PROVINCE$"},
        {"ADD_PRACTICAL_EFFECT", "Practical experience: $VAL$ more in $TARGET$"},
        {"REDUCE_PRACTICAL_EFFECT", "Practical experience: $VAL$ less in $TARGET$"},
        {"EFF_STRAT_RES", "The province now yields $WHICH$"},
        {"EFF_NO_MORE_RES", "The province no longer yields a strategic resource"},
    };
}
