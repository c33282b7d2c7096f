// Leaders: their keys, experience and skill, command size, texts and saved block.

#include "source/units/subunit_fixture.h"

#include "institutions/gainable_trait.h"
#include "institutions/trait_gain_tracker.h"
#include "persistence/keywords.h"

#include <gtest/gtest.h>

using subunit_test::CTestUnit;

// Each test starts from the same four traits, three for land leaders and one for sea, and from no
// table of learnable traits. A test about learning loads its own table through LoadGainable, so
// the entries it counts are its own.
class LeaderTest : public CSubUnitTest
{
protected:
    void SetUp() override
    {
        CSubUnitTest::SetUp();
        CTraitDataBase::GetInstance().Load(Reader("panzer_leader = { allowed_leader = { land } }\n"
                                                  "sea_wolf = { allowed_leader = { sea } }\n"
                                                  "old_guard = { allowed_leader = { land } }\n"
                                                  "engineer = { allowed_leader = { land } }\n"));
        // Drops a table left by another test. LoadGainable reads into the current instance, and
        // GainableTraitsFile expects exactly three entries in it.
        CGainableTraitDataBase::SetInstance(nullptr);
        // Comes after the loads, so that ErrorLines holds just what the test itself causes.
        // Several tests count those lines exactly.
        ClearLog();
    }
    void TearDown() override
    {
        // The entries hand out references to traits, so the table goes before the base class takes
        // its own state down.
        CGainableTraitDataBase::SetInstance(nullptr);
        CSubUnitTest::TearDown();
    }

    static void LoadGainable(const std::string& text)
    {
        CGainableTraitDataBase::GetInstance().Load(*Reader(text));
    }

    // count combat hours, each in its own hour of the day, then a land battle settles.
    static void Fight(CLeader& leader, int hours)
    {
        // The loop index serves as the hour of the day. The tracker ignores an hour equal to the
        // last one counted, so a constant here would count once however large the argument is.
        for (int hour = 0; hour < hours; ++hour)
            leader.GetTracker().CountHour(hour);
        // Settling turns the counted hours into progress for the traits of this kind of combat and
        // sets the count back to 0. Two calls of Fight therefore add up in progress, not in hours.
        leader.GetTracker().Evaluate(TOKEN_land_combat, nullptr);
    }

    // Gives -1 raw for a trait that no loaded entry teaches, so that a missing definition can't
    // pass for a progress of 0.
    static CFixedPoint ProgressOf(CLeader& leader, const char* trait)
    {
        const CGainableTrait* gainable = CGainableTraitDataBase::GetInstance().FindByTraitName(trait);
        return gainable != nullptr ? leader.GetTracker().GetProgress(*gainable) : CFixedPoint::FromRaw(-1);
    }

    // The leader is made on the heap and keeps its address when the pointer is returned. The
    // identity registry gives back that same address, which the identity tests compare with get().
    static std::unique_ptr<CLeader> ReadLeader(const std::string& text)
    {
        auto leader = std::make_unique<CLeader>();
        leader->Read(*Reader(text));
        return leader;
    }
};

TEST_F(LeaderTest, SkillFollowsExperienceAfterReading)
{
    // A skill above 0 sets the experience itself: skill 1 with 2500 ends at 1000. With skill 0 the
    // experience decides, and a threshold must be exceeded: 2500 gives skill 2, but exactly 2000
    // still gives 1.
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
        // Raw experience has 32768 units to the point, and the integer division drops the
        // fraction, which is why 2.5 is expected as 2.
        EXPECT_EQ(leader->GetCurrentExperience().GetRaw() / 32768, c.experience) << c.text;
    }
}

