// How the computer directs its country's undergrounds: one action per owner
// area from the undergrounds' share of the area, their strength and the
// occupier's pressure on the area's fronts; a command only where the action
// changes. The map: ENG holds GER's provinces 1 2 3 / 7 8 9 (area A, padded
// with provinces off the map to the size a case needs); 4 to the west and 5
// to the east stand beyond A's two fronts, [1 7] and [3 9].

#include "ai/orv_ai.h"
#include "commands/rebel_commands.h"
#include "gamestate/current_game_state.h"
#include "map/building.h"
#include "map/province_building.h"
#include "rules/defines.h"
#include "source/ai/ai_call_harness.h"
#include "source/orders/land_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace ai_undergrounds_test
{
constexpr std::int32_t PARTISAN_LIMIT = 3000;
constexpr std::int32_t READY = 4000;
constexpr std::int32_t WEAK = 1000;
constexpr int FIRST_PADDING_ID = 100;

class AIUndergroundsTest : public LandOrderTest, protected CAICallHarness
{
protected:
    void SetUp() override
    {
        LandOrderTest::SetUp();
        m_SavedMilitary.assign(Military().begin(), Military().end());
        SetDefine(EMilitaryDefine::SPAWN_PARTISAN_LIMIT, PARTISAN_LIMIT);
        CBuildingDataBase::GetInstance().Load(
            script_test::MakeTextReader("underground = { local_underground = 1 max_level = 10 }\n"));
        // The row the land fixture loads leaves the countries' lists before
        // its map is replaced.
        for (int id = 1; id <= 4; ++id)
        {
            Province(id).ChangeController(CCountryTag());
            Province(id).ChangeOwner(CCountryTag());
            Province(id).SetOwnerArea(GetNullOwnerArea());
        }
        SHandMap map = SHandMap::FromRows({"41235", "47895", "aaaaa"}, 11);
        map.m_Sea = {10};
        WriteMap(map);
        Load();
        CCurrentGameState::SetInstance(nullptr);
        for (int id : {1, 2, 3, 7, 8, 9})
            Hold(id, Ger(), Eng(), m_Occupied);
        Hold(4, Ger(), Ger(), m_West);
        Hold(5, Ger(), Ger(), m_East);
        DeclareWar(Ger(), Eng());
        OpenCall(Ger());
    }
    void TearDown() override
    {
        CloseCall();
        for (COwnerArea* area : {&m_Occupied, &m_West, &m_East})
            area->ReleaseProvinces();
        Ger().GetCountry()->ClearUndergrounds();
        CCurrentGameState::SetInstance(nullptr);
        std::copy(m_SavedMilitary.begin(), m_SavedMilitary.end(), Military().begin());
        LandOrderTest::TearDown();
        CBuildingDataBase::SetInstance(nullptr);
    }

    static std::span<std::int32_t> Military() { return CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY); }
    static void SetDefine(EMilitaryDefine define, std::int32_t raw)
    {
        Military()[static_cast<std::size_t>(define)] = raw;
    }
    void Hold(int id, const CCountryTag& owner, const CCountryTag& controller, COwnerArea& area)
    {
        Province(id).ChangeOwner(owner);
        Province(id).ChangeController(controller);
        Province(id).SetOwnerArea(area);
        area.InsertQuietly(Province(id));
    }
    // The areas' links and fronts as the province holders stand now; then A
    // is padded to its size with provinces that lie on no front.
    void BuildAreas(int occupiedSize)
    {
        for (COwnerArea* area : {&m_Occupied, &m_West, &m_East})
        {
            area->UpdateNeighbourLinks();
            area->UpdateBorders();
        }
        for (int id = FIRST_PADDING_ID; m_Occupied.GetProvinceCount() < occupiedSize; ++id)
        {
            m_Padding.push_back(std::make_unique<CProvince>(id));
            m_Occupied.InsertQuietly(*m_Padding.back());
        }
    }
    void Underground(int id, std::int32_t strength, int action = UNDERGROUND_ACTION_NONE)
    {
        CProvince& province = Province(id);
        province.SetBuildingLevel(CBuildingDataBase::GetInstance().GetUnderground(), CFixedPoint(10), false);
        province.GetUndergroundBuilding()->SetSizes(CFixedPoint::FromRaw(strength), CFixedPoint(10));
        province.SetUndergroundOwner(Ger());
        province.SetUnderGroundAction(action);
        Ger().GetCountry()->AddUnderground(province);
    }
    // A one-brigade division of the strength at the location; a lender makes
    // it an expeditionary force.
    CUnit& Division(int location, const CCountryTag& owner, std::int32_t strength,
                    const CCountryTag& lender = CCountryTag())
    {
        CUnit& unit = Make(LEVEL_DIVISION, location, "infantry_brigade", owner);
        unit.GetSubUnits().front()->SetStrength(CFixedPoint::FromRaw(strength));
        unit.RecalculateStats(true);
        if (lender.IsValid())
            unit.SetExpeditionary(lender, m_Clock.m_Date);
        return unit;
    }

    // One word a command: "<province>:<action>" with the action's first letter.
    std::string Manage()
    {
        m_AI->ManageUndergrounds();
        return TakePosted([](const CCommand& command) -> std::string {
            const auto* change = dynamic_cast<const CChangeUndergroundMission*>(&command);
            if (change == nullptr)
                return "other";
            static const char* const letters[] = {"P", "S", "N"};
            const int action = change->GetAction();
            return std::to_string(change->GetProvince()) + ":" +
                   (action >= 0 && action < MAX_UNDERGROUND_ACTION ? letters[action] : "?");
        });
    }
    // The posted actions take effect, as the host would execute them.
    void Apply(const std::string& posted)
    {
        std::size_t start = 0;
        while (start < posted.size())
        {
            const std::size_t colon = posted.find(':', start);
            const int id = std::stoi(posted.substr(start, colon - start));
            const char letter = posted[colon + 1];
            Province(id).SetUnderGroundAction(letter == 'P'   ? UNDERGROUND_ACTION_PARTISAN
                                              : letter == 'S' ? UNDERGROUND_ACTION_SPREAD
                                                              : UNDERGROUND_ACTION_NONE);
            start = colon + 3;
        }
    }

    COwnerArea m_Occupied;
    COwnerArea m_West;
    COwnerArea m_East;
    std::vector<std::unique_ptr<CProvince>> m_Padding;
    std::vector<std::int32_t> m_SavedMilitary;
};

