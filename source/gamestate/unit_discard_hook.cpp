// The one listener of discarded units.

#include "gamestate/unit_discard_hook.h"

namespace
{
FUnitDiscarded& Hook()
{
    static FUnitDiscarded hook;
    return hook;
}
} // namespace

void SetUnitDiscardHook(FUnitDiscarded hook) { Hook() = std::move(hook); }

void NotifyUnitDiscarded(const CID& unit)
{
    if (Hook())
        Hook()(unit);
}
