#pragma once

// The machines the command tests send from: the player's own, and another
// player's.
constexpr int PLAYER_MACHINE = 2;
constexpr int OTHER_MACHINE = 3;
