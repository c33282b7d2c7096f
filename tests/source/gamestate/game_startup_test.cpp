// The game's own command-line arguments: the first game's country and saved
// game, the position editor, the timed frames, and the arguments passed over.

#include "gamestate/game_startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(GameStartupArguments, TheFirstGameAndThePositionEditor)
{
    const struct
    {
        std::vector<std::string> arguments;
        const char* country;
        const char* load;
        bool editor;
    } cases[] = {
        {{}, "", "", false},
        {{"--country", "GER"}, "GER", "", false},
        {{"--load", "autosave", "--country", "ENG"}, "ENG", "autosave", false},
        {{"--nudge"}, "", "", true},
        {{"threads=2", "--nudge", "--country", "FRA"}, "FRA", "", true},
        // A value missing at the end is no option; an unknown word is passed over.
        {{"--country"}, "", "", false},
        {{"--nudges", "nudge"}, "", "", false},
    };
    for (const auto& c : cases)
    {
        const SStartupOptions options = ParseStartupArguments(c.arguments);
        const std::string what = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(options.m_FirstGame.m_Country, c.country) << what;
        EXPECT_EQ(options.m_FirstGame.m_LoadName, c.load) << what;
        EXPECT_EQ(options.m_PositionEditor, c.editor) << what;
    }
}

TEST(GameStartupArguments, TimedFramesTakeAWholeNumber)
{
    const struct
    {
        std::vector<std::string> arguments;
        int frames;
    } cases[] = {
        {{}, 0},
        {{"--time-frames", "300", "--country", "GER"}, 300},
        {{"--time-frames", "0"}, 0},
        {{"--time-frames", "-5"}, 0},
        {{"--time-frames", "12x"}, 0},
        {{"--time-frames", "100001"}, 0},
        // Without its value it is no option.
        {{"--time-frames"}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseStartupArguments(c.arguments).m_TimedFrames, c.frames)
            << (c.arguments.size() > 1 ? c.arguments[1] : "(none)");
}
