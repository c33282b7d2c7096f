// The land attack planner of a theatre at war along about 300 border
// provinces (goal: 5 ms). No country of the large generated world borders
// that many, so one is made: the country with the most provinces takes every
// other north-south stripe of its continent, is at war with everybody who
// holds the stripes between, and keeps two infantry divisions in every
// province of its front; its first theatre's agent plans over the whole of
// it at the attack stance. The defenders' totals are kept per province
// within a run, the chain bonuses of the units across runs, as between an
// agent's hours.

#include <benchmark/benchmark.h>

#include "ai/ai_script_context.h"
#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "ai/orv_ai.h"
#include "computer_country.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/pass_outbox.h"
#include "map/area_group.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "net/command.h"
#include "orders/unit_plan.h"
#include "persistence/keywords.h"
#include "started_world.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The first call of GetAttackWorld builds one shared world, and the benchmark plans over it again
// in each iteration. The build picks the country, takes control of it, creates the agent, has
// MakeFront set up controllers, wars and divisions, and times one plan on its own. Whether a
// province lies in an own stripe is plain arithmetic on its centre, so ChooseStripeWidth can count
// the border of several widths before any province changes hands. Between timed plans the outbox
// and the units' AI destinations are cleared, while the combat values of m_AI are left alone.
constexpr std::size_t WANTED_BORDER = 300;
constexpr int DIVISIONS_PER_FRONT_PROVINCE = 2;

struct SAttackWorld : SComputerCountry
{
    // Set at the very end of GetAttackWorld; while it is false after that call, m_Error says which
    // step stopped the build.
    bool m_Ready = false;
    std::string m_Error;
    CAIUnit* m_Agent = nullptr;
    // Owns the wars that MakeFront declares, so they last as long as the static world.
    std::vector<std::unique_ptr<CWar>> m_Wars;
    // The plan made during the build, before any iteration, reported beside the repeated ones as
    // first_run_ms.
    double m_FirstRunMilliseconds = 0.0;
};

// A province without a template counts as not land. ContinentProvinces filters with this, so the
// stripe functions can use the template of its provinces without a null test.
bool IsLand(const CProvince& province)
{
    return province.GetTemplate() != nullptr && province.GetTemplate()->IsLand() &&
           province.GetTemplate()->IsInPlay();
}

// The land provinces of the continent.
std::vector<CProvince*> ContinentProvinces(const CContinent* continent)
{
    std::vector<CProvince*> provinces;
    // The map's list may hold null entries. Provinces with no valid controller or held by rebels
    // are left out, so they neither change hands nor count towards the border.
    for (CMapProvince* province : CMap::GetInstance()->GetProvinces())
        if (province != nullptr && IsLand(*province) && province->GetContinent() == continent &&
            province->GetController().IsValid() && !province->GetController().IsRebel())
            provinces.push_back(province);
    return provinces;
}

// Whole-number division gives the index of the stripe, and even indices are the country's own.
// With a width of 64, a centre at x = 100 falls in stripe 1, which is another's, and one at x =
// 130 in stripe 2, which is own. The width must not be zero.
bool IsOwnStripe(const CProvince& province, int width)
{
    return province.GetTemplate()->GetCentreX() / width % 2 == 0;
}

// The provinces of the other stripes next to the own ones.
std::vector<CProvince*> FindStripeBorder(const std::vector<CProvince*>& provinces, int width)
{
    std::vector<CProvince*> border;
    for (CProvince* province : provinces)
    {
        if (IsOwnStripe(*province, width))
            continue;
        for (const SAdjacency& record : province->GetTemplate()->GetAdjacencies())
        {
            const CProvince* neighbour = CUnit::FindProvince(record.m_Neighbour);
            // A neighbour counts only if it is in the list too, so provinces of other continents
            // or of rebels make no border. The linear search is paid during the build, not in the
            // timed plan.
            if (neighbour != nullptr && record.m_Type != ADJACENCY_IMPASSABLE &&
                std::find(provinces.begin(), provinces.end(), neighbour) != provinces.end() &&
                IsOwnStripe(*neighbour, width))
            {
                border.push_back(province);
                // One own neighbour is enough; going on would add the province again for each
                // further one.
                break;
            }
        }
    }
    return border;
}

