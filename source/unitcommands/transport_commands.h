#pragma once
// The unit commands that put an army aboard a fleet or an air unit and take
// it off again. Each is valid from the machine that controls the army's
// owner or from the host; the carrier's rules (capacity, same owner, ready)
// are the units' own. The army boards only in its carrier's province: a
// fleet where it stands, an air unit at its base. None reserves identities
// or is kept for synchronisation, and none shows or logs anything. After a
// boarding the selection on this machine's screen moves to the carrier.

#include "net/command.h"
#include "persistence/keywords.h"
#include "persistence/ref.h"

class CAir;
class CArmy;
class CNavy;

class CLoadArmyCommand : public TCommand<CLoadArmyCommand, TOKEN_load_unit, false>
{
public:
    CLoadArmyCommand() = default;
    CLoadArmyCommand(CArmy& army, CNavy& fleet);

    // "unit", "navy", then the base keys.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    // The army boards, the selection follows it, and it takes the null order.
    void Execute() override;

    const CRef<CArmy>& GetUnit() const { return m_Unit; }
    const CRef<CNavy>& GetNavy() const { return m_Navy; }

private:
    mutable CRef<CArmy> m_Unit;
    mutable CRef<CNavy> m_Navy;
};

class CUnloadArmyCommand : public TCommand<CUnloadArmyCommand, TOKEN_unload_unit, false>
{
public:
    CUnloadArmyCommand() = default;
    explicit CUnloadArmyCommand(CArmy& army);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // The army stands in a land province aboard a fleet.
    bool IsValid() const override;
    // The army leaves its fleet where it stands; its order stays.
    void Execute() override;

    const CRef<CArmy>& GetUnit() const { return m_Unit; }

private:
    mutable CRef<CArmy> m_Unit;
};

class CLoadOnPlaneCommand : public TCommand<CLoadOnPlaneCommand, TOKEN_load_on_plane, false>
{
public:
    CLoadOnPlaneCommand() = default;
    CLoadOnPlaneCommand(CArmy& army, CAir& air);

    // "unit", "air", then the base keys.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    // The army boards when it is not aboard an air unit yet; it takes the
    // null order either way.
    void Execute() override;

    const CRef<CArmy>& GetUnit() const { return m_Unit; }
    const CRef<CAir>& GetAir() const { return m_Air; }

private:
    mutable CRef<CArmy> m_Unit;
    mutable CRef<CAir> m_Air;
};

class CUnloadFromPlaneCommand : public TCommand<CUnloadFromPlaneCommand, TOKEN_unload_from_plane, false>
{
public:
    CUnloadFromPlaneCommand() = default;
    explicit CUnloadFromPlaneCommand(CArmy& army);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // The army stands in a land province aboard an air unit at its base.
    bool IsValid() const override;
    // The army leaves the air unit and is listed again at the end of its
    // province's units, on every machine alike.
    void Execute() override;

    const CRef<CArmy>& GetUnit() const { return m_Unit; }

private:
    mutable CRef<CArmy> m_Unit;
};