// Without pressure: fewer than 0.04 of the area spreads; otherwise they rise
// only when every one is ready (or the switch makes them all ready), else
// they lie low. An area counts 200 provinces at most, and at least 1.
struct SShareCase
{
    const char* m_Name;
    int m_AreaSize;
    std::vector<std::int32_t> m_Strengths;  // undergrounds at 1, 2, 3, 7, ...
    bool m_AlwaysPartisans;
    const char* m_Expected;
};

void PrintTo(const SShareCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

class AIUndergroundShareTest : public AIUndergroundsTest, public ::testing::WithParamInterface<SShareCase>
{
};

TEST_P(AIUndergroundShareTest, ChoosesOneActionForTheArea)
{
    const SShareCase& c = GetParam();
    BuildAreas(c.m_AreaSize);
    const int ids[] = {1, 2, 3, 7, 8, 9};
    for (std::size_t i = 0; i < c.m_Strengths.size(); ++i)
        Underground(ids[i], c.m_Strengths[i]);
    CCurrentGameState::Get().GetGamePlaySettings().SetAlwaysSpawnPartisans(c.m_AlwaysPartisans);
    EXPECT_EQ(Manage(), c.m_Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Shares, AIUndergroundShareTest,
    ::testing::Values(
        SShareCase{"ThreeInAHundredSpread", 100, {READY, READY, READY}, false, "1:S 2:S 3:S"},
        SShareCase{"FourInAHundredRiseWhenAllReady", 100, {READY, READY, READY, READY}, false, "1:P 2:P 3:P 7:P"},
        SShareCase{"FourInAHundredWaitForTheWeakOne", 100, {READY, READY, WEAK, READY}, false, ""},
        SShareCase{"TheLimitItselfIsReady", 100, {PARTISAN_LIMIT, READY, READY, READY}, false, "1:P 2:P 3:P 7:P"},
        SShareCase{"TheSwitchMakesEveryOneReady", 100, {WEAK, WEAK, WEAK, WEAK}, true, "1:P 2:P 3:P 7:P"},
        SShareCase{"FiveInAHundredAndTwentyFiveDoNotSpread", 125, {READY, READY, READY, READY, READY}, false,
                   "1:P 2:P 3:P 7:P 8:P"}),
    [](const ::testing::TestParamInfo<SShareCase>& info) { return info.param.m_Name; });

// The pressure on A's fronts, with undergrounds at 1, 2 and 3 in an area of
// 75, one of them weak: without pressure they hold 0.04 of the area, too
// many to spread, and wait for the weak one; any pressure lowers the number
// that must be ready below three, and they rise.
struct SUnitPlacement
{
    int m_Province;
    const char* m_Owner;
    std::int32_t m_Strength;
    const char* m_Lender;
};

struct SPressureCase
{
    const char* m_Name;
    const char* m_WestHolder;  // owner and controller of 4
    bool m_FranceFightsEngland;
    bool m_FranceFightsGermany;
    std::vector<SUnitPlacement> m_Units;
    const char* m_Expected;
};

void PrintTo(const SPressureCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

class AIUndergroundPressureTest : public AIUndergroundsTest, public ::testing::WithParamInterface<SPressureCase>
{
};

TEST_P(AIUndergroundPressureTest, TheOccupiersFrontsDecide)
{
    const SPressureCase& c = GetParam();
    CCountryDataBase& countries = CCountryDataBase::GetInstance();
    const CCountryTag west = countries.GetTag(c.m_WestHolder);
    Province(4).ChangeOwner(west);
    Province(4).ChangeController(west);
    if (c.m_FranceFightsEngland)
        DeclareWar(Fra(), Eng());
    if (c.m_FranceFightsGermany)
        DeclareWar(Fra(), Ger());
    BuildAreas(75);
    ASSERT_EQ(m_Occupied.GetLandBorders().size(), 2u);
    ASSERT_TRUE(m_Occupied.BordersEnemy());
    for (const SUnitPlacement& unit : c.m_Units)
        Division(unit.m_Province, countries.GetTag(unit.m_Owner), unit.m_Strength,
                 unit.m_Lender != nullptr ? countries.GetTag(unit.m_Lender) : CCountryTag());
    Underground(1, READY, UNDERGROUND_ACTION_SPREAD);
    Underground(2, READY, UNDERGROUND_ACTION_SPREAD);
    Underground(3, WEAK, UNDERGROUND_ACTION_SPREAD);
    EXPECT_EQ(Manage(), c.m_Expected);
}

constexpr const char* LIE_LOW = "1:N 2:N 3:N";
constexpr const char* RISE = "1:P 2:P 3:P";

INSTANTIATE_TEST_SUITE_P(
    Fronts, AIUndergroundPressureTest,
    ::testing::Values(
        SPressureCase{"EmptyFrontsPressNothing", "GER", false, false, {}, LIE_LOW},
        SPressureCase{"AnOccupierDivisionPresses", "GER", false, false, {{9, "ENG", 10000, nullptr}}, RISE},
        SPressureCase{"AnEvenFrontDoesNotCount", "GER", false, false,
                      {{3, "ENG", 10000, nullptr}, {3, "GER", 10000, nullptr}}, LIE_LOW},
        SPressureCase{"JustBelowOnePointOneDoesNotCount", "GER", false, false,
                      {{3, "ENG", 10000, nullptr}, {3, "GER", 9091, nullptr}}, LIE_LOW},
        SPressureCase{"OnePointOneCounts", "GER", false, false,
                      {{3, "ENG", 10000, nullptr}, {3, "GER", 9090, nullptr}}, RISE},
        SPressureCase{"ALentUnitFightsForItsLender", "GER", false, false, {{3, "GER", 10000, "ENG"}}, RISE},
        SPressureCase{"AFrontWithoutLiberatorEndsTheScan", "FRA", false, false, {{3, "ENG", 10000, nullptr}},
                      LIE_LOW},
        SPressureCase{"ALiberatorAtWarWithUsIsPassedOver", "FRA", true, true, {{3, "ENG", 10000, nullptr}}, RISE},
        SPressureCase{"TheFrontOfAnEnemyLiberatorCountsNothing", "FRA", true, true, {{7, "ENG", 10000, nullptr}},
                      LIE_LOW},
        SPressureCase{"AnotherLiberatorCounts", "FRA", true, false, {{7, "ENG", 10000, nullptr}}, RISE}),
    [](const ::testing::TestParamInfo<SPressureCase>& info) { return info.param.m_Name; });

// Half pressure (one division at half strength): the threshold falls to
// 0.03, which three of 100 do not stay below, and one of three must be ready.
TEST_F(AIUndergroundsTest, HalfPressureHalvesWhatMustBeReady)
{
    BuildAreas(100);
    Division(9, Eng(), 5000);
    Underground(1, WEAK);
    Underground(2, WEAK);
    Underground(3, WEAK);
    EXPECT_EQ(Manage(), "");
    Province(2).GetUndergroundBuilding()->SetSizes(CFixedPoint::FromRaw(READY), CFixedPoint(10));
    EXPECT_EQ(Manage(), "1:P 2:P 3:P");
}

// Full pressure lowers the threshold to 0.02 and needs none ready. An area
// of 250 counts as 200: four weak undergrounds hold 0.02 of it, not below,
// and rise at once (of 250 they would hold less and spread).
TEST_F(AIUndergroundsTest, TheAreaCapMeetsTheLoweredThreshold)
{
    BuildAreas(250);
    Division(3, Eng(), 10000);
    for (int id : {1, 2, 7, 8})
        Underground(id, WEAK);
    EXPECT_EQ(Manage(), "1:P 2:P 7:P 8:P");
}

// Only undergrounds whose action differs get a command; once the commands
// have run, the next hour posts nothing.
TEST_F(AIUndergroundsTest, OnlyChangedActionsArePostedAndNeverRepeated)
{
    BuildAreas(100);
    Underground(1, READY, UNDERGROUND_ACTION_SPREAD);
    Underground(2, READY, UNDERGROUND_ACTION_NONE);
    Underground(3, READY, UNDERGROUND_ACTION_PARTISAN);
    const std::string posted = Manage();
    EXPECT_EQ(posted, "2:S 3:S");
    Apply(posted);
    EXPECT_EQ(Manage(), "");
}

// Each owner area decides alone; an underground outside every area is left
// alone, and one whose area counts no province divides by 1.
TEST_F(AIUndergroundsTest, EachAreaDecidesAlone)
{
    BuildAreas(100);
    Underground(1, WEAK);
    Underground(2, WEAK);
    // GER's own province 5 forms an area of one: a share of 1, ready.
    Underground(5, READY);
    Underground(4, READY);
    Province(4).SetOwnerArea(GetNullOwnerArea());
    COwnerArea uncounted;
    Underground(8, READY);
    Province(8).SetOwnerArea(uncounted);
    EXPECT_EQ(Manage(), "1:S 2:S 5:P 8:P");
    Province(8).SetOwnerArea(m_Occupied);
}

// The local player's country, or a country without undergrounds, gets no command.
TEST_F(AIUndergroundsTest, TheLocalPlayersUndergroundsAreLeftAlone)
{
    BuildAreas(100);
    EXPECT_EQ(Manage(), "");
    Underground(1, WEAK);
    Underground(2, WEAK);
    CCurrentGameState::Get().SetLocalTag(Ger());
    EXPECT_EQ(Manage(), "");
    CCurrentGameState::Get().SetLocalTag(Eng());
    EXPECT_EQ(Manage(), "1:S 2:S");
}
} // namespace ai_undergrounds_test
