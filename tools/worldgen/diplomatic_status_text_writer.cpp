// The status summary's lines and the drift texts of the diplomacy screen.

#include "worldgen/diplomatic_status_text_writer.h"

// Returns the fixed table of texts for the diplomacy screen's status summary and drift lines. Each
// row pairs a lookup key with an English text, and names between dollar signs are placeholders,
// left here as plain text. The rows are built anew on each call from constants, so there is no
// state to share and no order of calls to keep.
std::vector<SLocalisationRow> GetDiplomaticStatusTextRows()
{
    // Placeholder names differ between similar rows: the lend-lease lines take $COUNTRIES$ where
    // the other lists take $LIST$, and the revanchism line takes $COUNTRY$ where other drift lines
    // take $NAME$. Renaming one here breaks the match with whatever fills it in. "ON_MISSION" ends
    // in a space, so that text joined after it stays apart.
    return {
        {"ATWARWITH", "At war with $LIST$"},
        {"TRUCEWITH", "Truce with $LIST$"},
        {"FACTION_MEMBER_OF", "$NAME$ is a member of the $FACTION$"},
        {"INFLUENCEFROM", "Influenced by $LIST$"},
        {"ALIGNINGTOWARDS", "Aligning towards $LIST$"},
        {"NAPWITH", "Non-aggression pact with $LIST$"},
        {"ALLIEDWITH", "Allied with $LIST$"},
        {"LEADVASSAL", "Overlord of $LIST$"},
        {"AMVASSAL", "Puppet of $LIST$"},
        {"GUARANTEED", "Independence guaranteed by $LIST$"},
        {"GUARANTING", "Guarantees the independence of $LIST$"},
        {"CD_ISEMBARGOED", "Embargoed by $LIST$"},
        {"CD_ISEMBARGOING", "Embargoes $LIST$"},
        {"CD_GIVESACCESS", "Gives military access to $LIST$"},
        {"CD_HASACCESS", "Has military access in $LIST$"},
        {"CD_DEBT", "May run debts with $LIST$"},
        {"LEND_LEASE_TO_LIST", "Lend-lease to $COUNTRIES$"},
        {"LEND_LEASE_FROM_LIST", "Lend-lease from $COUNTRIES$"},
        {"ON_MISSION", "On the mission "},
        {"FACTION_DRIFT_INSTANT", "$FACTION$ pulls $NAME$ by $VAL$"},
        {"FACTION_DRIFT_TOP_INSTANT", "$NAME$ drifts most towards the $FACTION$ ($VAL$)"},
        {"FACTION_DRIFT_RELATIONS", "Relations: $VAL$"},
        {"FACTION_DRIFT_PROXIMITY", "Proximity: $VAL$"},
        {"FACTION_DRIFT_IDEOLOGY", "Ideology: $VAL$"},
        {"FACTION_DRIFT_REVANCH_NEW", "Revanchism of $COUNTRY$ against the $FACTION$: $VAL$"},
        {"FACTION_DRIFT_THREAT", "Threat: $VAL$"},
        {"FACTION_DRIFT_REPULSION", "Repulsion: $VAL$"},
        {"FACTION_DRIFT_INFLUENCE", "Influence: $VAL$"},
        {"DIP_ALIGNED_DRIFT", "$NAME$ stands with the $FACTION$"},
        {"NO_DRIFT", "$NAME$ does not drift"},
        {"CAN_GIVE_STRAT_BONUS", "Joining would give $WHO$ $RESOURCES$"},
        {"CAN_GIVE_STRAT_BONUS_BUT_NONE", "Joining would give $WHO$ no strategic resources"},
        {"RESOURCE_BONUS_ALIGNMENT_TT", "Holds $RESOURCES$"},
    };
}