// The stripe width whose border comes nearest the wanted size.
int ChooseStripeWidth(const std::vector<CProvince*>& provinces)
{
    // Used when no width does better. The gap starts at 300, the gap of an empty border, and must
    // be beaten strictly, so a width with no border is never picked.
    int best = CMap::GetInstance()->GetWidth() / 2;
    std::size_t bestGap = WANTED_BORDER;
    // The width halves each time, down to 8. If three widths gave borders of 120, 260 and 410, the
    // gaps would be 180, 40 and 110 and the second would win; on a tie the wider stripe stays.
    for (int width = CMap::GetInstance()->GetWidth() / 2; width >= 8; width /= 2)
    {
        const std::size_t size = FindStripeBorder(provinces, width).size();
        // The sizes are unsigned, so the smaller is taken from the larger; 260 - 300 would wrap
        // round to a huge number.
        const std::size_t gap = size > WANTED_BORDER ? size - WANTED_BORDER : WANTED_BORDER - size;
        if (gap < bestGap)
        {
            bestGap = gap;
            best = width;
        }
    }
    return best;
}

// Makes a division of one infantry brigade at full strength and organisation, places it in the
// province and attaches it to the parent.
CArmy& MakeDivision(CCountry& country, CProvince& province, CUnit& parent)
{
    std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
    unit->SetOwner(country.GetTag());
    std::unique_ptr<CSubUnit> brigade = CSubUnit::Create(TOKEN_regiment);
    brigade->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"));
    brigade->SetStrength(brigade->GetMaxStrength(false, false));
    brigade->SetOrganisation(brigade->GetMaxOrganisation(false, false));
    unit->AddSubUnit(std::move(brigade));
    unit->RecalculateStats(true);
    unit->SetLocation(&province);
    unit->RegisterId(CUnit::TakeNewId());
    // Ownership passes to the country here, so from this line on the unit is reached through the
    // returned reference; the local pointer has been moved from.
    CUnit& added = country.AddUnit(std::move(unit));
    added.AttachTo(parent);
    return *added.AsArmy();
}

// The country takes its stripes, goes to war with the holders of the others
// and manns its front.
bool MakeFront(SAttackWorld& world, CUnit& headquarters)
{
    CCountry& own = *world.m_Country;
    const CProvince* capital = own.GetActingCapitalLocation();
    if (capital == nullptr)
        return false;
    const std::vector<CProvince*> provinces = ContinentProvinces(capital->GetContinent());
    const int width = ChooseStripeWidth(provinces);
    // Provinces that the country already holds in the other stripes are not given away, so the
    // real front can differ from the border counted for the width.
    for (CProvince* province : provinces)
        if (IsOwnStripe(*province, width) && province->GetController() != own.GetTag())
            province->ChangeController(own.GetTag());
    RebuildAreaGroups();
    // A border province can still be the country's own, from before the stripes were taken; it is
    // passed over so that the country does not declare war on itself.
    for (CProvince* province : FindStripeBorder(provinces, width))
        if (CCountry* enemy = province->GetController().GetCountry(); enemy != nullptr && enemy != &own)
            DeclareBenchWar(world.m_Wars, own, *enemy);
    own.SetAtWar(true);
    CAIUnit& agent = *world.m_Agent;
    // The agent's area becomes everything the country now holds on the continent, including what
    // it held in the other stripes.
    agent.m_OperationsArea.clear();
    for (CProvince* province : provinces)
        if (province->GetController() == own.GetTag())
            agent.m_OperationsArea.push_back(province);
    // Runs after the controllers, the wars and the area are set, and before m_BorderProvinces is
    // read below.
    CAIUnit::RefreshFrontData(agent);
    std::vector<CProvince*> front;
    // Collects the own side of the border, each province once: one that touches three border
    // provinces still gets two divisions, not six. A front of 150 provinces thus gets 300
    // divisions.
    for (CProvince* border : agent.m_BorderProvinces)
        for (const SAdjacency& record : border->GetTemplate()->GetAdjacencies())
            if (CProvince* neighbour = CUnit::FindProvince(record.m_Neighbour);
                neighbour != nullptr && neighbour->GetController() == own.GetTag() &&
                std::find(front.begin(), front.end(), neighbour) == front.end())
                front.push_back(neighbour);
    // Whatever divisions the agent had before are dropped from its list, so that it plans with the
    // new ones alone.
    agent.m_Divisions.clear();
    for (CProvince* province : front)
        for (int i = 0; i < DIVISIONS_PER_FRONT_PROVINCE; ++i)
            agent.m_Divisions.push_back(&MakeDivision(own, *province, headquarters));
    agent.m_ReserveDivisions = agent.m_Divisions;
    agent.m_Offensive = true;
    agent.m_HoldsGround = true;
    // Without border provinces there is nothing to attack, and the caller reports that as an
    // error.
    return !agent.m_BorderProvinces.empty();
}

