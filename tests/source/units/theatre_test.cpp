// Theatres on hand-made maps: the distance rule, the identities provinces
// carry, and fronts put back as chains, a long one among them.

#include "source/map/map_core_fixture.h"

#include "map/area_border.h"
#include "map/province.h"
#include "persistence/id_registry.h"
#include "units/theatre.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

TEST(TheatreDistance, FourTimesTheDistanceWithTheWrapAndWithoutOverflow)
{
    const struct
    {
        int x1, y1, x2, y2, width, expected;
    } cases[] = {
        {0, 0, 0, 0, 100, 0},
        {0, 0, 0, 1, 100, 4},
        {10, 5, 13, 5, 100, 12},
        {10, 5, 13, 9, 100, 20},
        // Across the east-west edge: 2 apart, not 98.
        {1, 0, 99, 0, 100, 8},
        // Exactly half the width is not wrapped.
        {0, 0, 50, 0, 100, 200},
        // The square passes 2^31 (16 x 60000^2): 32 bits would wrap.
        {0, 0, 60000, 0, 200000, 240000},
        {0, 0, 40000, 30000, 200000, 200000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTheatreDistance(c.x1, c.y1, c.x2, c.y2, c.width), c.expected)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

class TheatreMapTest : public MapCoreTest
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        CIdRegistry::GetInstance().SetMachineId(0, 0);
    }

    // Land provinces 1 to count in a row, one pixel each, each beside the
    // next; an empty pixel keeps the last from touching the first across the
    // east-west seam, and an empty row keeps the centres off row 0.
    void LoadRow(int count)
    {
        SHandMap map;
        map.m_Width = count + 1;
        map.m_Height = 2;
        map.m_MaxProvinces = count + 1;
        map.m_Ids.assign(static_cast<std::size_t>(map.m_Width), 0);
        for (int id = 1; id <= count; ++id)
            map.m_Ids.push_back(static_cast<std::uint16_t>(id));
        map.m_Ids.push_back(0);
        WriteMap(map);
        Load();
    }

    CProvince& Province(int id) const { return *m_Map->GetProvince(id); }

    std::unique_ptr<CTheatre> MakeTheatre(std::uint32_t id) const
    {
        auto theatre = std::make_unique<CTheatre>(CCountryTag());
        theatre->RegisterId(CID(CTheatre::ID_TYPE, id));
        return theatre;
    }

    std::unique_ptr<CAreaBorder> Border(const std::vector<int>& ids) const
    {
        auto border = std::make_unique<CAreaBorder>();
        for (int id : ids)
            border->GetProvinces().push_back(&Province(id));
        return border;
    }

    static std::vector<int> Ids(const std::vector<CProvince*>& provinces)
    {
        std::vector<int> ids;
        for (const CProvince* province : provinces)
            ids.push_back(province->GetProvinceID());
        return ids;
    }
};

