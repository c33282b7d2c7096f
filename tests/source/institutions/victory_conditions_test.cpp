// Victory conditions: the faction aims file, choices, the daily check and the saved block.

#include "institutions/victory_conditions.h"

#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "institutions_fixture.h"
#include "maths/state_hash.h"
#include "persistence/keywords.h"

#include <algorithm>

namespace
{
// Fixture for the victory condition tests. It loads two ideologies whose factions are tagged
// allies and axis, and the conditions built by Aims hang on global flags, so a test turns a
// condition on or off with Flag and Unflag and then lets Update notice it.
class VictoryConditionsTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        CIdeologyDataBase::GetInstance().Load(Reader("democracy = { faction = { tag = allies } }\n"
                                                     "fascism = { faction = { tag = axis } }\n"));
        // The flags live in the game state singleton, so one left set by an earlier test would
        // make a condition of the same name hold from the start.
        CCurrentGameState::Get().GetGlobalFlags().RemoveAll();
        ClearLog();
    }
    void TearDown() override
    {
        CCurrentGameState::Get().GetGlobalFlags().RemoveAll();
        CInstitutionsTest::TearDown();
    }
    // Both accessors return references into the database, which is why the tests can compare the
    // pointer from Update with &Allies().
    static CFaction& Allies() { return CIdeologyDataBase::GetInstance().GetFaction("allies"); }
    static CFaction& Axis() { return CIdeologyDataBase::GetInstance().GetFaction("axis"); }
    static void Flag(const char* name) { CCurrentGameState::Get().GetGlobalFlags().SetFlag(name); }
    static void Unflag(const char* name) { CCurrentGameState::Get().GetGlobalFlags().ClearFlag(name); }

    // Each faction's conditions hold while the global flag of their name is set.
    static std::string Aims(const char* faction, int count, int primaries)
    {
        // Aims("axis", 2, 1) gives axis = { axis0 = { primary = yes trigger = { has_global_flag =
        // axis0 } } axis1 = { trigger = { has_global_flag = axis1 } } }. The first conditions are
        // the primaries, the rest have no primary key.
        std::string text = std::string(faction) + " = {\n";
        for (int i = 0; i < count; ++i)
            text += std::string("\t") + faction + std::to_string(i) + " = { " + (i < primaries ? "primary = yes " : "") +
                    "trigger = { has_global_flag = " + faction + std::to_string(i) + " } }\n";
        return text + "}\n";
    }
    // By default a faction chooses four conditions and wins with three fulfilled.
    static std::unique_ptr<CVictoryConditionManager> Manager(const std::string& aims, int choose = 4, int win = 3)
    {
        auto manager = std::make_unique<CVictoryConditionManager>(choose, win);
        manager->Load(*Reader(aims));
        return manager;
    }
    static CVictoryConditionManager::CChoices Choices(std::initializer_list<const char*> names)
    {
        // Each name is paired with the date 1.1.1, the one a condition reports when it has not
        // held.
        CVictoryConditionManager::CChoices choices;
        for (const char* name : names)
            choices.emplace_back(name, "1.1.1.0");
        return choices;
    }
    // The faction is its position in the aims file, here 0 for allies and 1 for axis. This counts
    // the mark on the conditions themselves, so it can be used before ApplyChoices.
    static int ChosenCount(const CVictoryConditionManager& manager, int faction)
    {
        const auto& conditions = manager.GetConditions(faction);
        return static_cast<int>(std::count_if(conditions.begin(), conditions.end(),
                                              [](const auto& condition) { return condition->IsChosen(); }));
    }
};
} // namespace

