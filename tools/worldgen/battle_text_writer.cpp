// The battle texts of the sample world.

#include "worldgen/battle_text_writer.h"

// Returns the fixed table of text keys and English wording for the battle messages, built anew on
// each call and dependent on no input or state.
std::vector<SLocalisationRow> GetBattleTextRows()
{
    // The words between dollar signs, such as $MEN$ or $SIZE$, are slots for values and must keep
    // their spelling when a text is reworded. The leading space of AND_MORE lets it follow a list
    // directly.
    return {
        {"AND_MORE", " and more"},
        {"WE", "We"},
        {"YOU_WON", "We have won the battle."},
        {"YOU_LOST", "We have lost the battle."},
        {"RESULT_WON", "a victory"},
        {"RESULT_LOSS", "a defeat"},
        {"COMBAT_TRIUMPH", "they triumph"},
        {"COMBAT_FLEE", "they flee"},
        {"COMBAT_WINNERTYPE_OUR", "The field is ours."},
        {"COMBAT_WINNERTYPE_THEIR", "The field is theirs."},
        {"UNIT_ATTACK_INFO_ARMY", "$MEN$ men in $UNIT$ divisions of $BRIG$ brigades"},
        {"UNIT_ATTACK_INFO_NAVY", "$CAP$ capital ships, $SCR$ screens, $TRA$ transports and $SUB$ submarines"},
        {"UNIT_ATTACK_INFO_AIR", "$FIG$ fighters, $BOM$ bombers and $ROC$ rockets"},
        {"BOMB_PROD_OFF", "Stockpiles struck:"},
        {"BOMB_POOL_OFF", "Production struck:"},
        {"BOMB_DAMAGE_BUILDING", "$NAME$ damaged by $SIZE$ levels"},
        {"BOMB_DAMAGE_STOCKPILE", "$SIZE$ of $NAME$ destroyed in store"},
        {"BOMB_DAMAGE_PRODUCTION", "$SIZE$ of $NAME$ production cut"},
        {"BOMB_DAMAGE_MEN", "$SIZE$ men lost"},
        {"BOMB_SINK_SHIP", "Ships sunk: $SUNK$"},
        {"BOMB_DAMAGING_SHIPS", "Ships damaged"},
    };
}
