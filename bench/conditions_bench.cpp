// The leaf conditions on the large generated world's new game: one condition
// of each keyword tested for every country, printing the time per test. The
// diplomatic ones name the scope's from-country, the next country by index,
// so that each test reads a pair. Field and status readers should take well
// under 50 ns; the walks of timed modifiers, positions, neighbours, enemies
// and war goals grow with their lists. "casus_belli" tests every casus belli
// type's validity and is printed apart, as is "surrender_progress", whose
// level is computed when asked. The province conditions are tested
// for every game province, in the scope of its owner (the from-country the
// next country by index); a field reader should take under 50 ns, the walks
// of units, neighbours and regions grow with them.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/law.h"
#include "institutions/technology.h"
#include "loaded_world.h"
#include "map/building.h"
#include "map/continent.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/region.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "script/event_scope.h"
#include "script/mission.h"
#include "script/trigger.h"
#include "started_world.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// One condition per keyword and named form, naming the world's first
// definitions of each kind.
std::vector<std::string> Conditions()
{
    const std::string tag = CCountryDataBase::GetInstance().GetCountryByIndex(1)->GetTag().ToString();
    // The first law group that holds a law.
    const CLawGroup* group = nullptr;
    for (const CLawGroup* candidate : CLawDataBase::GetInstance().GetGroups())
        if (group == nullptr && !candidate->IsEmpty())
            group = candidate;
    const CIdeology& ideology = *CIdeologyDataBase::GetInstance().GetIdeologies().back();
    return {
        "year = 1936",
        "month = 3",
        "date = 1936.6.1.12",
        "always = yes",
        "ai = yes",
        "exists = " + tag,
        "tag = " + tag,
        "remove_fow = yes",
        "has_country_flag = rearmed",
        "has_province_flag = fortified",
        "has_global_flag = world_crisis",
        "check_variable = { which = fronts value = 1 }",
        "has_country_modifier = war_bonds",
        "has_province_modifier = flooded_mines",
        "government = " + CGovernmentDataBase::GetInstance().GetEntries().back()->GetKey(),
        "ideology_group = " + ideology.GetGroup()->GetKey(),
        "ideology = " + ideology.GetKey(),
        "minister_alive = 1",
        CGovernmentPositionDataBase::GetInstance().GetEntries().back()->GetKey() + " = 1",
        "has_removable_minister = yes",
        group == nullptr ? std::string("always = no") : group->GetKey() + " = " + group->GetHead()->GetValue()->GetKey(),
        "organisation = 10",
        "popularity = 10",
        ideology.GetKey() + " = { organisation = 10 popularity = 10 }",
        GetTechnologies().GetTechnology(1)->GetKey() + " = 1",
        "war = yes",
        "war_with = from",
        "undeclared_war_with = from",
        "truce_with = from",
        "alliance_with = from",
        "vassal_of = from",
        "is_subject = yes",
        "can_create_vassals = yes",
        "is_possible_vassal = from",
        "num_of_allies = 1",
        "num_of_vassals = 1",
        "guarantee = from",
        "non_aggression_pact = from",
        "military_access = from",
        "relation = { who = from value = 50 }",
        "neighbour = from",
        "government_in_exile = yes",
        "has_wargoal = from",
        "has_cb = { type = demand_territory actor = from }",
        "threat = { which = from value = 10 }",
        "is_threatend = 10",
        "faction = axis",
        "num_in_faction = 2",
        "is_in_any_faction = yes",
        "faction_progress = 10",
        "war_exhaustion = 1",
        "blockade = 0.5",
        "manpower = 100",
        "max_manpower = 10",
        "manpower_percentage = 2",
        "max_manpower_greater_than = 100",
        "money = 100",
        "energy = 100",
        "crude_oil = 100",
        "rare_materials = 100",
        "metal = 100",
        "supplies = 100",
        "total_ic = 10.9",
        "lost_IC = 1",
        "lost_national = 0.5",
        "dissent = 1",
        "neutrality = 50",
        "base_neutrality = 50",
        "national_unity = 70",
        "num_of_revolts = 1",
        "revolt_percentage = 0.25",
        "num_of_cities = from",
        "num_of_ports = 1",
        "total_num_of_ports = 1",
        "spies = 1",
        "spy_mission_count = { type = SPYMISSION_COUNTER_ESPIONAGE value = 1 }",
        "has_hostile_spy_mission = yes",
        "last_mission = " + CMissionDataBase::GetInstance().GetMissions().back()->GetName(),
        "active_mission = " + CMissionDataBase::GetInstance().GetMissions().back()->GetName(),
        "is_mission_country = yes",
    };
}

constexpr int CONDITION_COUNT = 80;

// One condition per keyword on provinces and the building form, naming the
// first country's capital, building type, continent and region.
std::vector<std::string> ProvinceConditions()
{
    // The first country with a capital.
    int home = 0;
    for (const CCountry* country : StartedCountries())
        if (home == 0 && country->GetCapital() > 0)
            home = country->GetCapital();
    const std::string capital = std::to_string(home);
    const CMap& map = *CMap::GetInstance();
    const std::string building = CBuildingDataBase::GetInstance().GetEntries().back()->GetKey();
    return {
        "owns = " + capital,
        "controls = " + capital,
        "is_core = " + capital,
        "is_core = this",
        "is_core = REB",
        "owned_by = this",
        "controlled_by = owner",
        "capital = " + capital,
        "is_capital = yes",
        "province_id = " + capital,
        "empty = yes",
        "units_in_province = 2",
        "units_in_province = this",
        "country_units_in_province = from",
        "has_empty_adjacent_province = yes",
        "port = yes",
        "is_blockaded = yes",
        "has_building = " + building,
        building + " = 1",
        "continent = " + map.GetContinents().front()->GetKey(),
        "continent = this",
        "region = " + map.GetRegions().back()->GetKey(),
        "revolt_risk = 1",
        "pure_revolt_risk = 1",
        "nationalism = 1",
        "leadership = 1",
        "strategic_resource = none",
        "has_strategic_resource = yes",
        "is_mission_province = yes",
    };
}

