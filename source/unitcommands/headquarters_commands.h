#pragma once
// The commands that shape the upper levels of the command tree: a
// headquarters one level above a set of units, a headquarters of a given
// level in a province, and a unit's command level changed.

#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/keywords.h"
#include "persistence/ref.h"

#include <vector>

class CCountry;
class CProvince;
class CUnit;

// A headquarters one level above the most senior of the units, which are
// put under it. The maker reserves three identities: the headquarters, its
// regiment, and one left unused.
class CCreateHigherCommand : public TCommand<CCreateHigherCommand, TOKEN_create_higher, false>
{
public:
    static constexpr std::uint32_t RESERVED_IDS = 3;

    CCreateHigherCommand() = default;
    explicit CCreateHigherCommand(CUnit& unit);
    explicit CCreateHigherCommand(const std::vector<CUnit*>& units);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;
    void ReserveIdsAtPost() override { m_Parent = ReserveIds(RESERVED_IDS); }

    const CID& GetReservedId() const { return m_Parent; }

private:
    CUnit* FindSenior();
    // The senior unit's province, or its fleet's base for an army carried at
    // sea; null (logged) where no headquarters can stand.
    static CProvince* FindLocation(CUnit& senior);
    CUnit& MakeHeadquarters(CUnit& senior, CProvince& location);
    static void PlaceInTree(CUnit& headquarters, CUnit& senior);

    mutable std::vector<CRef<CUnit>> m_Units;
    CID m_Parent;
    bool m_SelectUnits = false;
};

// A headquarters of the level for the owner in a land province. The maker
// reserves two identities (the headquarters and its regiment); a caller that
// runs it on every machine alike gives it identities of its own.
class CCreateNewHQCommand : public TCommand<CCreateNewHQCommand, TOKEN_create_new_hq, false>
{
public:
    static constexpr std::uint32_t RESERVED_IDS = 2;

    CCreateNewHQCommand() = default;
    // Reserves the identities on this machine.
    CCreateNewHQCommand(const CCountryTag& owner, int level, int location);
    // Uses the identity given, and the next one for the regiment.
    CCreateNewHQCommand(const CCountryTag& owner, int level, int location, const CID& identity);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;
    int GetControllingCountry() const override { return m_Owner.GetIndex(); }
    // Only identities this machine reserved are taken afresh.
    void ReserveIdsAtPost() override;

    const CID& GetIdentity() const { return m_Unit; }

private:
    static void AdoptLostUnits(CCountry& owner, CUnit& headquarters, CProvince& location);

    CCountryTag m_Owner;
    std::int32_t m_Level = 0;
    std::int32_t m_Location = 0;
    CID m_Unit;
    bool m_ReservedHere = false;
};

// The unit takes the command level and a new generated name.
class CSetCommandLevel : public TCommand<CSetCommandLevel, TOKEN_set_command_level, false>
{
public:
    CSetCommandLevel() = default;
    CSetCommandLevel(CUnit& unit, int level);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

private:
    mutable CRef<CUnit> m_Unit;
    std::int32_t m_Level = 0;
};
