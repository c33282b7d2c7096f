// The inert combat manager and the installed one.

#include "combat/combat_manager.h"

namespace
{
CCombatManager s_Inert;
CCombatManager* s_Installed = &s_Inert;
const std::vector<CCombat*> s_NoCombats;
} // namespace

CCombatManager::~CCombatManager() = default;

const std::vector<CCombat*>& CCombatManager::GetCombats() const
{
    return s_NoCombats;
}

void CCombatManager::RemoveUnitFromCombats(CUnit&) {}

void CCombatManager::HandleArrival(CUnit&) {}

CCombatManager& GetCombatManager()
{
    return *s_Installed;
}

void SetCombatManager(CCombatManager* manager)
{
    s_Installed = manager != nullptr ? manager : &s_Inert;
}