constexpr int PROVINCE_CONDITION_COUNT = 29;

std::unique_ptr<CAndTrigger> ReadCondition(const std::string& text)
{
    auto root = std::make_unique<CAndTrigger>();
    CStream* stream = new CMemoryStream(new CByteBuffer(text.data(), text.size()), CStream::TYPE_TEXT, true);
    CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(stream, true));
    root->Read(reader);
    return root;
}

// Each condition's test for every country, at its capital, naming the next
// country by index as the from-country.
void RunCondition(benchmark::State& bench, const std::string& text)
{
    SLoadedWorld& world = GetStartedWorld("conditions_bench");
    if (!world.m_Ready)
    {
        bench.SkipWithError(world.m_Error.c_str());
        return;
    }
    const std::unique_ptr<CAndTrigger> condition = ReadCondition(text);
    const CTrigger& leaf = *condition->GetChildren().front();
    const std::vector<CCountry*> countries = StartedCountries();
    std::vector<CEventScope> scopes;
    for (std::size_t n = 0; n < countries.size(); ++n)
    {
        CEventScope scope(0, nullptr);
        scope.SetCountry(countries[n]->GetTag());
        scope.SetFromCountry(countries[(n + 1) % countries.size()]->GetTag());
        scope.SetProvince(countries[n]->GetActingCapital());
        scopes.push_back(scope);
    }
    for (CEventScope& scope : scopes)
        scope.MakeRoot();
    int held = 0;
    for (auto _ : bench)
    {
        for (const CEventScope& scope : scopes)
            held += leaf.IsTrue(scope) ? 1 : 0;
    }
    benchmark::DoNotOptimize(held);
    bench.SetLabel(text.substr(0, text.find(' ')));
    bench.counters["per_test"] = benchmark::Counter(static_cast<double>(scopes.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    bench.counters["countries"] = static_cast<double>(scopes.size());
    bench.counters["error_lines"] = world.m_ErrorLines;
}

// Each condition's test for every game province in its owner's scope.
void RunProvinceCondition(benchmark::State& bench, const std::string& text)
{
    SLoadedWorld& world = GetStartedWorld("conditions_bench");
    const std::unique_ptr<CAndTrigger> condition = ReadCondition(text);
    const CTrigger& leaf = *condition->GetChildren().front();
    const std::vector<CCountry*> countries = StartedCountries();
    std::vector<CEventScope> scopes;
    for (const CMapProvince* province : CMap::GetInstance()->GetProvinces())
    {
        if (province->GetProvinceID() == 0)
            continue;
        CEventScope scope(0, nullptr);
        scope.SetCountry(province->GetOwner());
        scope.SetFromCountry(countries[scopes.size() % countries.size()]->GetTag());
        scope.SetProvince(province->GetProvinceID());
        scopes.push_back(scope);
    }
    for (CEventScope& scope : scopes)
        scope.MakeRoot();
    int held = 0;
    for (auto _ : bench)
    {
        for (const CEventScope& scope : scopes)
            held += leaf.IsTrue(scope) ? 1 : 0;
    }
    benchmark::DoNotOptimize(held);
    bench.SetLabel(text.substr(0, text.find(' ')));
    bench.counters["per_test"] = benchmark::Counter(static_cast<double>(scopes.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    bench.counters["provinces"] = static_cast<double>(scopes.size());
    bench.counters["held"] = static_cast<double>(held) / static_cast<double>(bench.iterations());
    bench.counters["error_lines"] = world.m_ErrorLines;
}

void BM_ProvinceCondition(benchmark::State& bench)
{
    if (GetStartedWorld("conditions_bench").m_Ready)
        RunProvinceCondition(bench, ProvinceConditions()[static_cast<std::size_t>(bench.range(0))]);
    else
        bench.SkipWithError(GetStartedWorld("conditions_bench").m_Error.c_str());
}

void BM_Condition(benchmark::State& bench)
{
    if (GetStartedWorld("conditions_bench").m_Ready)
        RunCondition(bench, Conditions()[static_cast<std::size_t>(bench.range(0))]);
    else
        bench.SkipWithError(GetStartedWorld("conditions_bench").m_Error.c_str());
}

void BM_CasusBelliCondition(benchmark::State& bench)
{
    RunCondition(bench, "casus_belli = from");
}

// The surrender level is worked out when asked, from the core shares and
// national unity.
void BM_SurrenderProgressCondition(benchmark::State& bench)
{
    RunCondition(bench, "surrender_progress = 50");
}
} // namespace

BENCHMARK(BM_Condition)->DenseRange(0, CONDITION_COUNT - 1);
BENCHMARK(BM_CasusBelliCondition);
BENCHMARK(BM_SurrenderProgressCondition);
BENCHMARK(BM_ProvinceCondition)->DenseRange(0, PROVINCE_CONDITION_COUNT - 1);
