// Convoys made by a country on a generated world: the cargo, crew and lists
// of a new convoy, the prices of transports and escorts, the automatic
// supply, resource and maintenance passes, and the settling of a new game's
// supplies and convoys before its first hour.

#include "area_world_fixture.h"

#include "country/convoy.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/trade_route.h"
#include "institutions/tech_statistics.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "persistence/id_registry.h"
#include "rules/game_state_access.h"
#include "support/fixed_raw.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
class ConvoyMakingWorldTest : public OwnerAreaWorldTest
{
protected:
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }

    void SetUp() override
    {
        OwnerAreaWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Economy = CDefines::GetInstance().GetGroup(CDefines::GROUP_ECONOMY);
        m_SavedEconomy.assign(m_Economy.begin(), m_Economy.end());
        for (CCountry* country : Countries())
            if (country->Exists())
                m_Real.push_back(country);
        ASSERT_GE(m_Real.size(), 2u);
        ASSERT_TRUE(FindPorts());
    }
    void TearDown() override
    {
        for (CCountry* country : m_Real)
            country->SetAtWar(false);
        State().GetGamePlaySettings().SetArcade(0);
        State().SetConvoySetupPass(false);
        State().SetTutorial(false);
        if (!m_SavedEconomy.empty())
            std::copy(m_SavedEconomy.begin(), m_SavedEconomy.end(), m_Economy.begin());
        OwnerAreaWorldTest::TearDown();
    }

    static void SetEconomy(EEconomyDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_ECONOMY)[static_cast<std::size_t>(define)] = raw;
    }
    static void SetNavalBase(CProvince& province, int raw)
    {
        province.SetBuildingLevel(CBuildingDataBase::GetInstance().GetNavalBase(), Fixed(raw), false);
    }
    bool FindPorts()
    {
        std::vector<CProvince*> ports;
        for (CProvince* province : LandInPlay())
            if (GetPortSeaProvince(*province) != nullptr && province->GetNavalBaseBuilding() != nullptr &&
                province->GetTemplate()->IsCoastalLand())
                ports.push_back(province);
        for (CProvince* a : ports)
            for (CProvince* b : ports)
                if (a != b && !IsLandNeighbour(*a, *b) && GetPortSeaProvince(*a) != GetPortSeaProvince(*b))
                {
                    m_Start = a;
                    m_End = b;
                    return true;
                }
        return false;
    }
    static bool IsLandNeighbour(const CProvince& a, const CProvince& b)
    {
        for (const SAdjacency& adjacency : a.GetTemplate()->GetAdjacencies())
            if (adjacency.m_Neighbour == b.GetProvinceID())
                return true;
        return false;
    }
    // The country holds only the two ports, in two areas, and governs from
    // the start port; both have naval bases.
    void GiveOnlyPorts(CCountry& country)
    {
        for (CProvince* province : LandInPlay())
        {
            province->ChangeOwner(CCountryTag());
            province->ChangeController(CCountryTag());
        }
        for (CProvince* port : {m_Start, m_End})
        {
            port->ChangeOwner(country.GetTag());
            port->ChangeController(country.GetTag());
            port->GetPool().Clear();
            SetNavalBase(*port, 5000);
        }
        country.SetActingCapital(m_Start->GetProvinceID());
        for (COwnerArea* area : country.GetOwnerAreas())
            area->UpdateBaseLists();
        ASSERT_TRUE(m_Start->GetOwnerArea().IsValid());
        ASSERT_NE(&m_Start->GetOwnerArea(), &m_End->GetOwnerArea());
    }
    CConvoy& Make(CCountry& owner, bool supply, const CCountryTag& target = CCountryTag())
    {
        return owner.CreateConvoy(*m_Start, *m_End, supply, State().MakeConvoyId(), target);
    }
    static int Listed(const std::vector<CConvoy*>& list, const CConvoy* convoy)
    {
        return static_cast<int>(std::count(list.begin(), list.end(), convoy));
    }
    // No province's or area's list holds the address.
    bool NothingLists(const CConvoy* convoy) const
    {
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && Listed(province->GetConvoys(), convoy) != 0)
            {
                ADD_FAILURE() << "province " << province->GetProvinceID();
                return false;
            }
        for (CCountry* country : m_Real)
            for (COwnerArea* area : country->GetOwnerAreas())
                if (Listed(area->GetDepartingConvoys(), convoy) + Listed(area->GetArrivingConvoys(), convoy) != 0)
                {
                    ADD_FAILURE() << "area " << area->GetFirstProvinceId();
                    return false;
                }
        return true;
    }
    int SupplyConvoys(const CCountry& country) const
    {
        return static_cast<int>(std::count_if(country.GetConvoys().begin(), country.GetConvoys().end(),
                                              [](const auto& convoy) { return convoy->IsSupplyConvoy(); }));
    }
    // The most steps any province's supply takes from its source.
    static int LongestChain()
    {
        int longest = 0;
        for (const CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetSupplyDistance() < CSupplyNetwork::UNREACHED)
                longest = std::max(longest, province->GetSupplyPassValue());
        return longest;
    }
    static void RemoveConvoys(CCountry& country)
    {
        while (!country.GetConvoys().empty())
            country.RemoveConvoy(*country.GetConvoys().front());
    }
    static void Age(int days)
    {
        for (int day = 0; day < days; ++day)
        {
            COrvDate date = State().GetDate();
            date.AddDays(1);
            State().SetDate(date);
            SetCurrentGameDate(date);
        }
    }

    std::span<std::int32_t> m_Economy;
    std::vector<std::int32_t> m_SavedEconomy;
    std::vector<CCountry*> m_Real;
    CProvince* m_Start = nullptr;
    CProvince* m_End = nullptr;
};
} // namespace

