#pragma once
// The game setup's side of a launch from the lobby server: the server's
// launch notice reaches the object registered under the setup's identity.
// Apart from the lobby's other handlers, so that the game's own door to its
// setup screen needs nothing of the lobby client.

#include "persistence/reference_object.h"

class CGameLaunchedInterface : public CReferenceObject
{
public:
    virtual void OnGameLaunched() = 0;
};
