#pragma once
// The units' owners of a running game: the battles' answers, and the unit
// commands and relocations that the rules themselves order, carried out by
// the session's commands and the countries.

#include "combat/combat_manager.h"

class CGameUnitOwners : public CCombatManagerOwners
{
public:
    // Posted to the running game's session ("clear" set), so that every
    // machine executes them; dropped, logged, without a session.
    void PostMove(CUnit& unit, CProvince& province) const override;
    void PostDisband(CUnit& unit) const override;
    // The unit's own country takes it home.
    void RelocateUnit(CUnit& unit) const override;
};

const CGameUnitOwners& GetGameUnitOwners();
