#pragma once
// The running game's shared save as text, without the line of the local
// player, which names each machine's own country: two machines of one game
// write the same text.

#include "gamestate/current_game_state.h"
#include "vfs/byte_buffer.h"

#include <string>

inline std::string SharedSaveWithoutPlayer()
{
    CByteBuffer save;
    CCurrentGameState::Get().WriteSharedGameInto(save, false);
    const std::string text(reinterpret_cast<const char*>(save.GetData()), save.GetSize());
    const std::size_t player = text.find("\nplayer=\"");
    if (player == std::string::npos)
        return text;
    return text.substr(0, player) + text.substr(text.find('\n', player + 1));
}
