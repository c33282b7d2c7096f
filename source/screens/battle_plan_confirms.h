#pragma once
// The two questions of the battle plan window: before a plan file is
// overwritten, and before a plan in play is removed or a saved plan file is
// deleted. Each keeps what it asks about by name (the file's path, or the
// own plan's slot with the serial of the plan there) and acts only when
// that is still there once the player agrees.

#include "application/orv_dialog.h"

#include <cstdint>
#include <string>

class CBattlePlanManager;
class CInGameIdler;

class CConfirmSavePlan : public COrvDialog
{
public:
    CConfirmSavePlan(CInGameIdler& shell, CBattlePlanManager& manager, std::string path);
    void Agree() override;

private:
    CBattlePlanManager& m_Manager;
    std::string m_Path;
};

class CConfirmDeletePlan : public COrvDialog
{
public:
    // A plan in play, by its own slot and serial.
    CConfirmDeletePlan(CInGameIdler& shell, CBattlePlanManager& manager, int slot, std::uint32_t serial);
    // A saved plan file, by its path.
    CConfirmDeletePlan(CInGameIdler& shell, CBattlePlanManager& manager, std::string path);
    void Agree() override;

    bool IsPlanInPlay() const { return m_Slot >= 0; }

private:
    CBattlePlanManager& m_Manager;
    int m_Slot = -1;
    std::uint32_t m_Serial = 0;
    std::string m_Path;
};
