// Leaders: their keys, experience and skill, command size, texts and saved block.

#include "source/units/subunit_fixture.h"

#include "persistence/keywords.h"

#include <gtest/gtest.h>

using subunit_test::CTestUnit;

class LeaderTest : public CSubUnitTest
{
protected:
    void SetUp() override
    {
        CSubUnitTest::SetUp();
        CTraitDataBase::GetInstance().Load(Reader("panzer_leader = { allowed_leader = { land } }\n"
                                                  "sea_wolf = { allowed_leader = { sea } }\n"));
        ClearLog();
    }

    static std::unique_ptr<CLeader> ReadLeader(const std::string& text)
    {
        auto leader = std::make_unique<CLeader>();
        leader->Read(*Reader(text));
        return leader;
    }
};

TEST_F(LeaderTest, SkillFollowsExperienceAfterReading)
{
    const struct
    {
        const char* text;
        int skill;
        std::int64_t experience;
    } cases[] = {
        {"skill = 3", 3, 4000},
        {"skill = 0 experience = 2500", 2, 2500},
        {"skill = 0 experience = 2.5", 0, 2},
        {"skill = 0 experience = 2000", 1, 2000},
        {"skill = 1 experience = 2500", 1, 1000},
        {"skill = 11", 11, 100000000},
    };
    for (const auto& c : cases)
    {
        const std::unique_ptr<CLeader> leader = ReadLeader(c.text);
        EXPECT_EQ(leader->GetSkill(), c.skill) << c.text;
        EXPECT_EQ(leader->GetCurrentExperience().GetRaw() / 32768, c.experience) << c.text;
    }
}

TEST_F(LeaderTest, ExperienceGrowsSlowerNearTheMaximum)
{
    const struct
    {
        int skill;
        std::int64_t gain;  // in 1/32768
    } cases[] = {
        {2, 32768 * 28 / 10},  // 1 + 9/5
        {5, 32768 / 3},
        {7, 32768 * 6 / 10},   // (1 + 4/5) / 3
    };
    for (const auto& c : cases)
    {
        CLeader leader;
        leader.SetMaxSkill(5);
        leader.SetSkill(c.skill);
        const std::int64_t before = leader.GetCurrentExperience().GetRaw();
        leader.AddExperience(CFixedPoint64(1));
        EXPECT_NEAR(static_cast<double>(leader.GetCurrentExperience().GetRaw() - before), static_cast<double>(c.gain), 2.0)
            << c.skill;
    }
    // At most one skill step a call, and only strictly above the threshold.
    CLeader leader;
    leader.SetMaxSkill(0);
    leader.AddExperience(CFixedPoint64(3000));
    EXPECT_EQ(leader.GetSkill(), 0);
    leader.AddExperience(CFixedPoint64(3001));
    EXPECT_EQ(leader.GetSkill(), 1);
    // Hostile amounts saturate.
    for (int i = 0; i < 4; ++i)
        leader.AddExperience(CFixedPoint64::FromRaw(INT64_MAX));
    EXPECT_EQ(leader.GetCurrentExperience().GetRaw(), INT64_MAX);
}

TEST_F(LeaderTest, CommandSizeRanksAndTraits)
{
    CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(EMilitaryDefine::NAVAL_RANK_1)] = 4000;
    CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(EMilitaryDefine::AIR_RANK_3)] = 9999;
    CLeader leader;
    const CTestUnit division(LEVEL_DIVISION);
    const CTestUnit fleet(LEVEL_NAVY);
    const CTestUnit air(LEVEL_AIR);
    EXPECT_EQ(leader.GetMaxCommandSize(division), 0);
    EXPECT_EQ(leader.GetMaxCommandSize(fleet), 4);
    leader.SetRank(3);
    EXPECT_EQ(leader.GetMaxCommandSize(air), 9);

    SetTexts({{"LAND_RANK3", "General"}, {"INACTIVE", "Inactive"}});
    EXPECT_EQ(leader.GetRankText(), "General");
    leader.SetRank(0);
    EXPECT_EQ(leader.GetRankText(), "Inactive");

    const std::unique_ptr<CLeader> admiral =
        ReadLeader("name = \"Nemo\" type = sea add_trait = panzer_leader trait = { sea_wolf panzer_leader }");
    ASSERT_EQ(admiral->GetTraits().size(), 2u);
    EXPECT_EQ(admiral->GetTraits()[1]->GetKey(), "sea_wolf");
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Assigning panzer_leader trait to leader that should not get it (leader name=Nemo)\n");

    ReadLeader("type = cavalry");
    EXPECT_EQ(ErrorLines().back().rfind("unknown leader-type 'cavalry' in file ", 0), 0u) << ErrorLines().back();
}

