#pragma once
// The split: a unit of several sub-units becomes single-sub-unit units. The
// split unit keeps its last sub-unit; every other one moves, in list order,
// into a new unit of the same kind, owner, place and base, under the same
// parent where that parent takes it. The maker reserves one identity per new
// unit, so that every machine names them alike.

#include "net/command.h"
#include "persistence/id.h"
#include "persistence/keywords.h"
#include "persistence/ref.h"

#include <vector>

class CSubUnit;
class CUnit;

class CUnitSplitCommand : public TCommand<CUnitSplitCommand, TOKEN_unit_split_command, false>
{
public:
    CUnitSplitCommand() = default;
    // Reserves one identity per new unit on this machine.
    CUnitSplitCommand(CUnit& unit, bool selectUnits);
    CUnitSplitCommand(CUnit& unit, bool selectUnits, const std::vector<CID>& identities);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

    // At least two sub-units, in no combat, not moving, an air unit or fleet
    // at its base, and an army without a headquarters brigade.
    static bool CanSplit(const CUnit& unit);
    const std::vector<CID>& GetIdentities() const { return m_Identities; }

private:
    // Distinct, of the sender's run-time type, registered to nothing, and no
    // more than the unit has sub-units.
    bool AreIdentitiesSound(const CUnit& unit) const;
    static CUnit* CreateUnit(CUnit& source, const CID& identity);
    static bool TransferSubUnit(CUnit& unit, CSubUnit* subUnit);
    static void MoveCarriedAir(CUnit& unit, CUnit& old, const CSubUnit& ship);
    void SelectResult(CUnit& unit, const std::vector<CUnit*>& made) const;

    mutable CRef<CUnit> m_Unit;
    std::vector<CID> m_Identities;
    bool m_SelectUnits = false;
};
