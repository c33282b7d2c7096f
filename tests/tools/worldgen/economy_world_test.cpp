// The countries' daily economy on generated worlds: the industry the
// generator hands out, pools that stay filled, a puppet's tribute, the goods
// of a cut-off area gathered at its port, and refined fuel spread over the
// capital's provinces.

#include "area_world_fixture.h"

#include "institutions/goods_pool.h"
#include "map/owner_area.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int FIRST_PRODUCED = GOODS_MONEY;
constexpr int LAST_PRODUCED = GOODS_RAREMAT;

class EconomyWorldTest : public OwnerAreaWorldTest
{
protected:
    void SetUp() override
    {
        OwnerAreaWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        StartGameState();
        ResetObjectCounters();
        State().ResetForNewGame();
        State().EnterGame();
        for (CCountry* country : Countries())
            if (country->Exists())
                m_Landed.push_back(country);
        ASSERT_GE(m_Landed.size(), 3u);
    }

    static std::int64_t PoolSum(const CGoodsPool& pool)
    {
        std::int64_t sum = 0;
        for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
            sum += pool.GetRaw(goods);
        return sum;
    }

    static bool IsPort(const CProvince& province)
    {
        const CProvinceBuilding* navalBase = province.GetNavalBaseBuilding();
        return province.GetPort() != nullptr && navalBase != nullptr && navalBase->GetSize() > CFixedPoint();
    }

    static bool Touches(const CProvince& province, const CCountry& country)
    {
        for (const SAdjacency& adjacency : province.GetTemplate()->GetAdjacencies())
        {
            const CProvince* neighbour = State().GetProvince(adjacency.m_Neighbour);
            if (neighbour != nullptr && neighbour->GetOwner() == country.GetTag())
                return true;
        }
        return false;
    }

    std::vector<CCountry*> m_Landed;
};

class EconomyDefaultWorldTest : public EconomyWorldTest
{
};

// Small countries hold a few IC, the largest of the default world more but
// at most 150; most lack at least one raw material for a day at full work; after a
// month every country with industry still has goods in its pool.
TEST_P(EconomyDefaultWorldTest, CountriesHoldTheirIndustryAndKeepTheirPoolsFilled)
{
    int largest = 0;
    for (const CCountry* country : m_Landed)
    {
        const std::string tag = country->GetTag().ToString();
        EXPECT_GE(country->GetMaxIC(), 5) << tag;
        EXPECT_LE(country->GetMaxIC(), 150) << tag;
        largest = std::max(largest, country->GetMaxIC());
    }
    EXPECT_GE(largest, 15);

    State().DailyUpdate();
    int shortOfOne = 0;
    for (const CCountry* country : m_Landed)
    {
        bool short_ = false;
        for (const int goods : {GOODS_METAL, GOODS_ENERGY, GOODS_RAREMAT})
            short_ = short_ || country->GetGoods(COUNTRY_GOODS_USED_INDUSTRY).GetRaw(goods) >
                                   country->GetGoods(COUNTRY_GOODS_HOME_PRODUCED).GetRaw(goods);
        shortOfOne += short_ ? 1 : 0;
    }
    EXPECT_GT(shortOfOne * 2, static_cast<int>(m_Landed.size()));

    for (int day = 1; day < 30; ++day)
        State().DailyUpdate();
    for (const CCountry* country : m_Landed)
        if (country->Exists() && country->GetTotalIC() > 0)
            EXPECT_GT(PoolSum(country->GetPool()), 0) << country->GetTag().ToString();
    EXPECT_EQ(Errors(), "");
}

// Every raw material that a country makes less of than its industry burns
// at full work (one metal, two energy and half a rare material an IC) some
// other country makes more of than it burns, so that it can be bought; a
// country without a port, which buys from its neighbours only, makes each
// of them; the largest industry is several times the smallest.
TEST_P(EconomyDefaultWorldTest, ARawMaterialACountryLacksAnotherHasToSell)
{
    State().DailyUpdate();
    const struct
    {
        int m_Goods;
        std::int64_t m_PerIC;
    } raws[] = {{GOODS_METAL, 1000}, {GOODS_ENERGY, 2000}, {GOODS_RAREMAT, 500}};
    int smallest = 0;
    int largest = 0;
    for (const CCountry* country : m_Landed)
    {
        smallest = smallest == 0 ? country->GetMaxIC() : std::min(smallest, country->GetMaxIC());
        largest = std::max(largest, country->GetMaxIC());
    }
    EXPECT_GE(largest, 3 * smallest);
    for (const auto& raw : raws)
    {
        std::int64_t made = 0;
        std::int64_t bestSurplus = 0;
        bool lacking = false;
        for (const CCountry* country : m_Landed)
        {
            const std::int64_t own = country->GetGoods(COUNTRY_GOODS_HOME_PRODUCED).GetRaw(raw.m_Goods);
            const std::int64_t need = raw.m_PerIC * country->GetMaxIC();
            made += own;
            bestSurplus = std::max(bestSurplus, own - need);
            lacking = lacking || own < need;
        }
        EXPECT_GT(made, 0) << GetGoodsKey(raw.m_Goods);
        if (lacking)
            EXPECT_GT(bestSurplus, 0) << GetGoodsKey(raw.m_Goods);
    }
    for (const CCountry* country : m_Landed)
    {
        bool port = false;
        for (const CProvince* province : country->GetOwnedProvinces())
            port = port || province->GetPort() != nullptr;
        if (port)
            continue;
        for (const auto& raw : raws)
            EXPECT_GT(country->GetGoods(COUNTRY_GOODS_HOME_PRODUCED).GetRaw(raw.m_Goods), 0)
                << country->GetTag().ToString() << " " << GetGoodsKey(raw.m_Goods);
    }
}