TEST_F(TheatreMapTest, ProvincesCarryTheIdentityWhileTheyBelong)
{
    WriteMap(SHandMap::FromRows({std::string(20, '.'), ".1..2....3" + std::string(10, '.'), std::string(20, '.')}, 4));
    Load();
    std::unique_ptr<CTheatre> first = MakeTheatre(1);
    std::unique_ptr<CTheatre> second = MakeTheatre(2);
    first->AddProvince(Province(1));
    second->AddProvince(Province(2));
    second->AddProvince(Province(3));

    // 3 map units apart at the nearest provinces; either without provinces
    // is as far as the look-up goes.
    EXPECT_EQ(first->DistanceTo(*second), 12);
    EXPECT_EQ(second->DistanceTo(*first), 12);
    EXPECT_EQ(first->DistanceTo(CTheatre(CCountryTag())), CTheatre::MAX_THEATRE_DISTANCE);
    // Without fronts nothing is near a front.
    EXPECT_EQ(first->DistanceToFront(Province(1)), CTheatre::MAX_FRONT_DISTANCE);
    EXPECT_TRUE(first->GetFronts().empty());

    EXPECT_EQ(Province(2).GetTheatre(), second->GetId());
    second->AddKeyProvince(Province(2));
    second->RemoveProvinceEverywhere(Province(2));
    EXPECT_EQ(Province(2).GetTheatre(), second->GetId());
    EXPECT_TRUE(second->GetKeyProvinces().empty());
    EXPECT_FALSE(second->Contains(Province(2)));
    second->AddProvince(Province(2));
    second->RemoveProvince(Province(2));
    EXPECT_TRUE(Province(2).GetTheatre().IsNull());
    EXPECT_EQ(Ids(second->GetAllProvinces()), (std::vector<int>{3}));

    // A front's provinces join the theatre; removed, the front gives them
    // up but they stay among all provinces.
    first->AddFront(Border({2, 3}), false);
    EXPECT_EQ(Province(3).GetTheatre(), first->GetId());
    EXPECT_EQ(first->DistanceToFront(Province(1)), 12);
    std::unique_ptr<CAreaBorder> front = first->RemoveFront(*first->GetFronts().front());
    ASSERT_NE(front, nullptr);
    EXPECT_TRUE(Province(3).GetTheatre().IsNull());
    EXPECT_EQ(Ids(first->GetAllProvinces()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(first->RemoveFront(*front), nullptr);

    // Taking over another theatre moves its fronts and provinces here.
    second->AddFront(Border({2}), false);
    first->CopyFrom(*second);
    EXPECT_TRUE(second->GetFronts().empty());
    EXPECT_EQ(first->GetFronts().size(), 1u);
    EXPECT_EQ(Ids(first->GetAllProvinces()), (std::vector<int>{2, 3}));
    EXPECT_EQ(Province(3).GetTheatre(), first->GetId());
}

TEST_F(TheatreMapTest, FrontsAreReorderedIntoChainsFromAnEnd)
{
    LoadRow(12);
    const struct
    {
        const char* what;
        std::vector<int> given;
        std::vector<int> expected;
    } cases[] = {
        {"in order", {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"the far end met first", {3, 4, 2, 1}, {4, 3, 2, 1}},
        {"from the middle", {5, 6, 4, 7, 3}, {7, 6, 5, 4, 3}},
        // Two runs: each a chain from the end met first.
        {"two runs", {9, 2, 10, 3, 1}, {9, 10, 3, 2, 1}},
        {"one province", {8}, {8}},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<CTheatre> theatre = MakeTheatre(1);
        theatre->AddFront(Border(c.given), true);
        EXPECT_EQ(Ids(theatre->GetFronts().front()->GetProvinces()), c.expected) << c.what;
        EXPECT_EQ(Ids(theatre->GetAllProvinces()), c.expected) << c.what;
    }

    // A read front keeps its order.
    std::unique_ptr<CTheatre> kept = MakeTheatre(2);
    kept->AddFront(Border({3, 1, 2}), false);
    EXPECT_EQ(Ids(kept->GetFronts().front()->GetProvinces()), (std::vector<int>{3, 1, 2}));
}

TEST_F(TheatreMapTest, ALongFrontBecomesOneChainWithoutDeepRecursion)
{
    constexpr int COUNT = 20000;
    LoadRow(COUNT);
    std::vector<int> ids(COUNT);
    std::iota(ids.begin(), ids.end(), 1);
    std::mt19937 shuffle(7);
    std::shuffle(ids.begin(), ids.end(), shuffle);
    const bool lowEndFirst =
        std::find(ids.begin(), ids.end(), 1) < std::find(ids.begin(), ids.end(), COUNT);

    std::unique_ptr<CTheatre> theatre = MakeTheatre(1);
    theatre->AddFront(Border(ids), true);
    const std::vector<int> chain = Ids(theatre->GetFronts().front()->GetProvinces());
    std::vector<int> expected(COUNT);
    std::iota(expected.begin(), expected.end(), 1);
    if (!lowEndFirst)
        std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(chain, expected);
    EXPECT_EQ(Province(COUNT / 2).GetTheatre(), theatre->GetId());
}

TEST_F(TheatreMapTest, NormalisedOrderListsFrontsThenProvincesThenTheRestEachOnce)
{
    LoadRow(8);
    // Each case is normalised after the ones before it on the same theatre
    // lists, so marks left by an earlier walk would show as missing provinces.
    const struct
    {
        const char* what;
        std::vector<std::vector<int>> fronts;
        std::vector<int> provinces;
        // Provinces of a front that was removed again: among all provinces
        // only.
        std::vector<int> leftOver;
        std::vector<int> all;
        std::vector<int> listed;
    } cases[] = {
        {"fronts sharing a province", {{2, 3}, {3, 4}}, {5, 1, 2}, {6}, {2, 3, 4, 5, 1, 6}, {5, 1, 2, 3, 4, 6}},
        {"the same provinces again", {{3, 4}, {2, 3}}, {1, 5}, {6}, {3, 4, 2, 1, 5, 6}, {1, 5, 3, 4, 2, 6}},
        {"no fronts", {}, {7, 8, 7}, {}, {7, 8}, {7, 8, 7}},
        {"only fronts", {{8, 7}, {7}}, {}, {1}, {8, 7, 1}, {8, 7, 1}},
    };
    std::uint32_t id = 1;
    for (const auto& c : cases)
    {
        std::unique_ptr<CTheatre> theatre = MakeTheatre(id++);
        if (!c.leftOver.empty())
        {
            theatre->AddFront(Border(c.leftOver), false);
            theatre->RemoveFront(*theatre->GetFronts().front());
        }
        for (const std::vector<int>& front : c.fronts)
            theatre->AddFront(Border(front), false);
        for (int province : c.provinces)
            theatre->AddProvince(Province(province));
        theatre->NormaliseOrder();
        EXPECT_EQ(Ids(theatre->GetAllProvinces()), c.all) << c.what;
        EXPECT_EQ(Ids(theatre->GetProvinces()), c.listed) << c.what;
    }
}
