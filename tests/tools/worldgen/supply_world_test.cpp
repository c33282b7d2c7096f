// The supply network on a generated world: distances from the sources, the
// farthest-first order and its cap, the daily flow's handling loss, passing
// on and conservation, the province's supply formulas, the countries' own
// source search, and whole days run with one and four threads and across a
// save.

#include "area_world_fixture.h"

#include "application/orv_idler.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/relation.h"
#include "institutions/tech_statistics.h"
#include "institutions/technology_status.h"
#include "maths/mersenne_twister.h"
#include "rules/modifier_key.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/owned_units.h"
#include "support/fixed_raw.h"

#include <algorithm>
#include <array>
#include <set>

namespace
{
class SupplyWorldTest : public OwnerAreaWorldTest
{
protected:
    void SetUp() override
    {
        OwnerAreaWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        COrvIdler::SetCurrent(&m_View);
        m_Defines = CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY);
        m_SavedDefines.assign(m_Defines.begin(), m_Defines.end());
    }
    void TearDown() override
    {
        if (!m_SavedDefines.empty())
            std::copy(m_SavedDefines.begin(), m_SavedDefines.end(), m_Defines.begin());
        CGameState::SetThreadSetting(0);
        COrvIdler::SetCurrent(nullptr);
        OwnerAreaWorldTest::TearDown();
    }

