// The inert construction owners and the installed ones.

#include "units/construction_owners.h"

#include <atomic>

namespace
{
const CConstructionOwners s_InertOwners;
std::atomic<const CConstructionOwners*> s_InstalledOwners{&s_InertOwners};
} // namespace

CConstructionOwners::~CConstructionOwners() = default;

const CConstructionOwners& GetConstructionOwners()
{
    return *s_InstalledOwners.load();
}

void SetConstructionOwners(const CConstructionOwners* owners)
{
    s_InstalledOwners.store(owners != nullptr ? owners : &s_InertOwners);
}
