// The hourly state hash on the generated worlds' new games: it hashes the
// provinces, countries and units on the worker threads, so its value must be
// the same on any number of them, and a change to the last province, the
// last country or the last unit (hashed in the pass's last task) must show
// and go again when undone.

#include "area_world_fixture.h"

#include "gamestate/new_game.h"
#include "maths/mersenne_twister.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
class StateHashWorldTest : public OwnerAreaWorldTest
{
protected:

    void TearDown() override
    {
        CGameState::SetThreadSetting(0);
        OwnerAreaWorldTest::TearDown();
    }

    static CUnit* LastUnit()
    {
        CUnit* last = nullptr;
        for (CCountry* country : Countries())
            if (!country->GetUnits().GetUnits().empty())
                last = country->GetUnits().GetUnits().back().get();
        return last;
    }
};

TEST_P(StateHashWorldTest, OneValueOnAnyThreadsAndAChangeToAnyKindOfObjectShows)
{
    NewGameWithStartingForces();
    CGameState::SetThreadSetting(1);
    const std::uint64_t hash = State().GetStateHash();
    for (const int threads : {2, 4, 8, 0})
    {
        CGameState::SetThreadSetting(threads);
        EXPECT_EQ(State().GetStateHash(), hash) << threads << " threads";
    }

    CProvince* province = State().GetProvinces().back();
    CCountry* country = Countries().back();
    CUnit* unit = LastUnit();
    ASSERT_NE(province, nullptr);
    ASSERT_NE(unit, nullptr);
    const CFixedPoint step = CFixedPoint::FromRaw(1);
    const CFixedPoint manpower = province->GetManpower();
    const CFixedPoint dissent = country->GetDissent();
    const CFixedPoint digIn = unit->GetDigIn();
    const struct
    {
        const char* m_Name;
        std::function<void()> m_Change;
        std::function<void()> m_Undo;
    } cases[] = {
        {"province", [&] { province->SetManpower(manpower + step, false); },
         [&] { province->SetManpower(manpower, false); }},
        {"country", [&] { country->SetDissent(dissent + step); }, [&] { country->SetDissent(dissent); }},
        {"unit", [&] { unit->SetDigIn(digIn + step); }, [&] { unit->SetDigIn(digIn); }},
    };
    for (const auto& c : cases)
    {
        c.m_Change();
        EXPECT_NE(State().GetStateHash(), hash) << c.m_Name;
        c.m_Undo();
        EXPECT_EQ(State().GetStateHash(), hash) << c.m_Name;
    }
}

// The default world's objects are shared out to many tasks (the tiny world's
// fit one): a change to any province, country or unit shows, wherever its
// task's range begins or ends, and goes again when undone.
TEST_P(StateHashWorldTest, AChangeToEveryProvinceCountryAndUnitShows)
{
    NewGameWithStartingForces();
    CGameState::SetThreadSetting(0);
    const std::uint64_t hash = State().GetStateHash();
    const CFixedPoint step = CFixedPoint::FromRaw(1);
    const auto expectShows = [&](const std::string& name, const std::function<void()>& change,
                                 const std::function<void()>& undo) {
        change();
        EXPECT_NE(State().GetStateHash(), hash) << name;
        undo();
        EXPECT_EQ(State().GetStateHash(), hash) << name;
    };
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetProvinceID() > 0)
        {
            const CFixedPoint manpower = province->GetBaseManpower();
            expectShows(
                "province " + std::to_string(province->GetProvinceID()),
                [&] { province->SetManpower(manpower + step, false); },
                [&] { province->SetManpower(manpower, false); });
        }
    for (CCountry* country : Countries())
    {
        const CFixedPoint dissent = country->GetDissent();
        expectShows(
            "country " + country->GetTag().ToString(), [&] { country->SetDissent(dissent + step); },
            [&] { country->SetDissent(dissent); });
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        {
            const CFixedPoint digIn = unit->GetDigIn();
            expectShows(
                "unit " + std::to_string(unit->GetId().GetId()), [&] { unit->SetDigIn(digIn + step); },
                [&] { unit->SetDigIn(digIn); });
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, StateHashWorldTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         WorldSizeTestName);
} // namespace