    static void SetMilitary(EMilitaryDefine index, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(index)] = raw;
    }
    static void SetInfrastructure(CProvince& province, int raw)
    {
        province.GetModifier().SetValue(MODIFIER_INFRASTRUCTURE, Fixed(raw));
        province.GetModifier().SetValue(MODIFIER_LOCAL_INFRASTRUCTURE, CFixedPoint());
        province.GetModifier().SetValue(MODIFIER_GLOBAL_INFRASTRUCTURE, CFixedPoint());
    }
    // No province has a source, a stock or a record: the provinces a test
    // joins make the only network.
    static void Isolate()
    {
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr)
            {
                province->SetSupplySource(0);
                for (CGoodsPool* pool : {&province->GetPool(), &province->GetPoolCopy(), &province->GetDrawn(),
                                         &province->GetLastDrawn(), &province->GetThroughput(),
                                         &province->GetLastThroughput()})
                    pool->Clear();
            }
        for (CCountry* country : State().GetCountries())
            if (country != nullptr)
            {
                country->GetTechnologyStatus().SetValue(TECH_SUPPLY_THROUGHPUT, CFixedPoint());
                country->GetTechnologyStatus().SetValue(TECH_SUPPLY_TRANSFER_COST, CFixedPoint());
            }
    }
    // A land province in play that its owner holds.
    static CProvince* OwnedProvince()
    {
        for (CProvince* province : LandInPlay())
            if (province->GetOwner().IsValid() && province->GetOwner() == province->GetController())
                return province;
        return nullptr;
    }
    static bool IsCapital(const CProvince& province)
    {
        const CCountry* controller = province.GetController().GetCountry();
        return controller != nullptr && controller->GetActingCapitalLocation() == &province;
    }
    static std::vector<CProvince*> LandNeighbours(const CProvince& province)
    {
        std::vector<CProvince*> neighbours;
        for (const SAdjacency& adjacency : province.GetTemplate()->GetAdjacencies())
        {
            CProvince* neighbour = State().GetProvince(adjacency.m_Neighbour);
            if (neighbour != nullptr && neighbour != &province && IsLandInPlay(*neighbour) &&
                std::find(neighbours.begin(), neighbours.end(), neighbour) == neighbours.end())
                neighbours.push_back(neighbour);
        }
        return neighbours;
    }
    // source, a beside it and b beside a but not beside the source.
    static bool FindChain(CProvince*& source, CProvince*& a, CProvince*& b)
    {
        for (CProvince* s : LandInPlay())
            for (CProvince* first : LandNeighbours(*s))
                for (CProvince* second : LandNeighbours(*first))
                    if (second != s && !s->GetTemplate()->IsAdjacentTo(second->GetProvinceID()))
                    {
                        source = s;
                        a = first;
                        b = second;
                        return true;
                    }
        return false;
    }
    // A province that is no capital with at least three land neighbours.
    static CProvince* FindHub(std::vector<CProvince*>& upstream)
    {
        for (CProvince* province : LandInPlay())
        {
            if (IsCapital(*province))
                continue;
            upstream.clear();
            for (CProvince* neighbour : LandNeighbours(*province))
                if (upstream.size() < 3)
                    upstream.push_back(neighbour);
            if (upstream.size() == 3)
                return province;
        }
        return nullptr;
    }
    static CUnit& AddDivision(CProvince& location, int brigades)
    {
        CCountry& country = *location.GetController().GetCountry();
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(country.GetTag());
        for (int i = 0; i < brigades; ++i)
        {
            auto regiment = std::make_unique<CRegiment>();
            regiment->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"));
            regiment->SetStrength(regiment->GetMaxStrength(false, false));
            unit->AddSubUnit(std::move(regiment));
        }
        // As a unit read from a file: its sub-units' upgrade levels count,
        // and it brings no supplies into its province.
        unit->RecalculateStats(true);
        const std::array<CFixedPoint, 2> stored = {location.GetPool().Get(0), location.GetPool().Get(1)};
        const std::array<CFixedPoint, 2> pooled = {country.GetPool().Get(0), country.GetPool().Get(1)};
        unit->SetLocation(&location);
        for (int good = 0; good < 2; ++good)
        {
            location.GetPool().Set(good, stored[static_cast<std::size_t>(good)]);
            country.GetPool().Set(good, pooled[static_cast<std::size_t>(good)]);
        }
        return country.GetUnits().Add(std::move(unit));
    }
    // A division in every province the network reaches but its sources
    // and capitals, so that the tiny world's units need supplies too.
    static void GarrisonTheNetwork()
    {
        for (CProvince* province : LandInPlay())
            if (province->GetSupplyDistance() > 0 && province->GetSupplyDistance() < CSupplyNetwork::UNREACHED &&
                !IsCapital(*province) && province->GetController().GetCountry() != nullptr)
                AddDivision(*province, 2);
    }
    static std::int64_t Moved()
    {
        std::int64_t moved = 0;
        for (const CProvince* province : State().GetProvinces())
            if (province != nullptr)
                moved += province->GetThroughput().Get(0).GetRaw() + province->GetLastThroughput().Get(0).GetRaw();
        return moved;
    }
    static std::int64_t Total(int good)
    {
        std::int64_t total = 0;
        for (const CProvince* province : State().GetProvinces())
            if (province != nullptr)
                total += province->GetPool().Get(good).GetRaw();
        return total;
    }
    // Every province's goods and records, as the state hash reads them.
    static std::string Goods()
    {
        std::string text;
        for (const CProvince* province : State().GetProvinces())
            if (province != nullptr)
                for (const CGoodsPool* pool : {&province->GetPool(), &province->GetPoolCopy(), &province->GetDrawn(),
                                               &province->GetLastDrawn(), &province->GetThroughput(),
                                               &province->GetLastThroughput()})
                    for (int good = 0; good < GOODS_TRADED_COUNT; ++good)
                        text += std::to_string(pool->Get(good).GetRaw()) + ",";
        return text;
    }
    static void RunDays(int days)
    {
        for (int hour = 0; hour < days * COrvDate::HOURS_PER_DAY; ++hour)
            State().HourlyTick(State().GetChecksums());
    }
    // Every province's supply source, by province id.
    static std::vector<int> Sources()
    {
        std::vector<int> sources;
        for (const CProvince* province : State().GetProvinces())
            sources.push_back(province != nullptr ? province->GetSupplySource() : 0);
        return sources;
    }

    COrvIdler m_View;
    std::span<std::int32_t> m_Defines;
    std::vector<std::int32_t> m_SavedDefines;
};
} // namespace