// Every price is the base x (1 + the technology effect), never below 0.010.
TEST_P(ConvoyMakingWorldTest, BuildCostsScaleByTechnologyWithAFloor)
{
    CCountry& owner = *m_Real[0];
    const struct { EEconomyDefine base; ETechValue effect; CFixedPoint (CCountry::*get)() const; } prices[] = {
        {EEconomyDefine::CONVOY_BUILD_COST, TECH_CONVOY_BUILD_COST, &CCountry::GetConvoyBuildCost},
        {EEconomyDefine::CONVOY_BUILD_TIME, TECH_CONVOY_BUILD_TIME, &CCountry::GetConvoyBuildTime},
        {EEconomyDefine::ESCORT_BUILD_COST, TECH_ESCORT_BUILD_COST, &CCountry::GetEscortBuildCost},
        {EEconomyDefine::ESCORT_BUILD_TIME, TECH_ESCORT_BUILD_TIME, &CCountry::GetEscortBuildTime},
    };
    const struct { int effect; int value; } cases[] = {
        {0, 4000}, {500, 6000}, {-250, 3000}, {-999, 10}, {-1000, 10}, {-3000, 10},
    };
    for (const auto& price : prices)
    {
        SetEconomy(price.base, 4000);
        for (const auto& c : cases)
        {
            owner.GetTechnologyStatus().SetValue(price.effect, Fixed(c.effect));
            EXPECT_EQ((owner.*price.get)(), Fixed(c.value)) << c.effect;
        }
        owner.GetTechnologyStatus().SetValue(price.effect, CFixedPoint());
    }
}

