// The player's screen door and the null screen.

#include "gamestate/player_screen.h"

#include "messagehandler/message.h"

namespace
{
CPlayerScreen* s_InstalledScreen = nullptr;
CPlayerScreen::FLookUp s_LookUp = nullptr;
}

CPlayerScreen::~CPlayerScreen() = default;

CPlayerScreen& CPlayerScreen::GetCurrent()
{
    if (s_InstalledScreen != nullptr)
        return *s_InstalledScreen;
    // Asked anew on each call; a null answer falls through to the null screen.
    if (s_LookUp != nullptr)
        if (CPlayerScreen* found = s_LookUp())
            return *found;
    // Built on first use and kept until the program ends, so the reference handed out stays valid.
    static CPlayerScreen nullScreen;
    return nullScreen;
}

void CPlayerScreen::SetCurrent(CPlayerScreen* screen)
{
    s_InstalledScreen = screen;
}

CPlayerScreen* CPlayerScreen::GetInstalledScreen()
{
    return s_InstalledScreen;
}

void CPlayerScreen::SetLookUp(FLookUp lookUp)
{
    s_LookUp = lookUp;
}

// The message is destroyed with the parameter, as the null screen has no log.
void CPlayerScreen::AddMessageToLog(std::unique_ptr<CMessage>)
{
}