// The cost of entering a province is its weight times its infrastructure's
// multiplier; the steps count the provinces from the source.
TEST_P(SupplyWorldTest, DistancesFromTheSource)
{
    CProvince* source = nullptr;
    CProvince* a = nullptr;
    CProvince* b = nullptr;
    ASSERT_TRUE(FindChain(source, a, b));
    const struct
    {
        int infrastructureA;
        int infrastructureB;
        int distanceA;
        int distanceB;
    } cases[] = {
        {1000, 1000, 10, 30},
        {300, 1000, 20, 40},   // 4000 - 1,200 = 2,800: twice the weight
        {501, 1000, 10, 30},
        {500, 1000, 20, 40},
        {251, 1000, 20, 40},
        {250, 1000, 30, 50},   // a quarter or less: three times
        {10, 250, 30, 90},
    };
    for (const auto& c : cases)
    {
        Isolate();
        for (CProvince* province : {source, a, b})
            province->SetSupplySource(source->GetProvinceID());
        a->GetTemplate()->GetPosition().SetSizeClass(10);
        b->GetTemplate()->GetPosition().SetSizeClass(20);
        SetInfrastructure(*a, c.infrastructureA);
        SetInfrastructure(*b, c.infrastructureB);
        State().SetSupplyDirty(true);
        State().RecomputeSupplyDistances();
        EXPECT_FALSE(State().IsSupplyDirty());
        EXPECT_EQ(source->GetSupplyDistance(), 0) << c.infrastructureA;
        EXPECT_EQ(a->GetSupplyDistance(), c.distanceA) << c.infrastructureA;
        EXPECT_EQ(b->GetSupplyDistance(), c.distanceB) << c.infrastructureA;
        EXPECT_EQ(a->GetSupplyPassValue(), 1);
        EXPECT_EQ(b->GetSupplyPassValue(), 2);
    }

    // A province of another source is not reached through the chain and
    // waits; one without a source, or out of play, stays at 0.
    b->SetSupplySource(a->GetProvinceID());
    State().RecomputeSupplyDistances();
    EXPECT_EQ(b->GetSupplyDistance(), CSupplyNetwork::UNREACHED);
    b->SetSupplySource(0);
    State().RecomputeSupplyDistances();
    EXPECT_EQ(b->GetSupplyDistance(), 0);
    b->SetSupplySource(source->GetProvinceID());
    source->GetTemplate()->SetInPlay(false);
    State().RecomputeSupplyDistances();
    source->GetTemplate()->SetInPlay(true);
    EXPECT_EQ(a->GetSupplyDistance(), CSupplyNetwork::UNREACHED);
}

// The walks over the tables (every province at its id) and over the
// provinces themselves (a list with one away from its id, the source it
// repeats walked twice) give every province the same distance and steps.
TEST_P(SupplyWorldTest, DistancesAlikeWhateverTheList)
{
    const std::vector<CProvince*>& provinces = State().GetProvinces();
    for (std::size_t id = 0; id < provinces.size(); id += 3)
        if (provinces[id] != nullptr)
            SetInfrastructure(*provinces[id], 300);
    const auto distances = [&provinces] {
        std::vector<std::pair<int, int>> found;
        for (const CProvince* province : provinces)
            if (province != nullptr)
                found.emplace_back(province->GetSupplyDistance(), province->GetSupplyPassValue());
        return found;
    };
    State().RecomputeSupplyDistances();
    const std::vector<std::pair<int, int>> byTables = distances();
    int reached = 0;
    for (const auto& [distance, steps] : byTables)
        reached += distance > 0 && distance < CSupplyNetwork::UNREACHED && steps > 0;
    EXPECT_GT(reached, 0);

    std::vector<CProvince*> repeated = provinces;
    const auto source = std::find_if(provinces.begin(), provinces.end(), [](const CProvince* province) {
        return province != nullptr && province->GetSupplySource() == province->GetProvinceID();
    });
    ASSERT_NE(source, provinces.end());
    repeated.push_back(*source);
    for (CProvince* province : provinces)
        if (province != nullptr)
            province->SetSupplyDistance(-1);
    CSupplyNetwork other;
    other.RecomputeDistances(repeated);
    EXPECT_EQ(distances(), byTables);
}

