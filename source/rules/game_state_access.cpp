// The current date until the game state holds it.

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
