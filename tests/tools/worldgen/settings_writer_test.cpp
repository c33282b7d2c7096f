/*
 * Looks up the key of each interval below INTERVAL_COUNT in a database built from the generated
 * settings table; a text equal to its own key counts as missing, and "MONTHLY" must read
 * "Monthly".
 */
#include "worldgen/settings_writer.h"

#include "rules/game_settings.h"
#include "text/localised_text.h"
#include "text/text_database.h"

#include <gtest/gtest.h>

TEST(SettingsWriter, EveryIntervalHasItsText)
{
    CTextDatabase::SetInstance(CTextDatabase::Build(BuildSettingsTextTable(), CTextFormat::LANGUAGE_ENGLISH));
    for (int interval = 0; interval < CSettings::INTERVAL_COUNT; ++interval)
    {
        const std::string key = CSettings::IntervalToString(interval);
        ASSERT_NE(CTextDatabase::Get().FindKey(key.c_str()), nullptr) << key;
        EXPECT_NE(GetLocalisedText(key), key);
    }
    EXPECT_EQ(GetLocalisedText("MONTHLY"), "Monthly");
    CTextDatabase::SetInstance(nullptr);
}
