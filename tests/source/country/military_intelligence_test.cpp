// Military intelligence: spies on the military mission reveal the target's
// units to their country for some days, on the days the mission runs; a
// second reveal replaces the first.

#include "source/script/province_effect_fixture.h"

#include "institutions/spy_presence.h"
#include "maths/mersenne_twister.h"
#include "rules/defines.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace
{
using namespace province_effect_test;

class MilitaryIntelligenceTest : public ProvinceEffectTest
{
protected:
    void SetUp() override
    {
        ProvinceEffectTest::SetUp();
        const std::span<std::int32_t> defines = CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY);
        m_SavedDefines.assign(defines.begin(), defines.end());
        // Every unit is seen: 100 × 10 × 1 spy × the whole share.
        SetCountryDefine(ECountryDefine::MILITARY_ESPIONAGE_DETECTION_CHANCE, 100000);
        SetCountryDefine(ECountryDefine::SPY_MILITARY_INTEL_TIME_BASE, 30500);
        SetRandomSeed(77);
        SetRandomCount(0);
        RestoreRandom();
        Hold(1, "ENG");
        Hold(2, "GER");
        Spies("GER", "GER").SetMissionPriority(0, SPYMISSION_COUNTER_ESPIONAGE);
        CSpyPresence& spies = Spies("GER", "ENG");
        spies.SetLevel(CFixedPoint(1));
        spies.SetMissionPriority(1, SPYMISSION_MILITARY);
    }
    void TearDown() override
    {
        std::copy(m_SavedDefines.begin(), m_SavedDefines.end(),
                  CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY).begin());
        ProvinceEffectTest::TearDown();
    }
    static void SetCountryDefine(ECountryDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(define)] = raw;
    }
    static CSpyPresence& Spies(const char* owner, const char* target)
    {
        return *Country(owner).GetSpyPresence(Tag(target).GetIndex());
    }
    // An English unit on the country's own list.
    CUnit& English(int level, const char* type)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(Tag("ENG"));
        unit->RegisterId(CUnit::TakeNewId());
        const int key = level == LEVEL_NAVY ? TOKEN_ship : level == LEVEL_AIR ? TOKEN_wing : TOKEN_regiment;
        std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(key);
        subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
        subUnit->RegisterId(CUnit::TakeNewId());
        unit->AddSubUnit(std::move(subUnit));
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(1));
        return Country("ENG").GetUnits().Add(std::move(unit));
    }
    // Runs Germany's espionage day by day until the military mission has
    // run once (it runs one day in eight); answers the days passed.
    static int RunUntilTheMissionRuns()
    {
        for (int day = 1; day <= 8; ++day)
        {
            COrvDate date = State().GetDate();
            date.AddHours(COrvDate::HOURS_PER_DAY);
            State().SetDate(date);
            const int draws = GetRandomCount();
            Country("GER").UpdateEspionage();
            if (GetRandomCount() != draws)
                return day;
        }
        return 0;
    }

private:
    std::vector<std::int32_t> m_SavedDefines;
};
} // namespace

TEST_F(MilitaryIntelligenceTest, RevealedUnitsCarryOneEntryThatASecondRevealReplaces)
{
    CUnit& division = English(LEVEL_DIVISION, "infantry_brigade");
    CUnit& fleet = English(LEVEL_NAVY, "destroyer");
    const int germany = Tag("GER").GetIndex();
    ASSERT_NE(RunUntilTheMissionRuns(), 0);
    for (const CUnit* unit : {&division, &fleet})
    {
        ASSERT_EQ(unit->GetCountryIntel().size(), 1u);
        const SCountryIntel& entry = unit->GetCountryIntel()[0];
        EXPECT_EQ(entry[0], germany);
        EXPECT_EQ(entry[1], 30);
        EXPECT_GE(entry[2], 2);
        EXPECT_LE(entry[2], 9);
    }
    // The next run on the mission's day replaces the entry.
    division.SetCountryIntel(germany, 3, 1);
    EXPECT_EQ(RunUntilTheMissionRuns(), 8);
    ASSERT_EQ(division.GetCountryIntel().size(), 1u);
    EXPECT_EQ(division.GetCountryIntel()[0][1], 30);
    EXPECT_GE(division.GetCountryIntel()[0][2], 2);
}

// With no chance nothing is seen, but every unit still takes its draw, so
// that the draws that follow do not depend on what was seen.
TEST_F(MilitaryIntelligenceTest, NoChanceSeesNothingButDrawsForEveryUnit)
{
    SetCountryDefine(ECountryDefine::MILITARY_ESPIONAGE_DETECTION_CHANCE, 0);
    CUnit& division = English(LEVEL_DIVISION, "infantry_brigade");
    CUnit& fleet = English(LEVEL_NAVY, "destroyer");
    const int draws = GetRandomCount();
    ASSERT_NE(RunUntilTheMissionRuns(), 0);
    EXPECT_EQ(GetRandomCount(), draws + 2);
    EXPECT_TRUE(division.GetCountryIntel().empty());
    EXPECT_TRUE(fleet.GetCountryIntel().empty());
}