// Farthest first, ties by province id, however the list holds them; a
// largest distance past 500 is kept as 500 and the farthest province
// chooses its source again.
TEST_P(SupplyWorldTest, OrderIsFarthestFirstAndCapped)
{
    State().RefreshSupplyOrder();
    const std::vector<CProvince*>& order = State().GetSupplyNetwork().GetOrder();
    ASSERT_FALSE(order.empty());
    int reached = 0;
    for (std::size_t i = 1; i < order.size(); ++i)
    {
        const CProvince& before = *order[i - 1];
        const CProvince& after = *order[i];
        ASSERT_TRUE(before.GetSupplyDistance() > after.GetSupplyDistance() ||
                    (before.GetSupplyDistance() == after.GetSupplyDistance() &&
                     before.GetProvinceID() < after.GetProvinceID()))
            << i;
        reached += after.GetSupplyDistance() > 0 && after.GetSupplyDistance() < CSupplyNetwork::UNREACHED;
    }
    EXPECT_GT(reached, 0) << "the generated world's sources reach their areas";
    EXPECT_EQ(State().GetSupplyNetwork().GetLargestDistance(), order.front()->GetSupplyDistance());
    // A list whose provinces do not stand at their ids is ordered alike.
    const std::vector<CProvince*> reversed(State().GetProvinces().rbegin(), State().GetProvinces().rend());
    CSupplyNetwork other;
    other.RefreshOrder(reversed);
    EXPECT_EQ(other.GetOrder(), order);

    CProvince* source = nullptr;
    CProvince* a = nullptr;
    CProvince* b = nullptr;
    ASSERT_TRUE(FindChain(source, a, b));
    Isolate();
    source->SetSupplySource(source->GetProvinceID());
    a->SetSupplySource(source->GetProvinceID());
    SetInfrastructure(*a, 1000);
    a->GetTemplate()->GetPosition().SetSizeClass(600);
    a->SetOutOfSupplyDays(7);
    State().SetSupplyDirty(true);
    State().RefreshSupplyOrder();
    EXPECT_EQ(State().GetSupplyNetwork().GetOrder().front(), a);
    EXPECT_EQ(State().GetSupplyNetwork().GetLargestDistance(), CSupplyNetwork::MAX_DISTANCE);
    EXPECT_EQ(a->GetSupplyDistance(), 600);
    EXPECT_NE(a->GetOutOfSupplyDays(), 7) << "the farthest province chose its source again";
    EXPECT_TRUE(State().IsSupplyDirty());
}

// A gift larger than the asking province's handling amount reaches it less
// that amount; a smaller gift is lost on the way. The giver loses all of it.
TEST_P(SupplyWorldTest, HandlingTakesItsShareOfEachGift)
{
    CProvince* source = nullptr;
    CProvince* a = nullptr;
    CProvince* b = nullptr;
    ASSERT_TRUE(FindChain(source, a, b));
    if (IsCapital(*a))
        std::swap(a, source);
    ASSERT_FALSE(IsCapital(*a));
    AddDivision(*a, 3);
    SetMilitary(EMilitaryDefine::SUPPLY_TAX, a->GetOwner() == a->GetController() ? 200 : 100);
    a->GetWeather().SetMuddyness(CFixedPoint());
    const struct
    {
        int stock;
        int gained;
    } cases[] = {{300, 200}, {80, 0}, {100, 0}, {101, 1}};
    for (const auto& c : cases)
    {
        Isolate();
        ASSERT_EQ(a->GetSupplyTax(), Fixed(100));
        source->SetSupplySource(source->GetProvinceID());
        a->SetSupplySource(source->GetProvinceID());
        State().RecomputeSupplyDistances();
        State().RefreshSupplyOrder();
        ASSERT_GT(a->GetSupplyDistance(), 0);
        source->GetPool().Set(0, Fixed(c.stock));
        source->GetPoolCopy().Set(0, Fixed(c.stock));
        State().DistributeSupplies();
        EXPECT_EQ(a->GetPool().Get(0), Fixed(c.gained)) << c.stock;
        EXPECT_EQ(source->GetPool().Get(0), CFixedPoint()) << c.stock;
        EXPECT_EQ(source->GetThroughput().Get(0), Fixed(c.stock)) << c.stock;
        EXPECT_GT(a->GetSupplyRequirement().Get(0), CFixedPoint());
        EXPECT_EQ(a->GetPoolCopy().Get(0), Fixed(c.gained)) << "the snapshot follows the request step";
    }

    // In arcade play the flow moves nothing.
    source->GetPool().Set(0, Fixed(300));
    a->GetPool().Set(0, CFixedPoint());
    State().GetGamePlaySettings().SetArcade(1);
    State().DistributeSupplies();
    State().GetGamePlaySettings().SetArcade(0);
    EXPECT_EQ(source->GetPool().Get(0), Fixed(300));
    EXPECT_EQ(a->GetPool().Get(0), CFixedPoint());
}

