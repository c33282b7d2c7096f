// A country's unit list as the scripts see it on the tiny world: every unit of
// the order of battle, the divisions under their headquarters included.

#include "ai/script_values.h"
#include "country/country.h"
#include "country/country_database.h"
#include "persistence/lua_state.h"
#include "tools/worldgen/order_of_battle_world_fixture.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <string>

namespace
{
class CountryUnitsScriptWorldTest : public ScriptedOrderOfBattleWorldTest
{
protected:
    // The number the script's expression on the country (named "country")
    // gives, or -1 with the error reported.
    static int Count(const CCountry& country, const char* expression)
    {
        lua_State* state = GetLuaState();
        PushScriptValue(state, country.GetTag());
        lua_setglobal(state, "country");
        const std::string code = std::string("return ") + expression;
        if (luaL_dostring(state, code.c_str()) != LUA_OK)
        {
            ADD_FAILURE() << lua_tostring(state, -1);
            lua_pop(state, 1);
            return -1;
        }
        const int value = static_cast<int>(lua_tointeger(state, -1));
        lua_pop(state, 1);
        return value;
    }
};

TEST_P(CountryUnitsScriptWorldTest, AScriptCountsEveryDivisionUnderItsHeadquarters)
{
    int countries = 0;
    for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
    {
        int divisions = 0;
        int armies = 0;
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        {
            armies += unit->IsLand() ? 1 : 0;
            divisions += unit->IsLand() && unit->GetSubUnitCount() > 1 ? 1 : 0;
        }
        if (divisions == 0)
            continue;
        ++countries;
        // The generated armies stand under headquarters: a list of the
        // top-level units alone would count no division.
        int topLevelDivisions = 0;
        for (const CUnit* unit : country->GetUnits().GetTopLevelUnits())
            topLevelDivisions += unit->IsLand() && unit->GetSubUnitCount() > 1 ? 1 : 0;
        EXPECT_LT(topLevelDivisions, divisions) << country->GetTag().ToString();
        EXPECT_EQ(Count(*country, "country:GetCountry():GetUnits():GetTotalAmountOfDivisions()"), divisions)
            << country->GetTag().ToString();
        EXPECT_EQ(Count(*country, "country:GetCountry():GetUnits():GetTotalAmountOfArmies()"), armies)
            << country->GetTag().ToString();
        // The list is the script's own: kept past a collection and a second
        // list, it still counts the same units.
        EXPECT_EQ(Count(*country, "(function() local kept = country:GetCountry():GetUnits() "
                                  "local other = country:GetCountry():GetUnits() other = nil collectgarbage() "
                                  "return kept:GetTotalAmountOfArmies() end)()"),
                  armies)
            << country->GetTag().ToString();
    }
    EXPECT_GT(countries, 0);
}

INSTANTIATE_TEST_SUITE_P(Tiny, CountryUnitsScriptWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