// The cargo follows the target, then the supply flag; a new convoy is empty
// but in the start-up pass, and is listed once in every list it belongs to.
TEST_P(ConvoyMakingWorldTest, CreateConvoyCargoCrewAndLists)
{
    CCountry& owner = *m_Real[0];
    GiveOnlyPorts(owner);
    CConvoy& lendLease = Make(owner, true, m_Real[1]->GetTag());
    EXPECT_TRUE(lendLease.IsLendLease());
    EXPECT_EQ(lendLease.GetLendLeaseTarget(), m_Real[1]->GetTag());
    for (int goods = 0; goods < CConvoy::SHIP_COUNT; ++goods)
        EXPECT_FALSE(lendLease.Ships(goods)) << goods;
    CConvoy& supply = Make(owner, true);
    EXPECT_TRUE(supply.IsSupplyConvoy());
    EXPECT_FALSE(supply.Ships(GOODS_MONEY));
    CConvoy& resource = Make(owner, false);
    for (int goods = 0; goods < CConvoy::SHIP_COUNT; ++goods)
        EXPECT_EQ(resource.Ships(goods), goods >= GOODS_OIL) << goods;

    for (const CConvoy* convoy : {&lendLease, &supply, &resource})
    {
        EXPECT_EQ(convoy->GetTransports(), 0);
        EXPECT_EQ(convoy->GetEscorts(), 0);
        EXPECT_EQ(CIdRegistry::GetInstance().FindById(convoy->GetId()), convoy);
        EXPECT_EQ(Listed(m_Start->GetConvoys(), convoy), 1);
        EXPECT_EQ(Listed(m_End->GetConvoys(), convoy), 1);
        EXPECT_EQ(Listed(m_Start->GetOwnerArea().GetDepartingConvoys(), convoy), 1);
        EXPECT_EQ(Listed(m_End->GetOwnerArea().GetArrivingConvoys(), convoy), 1);
        for (const int id : convoy->GetRoute())
            EXPECT_EQ(Listed(State().GetProvince(id)->GetConvoys(), convoy), 1) << id;
    }
    EXPECT_TRUE(supply.HasRoute());
    EXPECT_EQ(owner.GetConvoys().size(), 3u);
    EXPECT_TRUE(owner.HaveConvoysChanged());

    State().SetConvoySetupPass(true);
    CConvoy& manned = Make(owner, true);
    EXPECT_EQ(manned.GetTransports(), manned.CalculateNeededTransports());
    EXPECT_EQ(manned.GetEscorts(), 1);
}

// A convoy whose route search failed still joins its ports' lists; removed,
// it leaves every list and gives its ships back to the pools.
TEST_P(ConvoyMakingWorldTest, ARemovedConvoyLeavesEveryList)
{
    CCountry& owner = *m_Real[0];
    GiveOnlyPorts(owner);
    // With every sea out of play no route is found.
    std::vector<CProvinceTemplate*> closed;
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsSea() &&
            province->GetTemplate()->IsInPlay())
            closed.push_back(province->GetTemplate());
    for (CProvinceTemplate* sea : closed)
        sea->SetInPlay(false);
    CConvoy& stranded = Make(owner, true);
    for (CProvinceTemplate* sea : closed)
        sea->SetInPlay(true);
    EXPECT_FALSE(stranded.HasRoute());
    EXPECT_EQ(Listed(m_End->GetConvoys(), &stranded), 1);
    stranded.SetTransports(3);
    stranded.SetEscorts(2);
    owner.SetTransports(1);
    owner.SetEscorts(1);
    const CConvoy* address = &stranded;
    owner.RemoveConvoy(stranded);
    EXPECT_TRUE(owner.GetConvoys().empty());
    EXPECT_TRUE(NothingLists(address));
    EXPECT_EQ(owner.GetTransports(), 4);
    EXPECT_EQ(owner.GetEscorts(), 3);

    CConvoy& routed = Make(owner, true);
    address = &routed;
    owner.RemoveConvoy(routed);
    EXPECT_TRUE(NothingLists(address));
}

// An overseas area gets a supply convoy to its port from the nearest home
// port at peace; the arcade setting makes none and removes the old ones.
TEST_P(ConvoyMakingWorldTest, SupplyPassServesTheOverseasPortAndArcadeRemoves)
{
    CCountry& owner = *m_Real[0];
    GiveOnlyPorts(owner);
    State().SetGameRunning(true);
    State().GetGamePlaySettings().SetArcade(1);
    owner.UpdateAutomaticSupplyConvoys();
    EXPECT_TRUE(owner.GetConvoys().empty());
    State().GetGamePlaySettings().SetArcade(0);

    owner.UpdateAutomaticSupplyConvoys();
    ASSERT_EQ(SupplyConvoys(owner), 1);
    const CConvoy& made = *owner.GetConvoys().front();
    EXPECT_EQ(made.GetStartProvinceId(), m_Start->GetProvinceID());
    EXPECT_EQ(made.GetEndProvinceId(), m_End->GetProvinceID());
    // Served now: a second pass makes no other.
    owner.UpdateAutomaticSupplyConvoys();
    EXPECT_EQ(SupplyConvoys(owner), 1);

    Age(4);
    State().GetGamePlaySettings().SetArcade(1);
    owner.UpdateAutomaticSupplyConvoys();
    EXPECT_EQ(SupplyConvoys(owner), 0);
    State().SetGameRunning(false);
}