TEST_F(LeaderTest, ExperienceGrowsSlowerNearTheMaximum)
{
    // The expected gains fit 1 + (maximum - skill)² / maximum for each point, cut to a third once
    // the skill has reached the maximum. With a maximum of 5, skill 2 is three steps away and gets
    // 1 + 9/5 = 2.8, skill 5 gets 1/3, and skill 7 gets (1 + 4/5) / 3 = 0.6.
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
        // The difference is what counts, since the leader starts with different experience at each
        // skill.
        const std::int64_t before = leader.GetCurrentExperience().GetRaw();
        leader.AddExperience(CFixedPoint64(1));
        // Fixed-point divisions drop fractions, 32768 / 3 being 10922.67, so two raw units of
        // slack are allowed.
        EXPECT_NEAR(static_cast<double>(leader.GetCurrentExperience().GetRaw() - before), static_cast<double>(c.gain), 2.0)
            << c.skill;
    }
    // At most one skill step a call, and only strictly above the threshold.
    CLeader leader;
    // With a maximum of 0 the new leader is already at it, so a third of each amount is credited.
    // 3000 then counts as 1000, which meets the first threshold without passing it.
    leader.SetMaxSkill(0);
    leader.AddExperience(CFixedPoint64(3000));
    EXPECT_EQ(leader.GetSkill(), 0);
    // The total is now a little over 2000, well past the first threshold, yet the call moves the
    // skill from 0 to 1 and no further.
    leader.AddExperience(CFixedPoint64(3001));
    EXPECT_EQ(leader.GetSkill(), 1);
    // Hostile amounts saturate.
    for (int i = 0; i < 4; ++i)
        leader.AddExperience(CFixedPoint64::FromRaw(INT64_MAX));
    // Even at a third per call, four such amounts overrun 64 bits. The sum has to stop at the
    // largest value, because a wrapped one would be negative.
    EXPECT_EQ(leader.GetCurrentExperience().GetRaw(), INT64_MAX);
}

TEST_F(LeaderTest, CommandSizeRanksAndTraits)
{
    // The military defines hold thousandths: 4000 reads as a command of 4. The 9999 below reads as
    // 9, as the fraction is dropped and not rounded.
    CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(EMilitaryDefine::NAVAL_RANK_1)] = 4000;
    CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(EMilitaryDefine::AIR_RANK_3)] = 9999;
    CLeader leader;
    const CTestUnit division(LEVEL_DIVISION);
    const CTestUnit fleet(LEVEL_NAVY);
    const CTestUnit air(LEVEL_AIR);
    EXPECT_EQ(leader.GetMaxCommandSize(division), 0);
    // The level of the unit picks the define, not the type of the leader: the same leader is sized
    // for a fleet here and for an air unit below. A rank that was not set uses the first naval
    // rank.
    EXPECT_EQ(leader.GetMaxCommandSize(fleet), 4);
    leader.SetRank(3);
    EXPECT_EQ(leader.GetMaxCommandSize(air), 9);

    SetTexts({{"LAND_RANK3", "General"}, {"INACTIVE", "Inactive"}});
    // The text key is put together from the leader's type and rank, LAND for a leader whose type
    // was not set. Rank 0 has no such key and shows INACTIVE.
    EXPECT_EQ(leader.GetRankText(), "General");
    leader.SetRank(0);
    EXPECT_EQ(leader.GetRankText(), "Inactive");

    const std::unique_ptr<CLeader> admiral =
        ReadLeader("name = \"Nemo\" type = sea add_trait = panzer_leader trait = { sea_wolf panzer_leader }");
    // Two traits and not three. The land trait is kept on the sea leader in spite of the error,
    // and its repeat in the block adds neither a second entry nor a second error line.
    ASSERT_EQ(admiral->GetTraits().size(), 2u);
    EXPECT_EQ(admiral->GetTraits()[1]->GetKey(), "sea_wolf");
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Assigning panzer_leader trait to leader that should not get it (leader name=Nemo)\n");

    // The leader is thrown away at once, as the log line is what matters. The message goes on with
    // a file name, so its start alone is compared.
    ReadLeader("type = cavalry");
    EXPECT_EQ(ErrorLines().back().rfind("unknown leader-type 'cavalry' in file ", 0), 0u) << ErrorLines().back();
}