// The default world has provinces with three land neighbours.
class SupplyDefaultWorldTest : public SupplyWorldTest
{
};

// What the upstream neighbours cannot give is passed on in even shares, each
// no larger than the neighbour's room, and the rest asked in adjacency order.
TEST_P(SupplyDefaultWorldTest, PassingOnSharesByRoom)
{
    std::vector<CProvince*> upstream;
    CProvince* g = FindHub(upstream);
    ASSERT_NE(g, nullptr);
    Isolate();
    // Rooms of 500, 100 and 400: infrastructure 0.200 gives 4.000 before the
    // defines, below 0.100 gives 1.000; the owned province gets the bonus.
    SetMilitary(EMilitaryDefine::INFRA_THROUGHPUT_IMPACT, 100);
    SetMilitary(EMilitaryDefine::OWNED_AND_CONTROLLED_THROUGHPUT_CAP_BONUS, 1250);
    const int infrastructure[] = {200, 50, 200};
    for (std::size_t i = 0; i < 3; ++i)
    {
        CProvince& u = *upstream[i];
        if (i > 0 && u.GetOwner() == u.GetController())
        {
            for (const CCountry* country : State().GetCountries())
                if (country != nullptr && country->GetTag() != u.GetController() && country->GetTag().IsReal())
                {
                    u.ChangeOwner(country->GetTag());
                    break;
                }
        }
        else if (i == 0)
            u.ChangeOwner(u.GetController());
        SetInfrastructure(u, infrastructure[i]);
        u.SetCapitalNear(false);
    }
    Isolate();
    ASSERT_EQ(upstream[0]->GetSupplyThroughput(), Fixed(500));
    ASSERT_EQ(upstream[1]->GetSupplyThroughput(), Fixed(100));
    ASSERT_EQ(upstream[2]->GetSupplyThroughput(), Fixed(400));
    const int source = upstream[0]->GetProvinceID();
    for (CProvince* u : upstream)
    {
        u->SetSupplySource(source);
        u->SetSupplyDistance(1);
        // Enough for their own units: they ask nothing of their own.
        u->GetPool().Set(0, Fixed(100000000));
        u->GetPool().Set(1, Fixed(100000000));
    }
    g->SetSupplySource(source);
    g->SetSupplyDistance(2);
    AddDivision(*g, 1);
    CFixedPoint need;
    CFixedPoint fuel;
    g->GetFriendlyUnitTotals(need, fuel);
    const std::int64_t handling = g->GetSupplyTax().GetRaw();
    ASSERT_GE(need.GetRaw() * 2, 900 - handling);
    // The stock leaves 900 to obtain with the handling amount.
    const std::int64_t days = CDefines::GetInstance().Get(EMilitaryDefine::SUPPLYPOOL_DAYS).GetTruncated();
    g->GetPool().Set(0, Fixed(static_cast<int>(days * need.GetRaw() - (900 - handling))));
    g->GetPool().Set(1, Fixed(100000000));
    // The distances set above stand: the changes of owner marked them stale.
    State().SetSupplyDirty(false);
    State().RefreshSupplyOrder();
    State().DistributeSupplies();
    // 300, 100 and 100 passed on; the 400 left is asked of the first.
    EXPECT_EQ(upstream[0]->GetDrawn().Get(0), Fixed(700));
    EXPECT_EQ(upstream[1]->GetDrawn().Get(0), Fixed(100));
    EXPECT_EQ(upstream[2]->GetDrawn().Get(0), Fixed(100));
}

