#pragma once
// The fixture of the air missions and the order commands: the land orders'
// row of provinces 1 to 4 above the sea province 5, with bombers (long
// range, strategic attack), short-range bombers and fighters; GER at war
// with ENG once a test declares it, and every country's intelligence on
// every province at level 5.

#include "source/orders/land_fixture.h"

#include "gamestate/current_game_state.h"
#include "map/map.h"
#include "map/province_position.h"
#include "map/province_template.h"
#include "orders/air_order.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"

#include <memory>

// The combat manager's answers the missions ask besides the land orders':
// armies whose battle is still active for their side, and units attacking
// from a combat.
class CAirBattleOwners : public CBattleOwners
{
public:
    bool IsCombatActiveForSide(const CUnit& unit) const override { return m_Active.count(&unit) > 0; }
    bool HasAttackCombat(const CUnit& unit) const override { return m_Attacking.count(&unit) > 0; }

    std::set<const CUnit*> m_Active;
    std::set<const CUnit*> m_Attacking;
};

class AirOrderTest : public LandOrderTest
{
protected:
    void SetUp() override
    {
        LandOrderTest::SetUp();
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 maximum_speed = 6 }\n"
                  "transport_ship = { type = naval max_strength = 100 maximum_speed = 10 }\n"
                  "bomber = { type = air max_strength = 100 default_organisation = 30 maximum_speed = 300 "
                  "range = 1000 strategic_attack = 5 }\n"
                  "short_bomber = { type = air max_strength = 100 default_organisation = 30 maximum_speed = 300 "
                  "range = 10 strategic_attack = 5 }\n"
                  "fighter = { type = air max_strength = 100 default_organisation = 30 maximum_speed = 300 "
                  "range = 1000 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        const int countries = static_cast<int>(CCountryDataBase::GetInstance().GetCountries().size()) + 1;
        for (int id = 1; id <= 5; ++id)
        {
            Province(id).InitialiseIntelLevels(countries);
            Province(id).FillIntelLevels(5);
        }
        // Centres within half the map's width, so no distance wraps: 1 to 2
        // is 8, 1 to 3 is 16, 1 to 4 is 20 and 1 to 5 is 11.
        const int centres[][2] = {{2, 1}, {4, 1}, {6, 1}, {7, 1}, {4, 3}};
        for (int id = 1; id <= 5; ++id)
            Province(id).GetTemplate()->GetPosition().SetCentre(centres[id - 1][0], centres[id - 1][1], 0, 0, 2, 0);
        RegisterModifierKeys();
        for (int id = 1; id <= 5; ++id)
            Province(id).GetModifier().GrowToKeyCount();
        Province(5).ChangeController(CCountryTag());
        SetUnitOwners(&m_AirOwners);
    }
    void TearDown() override
    {
        m_Units.Clear();
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
                country->GetUnits().Clear();
        CCurrentGameState::SetInstance(nullptr);
        for (const EMilitaryDefine define : m_Changed)
            CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(define)] = 0;
        LandOrderTest::TearDown();
    }

    // An air unit of wings of the type at the location, based at the base
    // province (none for 0), at full strength and organisation, in its
    // owner's list of units.
    CUnit& Air(int location, int base = 1, const char* type = "bomber", const CCountryTag& owner = Ger(),
               int wings = 1)
    {
        std::unique_ptr<CUnit> made = CUnit::Create(LEVEL_AIR);
        made->SetOwner(owner);
        made->SetLocation(&Province(location));
        made->RegisterId(CUnit::TakeNewId());
        CUnit& unit = owner.GetCountry()->GetUnits().Add(std::move(made));
        for (int wing = 0; wing < wings; ++wing)
        {
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(TOKEN_wing);
            subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
            unit.AddSubUnit(std::move(subUnit));
        }
        for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
            subUnit->SetOrganisation(CFixedPoint(30));
        unit.RecalculateStats(true);
        if (base != 0)
            unit.SetBase(&Province(base).GetAirBase());
        return unit;
    }
    template <class TOrder = CAirOrder>
    TOrder& Give(CUnit& unit, int type, int target)
    {
        unit.SetOrder(COrder::Create(type, &unit, target != 0 ? &Province(target) : nullptr));
        return static_cast<TOrder&>(const_cast<COrder&>(unit.GetOrder()));
    }
    // The war both ways, as the wars keep it, with the countries' lists.
    void War(const CCountryTag& a = Ger(), const CCountryTag& b = Eng())
    {
        DeclareWar(a, b);
        a.GetCountry()->UpdateWarStatus(false, true);
        b.GetCountry()->UpdateWarStatus(false, true);
        // The game state made for the date installs its own services.
        SetUnitServices(&m_Clock);
        SetUnitOwners(&m_AirOwners);
    }
    void SetMilitary(EMilitaryDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(define)] = raw;
        m_Changed.push_back(define);
    }
    int Distance(int a, int b) const { return m_Map->GetDistance(a, b); }

    std::vector<EMilitaryDefine> m_Changed;
    CAirBattleOwners m_AirOwners;
};