// With one area and no convoys neither pass does anything.
TEST_P(ConvoyMakingWorldTest, OneAreaWithoutConvoysMakesNone)
{
    CCountry& owner = *m_Real[0];
    GiveOnlyPorts(owner);
    m_End->ChangeOwner(CCountryTag());
    m_End->ChangeController(CCountryTag());
    ASSERT_EQ(owner.GetOwnerAreas().size(), 1u);
    owner.UpdateAutomaticSupplyConvoys();
    owner.UpdateAutomaticResourceConvoys();
    EXPECT_TRUE(owner.GetConvoys().empty());
}

// The maintenance pass: a supply convoy is manned to its need from the pool;
// at peace the escort need is 0, so escorts go back; a convoy never attacked
// takes none; a resource convoy from an area that produces nothing is
// dropped with its ships.
TEST_P(ConvoyMakingWorldTest, MaintenanceSharesTransportsAndEscorts)
{
    CCountry& owner = *m_Real[0];
    GiveOnlyPorts(owner);
    CConvoy& supply = Make(owner, true);
    ASSERT_TRUE(supply.HasRoute());
    ASSERT_TRUE(supply.IsRouteValid());
    const int needed = supply.CalculateNeededTransports();
    owner.SetTransports(needed + 5);
    owner.SetEscorts(4);
    supply.SetEscorts(2);
    owner.MaintainConvoys();
    EXPECT_EQ(supply.GetTransports(), needed);
    EXPECT_EQ(owner.GetTransports(), 5);
    EXPECT_EQ(supply.GetEscorts(), 0);
    EXPECT_EQ(owner.GetEscorts(), 6);
    EXPECT_EQ(owner.GetTotalConvoyTransports(), needed + 5);
    EXPECT_EQ(owner.GetNeededTransportsOfKeptConvoys(), needed);

    // At war the convoy needs escorts, but was never attacked.
    owner.SetAtWar(true);
    owner.MaintainConvoys();
    EXPECT_GT(supply.GetDesiredEscorts(), 0);
    EXPECT_EQ(supply.GetEscorts(), 0);
    COrvDate attacked = GetCurrentGameDate();
    attacked.AddDays(-2);
    supply.SetLastAttack(attacked);
    owner.MaintainConvoys();
    EXPECT_GT(supply.GetEscorts(), 0);
    EXPECT_LE(supply.GetEscorts(), std::min(supply.GetDesiredEscorts(), 6));
    EXPECT_EQ(supply.GetEscorts() + owner.GetEscorts(), 6);
    owner.SetAtWar(false);

    for (CProvince* province : m_Start->GetOwnerArea().GetProvinces())
        province->GetCurrentProduction().Clear();
    CConvoy& resource = Make(owner, false);
    resource.SetTransports(2);
    resource.SetEscorts(1);
    const int pool = owner.GetTransports();
    owner.MaintainConvoys();
    EXPECT_EQ(resource.GetTransports(), 0);
    EXPECT_EQ(resource.GetEscorts(), 0);
    EXPECT_EQ(owner.GetTransports(), pool + 2);
}

