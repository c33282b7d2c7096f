// The area searches a country repeats while the state stands still are
// answered from memory: on a generated world with two neighbours at war,
// every answer given inside a memo's span is the one a fresh search gives,
// for each country and each kind of search, and the memo belongs to the
// thread that opened it.

#include "country/area_path_memo.h"

#include "tools/worldgen/area_world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

namespace
{
class AreaPathMemoWorldTest : public OwnerAreaWorldTest
{
protected:
    void SetUp() override
    {
        OwnerAreaWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        // Two neighbours at war: the safe search, which keeps out of enemy
        // areas, then answers otherwise than the plain one between them.
        ASSERT_TRUE(FindNeighbours());
        MakeWar(*m_Countries[0], *m_Countries[1]);
        for (CCountry* country : Countries())
            if (m_Countries.size() < COUNTRIES &&
                std::find(m_Countries.begin(), m_Countries.end(), country) == m_Countries.end())
                m_Countries.push_back(country);
        // Half the areas the warring sides', half the others'.
        std::set<const COwnerArea*> seen;
        for (const bool warring : {true, false})
            for (CProvince* province : LandInPlay())
                if (province->GetOwnerArea().IsValid() && m_Provinces.size() < (warring ? AREAS / 2 : AREAS) &&
                    IsWarringArea(province->GetOwnerArea()) == warring &&
                    seen.insert(&province->GetOwnerArea()).second)
                    m_Provinces.push_back(province);
        ASSERT_GE(m_Provinces.size(), 10u);
    }

    bool FindNeighbours()
    {
        const std::vector<CCountry*> countries = Countries();
        const auto playing = [&countries](const CCountryTag& tag) {
            return std::find(countries.begin(), countries.end(), tag.GetCountry()) != countries.end();
        };
        for (CProvince* province : LandInPlay())
            for (const SAdjacency& record : province->GetTemplate()->GetAdjacencies())
            {
                const CProvince* neighbour = State().GetProvince(record.m_Neighbour);
                if (neighbour == nullptr || !IsLandInPlay(*neighbour) || !province->GetOwnerArea().IsValid() ||
                    !neighbour->GetOwnerArea().IsValid())
                    continue;
                const CCountryTag here = province->GetOwnerArea().GetOwnerTag();
                const CCountryTag there = neighbour->GetOwnerArea().GetOwnerTag();
                if (here.GetIndex() != there.GetIndex() && playing(here) && playing(there))
                {
                    m_Countries = {here.GetCountry(), there.GetCountry()};
                    return true;
                }
            }
        return false;
    }

    bool IsWarringArea(const COwnerArea& area) const
    {
        return area.GetOwnerTag() == m_Countries[0]->GetTag() || area.GetOwnerTag() == m_Countries[1]->GetTag();
    }

    // Every question's answer, countries and kinds of search innermost so
    // that questions alike but for those follow one another.
    std::vector<bool> AskAll() const
    {
        std::vector<bool> answers;
        for (const CProvince* from : m_Provinces)
            for (const CProvince* to : m_Provinces)
                for (const CCountry* country : m_Countries)
                    for (const bool safe : {false, true})
                        answers.push_back(country->HasAreaPath(*from, *to, safe));
        return answers;
    }

    static constexpr std::size_t AREAS = 24;
    static constexpr std::size_t COUNTRIES = 4;
    std::vector<CProvince*> m_Provinces;
    std::vector<CCountry*> m_Countries;
};
} // namespace

TEST_P(AreaPathMemoWorldTest, RemembersEachCountryAndKindOfSearchApart)
{
    const std::vector<bool> fresh = AskAll();
    // The world makes each part of the memo's key matter: some questions
    // differ only by the kind of search, some only by the country.
    std::size_t bySearch = 0;
    std::size_t byCountry = 0;
    for (std::size_t i = 0; i + 2 < fresh.size(); ++i)
    {
        const std::size_t country = i / 2 % m_Countries.size();
        bySearch += i % 2 == 0 && fresh[i] != fresh[i + 1] ? 1 : 0;
        byCountry += country + 1 < m_Countries.size() && fresh[i] != fresh[i + 2] ? 1 : 0;
    }
    ASSERT_GT(bySearch, 0u);
    ASSERT_GT(byCountry, 0u);
    {
        const CAreaPathMemoScope scope;
        EXPECT_EQ(AskAll(), fresh);
        // The second time every answer comes from the memo.
        EXPECT_EQ(AskAll(), fresh);
    }
    EXPECT_EQ(AskAll(), fresh);
}

INSTANTIATE_TEST_SUITE_P(Worlds, AreaPathMemoWorldTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);

// A scope's memo is its thread's alone, and a nested scope gives the outer
// one back when it ends.
TEST(AreaPathMemoScopeTest, BelongsToItsThreadAndNests)
{
    EXPECT_EQ(CAreaPathMemo::GetCurrent(), nullptr);
    {
        const CAreaPathMemoScope outer;
        CAreaPathMemo* const first = CAreaPathMemo::GetCurrent();
        ASSERT_NE(first, nullptr);
        {
            const CAreaPathMemoScope inner;
            EXPECT_NE(CAreaPathMemo::GetCurrent(), first);
        }
        EXPECT_EQ(CAreaPathMemo::GetCurrent(), first);
        const CAreaPathMemo* other = first;
        std::thread([&other] { other = CAreaPathMemo::GetCurrent(); }).join();
        EXPECT_EQ(other, nullptr);
    }
    EXPECT_EQ(CAreaPathMemo::GetCurrent(), nullptr);
}