TEST_F(LeaderTest, AUnitTakenFromAnotherLeader)
{
    CLeader first;
    CLeader second;
    CTestUnit division(LEVEL_DIVISION);
    // The unit's link to its leader and the leader's link to its unit are two separate fields, and
    // the test sets both by hand.
    division.SetLeader(first);
    first.AssignToUnit(&division);
    second.AssignToUnit(&division);
    // Giving the division to the second leader doesn't touch the first one's link, which still
    // points there.
    EXPECT_EQ(first.GetUnit(), &division);
    CTestUnit other(LEVEL_DIVISION);
    first.AssignToUnit(&other);
    // Because the first leader still points at the division, moving it away clears that unit's
    // leader, although the second was assigned in between. GetLeader returns an object, so having
    // none shows as an invalid leader and not as a null pointer.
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
    // Reading an identity moves the counter past it: 70 was read, so 71 comes next.
    EXPECT_EQ(CLeader::GetNextId(), 71u);
    // CID takes the type first and the number second, the reverse of the order in the text.
    EXPECT_EQ(CIdRegistry::GetInstance().FindById(CID(37, 70)), leader.get());
    EXPECT_EQ(leader->GetCountry(), Country(1).GetTag());
    // The block of learnable traits holds a nested block where a saved one has a number. It is
    // read over without an error, and the keys after it still count.
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());

    // The unchanged skill stays unwritten.
    const std::string text = Write(*leader, CStream::TYPE_TEXT);
    // The saved block holds what differs from the history. The search for "skill" also matches
    // max_skill, so neither of the two may appear.
    EXPECT_EQ(text.find("skill"), std::string::npos) << text;
    leader->AddExperience(CFixedPoint64(1000));
    // At skill 2 of 5 a point counts 2.8 times, so 1000 points add 2800 and carry the leader one
    // step up. From now on the skill differs from the history and has to be saved.
    EXPECT_EQ(leader->GetSkill(), 3);
    // The reading side has to start from the history as well, since the saved block alone leaves
    // out everything unchanged.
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
    // Skill 3 starts at 4000 experience and the next step is at 8000, so 5000 is 25% of the way.
    // Skill equal to max_skill adds the "(max)" mark.
    const std::unique_ptr<CLeader> admiral =
        ReadLeader("name = \"Nemo\" type = sea rank = 2 skill = 3 max_skill = 3 current_experience = 5000.0 "
                   "trait = { sea_wolf }");
    CTestUnit fleet(LEVEL_NAVY);
    // The command size depends on a unit, so the leader gets a fleet before the tooltip is asked
    // for. Rank 2 then reads the 6000 above as 6 ships.
    admiral->AssignToUnit(&fleet);
    // No text is set for sea_wolf, so the trait shows under its key.
    EXPECT_EQ(admiral->GetTooltip(), "Captain \xA7YNemo\xA7W\n"
                                     "Command: \xA7G" "6 ships\xA7W\n"
                                     "Positioning: \xA7Y" "30%\xA7W\n"
                                     "Skill: \xA7Y" "3 (max)\xA7W\n"
                                     "XP: \xA7Y" "25%\xA7W\n"
                                     "\nTraits:\n- \xA7Ysea_wolf\xA7!\n");
}

TEST_F(LeaderTest, OutOfRangeDataAndKeysBeforeTheIdentity)
{
    CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(EMilitaryDefine::NAVAL_RANK_1)] = 4000;
    SetTexts({{"INACTIVE", "Inactive"}});
    const std::unique_ptr<CLeader> leader = ReadLeader("type = sea skill = 14 rank = 9");
    // A skill above 11, the highest one with a step of its own, is kept as read. There is nothing
    // left to progress towards, so progress is 0 and further experience doesn't change the skill.
    EXPECT_EQ(leader->GetSkill(), 14);
    EXPECT_EQ(leader->GetExperienceProgress().GetRaw(), 0);
    leader->AddExperience(CFixedPoint64(50000));
    EXPECT_EQ(leader->GetSkill(), 14);
    // Rank 9 has no text or define of its own. The text falls back to that of rank 0 and the
    // command size to the first naval rank.
    EXPECT_EQ(leader->GetRankText(), "Inactive");
    EXPECT_EQ(leader->GetMaxCommandSize(CTestUnit(LEVEL_NAVY)), 4);
    // The last skill has no step to progress towards.
    EXPECT_EQ(ReadLeader("skill = 11")->GetExperienceProgress().GetRaw(), 0);

    // A stray key before the identity neither registers the leader under
    // the default identity nor swallows what follows.
    const std::unique_ptr<CLeader> late = ReadLeader("bogus = { 1 2 } id = { id = 90 type = 37 } name = \"Late\"");
    EXPECT_EQ(CIdRegistry::GetInstance().FindById(CID(37, 90)), late.get());
    EXPECT_EQ(CIdRegistry::GetInstance().FindById(CID()), nullptr);
    EXPECT_EQ(late->GetName(), "Late");
    // The identity counts for the counter even though its block did not come first.
    EXPECT_EQ(CLeader::GetNextId(), 91u);
}

