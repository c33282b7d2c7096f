#pragma once
// The running game's shared save as text, without the line of the local
// player, which names each machine's own country: two machines of one game
// write the same text. And that save taken at the host's pause.

#include "gamestate/current_game_state.h"
#include "net/command.h"
#include "net/session.h"
#include "persistence/keywords.h"
#include "vfs/byte_buffer.h"

#include <cstdint>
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

// From the first pause that runs at or after the hour: the machine's save as
// that command found it. The caller clears the session's observer.
inline void RecordSaveAtThePause(CSession& session, std::int32_t lastHour, std::string& save)
{
    session.SetExecutedObserver([lastHour, &save](const CCommand& command) {
        if (command.GetType() == TOKEN_pausegame && save.empty() &&
            CCurrentGameState::Get().GetDate().GetHours() >= lastHour)
            save = SharedSaveWithoutPlayer();
    });
}
