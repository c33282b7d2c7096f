// The in-game frame's steps whose windows and tools come with later screens:
// the unit panels and the map's own input, the cursor, the music and the
// leave test. Each does nothing until its owner lands.

#include "application/in_game_idler.h"

