// The null scope world and the installed one.

#include "script/scope_world.h"

#include <atomic>

namespace
{
const CScopeWorld g_NullWorld;
std::atomic<const CScopeWorld*> g_World{nullptr};

const std::vector<CCountryTag>& NoCountries()
{
    static const std::vector<CCountryTag> none;
    return none;
}

const std::vector<int>& NoProvinces()
{
    static const std::vector<int> none;
    return none;
}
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

const std::vector<CCountryTag>& CScopeWorld::GetAllies(const CCountryTag&) const
{
    return NoCountries();
}

const std::vector<CCountryTag>& CScopeWorld::GetNeighbours(const CCountryTag&) const
{
    return NoCountries();
}

const std::vector<int>& CScopeWorld::GetOwnedProvinces(const CCountryTag&) const
{
    return NoProvinces();
}

const std::vector<int>& CScopeWorld::GetControlledProvinces(const CCountryTag&) const
{
    return NoProvinces();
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
    const CScopeWorld* world = g_World.load();
    return world != nullptr ? *world : g_NullWorld;
}