// A puppet with more than it keeps: a day later the surplus of money, crude
// oil and the raw materials has gone to its overlord, its own stock down to
// 2,000, and no supplies or fuel went with it. The generated puppet's own
// surplus went on the new game's start-up day: this one is given.
TEST_P(EconomyDefaultWorldTest, APuppetSendsItsSurplusToItsOverlord)
{
    CCountry* puppet = nullptr;
    for (CCountry* country : m_Landed)
        if (country->IsPuppet() && puppet == nullptr)
            puppet = country;
    ASSERT_NE(puppet, nullptr);
    CCountry* overlord = puppet->GetOverlord().GetCountry();
    ASSERT_NE(overlord, nullptr);
    for (int goods = FIRST_PRODUCED; goods <= LAST_PRODUCED; ++goods)
        puppet->GetPool().AddRaw(goods, 20000000);
    const std::int64_t overlordBefore = PoolSum(overlord->GetPool());

    State().DailyUpdate();
    const CGoodsPool& sent = puppet->GetGoods(COUNTRY_GOODS_PUPPET_TO);
    std::int64_t total = 0;
    for (int goods = FIRST_PRODUCED; goods <= LAST_PRODUCED; ++goods)
    {
        total -= sent.GetRaw(goods);
        if (sent.GetRaw(goods) < 0)
            EXPECT_LE(puppet->GetPool().GetRaw(goods), 2000000 + 1000000) << goods;
    }
    EXPECT_GT(total, 0);
    EXPECT_EQ(sent.GetRaw(GOODS_SUPPLIES), 0);
    EXPECT_EQ(sent.GetRaw(GOODS_FUEL), 0);
    std::int64_t received = 0;
    for (int goods = FIRST_PRODUCED; goods <= LAST_PRODUCED; ++goods)
        received += overlord->GetGoods(COUNTRY_GOODS_PUPPET_FROM).GetRaw(goods);
    EXPECT_TRUE(received == total || received == 0) << received << " " << total;
    if (received == total)
        EXPECT_GT(PoolSum(overlord->GetPool()), overlordBefore);
    EXPECT_EQ(Errors(), "");
}