TEST_F(LeaderTest, GainableTraitsFile)
{
    LoadGainable("gainable_trait = { trait = panzer_leader combat = land_combat hours_required = 10 extra = { a = b } }\n"
                 "gainable_trait = { trait = sea_wolf combat = naval_combat hours_required = 5 }\n"
                 "stray = { trait = old_guard }\n"
                 "gainable_trait = { trait = old_guard combat = land_combat hours_required = 0 }\n");
    const CGainableTraitDataBase& database = CGainableTraitDataBase::GetInstance();
    // The stray block is dropped whole, so old_guard is the third entry and not the fourth.
    // Entries keep the order of the file.
    ASSERT_EQ(database.GetEntries().size(), 3u);
    EXPECT_EQ(database.GetEntries()[2]->GetTrait().GetKey(), "old_guard");
    // An entry names a trait and a combat but no leader type. The type follows from the trait's
    // allowed_leader, which gives land two of the three.
    EXPECT_EQ(database.GetGainableTraits(CLeader::TYPE_LAND).size(), 2u);
    ASSERT_NE(database.GetGainableTraits(TOKEN_naval_combat, CLeader::TYPE_SEA), nullptr);
    // The lookup by combat and type returns a pointer, and a pair without entries gives null, not
    // an empty list. Callers have to test it.
    EXPECT_EQ(database.GetGainableTraits(TOKEN_naval_combat, CLeader::TYPE_LAND), nullptr);
    const std::vector<std::string> errors = ErrorLines();
    // The unknown key extra inside an entry is skipped silently. An unknown key at the top level
    // is reported.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'stray'"), std::string::npos) << errors[0];
}

TEST_F(LeaderTest, TraitsLearnedFromCombatHours)
{
    LoadGainable("gainable_trait = { trait = panzer_leader combat = land_combat hours_required = 10 }\n"
                 "gainable_trait = { trait = old_guard combat = land_combat hours_required = 0 }\n"
                 "gainable_trait = { trait = engineer combat = land_combat hours_required = 10 }\n"
                 "gainable_trait = { trait = sea_wolf combat = naval_combat hours_required = 1 }\n");
    const std::unique_ptr<CLeader> leader = ReadLeader("name = \"Hart\" type = land add_trait = engineer");

    // No hour fought: nothing learned, not even the trait of no hours.
    Fight(*leader, 0);
    EXPECT_FALSE(leader->HasTrait(*CTraitDataBase::GetInstance().FindByName("old_guard")));

    Fight(*leader, 4);
    // 4 of 10 hours are 40 percent. Progress is a percentage in thousandths, hence 40000.
    EXPECT_EQ(ProgressOf(*leader, "panzer_leader").GetRaw(), 40000);
    EXPECT_TRUE(leader->HasTrait(*CTraitDataBase::GetInstance().FindByName("old_guard")));
    // A trait the leader has gains nothing; a sea trait is not the land leader's.
    EXPECT_EQ(ProgressOf(*leader, "engineer").GetRaw(), 0);
    EXPECT_EQ(ProgressOf(*leader, "sea_wolf").GetRaw(), 0);
    // Settling has used up the four hours, so the next battle can't count them again.
    EXPECT_EQ(leader->GetTracker().GetHours(), 0);

    // Two hours within the same hour of the day count once.
    leader->GetTracker().CountHour(5);
    leader->GetTracker().CountHour(5);
    EXPECT_EQ(leader->GetTracker().GetHours(), 1);
    leader->GetTracker().Evaluate(TOKEN_land_combat, nullptr);
    // The single hour adds 10 percent to the 40 already there.
    EXPECT_EQ(ProgressOf(*leader, "panzer_leader").GetRaw(), 50000);

    Fight(*leader, 4);
    // 50 and 40 make 90, which is still short of the trait.
    EXPECT_FALSE(leader->HasTrait(*CTraitDataBase::GetInstance().FindByName("panzer_leader")));
    Fight(*leader, 4);
    // 90 and 40 would make 130. Progress stops at 100.000, and reaching it grants the trait.
    EXPECT_EQ(ProgressOf(*leader, "panzer_leader").GetRaw(), 100000);
    EXPECT_TRUE(leader->HasTrait(*CTraitDataBase::GetInstance().FindByName("panzer_leader")));
    // engineer from the start, then old_guard and panzer_leader as learned.
    EXPECT_EQ(leader->GetTraits().size(), 3u);
}