// Over a day's flow the goods summed over all provinces change only by what
// handling takes: nothing when handling is free.
TEST_P(SupplyWorldTest, TheFlowKeepsTheGoods)
{
    for (CCountry* country : State().GetCountries())
        if (country != nullptr)
            country->GetTechnologyStatus().SetValue(TECH_SUPPLY_TRANSFER_COST, CFixedPoint());
    GarrisonTheNetwork();
    const int taxes[] = {0, 100};
    for (const int tax : taxes)
    {
        SetMilitary(EMilitaryDefine::SUPPLY_TAX, tax);
        State().RefreshSupplyOrder();
        for (int day = 0; day < 3; ++day)
        {
            const std::int64_t supplies = Total(0);
            const std::int64_t fuel = Total(1);
            State().DistributeSupplies();
            if (tax == 0)
            {
                EXPECT_EQ(Total(0), supplies) << day;
                EXPECT_EQ(Total(1), fuel) << day;
            }
            else
            {
                EXPECT_LE(Total(0), supplies) << day;
                EXPECT_LE(Total(1), fuel) << day;
            }
        }
    }
    EXPECT_GT(Moved(), 0) << "the capitals' supplies flow";
}

TEST_P(SupplyWorldTest, ThroughputAndTax)
{
    CProvince* province = OwnedProvince();
    ASSERT_NE(province, nullptr);
    Isolate();
    SetMilitary(EMilitaryDefine::INFRA_THROUGHPUT_IMPACT, 1000);
    SetMilitary(EMilitaryDefine::OWNED_AND_CONTROLLED_THROUGHPUT_CAP_BONUS, 1000);
    const struct
    {
        bool capitalNear;
        int infrastructure;
        int throughput;
    } throughputs[] = {
        {true, 50, 99999000}, {false, 50, 1000}, {false, 100, 1000}, {false, 200, 4000}, {false, 1000, 100000},
    };
    for (const auto& c : throughputs)
    {
        province->SetCapitalNear(c.capitalNear);
        SetInfrastructure(*province, c.infrastructure);
        EXPECT_EQ(province->GetSupplyThroughput(), Fixed(c.throughput)) << c.infrastructure;
    }
    province->SetCapitalNear(false);

    // Handling is halved where the owner holds the province; the
    // technology lowers it, never below 0.
    CCountry& controller = *province->GetController().GetCountry();
    province->GetWeather().SetMuddyness(CFixedPoint());
    SetMilitary(EMilitaryDefine::SUPPLY_TAX, 400);
    const struct
    {
        int transferCost;
        int tax;
    } taxes[] = {{0, 200}, {-150, 50}, {-1000, 0}};
    for (const auto& c : taxes)
    {
        controller.GetTechnologyStatus().SetValue(TECH_SUPPLY_TRANSFER_COST, Fixed(c.transferCost));
        EXPECT_EQ(province->GetSupplyTax(), Fixed(c.tax)) << c.transferCost;
    }
    controller.GetTechnologyStatus().SetValue(TECH_SUPPLY_TRANSFER_COST, CFixedPoint());

    // Partisans raise it in a province held by an enemy of its owner, the
    // less the more the garrison suppresses them.
    const CCountry* rebels = nullptr;
    for (const CCountry* country : State().GetCountries())
        if (country != nullptr && country->GetTag().IsRebel())
            rebels = country;
    ASSERT_NE(rebels, nullptr);
    province->ChangeController(rebels->GetTag());
    province->GetModifier().SetValue(MODIFIER_LOCAL_PARTISAN_SUPPORT, Fixed(500));
    SetMilitary(EMilitaryDefine::PARTISAN_EFFECT_ON_SUPPLY_TAX, 100);
    const struct
    {
        int suppression;
        int tax;
    } partisans[] = {{0, 420}, {500, 410}, {1000, 400}, {2000, 400}, {-500, 420}};
    for (const auto& c : partisans)
    {
        province->SetCachedTotalSuppression(Fixed(c.suppression));
        EXPECT_EQ(province->GetSupplyTax(), Fixed(c.tax)) << c.suppression;
    }
}

