// Every land province of the generated worlds fits its border codes: the
// renderer gives a province 14 codes, one for each adjacency and one for each
// corner pixel, and names no more than 7 corners. Counted here from the map as
// the game sees it: adjacencies from the province image (east-west wrap) and
// the adjacency file, corners from the image without wrap.

#include "generated_world_fixture.h"

#include "maprender/province_manager.h"
#include "worldgen/world_map.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

namespace
{
static_assert(MAX_BORDER_CODES == CProvinceManager::BORDER_CODES_PER_PROVINCE,
              "the generator keeps provinces within the renderer's border codes");
static_assert(MAX_PROVINCE_CORNERS == CProvinceManager::MAX_CORNER_INDEX,
              "the generator keeps provinces within the renderer's corner indices");

bool IsWater(const SWorldMap& map, int id)
{
    return id > 0 && map.m_Provinces[static_cast<std::size_t>(id)].m_Sea;
}

// A pixel of a land province whose neighbour above or below and neighbour to
// the left or right are two other provinces, neither of them water; outside
// the image is id 0, which is not water.
bool IsCornerPixel(const SWorldMap& map, int x, int y)
{
    const int own = map.GetProvinceAt(x, y);
    const int vertical[2] = {map.GetProvinceAt(x, y + 1), map.GetProvinceAt(x, y - 1)};
    const int horizontal[2] = {map.GetProvinceAt(x - 1, y), map.GetProvinceAt(x + 1, y)};
    for (const int a : vertical)
        for (const int b : horizontal)
            if (a != own && b != own && a != b && !IsWater(map, a) && !IsWater(map, b))
                return true;
    return false;
}

class ProvinceBorderCodesTest : public ::testing::TestWithParam<EWorldSize>
{
};
} // namespace

TEST_P(ProvinceBorderCodesTest, EveryLandProvinceFitsItsBorderCodes)
{
    const SWorldMap& map = GetGeneratedWorld(GetParam()).GetMap();
    const std::size_t count = map.m_Provinces.size();
    std::vector<std::set<int>> adjacent(count);
    for (const SWorldProvince& province : map.m_Provinces)
        adjacent[static_cast<std::size_t>(province.m_Id)].insert(province.m_Neighbours.begin(),
                                                                  province.m_Neighbours.end());
    for (const SWorldCrossing& crossing : map.m_Crossings)
    {
        adjacent[static_cast<std::size_t>(crossing.m_From)].insert(crossing.m_To);
        adjacent[static_cast<std::size_t>(crossing.m_To)].insert(crossing.m_From);
    }
    std::vector<int> corners(count, 0);
    for (int y = 0; y < map.m_Height; ++y)
        for (int x = 0; x < map.m_Width; ++x)
        {
            const int id = map.GetProvinceAt(x, y);
            if (!IsWater(map, id) && IsCornerPixel(map, x, y))
                ++corners[static_cast<std::size_t>(id)];
        }

    std::ostringstream crowded;
    int land = 0;
    int withCorners = 0;
    for (const SWorldProvince& province : map.m_Provinces)
    {
        if (province.m_Id == 0 || province.m_Sea)
            continue;
        ++land;
        const auto id = static_cast<std::size_t>(province.m_Id);
        const int adjacencies = static_cast<int>(adjacent[id].size());
        withCorners += corners[id] > 0 ? 1 : 0;
        if (corners[id] > CProvinceManager::MAX_CORNER_INDEX ||
            adjacencies + corners[id] > CProvinceManager::BORDER_CODES_PER_PROVINCE)
            crowded << " " << province.m_Id << " (" << adjacencies << " adjacencies, " << corners[id] << " corners)";
    }
    EXPECT_EQ(crowded.str(), "");
    // The count finds the corners at all: most provinces meet two others somewhere.
    EXPECT_GT(withCorners, land / 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProvinceBorderCodesTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE,
                                           EWorldSize::ISLANDS),
                         WorldSizeTestName);
