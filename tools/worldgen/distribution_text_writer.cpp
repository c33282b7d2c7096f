// The slider texts of the sample world.

#include "worldgen/distribution_text_writer.h"

// Returns the fixed table of texts for the sliders: their names, the need button's label and the
// lines of their tooltips. The rows are constants with placeholders between dollar signs, built
// anew on each call, and nothing is filled in here.
std::vector<SLocalisationRow> GetDistributionTextRows()
{
    // A percent sign after a closing dollar sign is literal: with 40 for $VAL$, "DCG_UPGRADE_BAD"
    // reads "Upgrades get 40% of what they need." Some texts end in a line break or a space, such
    // as "DCG_TOTAL_NEED" and "DCG_UPGRADE", so that a following text can be joined straight on;
    // trimming them would run the sentences together.
    return {
        {"DISTRIBUTE_LENDLEASE", "Lend-Lease"},
        {"DISTRIBUTE_CONSUMER_GOODS", "Consumer Goods"},
        {"DISTRIBUTE_PRODUCTION", "Production"},
        {"DISTRIBUTE_SUPPLY", "Supplies"},
        {"DISTRIBUTE_REINFORCE", "Reinforcement"},
        {"DISTRIBUTE_UPGRADE", "Upgrades"},
        {"DISTRIBUTE_NCO", "Officers"},
        {"DISTRIBUTE_DIPLOMACY", "Diplomacy"},
        {"DISTRIBUTE_ESPIONAGE", "Espionage"},
        {"DISTRIBUTE_RESEARCH", "Research"},
        {"DISTRIBUTE", "Distribute"},
        {"SLIDER_NEED", "Need: "},
        {"DCG_TOTAL_NEED", "The people ask for $PERC$% of our IC in consumer goods.\n"},
        {"DCG_TROOPS_GOODS", "Our $TROOPS$ brigades at home take $IC$% of it.\n"},
        {"DCG_DISSENT", "Dissent changes by $VAL$ a day. "},
        {"DCG_PRODUCTION", "$VAL$% of our IC goes to production: $USE$ of $NEED$ IC is used."},
        {"DCG_SUPPLIES", "We make $VAL$ supplies a day from $IC$% of our IC."},
        {"DCG_REINFORCE", "Reinforcement gets $VAL$% of what it needs."},
        {"DCG_REINFORCE_BONUS", "Reinforcement goes $VAL$ times as fast."},
        {"DCG_UPGRADE", "$UNITS$ sub-units lag behind our technology, and bringing them up takes $IC$ IC. "},
        {"DCG_UPGRADE_OK", "Upgrades get all they need."},
        {"DCG_UPGRADE_BAD", "Upgrades get $VAL$% of what they need."},
        {"DCG_OFFICERS", "We train $VAL$ officers a day."},
        {"DCG_DIPLOMACY", "We gain $VAL$ influence a day, and our influence costs $UPKEEP$ a day."},
        {"DCG_ESPIONAGE", "We recruit $VAL$ spies a day."},
        {"DCG_RESEARCH",
         "$SPEED$ research points a day for $COUNT$ technologies: $PERCENT$ of a point for each."},
        {"FROM_TECHNOLOGY", "From technology: "},
        {"ENABLE_TECH", "Now researchable"},
        {"none", "none"},
    };
}
