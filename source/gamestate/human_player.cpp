// A human player of the game.

#include "gamestate/human_player.h"

#include <utility>

CHumanPlayer::CHumanPlayer(std::string name, int id, bool hotJoin)
    : m_Name(std::move(name)), m_Id(id), m_HotJoin(hotJoin)
{
}