TEST_F(LeaderTest, TrackerSavedWithTheLeader)
{
    LoadGainable("gainable_trait = { trait = panzer_leader combat = land_combat hours_required = 10 }\n"
                 "gainable_trait = { trait = old_guard combat = land_combat hours_required = 30 }\n");
    SetTexts({{"TRAIT_GAIN_PROGRESS", "$TRAIT$ $PROG$%"}, {"TO_GAIN_TRAITS_DESC", "Learning:"}});
    const std::string history = "id = { id = 75 type = 37 } name = \"Hart\" type = land skill = 2 max_skill = 5";
    const std::unique_ptr<CLeader> leader = ReadLeader(history);
    Fight(*leader, 4);
    Fight(*leader, 1);
    // This hour is not settled. It shows up in the saved duration and current hour but not in the
    // percentages below.
    leader->GetTracker().CountHour(7);
    // The share of hours is cut to thousandths before it becomes a percentage. For old_guard 4/30
    // gives 0.133 and 1/30 gives 0.033, so the two battles add 13.3 and 3.3 and the text reads
    // 16.60, not 16.67.
    EXPECT_EQ(leader->GetTracker().GetProgressText(), "- panzer_leader 50.00%\n- old_guard 16.60%");
    EXPECT_NE(leader->GetTooltip().find("\nLearning:\n- panzer_leader"), std::string::npos) << leader->GetTooltip();
    const std::string text = Write(*leader, CStream::TYPE_TEXT);
    EXPECT_NE(text.find("panzer_leader=50.000"), std::string::npos) << text;
    EXPECT_NE(text.find("duration=1"), std::string::npos) << text;
    EXPECT_NE(text.find("current=7"), std::string::npos) << text;
    ExpectObjectRoundTrip(*leader, [&history] { return ReadLeader(history); });

    // A saved trait no definition teaches is dropped.
    const std::unique_ptr<CLeader> read =
        ReadLeader(history + " gainable_trait = { nosuchtrait = 50.000 old_guard = 20.000 duration = 2 current = 3 }");
    EXPECT_EQ(ProgressOf(*read, "old_guard").GetRaw(), 20000);
    // One progress for each of the two definitions, panzer_leader included although the block
    // doesn't name it. The unknown trait adds none, and the keys after it are still read.
    EXPECT_EQ(read->GetTracker().GetProgress().size(), 2u);
    EXPECT_EQ(read->GetTracker().GetHours(), 2);
    EXPECT_EQ(read->GetTracker().GetLastHour(), 3);
    read->ResetFromHistory();
    EXPECT_EQ(ProgressOf(*read, "old_guard").GetRaw(), 0);
    // -1 equals no hour of the day, so after a reset even hour 0 counts as a new one.
    EXPECT_EQ(read->GetTracker().GetLastHour(), -1);
}
