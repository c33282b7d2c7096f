// The texts of the script conditions' lists.

#include "worldgen/trigger_text_writer.h"

// Supplies the fixed key and text pairs for script conditions, split into the headers of blocks
// and the conditions inside them. Both functions build a new vector from constant rows on each
// call, read no world data and do not depend on each other. A key is what other text lookups go
// by, so the English on the right can be reworded freely while a key on the left cannot. The
// spaces, line ends and $ placeholders in the texts are part of their form and must survive a
// rewording.
std::vector<SLocalisationRow> GetTriggerTextRows()
{
    // These headers carry no placeholder, no line end and no space at either end, unlike many of
    // the leaf texts. The rows run from the two logic blocks through the scope switches to the
    // blocks that iterate over provinces or countries.
    return {
        {"AND_TRIGGER_STARTS", "All of the following"},
        {"OR_TRIGGER_STARTS", "One of the following"},
        {"TRIGGER_THIS", "This"},
        {"TRIGGER_FROM", "From"},
        {"TRIGGER_OWNER", "Owner"},
        {"TRIGGER_CONTROLLER", "Controller"},
        {"TRIGGER_CAPITAL", "Capital"},
        {"TRIGGER_SEA_ZONE", "Sea zone"},
        {"TRIGGER_OVERLORD", "Overlord"},
        {"TRIGGER_ALLY", "An ally"},
        {"TRIGGER_LOCAL_ENEMY", "A local enemy"},
        {"NEIGHBOR_PROVINCE_STARTS", "A neighbouring province"},
        {"ANY_PROVINCE_STARTS", "Any owned province"},
        {"NEIGHBOR_COUNTRY_STARTS", "A neighbouring country"},
        {"ANY_CORE_STARTS", "A country with a core"},
    };
}

// The rows come in two forms. A text with a $ placeholder is a whole sentence and ends in a line
// end; the others have no line end, and a space at the start or end leaves room for a name or
// number beside them, as in "Variable " and " is at least ". Most conditions have a second row for
// the negated case, and the wording must be its exact opposite: "at least" turns into "below", and
// the "or" of ALL_ORG_POP_IS_ATLEAST_TRIGGER into the "and" of ALL_ORG_POP_IS_NOT_TRIGGER.
std::vector<SLocalisationRow> GetLeafTriggerTextRows()
{
    // The keys as the game names them, misspellings included.
    return {
        {"THE_YEAR_IS_AFTER", "The year is at least "},
        {"THE_YEAR_IS_BEFORE", "The year is before "},
        {"THE_MONTH_IS_AFTER", "The month is at least "},
        {"THE_MONTH_IS_BEFORE", "The month is before "},
        {"THE_DATE_IS_AFTER", "The date is $DATE$ or later\n"},
        {"THE_DATE_IS_BEFORE", "The date is before $DATE$\n"},
        {"ALWAYS_TRUE", "Always"},
        {"ALWAYS_FALSE", "Never"},
        {"IS_AI", "Run by the computer"},
        {"IS_NOT_AI", "Led by a player"},
        {"FOW_IS_LIFTED", "The fog of war is lifted"},
        {"FOW_IS_NOT_LIFTED", "The fog of war is not lifted"},
        {"EXISTS", " exists"},
        {"DOSNT_EXISTS", " does not exist"},
        {"IS", "Is "},
        {"IS_NOT", "Is not "},
        {"HAVE_COUNTRY_FLAG", "Has the country flag "},
        {"HAVE_NOT_COUNTRY_FLAG", "Lacks the country flag "},
        {"HAVE_PROVINCE_FLAG", "Has the province flag "},
        {"HAVE_NOT_PROVINCE_FLAG", "Lacks the province flag "},
        {"HAVE_GLOBAL_FLAG", "The world has the flag "},
        {"HAVE_NOT_GLOBAL_FLAG", "The world lacks the flag "},
        {"VARIABLE", "Variable "},
        {"IS_GREATER_THAN", " is at least "},
        {"IS_EQUAL_OR_LESS_THAN", " is below "},
        {"HAVE_THE_MODIFIER", "Has the modifier "},
        {"DONT_HAVE_THE_MODIFIER", "Lacks the modifier "},
        {"HAVE_THE_PROVINCE_MODIFIER", "The province has the modifier "},
        {"DONT_HAVE_THE_PROVICEN_MODIFIER", "The province lacks the modifier "},
        {"HAVE", "Government is "},
        {"HAVE_NOT", "Government is not "},
        {"IDEOLOGYG_IS_EQUAL_TO_TRIGGER", "The ruling ideology belongs to $NAME$\n"},
        {"IDEOLOGYG_IS_NOT_TRIGGER", "The ruling ideology does not belong to $NAME$\n"},
        {"IDEOLOGY_IS_EQUAL_TO_TRIGGER", "$COUNTRY$ is ruled by $NAME$\n"},
        {"IDEOLOGY_IS_NOT_TRIGGER", "$COUNTRY$ is not ruled by $NAME$\n"},
        {"MINISTER_ALIVE_TRIGGER", "$NAME$ is alive\n"},
        {"MINISTER_IS_NOT_ALIVE_TRIGGER", "$NAME$ is not alive\n"},
        {"GOVERNMENT_POSITION_TRIGGER", "$NAME$ is $POSITION$\n"},
        {"GOVERNMENT_POSITION_NOT_TRIGGER", "$NAME$ is not $POSITION$\n"},
        {"HAS_REMOVABLE_MINISTER", "A minister can be dismissed"},
        {"HAS_NO_REMOVABLE_MINISTER", "No minister can be dismissed"},
        {"IS_LAW_TRIGGER", "$GROUP$ is $LAW$\n"},
        {"IS_NOT_LAW_TRIGGER", "$GROUP$ is not $LAW$\n"},
        {"ORGANISATION_IS_ATLEAST_TRIGGER", "Organisation of $IDEOLOGY$ is at least $VALUE$\n"},
        {"ORGANISATION_IS_NOT_TRIGGER", "Organisation of $IDEOLOGY$ is below $VALUE$\n"},
        {"POPULARITY_IS_ATLEAST_TRIGGER", "Popularity of $IDEOLOGY$ is at least $VALUE$\n"},
        {"POPULARITY_IS_NOT_TRIGGER", "Popularity of $IDEOLOGY$ is below $VALUE$\n"},
        {"ALL_ORG_POP_IS_ATLEAST_TRIGGER",
         "Organisation of $IDEOLOGY$ is at least $ORGANISATION$ or its popularity at least $POPULARITY$\n"},
        {"ALL_ORG_POP_IS_NOT_TRIGGER",
         "Organisation of $IDEOLOGY$ is below $ORGANISATION$ and its popularity below $POPULARITY$\n"},
        {"TECHNOLOGY_HIGHER_THAN", " is at least level "},
        {"TECHNOLOGY_LOWER_THAN", " is below level "},
    };
}
