#pragma once
// What the battle benchmarks set up on the started large world: its land
// provinces, a plain infantry division and a war between two countries.

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "map/province.h"
#include "map/province_template.h"
#include "persistence/keywords.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"

#include <memory>
#include <vector>

namespace battle_setup
{
inline constexpr int LAST_PROVINCE_ID = 65535;

inline bool IsLandProvince(const CProvince* province)
{
    return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

inline std::vector<CProvince*> LandProvinces()
{
    std::vector<CProvince*> provinces;
    for (int id = 1; id <= LAST_PROVINCE_ID; ++id)
        if (CProvince* province = CUnit::FindProvince(id); IsLandProvince(province))
            provinces.push_back(province);
    return provinces;
}

// A division of two full infantry brigades at organisation 30.
inline CUnit& MakeDivision(COwnedUnits& units, const CCountryTag& owner, CProvince& location)
{
    std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
    unit->SetOwner(owner);
    unit->RegisterId(CUnit::TakeNewId());
    for (int i = 0; i < 2; ++i)
    {
        std::unique_ptr<CSubUnit> brigade = CSubUnit::Create(TOKEN_regiment);
        brigade->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"));
        brigade->SetStrength(brigade->GetMaxStrength(false, false));
        brigade->SetOrganisation(CFixedPoint(30));
        brigade->RegisterId(CUnit::TakeNewId());
        unit->AddSubUnit(std::move(brigade));
    }
    unit->RecalculateStats(true);
    unit->SetLocation(&location);
    return units.Add(std::move(unit));
}

// Both countries' relations name the war (null ends it).
inline void SetWar(CCountry& a, CCountry& b, CWar* war)
{
    if (CDiplomacyStatus* status = a.GetRelation(b.GetTag().GetIndex()))
        status->SetWar(war);
    if (CDiplomacyStatus* status = b.GetRelation(a.GetTag().GetIndex()))
        status->SetWar(war);
}
} // namespace battle_setup