// A trade convoy at half its needed transports carries half of both sides'
// goods: the pools, the traded statistics and the convoy's day move by half.
TEST_P(ConvoyMakingWorldTest, HalfMannedTradeConvoyHalvesBothWays)
{
    CCountry& sender = *m_Real[0];
    CCountry& receiver = *m_Real[1];
    GiveOnlyPorts(sender);
    CConvoy& convoy = Make(sender, false);
    ASSERT_TRUE(convoy.HasRoute());
    auto* route = new CTradeRoute(sender.GetTag(), receiver.GetTag());
    route->SetTradedFrom(GOODS_METAL, Fixed(5000));
    route->SetTradedTo(GOODS_MONEY, Fixed(10000));
    route->SetStartDate(State().GetDate());
    State().GetDiplomacy().AddRelation(route);
    route->AssignConvoy(&convoy);
    // Two transports needed: a path factor that puts the need just past one.
    const CProvinceBuilding* base = m_End->GetNavalBaseBuilding();
    ASSERT_NE(base, nullptr);
    const std::int64_t baseTenth = base->GetCurrentSize().GetRaw() / 10;
    ASSERT_GT(baseTenth, 0);
    const std::int64_t length = static_cast<std::int64_t>(convoy.GetRoute().size());
    SetEconomy(EEconomyDefine::CONVOY_TRADE_WEIGHT_MULT, 1000);
    SetEconomy(EEconomyDefine::CONVOY_PATH_LENGTH_MULT,
               static_cast<int>((std::int64_t{1000} * 1000 + length * baseTenth - 1) / (length * baseTenth)));
    ASSERT_EQ(convoy.CalculateNeededTransports(), 2);
    convoy.SetTransports(1);
    ASSERT_EQ(convoy.GetEfficiency(), Fixed(500));
    ASSERT_TRUE(convoy.IsRouteValid());

    sender.GetPool().Set(GOODS_METAL, Fixed(100000));
    receiver.GetPool().Set(GOODS_MONEY, Fixed(100000));
    const CFixedPoint senderMoney = sender.GetPool().Get(GOODS_MONEY);
    const CFixedPoint receiverMetal = receiver.GetPool().Get(GOODS_METAL);
    const CFixedPoint away = sender.GetGoods(COUNTRY_GOODS_TRADED_AWAY).Get(GOODS_METAL);
    const CFixedPoint paid = receiver.GetGoods(COUNTRY_GOODS_TRADED_AWAY).Get(GOODS_MONEY);
    sender.UpdateTrade();
    EXPECT_FALSE(route->IsInactive()) << route->GetInactiveReason();
    EXPECT_EQ(sender.GetPool().Get(GOODS_METAL), Fixed(97500));
    EXPECT_EQ(sender.GetPool().Get(GOODS_MONEY), Fixed(senderMoney.GetRaw() + 5000));
    EXPECT_EQ(receiver.GetPool().Get(GOODS_METAL), Fixed(receiverMetal.GetRaw() + 2500));
    EXPECT_EQ(receiver.GetPool().Get(GOODS_MONEY), Fixed(95000));
    EXPECT_EQ(sender.GetGoods(COUNTRY_GOODS_TRADED_AWAY).Get(GOODS_METAL), Fixed(away.GetRaw() + 2500));
    EXPECT_EQ(receiver.GetGoods(COUNTRY_GOODS_TRADED_AWAY).Get(GOODS_MONEY), Fixed(paid.GetRaw() + 5000));
    EXPECT_EQ(convoy.GetDaily().Get(GOODS_METAL), Fixed(2500));
    EXPECT_EQ(convoy.GetDaily().Get(GOODS_MONEY), Fixed(5000));
    State().GetDiplomacy().EndRelation(route);
}

// Convoys the passes made and manned, saved and read back in both forms: the
// same bytes again and the same state hash, though the maintenance pass's
// working figures are not saved.
TEST_P(ConvoyMakingWorldTest, MadeConvoysReadBackToTheSameBytesAndHash)
{
    CCountry& owner = *m_Real[0];
    GiveOnlyPorts(owner);
    State().SetGameRunning(true);
    owner.UpdateAutomaticSupplyConvoys();
    ASSERT_EQ(SupplyConvoys(owner), 1);
    Make(owner, false, m_Real[1]->GetTag());
    owner.SetTransports(40);
    owner.SetEscorts(3);
    owner.MaintainConvoys();
    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(State().WriteSavedGame(false), "made", error)) << error;
    for (const bool binary : {false, true})
    {
        owner.MaintainConvoys();
        ASSERT_EQ(owner.GetConvoys().size(), 2u);
        const CConvoy& supply = *owner.GetConvoys().front();
        EXPECT_GT(supply.GetTransports(), 0);
        EXPECT_EQ(supply.GetDesiredTransports(), supply.CalculateNeededTransports());
        const int transports = supply.GetTransports();
        const std::uint64_t hash = State().GetStateHash();
        const std::vector<std::uint8_t> saved = State().WriteSavedGame(binary);
        ASSERT_TRUE(State().LoadSavedGameBytes(saved, "made", error)) << error;
        ASSERT_EQ(owner.GetConvoys().size(), 2u);
        EXPECT_TRUE(owner.GetConvoys().back()->IsLendLease());
        EXPECT_EQ(owner.GetConvoys().front()->GetTransports(), transports);
        EXPECT_EQ(State().GetStateHash(), hash) << binary;
        EXPECT_TRUE(State().WriteSavedGame(binary) == saved) << binary;
    }
    State().SetGameRunning(false);
}

