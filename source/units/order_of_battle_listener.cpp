// The inert order-of-battle listener and the installed one.

#include "units/order_of_battle_listener.h"

#include <atomic>

namespace
{
const COrderOfBattleListener s_InertListener;
// Starts at the inert listener, and the setter puts that one in place of null, so the pointer is
// never null and the getter dereferences it without a test.
std::atomic<const COrderOfBattleListener*> s_InstalledListener{&s_InertListener};
} // namespace

COrderOfBattleListener::~COrderOfBattleListener() = default;

const COrderOfBattleListener& GetOrderOfBattleListener()
{
    return *s_InstalledListener.load();
}

void SetOrderOfBattleListener(const COrderOfBattleListener* listener)
{
    s_InstalledListener.store(listener != nullptr ? listener : &s_InertListener);
}
