// Testing a condition allocates nothing: conditions are tested every hour
// on worker threads, for every country. This program replaces the global
// operator new with a counting one, so it is a test program of its own.

#include "diplomacy/relation.h"
#include "diplomacy/war_goal.h"
#include "source/script/diplomacy_trigger_fixture.h"
#include "source/script/leaf_trigger_fixture.h"
#include "source/script/province_trigger_fixture.h"

#include "institutions/spy_presence.h"
#include "map/port.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace
{
std::atomic<long> g_NewCalls{0};
} // namespace

// For the other test files of this program.
long GetNewCallCount()
{
    return g_NewCalls.load();
}

void* operator new(std::size_t size)
{
    g_NewCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return ::operator new(size);
}

// Every form that frees with the forms below, so that no memory crosses
// from one allocator to the other.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    g_NewCalls.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size != 0 ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return ::operator new(size, tag);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace
{
class TriggerAllocationTest : public CLeafTriggerTest
{
};

class DiplomacyTriggerAllocationTest : public CDiplomacyTriggerTest
{
};

class ProvinceTriggerAllocationTest : public CProvinceTriggerTest
{
};

// The calls to operator new while every leaf of the condition's first
// block is tested in each scope; held counts the leaves that held.
long CountAllocations(const CTrigger& condition, std::initializer_list<const CEventScope*> scopes, int& held)
{
    const long before = g_NewCalls.load();
    for (const CEventScope* scope : scopes)
    {
        for (const std::unique_ptr<CTrigger>& leaf : condition.GetChildren().front()->GetChildren())
            held += leaf->IsTrue(*scope) ? 1 : 0;
    }
    return g_NewCalls.load() - before;
}
} // namespace

TEST_F(TriggerAllocationTest, TestingEveryLeafAllocatesNothing)
{
    GiveProvince("ENG");
    CCountry& germany = Country("GER");
    germany.GetFlags().SetFlag("rearmed");
    germany.GetVariables().SetVariable("fronts", CFixedPoint(2));
    ASSERT_TRUE(germany.AddTimedModifier("war_bonds", 30));
    germany.SetRulingIdeology(*CIdeologyDataBase::GetInstance().FindByName("social"));
    State().GetGlobalFlags().SetFlag("crisis");
    // Every keyword and named form of the calendar, identity, flag,
    // variable, modifier, politics and research conditions.
    const auto condition = ReadCondition(
        "or = { year = 1936 month = 2 date = 1938.3.1.12 always = no ai = no exists = ENG exists = yes tag = this "
        "tag = from tag = ENG remove_fow = yes has_country_flag = REARMED has_province_flag = x "
        "has_global_flag = crisis check_variable = { which = fronts value = 3 } "
        "check_variable = { which = missing value = 1 } has_country_modifier = war_bonds "
        "has_province_modifier = war_bonds government = republic ideology_group = democracy ideology = social "
        "minister_alive = 7 has_removable_minister = yes organisation = 10 popularity = 10 "
        "foreign_minister = 7 tech_rifles = 1 economy = civilian autocrat = { organisation = 5 popularity = 5 } }");
    ASSERT_EQ(condition->GetChildren().front()->GetChildren().size(), 29u);
    ASSERT_TRUE(ErrorLines().empty());

    // The counter sees the heap.
    const long probeStart = g_NewCalls.load();
    const std::string probe(100, 'x');
    ASSERT_GT(g_NewCalls.load() - probeStart, 0) << probe;

    CEventScope province = m_Scope;
    province.SetProvince(1);
    int held = 0;
    EXPECT_EQ(CountAllocations(*condition, {&m_Scope, &province}, held), 0);
    EXPECT_GT(held, 0);
}

TEST_F(DiplomacyTriggerAllocationTest, TestingEveryDiplomaticLeafAllocatesNothing)
{
    CWar& war = StartWar("GER", "ENG");
    war.AddWarGoal(CWarGoal("conquer", Tag("GER"), Tag("ENG")), Tag("GER").GetIndex());
    Add("GER", "SOV", new CAlliance);
    Add("GER", "ITA", new CVassal);
    Country("ITA").UpdateOverlord();
    Country("GER").JoinFaction(&Faction("axis"), false, false);
    // Every keyword of the war, relation, casus belli, threat and faction
    // conditions, naming countries in each form.
    const auto condition = ReadCondition(
        "or = { war = yes war_with = ENG war_with = this war_with = from undeclared_war_with = ENG "
        "truce_with = ITA alliance_with = SOV vassal_of = GER is_subject = no can_create_vassals = yes "
        "is_possible_vassal = ITA num_of_allies = 1 num_of_vassals = 1 guarantee = ITA non_aggression_pact = FRA "
        "military_access = SOV relation = { who = from value = 10 } relation = { who = this value = -10 } "
        "neighbour = ENG government_in_exile = no casus_belli = ENG casus_belli = from has_wargoal = ENG "
        "has_cb = { type = conquer actor = GER } has_cb = { type = always_ok } threat = { which = GER value = 1 } "
        "is_threatend = 1 faction = axis faction = this num_in_faction = 1 is_in_any_faction = yes "
        "faction_progress = 1 }");
    ASSERT_EQ(condition->GetChildren().front()->GetChildren().size(), 32u);
    ASSERT_TRUE(ErrorLines().empty());

    CEventScope england = m_Scope;
    england.SetCountry(Tag("ENG"));
    england.SetFromCountry(Tag("SOV"));
    CEventScope italy = m_Scope;
    italy.SetCountry(Tag("ITA"));
    int held = 0;
    EXPECT_EQ(CountAllocations(*condition, {&m_Scope, &england, &italy}, held), 0);
    EXPECT_GT(held, 0);
}