// The settling runs two days more than the longest supply chain, or a single
// day in a tutorial or in arcade play; the automatic convoys are made on the
// second day only, manned by the start-up pass, and a country without
// transports gets half its IC unless the transports are kept.
TEST_P(ConvoyMakingWorldTest, SettlingDaysMakeTheAutomaticConvoysOnceAndFillAnEmptyTransportPool)
{
    CCountry& owner = *m_Real[0];
    GiveOnlyPorts(owner);
    std::vector<CCountry*> only{&owner};
    const struct
    {
        const char* name;
        int arcade;
        bool tutorial;
        bool keep;
        int pool;
        bool settlesOnce;
        int transports;
    } cases[] = {
        {"new game", 0, false, false, 0, false, 22},
        {"kept transports", 0, false, true, 0, false, 0},
        {"transports in the pool", 0, false, false, 7, false, 7},
        {"arcade", 1, false, false, 0, true, 0},
        {"tutorial", 0, true, false, 0, true, 0},
    };
    for (const auto& c : cases)
    {
        RemoveConvoys(owner);
        owner.SetTransports(c.pool);
        owner.SetTotalIC(45);
        State().GetGamePlaySettings().SetArcade(c.arcade);
        State().SetTutorial(c.tutorial);
        State().SetConvoySetupPass(true);
        const int passes = State().SettleStartingSupplies(&only, c.keep);
        State().SetConvoySetupPass(false);
        if (c.settlesOnce)
            EXPECT_EQ(passes, 1) << c.name;
        else
            EXPECT_EQ(passes, LongestChain() + 2) << c.name;
        EXPECT_EQ(owner.GetTransports(), c.transports) << c.name;
        if (c.settlesOnce)
        {
            EXPECT_TRUE(owner.GetConvoys().empty()) << c.name;
            continue;
        }
        ASSERT_EQ(owner.GetConvoys().size(), 1u) << c.name;
        const CConvoy& made = *owner.GetConvoys().front();
        EXPECT_TRUE(made.IsSupplyConvoy()) << c.name;
        EXPECT_EQ(made.GetTransports(), made.CalculateNeededTransports()) << c.name;
        EXPECT_EQ(made.GetEscorts(), 1) << c.name;
        EXPECT_EQ(made.GetDesiredTransports(), made.CalculateNeededTransports()) << c.name;
    }
}

// Through the settling days the stockpile at the acting capital keeps its
// amounts; a resource convoy carries on the first day only, a supply convoy
// every day, a trade convoy never.
TEST_P(ConvoyMakingWorldTest, SettlingKeepsTheStockpileAndRunsEachConvoyOnItsDays)
{
    CCountry& owner = *m_Real[0];
    GiveOnlyPorts(owner);
    std::vector<CCountry*> only{&owner};
    CConvoy& supply = Make(owner, true);
    CConvoy& resource = owner.CreateConvoy(*m_End, *m_Start, false, State().MakeConvoyId(), CCountryTag());
    CConvoy& trade = Make(owner, false);
    trade.SetTrade(true);
    for (CConvoy* convoy : {&supply, &resource, &trade})
    {
        ASSERT_TRUE(convoy->HasRoute());
        convoy->SetTransports(convoy->CalculateNeededTransports());
        convoy->SetDaily(GOODS_SUPPLIES, Fixed(777));
    }
    ASSERT_TRUE(resource.IsRouteValid());
    m_End->GetPool().Set(GOODS_METAL, Fixed(8000));
    for (int goods = 0; goods < CConvoy::SHIP_COUNT; ++goods)
        owner.GetPool().Set(goods, Fixed(50000 + goods));
    const int passes = State().SettleStartingSupplies(&only, true);
    ASSERT_GE(passes, 2);
    for (int goods = 0; goods < CConvoy::SHIP_COUNT; ++goods)
        EXPECT_EQ(owner.GetPool().Get(goods), Fixed(50000 + goods)) << goods;
    // The first day took all the metal; a later day would have found none.
    EXPECT_EQ(resource.GetDaily().Get(GOODS_METAL), Fixed(8000));
    EXPECT_EQ(m_End->GetPool().Get(GOODS_METAL), CFixedPoint());
    EXPECT_EQ(supply.GetDaily().Get(GOODS_SUPPLIES), CFixedPoint());
    EXPECT_EQ(trade.GetDaily().Get(GOODS_SUPPLIES), Fixed(777));
}

