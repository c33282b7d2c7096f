#include "country/province_walk.h"

#include "map/province.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
struct SPrefetch
{
    int m_Stage;
    int m_Province;
};

// The staged walk visits every province once in list order, and asks the
// cache for each province's stages in order, never after its visit, however
// the length of the list stands against the stages' reach.
TEST(ProvinceWalkTest, StagedWalkVisitsInOrderAndAsksAheadOfTheVisit)
{
    for (const int length : {0, 1, 2, 3, 4, 7})
    {
        SCOPED_TRACE(length);
        std::vector<std::unique_ptr<CProvince>> owned;
        CList<CProvince*> provinces;
        std::vector<int> expected;
        for (int id = 1; id <= length; ++id)
        {
            owned.push_back(std::make_unique<CProvince>(id));
            provinces.AddTail(owned.back().get());
            expected.push_back(id);
        }
        std::vector<int> visited;
        std::vector<SPrefetch> asked;
        WalkProvincesStaged<3>(
            provinces,
            [&](int stage, const CProvince& province) {
                EXPECT_GT(province.GetProvinceID(), static_cast<int>(visited.size()));
                asked.push_back({stage, province.GetProvinceID()});
            },
            [&](CProvince* province) { visited.push_back(province->GetProvinceID()); });
        EXPECT_EQ(visited, expected);
        for (int id = 1; id <= length; ++id)
        {
            std::vector<int> stages;
            for (const SPrefetch& prefetch : asked)
                if (prefetch.m_Province == id)
                    stages.push_back(prefetch.m_Stage);
            // The provinces past the stages' reach are asked every stage.
            const std::vector<int> all{0, 1, 2};
            if (id > 3)
                EXPECT_EQ(stages, all) << "province " << id;
            else
                EXPECT_TRUE(std::equal(stages.begin(), stages.end(), all.end() - static_cast<long>(stages.size())))
                    << "province " << id;
        }
    }
}

// The two-stage walk asks for a province's record four places ahead of its
// visit and for what the record points to two places ahead: the first
// provinces, nearer the start than the reach, are asked for only what is
// still ahead of them.
TEST(ProvinceWalkTest, WalkAheadAsksFourAndTwoPlacesBeforeTheVisit)
{
    std::vector<std::unique_ptr<CProvince>> owned;
    CList<CProvince*> provinces;
    for (int id = 1; id <= 7; ++id)
    {
        owned.push_back(std::make_unique<CProvince>(id));
        provinces.AddTail(owned.back().get());
    }
    std::vector<int> far;
    std::vector<int> near;
    std::vector<int> visited;
    const auto at = [&visited](std::vector<int>& asked, const CProvince& province) {
        asked.push_back(province.GetProvinceID() - static_cast<int>(visited.size()) - 1);
    };
    WalkProvincesAhead(
        provinces, [&](const CProvince& province) { at(far, province); },
        [&](const CProvince& province) { at(near, province); },
        [&](CProvince* province) { visited.push_back(province->GetProvinceID()); });
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // How many places ahead of the visit each ask came.
    EXPECT_EQ(far, (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(near, (std::vector<int>{2, 2, 2, 2, 2}));
}
} // namespace
