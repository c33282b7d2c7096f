// The current date and game settings until the game state holds them.

#include "rules/game_state_access.h"

#include "rules/defines.h"

#include <optional>

namespace
{
std::optional<COrvDate>& StoredDate()
{
    static std::optional<COrvDate> date;
    return date;
}

bool& InstantResearch()
{
    static bool on = false;
    return on;
}
} // namespace

COrvDate GetCurrentGameDate()
{
    return StoredDate() ? *StoredDate() : CDefines::GetInstance().GetStartDate();
}

void SetCurrentGameDate(const COrvDate& date)
{
    StoredDate() = date;
}

void ResetCurrentGameDate()
{
    StoredDate().reset();
}

bool IsInstantResearch()
{
    return InstantResearch();
}

void SetInstantResearch(bool on)
{
    InstantResearch() = on;
}