TEST_F(ProvinceTriggerAllocationTest, TestingEveryProvinceLeafAllocatesNothing)
{
    AddUnit(1, "GER");
    AddUnit(1, "ENG");
    Province(5)->SetPort(std::make_unique<CPort>(7));
    Province(1)->SetBuildingLevel(Building("fort"), CFixedPoint(2), false);
    // Every keyword of the ownership, control and feature conditions, and the
    // building form, in each value form that reads differently.
    const auto condition = ReadCondition(
        "or = { owns = 1 controls = 2 is_core = 5 is_core = ENG is_core = REB is_core = this is_core = from "
        "owned_by = GER owned_by = this controlled_by = owner controlled_by = from capital = 1 is_capital = yes "
        "province_id = 3 empty = no units_in_province = 2 units_in_province = this "
        "country_units_in_province = ENG country_units_in_province = from has_empty_adjacent_province = yes "
        "port = yes is_blockaded = no has_building = fort fort = 1 continent = europe continent = this "
        "region = west revolt_risk = 1 pure_revolt_risk = 1 nationalism = 1 }");
    ASSERT_EQ(condition->GetChildren().front()->GetChildren().size(), 30u);
    ASSERT_TRUE(ErrorLines().empty());

    const long probeStart = g_NewCalls.load();
    const std::string probe(100, 'x');
    ASSERT_GT(g_NewCalls.load() - probeStart, 0) << probe;

    const CEventScope country = In(0);
    const CEventScope home = In(1);
    const CEventScope foreign = In(5);
    int held = 0;
    // A first pass makes the singletons that the leaves look in (the
    // identity registry for the rebel faction).
    CountAllocations(*condition, {&country}, held);
    held = 0;
    EXPECT_EQ(CountAllocations(*condition, {&country, &home, &foreign}, held), 0);
    EXPECT_GT(held, 0);
}

TEST_F(ProvinceTriggerAllocationTest, TestingEveryHomeFrontAndEspionageLeafAllocatesNothing)
{
    Country("GER").UpdateRelationsAndLists();
    CSpyPresence& spies = *Country("ENG").GetSpyPresence(Tag("GER").GetIndex());
    spies.SetLevel(CFixedPoint(2));
    spies.SetMissionPriority(1, SPYMISSION_MILITARY);
    // Every keyword of the resource, manpower, home-front, espionage and
    // mission conditions, with the integer keywords' "this" and "from".
    const auto condition = ReadCondition(
        "or = { war_exhaustion = 1 blockade = 0.5 leadership = 1 manpower = 10 max_manpower = 1 "
        "manpower_percentage = 2 max_manpower_greater_than = 10 money = 1 energy = 1 crude_oil = 1 "
        "rare_materials = 1 metal = 1 supplies = 1 total_ic = 10.9 lost_IC = 1 lost_national = 0.5 "
        "surrender_progress = 50 dissent = 1 neutrality = 50 base_neutrality = 50 national_unity = 70 "
        "num_of_revolts = 1 num_of_revolts = this revolt_percentage = 0.25 num_of_cities = 2 "
        "num_of_cities = this num_of_cities = from num_of_ports = 1 total_num_of_ports = 1 "
        "strategic_resource = none has_strategic_resource = yes spies = 1 "
        "spy_mission_count = { type = SPYMISSION_MILITARY value = 1 } has_hostile_spy_mission = yes "
        "last_mission = sample active_mission = no_mission is_mission_country = yes is_mission_province = no }");
    ASSERT_EQ(condition->GetChildren().front()->GetChildren().size(), 38u);
    ASSERT_TRUE(ErrorLines().empty());

    const long probeStart = g_NewCalls.load();
    const std::string probe(100, 'x');
    ASSERT_GT(g_NewCalls.load() - probeStart, 0) << probe;

    const CEventScope home = In(1);
    CEventScope switched = In(5);
    switched.SetCountry(Tag("ENG"));
    switched.SetRoot(&home);
    int held = 0;
    // A first pass makes the null strategic resource.
    CountAllocations(*condition, {&home}, held);
    held = 0;
    EXPECT_EQ(CountAllocations(*condition, {&home, &switched}, held), 0);
    EXPECT_GT(held, 0);
}