TEST_F(VictoryConditionsTest, TheThirdConditionWinsAndTheFirstFactionOnATie)
{
    const std::unique_ptr<CVictoryConditionManager> manager = Manager(Aims("allies", 6, 3) + Aims("axis", 6, 3));
    manager->SetChosen(Allies(), Choices({"allies0", "allies1", "allies2", "allies3"}));
    manager->SetChosen(Axis(), Choices({"axis0", "axis1", "axis2", "axis3"}));
    const COrvDate day1("1938.5.1");
    const COrvDate day2("1938.5.2");
    Flag("allies0");
    Flag("allies1");
    // Two of the three needed hold: nobody wins yet, but the check still records the day for both.
    EXPECT_EQ(manager->Update(day1), nullptr);
    EXPECT_EQ(manager->CountFulfilled(Allies()), 2);
    EXPECT_EQ(manager->GetChosen(0)[0]->GetDate(), day1);

    // Both factions reach three on the same day: the first in the file wins.
    Flag("allies2");
    Flag("axis0");
    Flag("axis1");
    Flag("axis2");
    EXPECT_EQ(manager->Update(day2), &Allies());
    EXPECT_TRUE(manager->IsWon());
    // The condition held on both days, and the second check must not move its date to day2.
    EXPECT_EQ(manager->GetChosen(0)[0]->GetDate(), day1);
    // Won once: no second announcement; a condition that stops holding keeps its date.
    Unflag("allies0");
    // The three axis flags are still set, so this also shows that the other faction is not
    // announced after the win.
    EXPECT_EQ(manager->Update(COrvDate("1938.5.3")), nullptr);
    // The count follows what holds now: it drops from three to two although the date stays.
    EXPECT_EQ(manager->CountFulfilled(Allies()), 2);
    EXPECT_EQ(manager->GetChosen(0)[0]->GetDate(), day1);
}

TEST_F(VictoryConditionsTest, SavedBlockAndFinishedGames)
{
    const std::string aims = Aims("allies", 6, 3) + Aims("axis", 7, 3);
    const std::unique_ptr<CVictoryConditionManager> manager = Manager(aims);
    // Three names, one fewer than the manager's four, with the non-primary allies4 out of file
    // order. All three count towards the win below.
    manager->SetChosen(Allies(), Choices({"allies0", "allies4", "allies1"}));
    manager->SetChosen(Axis(), Choices({"axis2"}));
    Flag("allies0");
    // One check before the round trip, so that the saved block carries a fulfilled condition as
    // well as plain choices.
    manager->Update(COrvDate("1939.9.1"));
    // The reading side starts from a manager with the same aims, because the block refers to
    // conditions by name and drops those the aims do not define.
    ExpectObjectRoundTrip(*manager, [&aims] { return Manager(aims); });

    // A won game is saved finished; reloaded it stays finished through a
    // second save, and no faction wins again.
    Flag("allies4");
    Flag("allies1");
    ASSERT_EQ(manager->Update(COrvDate("1939.9.2")), &Allies());
    std::unique_ptr<CVictoryConditionManager> loaded = Manager(aims);
    loaded->Read(*Reader(Write(*manager, CStream::TYPE_TEXT)));
    EXPECT_TRUE(loaded->IsFinished());
    // No Update has run on the loaded manager: reading the block is enough to count three.
    EXPECT_EQ(loaded->CountFulfilled(Allies()), 3);
    // All three flags are still set, so the null result comes from the finished state and not from
    // missing conditions.
    EXPECT_EQ(loaded->Update(COrvDate("1939.9.3")), nullptr);
    std::unique_ptr<CVictoryConditionManager> again = Manager(aims);
    again->Read(*Reader(Write(*loaded, CStream::TYPE_TEXT)));
    EXPECT_TRUE(again->IsFinished());
    EXPECT_NE(Write(*again, CStream::TYPE_TEXT).find("game_finished=yes"), std::string::npos);

    // Unknown names and factions are dropped; unknown keys skipped whole.
    std::unique_ptr<CVictoryConditionManager> odd = Manager(aims);
    // A block lists pairs of name and date and ends with the faction's tag. Of the two pairs here
    // allies0 stays and nosuch goes, which leaves one choice.
    odd->Read(*Reader("faction = { \"allies0\" \"1.1.1.0\" \"nosuch\" \"1.1.1.0\" \"allies\" }\n"
                      "faction = { \"x0\" \"1.1.1.0\" \"nofaction\" }\n"
                      "extra = { game_finished = yes }\n"));
    EXPECT_EQ(odd->GetChosenCount(Allies()), 1);
    // The game_finished key inside extra must not be taken for the block's own.
    EXPECT_FALSE(odd->IsFinished());
}

