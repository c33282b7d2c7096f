// The look-up of the game setup screen.

#include "commands/lobby_interface.h"

#include "persistence/ref.h"

CLobbyInterface* CLobbyInterface::Find()
{
    return CRef<CLobbyInterface>::Resolve(FIXED_ID);
}