// Clears the destination of every unit of the country, so that a plan does not start from those
// left by the plan before it.
void ForgetDestinations(const CCountry& country)
{
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        unit->SetAIDestination(0);
}

SAttackWorld& GetAttackWorld()
{
    // The started world first: it then outlives the agents, which let go of
    // its units when they go.
    SLoadedWorld& loaded = GetStartedWorld("land_attacks_bench");
    static SAttackWorld s_World;
    static bool s_Made = false;
    if (s_Made)
        return s_World;
    // Set before the build, so a failed build is not tried again: later calls return the same
    // world with m_Ready false and the first error.
    s_Made = true;
    if (!loaded.m_Ready)
    {
        s_World.m_Error = loaded.m_Error;
        return s_World;
    }
    for (CCountry* country : StartedCountries())
        country->LoadOrderOfBattle();
    // Countries without theatres are passed over because the front theatre is taken below. On
    // equal province counts the first country found stays.
    for (CCountry* country : StartedCountries())
        if (!country->GetTag().IsRebel() && !country->GetAIStrategy().GetTheatres().empty() &&
            (s_World.m_Country == nullptr ||
             country->GetNumberOfOwnedProvinces() > s_World.m_Country->GetNumberOfOwnedProvinces()))
            s_World.m_Country = country;
    if (s_World.m_Country == nullptr)
    {
        s_World.m_Error = "no country with theatres";
        return s_World;
    }
    CCountry& own = *s_World.m_Country;
    s_World.TakeControl(own);
    CAIScriptContext context(s_World.m_AI.get(), own.GetTag().GetIndex(), &s_World.m_Random,
                             CScriptCallContext::MODE_AI, s_World.m_Outbox, 0);
    context.Push();
    CUnit* headquarters = own.GetAIStrategy().GetTheatres().front()->GetUnit();
    if (headquarters == nullptr)
    {
        s_World.m_Error = "the first theatre has no headquarters";
        return s_World;
    }
    s_World.m_Agent = CAIUnit::Create(*s_World.m_AI, *headquarters);
    s_World.ExecutePosted();
    headquarters->GetPlan().SetStance(STANCE_ATTACK);
    if (!MakeFront(s_World, *headquarters))
    {
        s_World.m_Error = "no front";
        return s_World;
    }
    const auto start = std::chrono::steady_clock::now();
    s_World.m_Agent->PlanLandAttacks();
    s_World.m_FirstRunMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Drops what the first plan left behind, so that the benchmark does not begin with its
    // commands and destinations.
    s_World.m_Outbox.Reset(1);
    ForgetDestinations(own);
    s_World.m_Ready = true;
    return s_World;
}

void BM_PlanLandAttacks(benchmark::State& state)
{
    SAttackWorld& world = GetAttackWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    CAIScriptContext context(world.m_AI.get(), world.m_Country->GetTag().GetIndex(), &world.m_Random,
                             CScriptCallContext::MODE_AI, world.m_Outbox, 0);
    context.Push();
    std::size_t posted = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        world.m_Outbox.Reset(1);
        ForgetDestinations(*world.m_Country);
        state.ResumeTiming();
        benchmark::DoNotOptimize(world.m_Agent->PlanLandAttacks());
        // Counting the posted commands is kept out of the measured time; the counter reports those
        // of the last iteration.
        state.PauseTiming();
        CCommandList commands;
        world.m_Outbox.Flush(commands);
        posted = commands.size();
        state.ResumeTiming();
    }
    state.counters["border_provinces"] = static_cast<double>(world.m_Agent->m_BorderProvinces.size());
    state.counters["divisions"] = static_cast<double>(world.m_Agent->m_ReserveDivisions.size());
    state.counters["posted"] = static_cast<double>(posted);
    state.counters["kept_units"] = static_cast<double>(world.m_AI->GetCombatValues().GetSize());
    state.counters["first_run_ms"] = world.m_FirstRunMilliseconds;
}
} // namespace

BENCHMARK(BM_PlanLandAttacks)->Unit(benchmark::kMillisecond);
