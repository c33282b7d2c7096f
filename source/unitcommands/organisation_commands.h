#pragma once
// The commands that rearrange the command tree: merging units, moving a
// sub-unit into another unit, and attaching a unit under a headquarters or
// detaching it. The reinforce command travels like them and changes nothing.

#include "net/command.h"
#include "persistence/id.h"
#include "persistence/keywords.h"
#include "persistence/ref.h"

#include <cstdint>
#include <vector>

class CSubUnit;
class CUnit;

// The units listed, all of one owner, become one: the best by sub-units,
// strength and leader keeps the others' sub-units.
class CMergeCommand : public TCommand<CMergeCommand, TOKEN_merge_units, false>
{
public:
    CMergeCommand() = default;
    explicit CMergeCommand(const std::vector<CUnit*>& units);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

    // 10 a sub-unit, a tenth of the strength ratio in thousandths, twice a
    // real leader's skill.
    static std::int64_t ScoreSurvivor(const CUnit& unit);

private:
    mutable std::vector<CRef<CUnit>> m_Units;
};

// Carries the units the player asked reinforcements for; executing it
// changes nothing.
class CReinforceCommand : public TCommand<CReinforceCommand, TOKEN_reinforce, false>
{
public:
    CReinforceCommand() = default;
    explicit CReinforceCommand(const std::vector<CUnit*>& units);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override {}

private:
    mutable std::vector<CRef<CUnit>> m_Units;
};

// The sub-unit leaves its unit for the receiving unit of the same country.
// With client only, the host leaves it alone.
class CTransferSubUnitCommand : public TCommand<CTransferSubUnitCommand, TOKEN_transfer_subunit, false>
{
public:
    CTransferSubUnitCommand() = default;
    CTransferSubUnitCommand(CUnit& receiver, CSubUnit& subUnit);
    // Into the unit that the outbox token's identity will name.
    CTransferSubUnitCommand(std::uint32_t receiverToken, CSubUnit& subUnit);

    std::uint32_t GetIdToken() const override { return m_ReceiverToken; }
    CID ReserveTokenId() override;
    void TakeTokenId(const CID& id) override { m_Receiver = id; }
    const CRef<CSubUnit>& GetSubUnit() const { return m_SubUnit; }

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    // Named by a token, the receiver is made by the batch's create_unit.
    bool IsValidAtPost() const override;
    void Execute() override;

    void SetClientOnly(bool clientOnly) { m_ClientOnly = clientOnly; }

private:
    void AdjustLeaders(CUnit& receiver, CUnit* old) const;
    void ShowNotice(const CUnit& receiver, const CUnit* old, const CSubUnit& subUnit) const;
    static void MoveCarriedAir(CUnit& receiver, CUnit* old, const CSubUnit& subUnit);

    CID m_Receiver;
    mutable CRef<CSubUnit> m_SubUnit;
    bool m_ClientOnly = false;
    std::uint32_t m_ReceiverToken = 0;
};

class CDetachUnitCommand : public TCommand<CDetachUnitCommand, TOKEN_detach_unit, false>
{
public:
    CDetachUnitCommand() = default;
    explicit CDetachUnitCommand(CUnit& unit);

    const CID& GetUnitId() const { return m_Unit.GetId(); }
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

private:
    mutable CRef<CUnit> m_Unit;
};

class CAttachUnitCommand : public TCommand<CAttachUnitCommand, TOKEN_attach_unit, false>
{
public:
    CAttachUnitCommand() = default;
    CAttachUnitCommand(CUnit& unit, CUnit& parent);
    // Under the unit that the outbox token's identity will name.
    CAttachUnitCommand(CUnit& unit, std::uint32_t parentToken);

    std::uint32_t GetIdToken() const override { return m_ParentToken; }
    CID ReserveTokenId() override;
    void TakeTokenId(const CID& id) override { m_Parent.SetId(id); }

    const CID& GetUnitId() const { return m_Unit.GetId(); }
    const CID& GetParentId() const { return m_Parent.GetId(); }
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    // Not while its parent is a unit the batch makes.
    bool MayBePreparedOffThread() const override { return m_ParentToken == 0; }
    void Execute() override;

private:
    mutable CRef<CUnit> m_Unit;
    mutable CRef<CUnit> m_Parent;
    std::uint32_t m_ParentToken = 0;
};