TEST_F(VictoryConditionsTest, RandomChoicesKeepThePrimaries)
{
    const std::unique_ptr<CVictoryConditionManager> manager = Manager(Aims("allies", 8, 2) + Aims("axis", 8, 6), 5);
    manager->ResetChoices();
    manager->RandomiseChoices(1234);
    // Two primaries and three drawn conditions make the five to choose.
    EXPECT_EQ(ChosenCount(*manager, 0), 5);
    // Six primaries exceed the five to choose; none is dropped, so the count is six.
    EXPECT_EQ(ChosenCount(*manager, 1), 6);
    for (int faction = 0; faction < 2; ++faction)
        for (const auto& condition : manager->GetConditions(faction))
            if (condition->IsPrimary())
                EXPECT_TRUE(condition->IsChosen()) << condition->GetName();

    // One seed, one choice.
    const std::unique_ptr<CVictoryConditionManager> other = Manager(Aims("allies", 8, 2) + Aims("axis", 8, 6), 5);
    other->ResetChoices();
    other->RandomiseChoices(1234);
    EXPECT_EQ(other->GetChoices(), manager->GetChoices());

    manager->ApplyChoices();
    EXPECT_EQ(manager->GetChosenCount(Allies()), 5);
    EXPECT_EQ(manager->GetChosenCount(Axis()), 6);

    CVictoryConditionManager::CChoices choices = Choices({"allies0", "allies1", "allies2", "allies3", "allies4", "allies5", "allies6"});
    manager->AdjustSelection(choices, Allies(), 7);
    // Seven names are cut to the five to choose.
    EXPECT_EQ(choices.size(), 5u);
    choices = Choices({"allies0"});
    manager->AdjustSelection(choices, Allies(), 7);
    ASSERT_EQ(choices.size(), 5u);
    // One name is filled up with four others, and the filling neither drops nor repeats the name
    // already there.
    EXPECT_EQ(std::count_if(choices.begin(), choices.end(), [](const auto& c) { return c.first == "allies0"; }), 1);
}

// A game after another in the same program chooses afresh: the earlier
// game's choices, the dates its conditions held since and its win go, so
// that no later pick inherits a fulfilled date.
TEST_F(VictoryConditionsTest, ClearedChoicesKeepNothingOfAnEarlierGame)
{
    const std::unique_ptr<CVictoryConditionManager> manager = Manager(Aims("allies", 6, 3) + Aims("axis", 6, 3));
    manager->SetChosen(Allies(), Choices({"allies0", "allies1", "allies2", "allies3"}));
    Flag("allies0");
    Flag("allies1");
    Flag("allies2");
    ASSERT_EQ(manager->Update(COrvDate("1938.5.1")), &Allies());
    // With the flags down, anything still fulfilled after ClearChoices can only be left from the
    // earlier game.
    Unflag("allies0");
    Unflag("allies1");
    Unflag("allies2");

    manager->ClearChoices();
    EXPECT_FALSE(manager->IsWon());
    EXPECT_EQ(manager->GetChosenCount(Allies()), 0);
    // Goes through all six conditions, not just the four that were chosen.
    for (const auto& condition : manager->GetConditions(0))
    {
        EXPECT_FALSE(condition->IsFulfilled()) << condition->GetName();
        EXPECT_EQ(condition->GetDate(), COrvDate("1.1.1")) << condition->GetName();
    }
    // The primaries are allies0 to allies2, the very three that won above, so a date left on them
    // would show in the count.
    manager->ResetChoices();
    manager->ApplyChoices();
    EXPECT_EQ(manager->CountFulfilled(Allies()), 0) << "the primaries chosen again hold since no date";
}

// Machines whose choices differ are out of step from the start, before any
// chosen condition holds.
TEST_F(VictoryConditionsTest, TheHashTellsWhichConditionsWereChosen)
{
    // No primaries, so the managers differ in nothing but the names given to SetChosen.
    const std::string aims = Aims("allies", 6, 0) + Aims("axis", 6, 0);
    const auto hashOf = [](const CVictoryConditionManager& manager) {
        CStateHash hash;
        manager.Hash(hash);
        return hash.Get();
    };
    const std::unique_ptr<CVictoryConditionManager> one = Manager(aims);
    const std::unique_ptr<CVictoryConditionManager> same = Manager(aims);
    const std::unique_ptr<CVictoryConditionManager> other = Manager(aims);
    one->SetChosen(Allies(), Choices({"allies0", "allies1"}));
    same->SetChosen(Allies(), Choices({"allies0", "allies1"}));
    // Also two choices, with one name different: the hash has to cover which conditions are
    // chosen, not how many.
    other->SetChosen(Allies(), Choices({"allies0", "allies2"}));
    EXPECT_EQ(hashOf(*one), hashOf(*same));
    EXPECT_NE(hashOf(*one), hashOf(*other));
}
