#pragma once
// What an effect puts on the map: "add_division" raises a whole unit in a
// province, a building type's name used as a key adds levels of that
// building in the scope's province, "change_province_name" renames the
// scope's province.

#include "script/effect_values.h"

#include <string>
#include <utility>
#include <vector>

class CBuilding;
class CCountry;
class CProvince;
class CSubUnitDefinition;
class CUnit;

// add_division = { name = "<unit>" where = <province id> <sub-unit type> = "<name>" ... }
class CAddDivisionEffect final : public CEffect
{
public:
    struct SEntry
    {
        const CSubUnitDefinition* m_Type;
        std::string m_Name;
    };

    // "name" and "where"; a key that names a sub-unit type adds an entry,
    // any other key is skipped. "where" reads as a C integer (010 is 8,
    // 0x10 is 16); a text that is no number, and an id outside the map's
    // provinces, are logged with the file, the line and the token, and
    // leave no province.
    bool ReadMember(CReader& reader, int keyToken) override;
    // The effect has no text of its own.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // One unit of the first entry's kind holding a sub-unit per entry, at
    // full strength and organisation, for the scope's country (the
    // province's controller when the scope has none); it meets any enemy in
    // the province at once. Nothing without entries, a province or a
    // country, nor when the unit identities are used up.
    void Execute(CEventScope& scope, int option) const override;

    const std::string& GetName() const { return m_Name; }
    int GetWhere() const { return m_Where; }
    const std::vector<SEntry>& GetEntries() const { return m_Entries; }

private:
    void ReadWhere(CReader& reader);
    CUnit& Raise(CCountry& country, CProvince& province) const;

    std::string m_Name;
    int m_Where = 0;
    std::vector<SEntry> m_Entries;
};

// <building type> = <levels>: the value's whole levels, in thousandths.
class CBuildingEffect final : public CIntEffect
{
public:
    explicit CBuildingEffect(const CBuilding& building) : m_Building(&building) {}

    // "ADD_BUILDING_EFFECT", or "REMOVE_BUILDING_EFFECT" for a negative
    // amount, with BUILDING, PROVINCE and the amount's size as VALUE; empty
    // without a province.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // The building's level in the scope's province grows by the amount,
    // never below 0. A naval base is refused in a province without a port.
    void Execute(CEventScope& scope, int option) const override;

    const CBuilding& GetBuilding() const { return *m_Building; }

private:
    const CBuilding* m_Building;
};

// change_province_name = "<new name>"
class CRenameProvinceEffect final : public CFlagEffect
{
public:
    // "RENAME_PROV_EFF" with OLD and NEW; empty without a province.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // The scope's province takes the name, and its map label with it where
    // a map is shown. Nothing without a province.
    void Execute(CEventScope& scope, int option) const override;
};