// While the game runs the rebels' units in a province are not supplied.
TEST_P(SupplyWorldTest, FriendlyUnitsOnly)
{
    CProvince* province = OwnedProvince();
    ASSERT_NE(province, nullptr);
    CFixedPoint supply;
    CFixedPoint fuel;
    province->GetFriendlyUnitTotals(supply, fuel);
    const CFixedPoint before = supply;
    CUnit& unit = AddDivision(*province, 2);
    province->GetFriendlyUnitTotals(supply, fuel);
    const CFixedPoint own = unit.GetSupplyConsumption();
    ASSERT_GT(own, CFixedPoint());
    EXPECT_EQ(supply, before + own);

    CCountryTag rebels;
    for (const CCountry* country : State().GetCountries())
        if (country != nullptr && country->GetTag().IsRebel())
            rebels = country->GetTag();
    unit.SetOwner(rebels);
    province->GetFriendlyUnitTotals(supply, fuel);
    EXPECT_EQ(supply, before);
    State().SetGameRunning(false);
    province->GetFriendlyUnitTotals(supply, fuel);
    EXPECT_EQ(supply, before + own) << "before the game runs every unit counts";
    State().SetGameRunning(true);
}

// Each area is searched once; the capital's own area answers the capital,
// an overseas area with ports its best-joined province, and a search ends
// in 0 or a province of the world.
TEST_P(SupplyWorldTest, CountriesFindTheirSources)
{
    int capitals = 0;
    int elsewhere = 0;
    for (CProvince* province : LandInPlay())
    {
        const CCountry* controller = province->GetController().GetCountry();
        if (controller == nullptr || !province->GetOwner().IsValid() || !province->GetOwnerArea().IsValid())
            continue;
        std::vector<const COwnerArea*> visited;
        const int found = controller->FindSupplySource(*province, visited, nullptr);
        ASSERT_FALSE(visited.empty());
        EXPECT_EQ(visited.front(), &province->GetOwnerArea());
        EXPECT_EQ(std::set<const COwnerArea*>(visited.begin(), visited.end()).size(), visited.size());
        EXPECT_EQ(found, controller->FindSupplySource(*province)) << "the search depends on nothing else";
        const CProvince* capital = controller->GetActingCapitalLocation();
        // Only an area that is no supply hub looks at its friends first, and
        // a puppet at its overlord's areas.
        if (capital != nullptr && &capital->GetOwnerArea() == &province->GetOwnerArea() &&
            province->GetOwnerArea().IsSupplyAnchor() && !controller->IsPuppet())
        {
            EXPECT_EQ(found, capital->GetProvinceID());
            ++capitals;
        }
        else if (found != 0)
        {
            EXPECT_NE(State().GetProvince(found), nullptr);
            ++elsewhere;
        }
        // A search that met the area before gives up at once.
        EXPECT_EQ(controller->FindSupplySource(*province, visited, nullptr), 0);
    }
    EXPECT_GT(capitals, 0);
}

// Whole days through the clock: one worker thread and four give the same
// goods every day, and a game saved at day 30 and taken up again goes on as
// the one that ran on.
TEST_P(SupplyWorldTest, DaysAgreeAcrossThreadsAndSaves)
{
    constexpr int DAYS = 30;
    std::string goods[2];
    std::vector<std::uint8_t> save;
    const int threads[] = {1, 4};
    for (int run = 0; run < 2; ++run)
    {
        CGameState::SetThreadSetting(threads[run]);
        // Seeded as a new game is: an unseeded generator draws 0 until a load seeds it.
        SetRandomSeed(17);
        SetRandomCount(0);
        RestoreRandom();
        NewGameFromHistory();
        State().EnterGame();
        GarrisonTheNetwork();
        State().RefreshChecksums();
        RunDays(2);
        EXPECT_GT(Moved(), 0) << run;
        RunDays(DAYS - 2);
        if (run == 0)
            save = State().WriteSavedGame(false);
        RunDays(DAYS);
        goods[run] = Goods();
    }
    EXPECT_EQ(goods[0], goods[1]);

    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(save, "supply", error)) << error;
    State().EnterGame();
    RunDays(DAYS);
    EXPECT_EQ(Goods(), goods[1]);
    EXPECT_EQ(Errors(), "");
}

