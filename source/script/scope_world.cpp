// The null scope world and the installed one.

#include "script/scope_world.h"

#include <atomic>

namespace
{
// The base class itself serves as the null world: its walks visit nothing and its lookups answer 0
// or the null tag.
const CScopeWorld g_NullWorld;
// Null means that nothing is installed; GetScopeWorld then falls back to g_NullWorld.
std::atomic<const CScopeWorld*> g_World{nullptr};
} // namespace

CScopeWorld::~CScopeWorld() = default;

int CScopeWorld::GetCapital(const CCountryTag&) const
{
    return 0;
}

CCountryTag CScopeWorld::GetOverlord(const CCountryTag&) const
{
    return CCountryTag();
}

bool CScopeWorld::ForEachAlly(const CCountryTag&, const CCountryVisit&) const
{
    // False tells the caller that no visit ended the walk, so an "any" condition fails here.
    return false;
}

bool CScopeWorld::ForEachNeighbour(const CCountryTag&, const CCountryVisit&) const
{
    return false;
}

bool CScopeWorld::ForEachOwnedProvince(const CCountryTag&, const CProvinceVisit&) const
{
    return false;
}

bool CScopeWorld::ForEachControlledProvince(const CCountryTag&, const CProvinceVisit&) const
{
    return false;
}

int CScopeWorld::GetCountryCount() const
{
    return 0;
}

CCountryTag CScopeWorld::GetCountryAt(int) const
{
    return CCountryTag();
}

bool CScopeWorld::HoldsSubUnit(const CUnit&) const
{
    return false;
}

void SetScopeWorld(const CScopeWorld* world)
{
    g_World.store(world);
}

const CScopeWorld& GetScopeWorld()
{
    // Loaded once, so the null test and the dereference use the same pointer even if another
    // thread installs a world in between.
    const CScopeWorld* world = g_World.load();
    return world != nullptr ? *world : g_NullWorld;
}
