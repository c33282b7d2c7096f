// The option boxes' records: wrap-around steps and the military-AI levels of
// the unit-interface entry.

#include "gamesetup/game_setup.h"
#include "gamesetup/option_record.h"

#include <gtest/gtest.h>

// Steps option boxes past both ends of their values and maps the unit-interface entry to
// military-AI levels and back. Stepping wraps round, while setting an index directly refuses one
// outside the values.
TEST(OptionRecord, StepsWrapAroundAndIndexesOutsideTheValuesAreRefused)
{
    COptionRecord difficulty("Difficulty", {"very easy", "easy", "normal", "hard", "very hard"});
    EXPECT_EQ(difficulty.GetValueText(), "very easy");
    difficulty.Previous();
    EXPECT_EQ(difficulty.GetValueText(), "very hard");
    difficulty.Next();
    EXPECT_EQ(difficulty.GetIndex(), 0);

    COptionRecord arcade("Arcade", {"standard", "arcade"});
    arcade.SetIndex(1);
    arcade.Next();
    EXPECT_EQ(arcade.GetValueText(), "standard");
    // Neither 7 nor -1 is wrapped or clamped; the index stays at 0.
    arcade.SetIndex(7);
    arcade.SetIndex(-1);
    EXPECT_EQ(arcade.GetIndex(), 0);

    // With no values there is nothing to wrap by, so steps must leave the text empty.
    COptionRecord empty("", {});
    empty.Next();
    empty.Previous();
    EXPECT_EQ(empty.GetValueText(), "");
    EXPECT_NE(empty.GetId(), arcade.GetId());
}

TEST(OptionRecord, TheUnitInterfaceEntryStandsForTheMilitaryAiLevels)
{
    // The levels skip from 7 to 3, so the index cannot be computed from them by subtraction.
    const int levels[] = {7, 3, 2, 1, 0};
    for (int index = 0; index < 5; ++index)
    {
        EXPECT_EQ(CGameSetup::MilitaryAiLevelOf(index), levels[index]);
        EXPECT_EQ(CGameSetup::MilitaryAiIndexOf(levels[index]), index);
    }
    EXPECT_EQ(CGameSetup::MilitaryAiLevelOf(5), -1);
    EXPECT_EQ(CGameSetup::MilitaryAiIndexOf(5), -1) << "a level of no index leaves the entry as it is";
}