// A capture in the middle of a day splits its country's area; the running
// game keeps the sources its provinces had until the day's choice. A game
// saved then and taken up again holds the same sources, and its next day
// chooses and moves supplies as the running game's does.
TEST_P(SupplyWorldTest, ACaptureInTheDayKeepsTheSourcesAcrossASave)
{
    SetRandomSeed(17);
    SetRandomCount(0);
    RestoreRandom();
    NewGameFromHistory();
    State().EnterGame();
    GarrisonTheNetwork();
    State().RefreshChecksums();
    RunDays(1);
    for (int hour = 0; hour < 12; ++hour)
        State().HourlyTick(State().GetChecksums());

    // A capital falls to a neighbour at war with its country, which chooses
    // another acting capital. A dependency between the two ends first.
    CProvince* capital = nullptr;
    CCountry* taker = nullptr;
    for (CCountry* country : Countries())
    {
        CProvince* location = country->GetActingCapitalLocation();
        if (capital != nullptr || location == nullptr || country->GetNumberOfControlledProvinces() < 2)
            continue;
        for (CProvince* neighbour : LandNeighbours(*location))
            if (capital == nullptr && neighbour->GetController().GetCountry() != nullptr &&
                neighbour->GetController() != country->GetTag() && !neighbour->GetController().IsRebel())
            {
                capital = location;
                taker = neighbour->GetController().GetCountry();
            }
    }
    ASSERT_NE(capital, nullptr);
    CCountry& loser = *capital->GetController().GetCountry();
    if (CDependency* dependency = loser.GetRelation(taker->GetTag().GetIndex())->GetDependency())
        State().GetDiplomacy().EndRelation(dependency);
    ASSERT_FALSE(loser.IsMasterOrPuppetOf(taker->GetTag()));
    auto* war = new CWar;
    State().AddActiveWar(war);
    war->AddAttacker(false, false, taker->GetTag());
    war->AddDefender(false, false, loser.GetTag());
    taker->UpdateWarStatus(false, false);
    loser.UpdateWarStatus(false, false);
    RebuildAreaGroups();
    capital->ChangeController(taker->GetTag(), State().GetDate(), true, true, false);
    ASSERT_NE(loser.GetActingCapitalLocation(), capital);
    const std::vector<int> atSave = Sources();
    const std::vector<std::uint8_t> save = State().WriteSavedGame(false);
    RunDays(1);
    const std::vector<int> nextDay = Sources();
    const std::string goods = Goods();

    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(save, "capture", error)) << error;
    State().EnterGame();
    EXPECT_EQ(Sources(), atSave);
    RunDays(1);
    EXPECT_EQ(Sources(), nextDay);
    EXPECT_EQ(Goods(), goods);
    EXPECT_EQ(Errors(), "");

    // A source that names no province refuses the save.
    std::string text(save.begin(), save.end());
    const std::size_t value = text.find("supply_source=");
    ASSERT_NE(value, std::string::npos);
    const std::size_t start = value + std::string("supply_source=").size();
    text.replace(start, text.find_first_of(" \t\r\n", start) - start, "100000");
    EXPECT_FALSE(State().LoadSavedGameBytes(std::vector<std::uint8_t>(text.begin(), text.end()), "bad", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Sources(), nextDay);
    m_Log.clear();
}

class SupplyEveryWorldTest : public SupplyWorldTest
{
};

// Two days through the clock on every generated world move supplies (the
// first day's flow takes the snapshots) and log no error.
TEST_P(SupplyEveryWorldTest, SuppliesMoveDaily)
{
    GarrisonTheNetwork();
    RunDays(2);
    EXPECT_GT(Moved(), 0);
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Worlds, SupplyWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Default, SupplyDefaultWorldTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Sizes, SupplyEveryWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
