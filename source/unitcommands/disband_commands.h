#pragma once
// The commands that take units and sub-units out of the game, giving back a
// unit's manpower, and those that rename them.

#include "net/command.h"
#include "persistence/keywords.h"
#include "persistence/ref.h"

#include <string>

class CSubUnit;
class CUnit;

// The unit leaves the game; its owner gets back the manpower of the strength
// it still has. Also posted by the host for a unit left empty.
class CDisbandCommand : public TCommand<CDisbandCommand, TOKEN_disband_unit, false>
{
public:
    CDisbandCommand() = default;
    explicit CDisbandCommand(CUnit& unit);
    // onlyIfEmpty: refused when the unit holds sub-units by the time the
    // command runs (a transfer into it posted earlier has landed).
    CDisbandCommand(CUnit& unit, bool onlyIfEmpty);
    const CID& GetUnitId() const { return m_Unit.GetId(); }
    bool IsOnlyIfEmpty() const { return m_OnlyIfEmpty; }

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

private:
    void ShowNotice(const CUnit& unit) const;
    static void GiveBackManpower(const CUnit& unit);
    static void DropEmptyTheatre(const CUnit& unit);

    mutable CRef<CUnit> m_Unit;
    // Written only when set, so that older commands read as before.
    bool m_OnlyIfEmpty = false;
};

// One brigade, ship or wing leaves its unit and the game; no manpower comes
// back. A ship joins the sunk ships.
class CDisbandRegimentCommand : public TCommand<CDisbandRegimentCommand, TOKEN_disband_regiment, false>
{
public:
    CDisbandRegimentCommand() = default;
    explicit CDisbandRegimentCommand(CSubUnit& subUnit);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

private:
    mutable CRef<CSubUnit> m_SubUnit;
};

class CRenameUnitCommand : public TCommand<CRenameUnitCommand, TOKEN_rename_unit, false>
{
public:
    CRenameUnitCommand() = default;
    CRenameUnitCommand(CUnit& unit, const std::string& name);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

    const std::string& GetNewName() const { return m_Name; }

private:
    mutable CRef<CUnit> m_Unit;
    std::string m_Name;
};

// The old name leaves the owner's names in use and the new one joins them,
// an empty name too.
class CRenameSubUnitCommand : public TCommand<CRenameSubUnitCommand, TOKEN_rename_sub_unit, false>
{
public:
    CRenameSubUnitCommand() = default;
    CRenameSubUnitCommand(CSubUnit& subUnit, const std::string& name);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

    const std::string& GetNewName() const { return m_Name; }

private:
    mutable CRef<CSubUnit> m_SubUnit;
    std::string m_Name;
};