// Two neighbouring provinces of one country given to another, far from the
// taker's land: their goods wait in the provinces, gathered whole at the
// area's port, and none of it reaches the taker's pool or home statistics.
TEST_P(EconomyWorldTest, GoodsOfACutOffAreaGatherWholeAtItsPort)
{
    CCountry& taker = *m_Landed[0];
    CProvince* port = nullptr;
    CProvince* inland = nullptr;
    for (CCountry* giver : m_Landed)
    {
        if (giver == &taker || port != nullptr)
            continue;
        for (CProvince* candidate : giver->GetOwnedProvinces())
        {
            if (port != nullptr || !IsPort(*candidate) || candidate == giver->GetCapitalLocation())
                continue;
            if (Touches(*candidate, taker))
                continue;
            for (const SAdjacency& adjacency : candidate->GetTemplate()->GetAdjacencies())
            {
                CProvince* neighbour = State().GetProvince(adjacency.m_Neighbour);
                if (inland == nullptr && neighbour != nullptr && neighbour->GetOwner() == giver->GetTag() &&
                    IsLandInPlay(*neighbour) && !Touches(*neighbour, taker) &&
                    neighbour != giver->GetCapitalLocation())
                {
                    port = candidate;
                    inland = neighbour;
                }
            }
        }
    }
    ASSERT_NE(port, nullptr);
    for (CProvince* province : {port, inland})
    {
        province->ChangeOwner(taker.GetTag());
        province->ChangeController(taker.GetTag());
    }
    FreshBuild();
    const COwnerArea& area = port->GetOwnerArea();
    ASSERT_EQ(&inland->GetOwnerArea(), &area);
    ASSERT_NE(&area, &taker.GetActingCapitalLocation()->GetOwnerArea());
    // The neighbour may be a port too: the goods gather at the area's first.
    if (area.GetFirstPort() == inland->GetProvinceID())
        std::swap(port, inland);
    ASSERT_EQ(area.GetFirstPort(), port->GetProvinceID());

    std::map<int, std::int64_t> produced;
    for (CProvince* province : {port, inland})
    {
        province->GetPool().Clear();
        for (int goods = FIRST_PRODUCED; goods <= LAST_PRODUCED; ++goods)
            produced[goods] += province->GetProduction(goods).GetRaw();
    }
    std::int64_t all = 0;
    for (const auto& [goods, amount] : produced)
        all += amount;
    ASSERT_GT(all, 0);

    taker.CollectDailyProduction();
    for (int goods = FIRST_PRODUCED; goods <= LAST_PRODUCED; ++goods)
    {
        EXPECT_EQ(inland->GetPool().GetRaw(goods), 0) << goods;
        EXPECT_EQ(port->GetPool().GetRaw(goods), produced[goods]) << goods;
    }
    std::int64_t home = 0;
    for (CProvince* province : taker.GetControlledProvinces())
        if (&province->GetOwnerArea() == &taker.GetActingCapitalLocation()->GetOwnerArea())
            for (int goods = FIRST_PRODUCED; goods <= LAST_PRODUCED; ++goods)
                home += province->GetProduction(goods).GetRaw();
    std::int64_t booked = 0;
    for (int goods = FIRST_PRODUCED; goods <= LAST_PRODUCED; ++goods)
        booked += taker.GetGoods(COUNTRY_GOODS_HOME_PRODUCED).GetRaw(goods) -
                  (goods >= GOODS_METAL ? taker.GetBaseResourceProduction(goods).GetRaw() : 0);
    EXPECT_EQ(booked, home);
}

// Refined fuel goes to the capital area's own industrial cores by their share
// of the connected core IC; what leaves the capital is booked into the
// network, and no fuel is made or lost on the way.
TEST_P(EconomyWorldTest, RefinedFuelSpreadsOverTheCapitalsIndustry)
{
    CCountry* refiner = nullptr;
    for (CCountry* country : m_Landed)
        if (refiner == nullptr && country->GetTotalIC() >= 2 && country->GetConnectedCoreIC() > CFixedPoint() &&
            country->GetActingCapitalLocation()->GetOwnerArea().GetProvinces().size() > 1)
            refiner = country;
    ASSERT_NE(refiner, nullptr);
    CProvince* capital = refiner->GetActingCapitalLocation();
    const std::vector<CProvince*>& provinces = capital->GetOwnerArea().GetProvinces();
    // The capital's pool is the country's own.
    std::vector<std::int64_t> before;
    for (const CProvince* province : provinces)
        before.push_back(province->GetPool().GetRaw(GOODS_FUEL));
    CGoodsPool& pool = refiner->GetPool();
    pool.Set(GOODS_FUEL, CFixedPoint());
    pool.Set(GOODS_OIL, CFixedPoint(50000));
    refiner->GetGoods(COUNTRY_GOODS_CONVERTED_TO).Clear();
    refiner->GetGoods(COUNTRY_GOODS_INTO_NETWORK).Clear();

    refiner->RefineFuel();
    const std::int64_t made = refiner->GetGoods(COUNTRY_GOODS_CONVERTED_TO).GetRaw(GOODS_FUEL);
    ASSERT_GT(made, 0);
    std::int64_t away = 0;
    int receivers = 0;
    for (std::size_t i = 0; i < provinces.size(); ++i)
    {
        if (provinces[i] == capital)
            continue;
        const std::int64_t got = provinces[i]->GetPool().GetRaw(GOODS_FUEL) - before[i];
        EXPECT_GE(got, 0);
        if (got > 0)
        {
            EXPECT_TRUE(provinces[i]->HasCore(refiner->GetTag()));
            EXPECT_GT(provinces[i]->GetModifier().GetValue(MODIFIER_IC), CFixedPoint());
            ++receivers;
        }
        away += got;
    }
    EXPECT_GT(receivers, 0);
    EXPECT_EQ(away + pool.GetRaw(GOODS_FUEL), made);
    EXPECT_EQ(refiner->GetGoods(COUNTRY_GOODS_INTO_NETWORK).GetRaw(GOODS_FUEL), away);
}

INSTANTIATE_TEST_SUITE_P(Sizes, EconomyWorldTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Default, EconomyDefaultWorldTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);
} // namespace