TEST_F(LeaderTest, AUnitTakenFromAnotherLeader)
{
    CLeader first;
    CLeader second;
    CTestUnit division(LEVEL_DIVISION);
    division.SetLeader(first);
    first.AssignToUnit(&division);
    second.AssignToUnit(&division);
    EXPECT_EQ(first.GetUnit(), &division);
    CTestUnit other(LEVEL_DIVISION);
    first.AssignToUnit(&other);
    EXPECT_FALSE(division.GetLeader().IsValid());
    EXPECT_EQ(first.GetUnit(), &other);
}

TEST_F(LeaderTest, IdentitiesAndRoundTrip)
{
    // The history's block, then the saved one.
    const std::string history =
        "id = { id = 70 type = 37 } name = \"Hart\" type = land rank = 2 country = GER skill = 2 max_skill = 5 "
        "loyalty = 0.5 picture = \"hart\" history = { 1939.1.1 = { rank = 3 } } "
        "gainable_trait = { panzer_leader = { 3 } } add_trait = panzer_leader";
    const std::unique_ptr<CLeader> leader = ReadLeader(history);
    EXPECT_EQ(CLeader::GetNextId(), 71u);
    EXPECT_EQ(CIdRegistry::GetInstance().FindById(CID(37, 70)), leader.get());
    EXPECT_EQ(leader->GetCountry(), Country(1).GetTag());
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());

    // The unchanged skill stays unwritten.
    const std::string text = Write(*leader, CStream::TYPE_TEXT);
    EXPECT_EQ(text.find("skill"), std::string::npos) << text;
    leader->AddExperience(CFixedPoint64(1000));
    EXPECT_EQ(leader->GetSkill(), 3);
    ExpectObjectRoundTrip(*leader, [&history] { return ReadLeader(history); });
    EXPECT_NE(Write(*leader, CStream::TYPE_TEXT).find("skill=3"), std::string::npos);

    CLeader fresh;
    fresh.AssignNewId();
    EXPECT_EQ(fresh.GetId(), CID(37, 71));
    EXPECT_FALSE(CNullLeader::GetInstance().IsValid());
}

TEST_F(LeaderTest, Tooltip)
{
    CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(EMilitaryDefine::NAVAL_RANK_2)] = 6000;
    SetTexts({{"SEA_RANK2", "Captain"}, {"LEADER_COMMAND_SIZE", "Command:"}, {"SHIPS_LABEL", "ships"},
              {"LEADER_POSITIONING", "Positioning:"}, {"LEADER_SKILL", "Skill:"}, {"LEADER_SKILL_AT_MAX", "max"},
              {"LEADER_XP", "XP:"}, {"ACTUAL_TRAITS_DESC", "Traits:"}});
    const std::unique_ptr<CLeader> admiral =
        ReadLeader("name = \"Nemo\" type = sea rank = 2 skill = 3 max_skill = 3 current_experience = 5000.0 "
                   "trait = { sea_wolf }");
    CTestUnit fleet(LEVEL_NAVY);
    admiral->AssignToUnit(&fleet);
    EXPECT_EQ(admiral->GetTooltip(), "Captain \xA7YNemo\xA7W\n"
                                     "Command: \xA7G" "6 ships\xA7W\n"
                                     "Positioning: \xA7Y" "30%\xA7W\n"
                                     "Skill: \xA7Y" "3 (max)\xA7W\n"
                                     "XP: \xA7Y" "25%\xA7W\n"
                                     "\nTraits:\n- \xA7Ysea_wolf\xA7!\n");
}
