// The home-front texts of the sample world, the resource tooltip's among them.

#include "worldgen/home_front_text_writer.h"

// Hands out a fixed table that pairs text keys with the English wording shown for them. The rows
// are built anew on each call and depend on no state, so callers may change or append to what they
// get. Names between dollar signs, such as $GSC$ or $VAL$, leave here unfilled and are part of the
// contract with whoever looks the key up: rename one and its value no longer finds its place.
std::vector<SLocalisationRow> GetHomeFrontTextRows()
{
    // The RES_ rows end in a line break, so several can be joined into one tooltip; the rows
    // ending in a colon and a space leave room for a value behind them.
    return {
        {"STW_CONV", "Convoy war: "},
        {"STW_ALLIES", "Our allies at our side: "},
        {"STW_BOMB", "Strategic bombing: "},
        {"POL_SW_CON", "Convoys: $GOOD$ gains ($GSC$) and $EVIL$ losses ($ESC$), the tally held within $CAP$ either way"},
        {"POL_SW_ALL", "Allies: $GOOD$ gains ($GSC$) and $EVIL$ losses ($ESC$), the tally held within $CAP$ either way"},
        {"POL_SW_BOM", "Bombing: $GOOD$ gains ($GSC$) and $EVIL$ losses ($ESC$), the tally held within $CAP$ either way"},
        {"NO_CURR_EFFECTS_ON_NU", "Nothing moves our national unity at present."},
        {"STRMONTHLY_CHANGE", "National unity is moved by:"},
        {"EFFECT_SIZE_MOD_NU", "Every change of national unity is scaled by:"},
        {"DISSENTV_IRO", "Consumer goods change dissent by $CHANGE$ a day."},
        {"DISSENTV_IRO2", "Dissent modifiers: "},
        {"DISSENTV_IRO3", "What our dissent does: "},
        {"RES_CHANGE", "Change today: $VAL$\n"},
        {"RES_PROD", "Produced at home: $VAL$\n"},
        {"RES_CONVOYED_IN", "Brought in by convoys: $VAL$\n"},
        {"RES_TRADED_FOR", "Traded for: $VAL$\n"},
        {"RES_INC_DEBT", "Debts repaid to us: $VAL$\n"},
        {"RES_FROM_PUPPETS", "Sent by our puppets: $VAL$\n"},
        {"RES_CONVERTED", "Converted: $VAL$\n"},
        {"RES_TRADED_AWAY", "Traded away: $VAL$\n"},
        {"RES_REPAID_AWAY", "Debts we repaid: $VAL$\n"},
        {"RES_CONVOYED_OUT", "Taken out by convoys: $VAL$\n"},
        {"RES_SENT_TO_MASTER", "Sent to our overlord: $VAL$\n"},
        {"RES_INTO_NET", "Handed into the supply network: $VAL$\n"},
        {"RES_USED", "Used: $VAL$\n"},
        {"RES_SHIPPED_BACK", "Shipped back to the stockpile: $VAL$\n"},
    };
}
