// Testing a condition allocates nothing: conditions are tested every hour
// on worker threads, for every country. This program replaces the global
// operator new with a counting one, so it is a test program of its own.

#include "source/script/leaf_trigger_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace
{
std::atomic<long> g_NewCalls{0};
} // namespace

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
    const long before = g_NewCalls.load();
    for (const CEventScope* scope : {&m_Scope, &province})
    {
        for (const std::unique_ptr<CTrigger>& leaf : condition->GetChildren().front()->GetChildren())
            held += leaf->IsTrue(*scope) ? 1 : 0;
    }
    EXPECT_EQ(g_NewCalls.load() - before, 0);
    EXPECT_GT(held, 0);
}