// A unit left unsupplied is given the supply pool's days of its use from its
// owner's stockpile, as far as the stockpile holds it.
TEST_P(ConvoyMakingWorldTest, StartingSuppliesMoveFromTheStockpileAsFarAsItHolds)
{
    NewGameWithStartingForces();
    CUnit* unit = nullptr;
    for (CCountry* country : m_Real)
        for (const std::unique_ptr<CUnit>& held : country->GetUnits().GetUnits())
            if (unit == nullptr && held->GetLocation() != nullptr && held->GetSupplyConsumption().GetRaw() > 0)
                unit = held.get();
    ASSERT_NE(unit, nullptr);
    CCountry& owner = *unit->GetOwner().GetCountry();
    CProvince& location = *unit->GetLocation();
    // The stockpile is kept elsewhere than the unit's province.
    if (owner.GetActingCapitalLocation() == &location)
        for (CProvince* province : LandInPlay())
            if (province != &location && province->GetOwner() == owner.GetTag())
            {
                owner.SetActingCapital(province->GetProvinceID());
                break;
            }
    ASSERT_NE(owner.GetActingCapitalLocation(), &location);
    const std::int64_t days =
        std::max<std::int64_t>(CDefines::GetInstance().Get(EMilitaryDefine::SUPPLYPOOL_DAYS).GetTruncated(), 1);
    const std::int64_t wanted = days * unit->GetSupplyConsumption().GetRaw();
    const struct
    {
        std::int64_t stock;
        std::int64_t moved;
    } cases[] = {{wanted + 5000, wanted}, {wanted / 2, wanted / 2}, {0, 0}, {-3000, 0}};
    for (const auto& c : cases)
    {
        owner.GetPool().Set(GOODS_SUPPLIES, Fixed(static_cast<int>(c.stock)));
        location.GetPool().Set(GOODS_SUPPLIES, Fixed(1000));
        unit->StockStartingSupplies();
        EXPECT_EQ(location.GetPool().Get(GOODS_SUPPLIES).GetRaw(), 1000 + c.moved) << c.stock;
        EXPECT_EQ(owner.GetPool().Get(GOODS_SUPPLIES).GetRaw(), c.stock - c.moved) << c.stock;
    }
}

// A new game is entered with the convoys its settling made, and the start-up
// pass is over: a convoy made afterwards starts without ships.
TEST_P(ConvoyMakingWorldTest, ANewGameIsEnteredWithItsAutomaticConvoys)
{
    // The fixture entered a new game.
    EXPECT_FALSE(State().IsConvoySetupPass());
    int convoys = 0;
    for (const CCountry* country : State().GetCountries())
        if (country != nullptr)
            convoys += static_cast<int>(country->GetConvoys().size());
    EXPECT_GT(convoys, 0);
    CCountry& owner = *m_Real[0];
    GiveOnlyPorts(owner);
    const CConvoy& later = Make(owner, true);
    EXPECT_EQ(later.GetTransports(), 0);
    EXPECT_EQ(later.GetEscorts(), 0);
}

INSTANTIATE_TEST_SUITE_P(Worlds, ConvoyMakingWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
