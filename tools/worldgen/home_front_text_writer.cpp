// The home-front texts of the sample world.

#include "worldgen/home_front_text_writer.h"

std::vector<SLocalisationRow> GetHomeFrontTextRows()
{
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
    };
}
