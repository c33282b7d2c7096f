#pragma once
// The commands that act on one sub-unit of a unit: rebuilding a brigade,
// ship or wing as another type, and making a ship the pride of the fleet.

#include "net/command.h"
#include "persistence/id.h"
#include "persistence/keywords.h"
#include "persistence/ref.h"

class CCountry;
class CMilitaryConstruction;
class CSubUnit;
class CSubUnitDefinition;

// The sub-unit leaves its unit, and a construction of the target type is
// queued that joins the same unit when done. The maker reserves four
// identities: the construction's, then the unit block it builds from.
class CUpgradeRegimentCommand : public TCommand<CUpgradeRegimentCommand, TOKEN_upgrade_regiment, false>
{
public:
    static constexpr std::uint32_t RESERVED_IDS = 4;

    CUpgradeRegimentCommand() = default;
    CUpgradeRegimentCommand(CSubUnit& subUnit, int target);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    // The sub-unit's owner while it is found; 0 otherwise.
    int GetControllingCountry() const override;
    void Execute() override;
    void ReserveIdsAtPost() override { m_Id = ReserveIds(RESERVED_IDS); }

    const CID& GetReservedId() const { return m_Id; }
    // The regiment stands in its owner's home area, a fleet's or an air
    // unit's at a base: where an upgrade may start.
    static bool StandsWhereItMayUpgrade(const CSubUnit& subUnit, const CCountry& owner);

private:
    // The type at the target position when it is of the sub-unit's kind.
    const CSubUnitDefinition* FindTarget(const CSubUnit& subUnit) const;
    std::unique_ptr<CMilitaryConstruction> MakeConstruction(CSubUnit& subUnit, CCountry& owner,
                                                            const CSubUnitDefinition& target) const;

    mutable CRef<CSubUnit> m_SubUnit;
    std::int32_t m_Target = -1;
    CID m_Id;
};

// The ship becomes its country's pride; replacing another pride costs dissent.
class CMakePrideCommand : public TCommand<CMakePrideCommand, TOKEN_make_pride, false>
{
public:
    CMakePrideCommand() = default;
    explicit CMakePrideCommand(CSubUnit& subUnit);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

private:
    mutable CRef<CSubUnit> m_SubUnit;
};
