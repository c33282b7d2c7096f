// The settings texts of the sample world.

#include "worldgen/settings_writer.h"

#include "rules/game_settings.h"

// Pairs the text key of each automatic-save interval with an English name by position, so the
// names must keep the numeric order of the intervals. BuildSettingsTextTable turns the rows into
// the table's text.
std::vector<SLocalisationRow> GetSettingsTextRows()
{
    const char* const names[CSettings::INTERVAL_COUNT] = {
        "Never", "Weekly", "Monthly", "Every half year", "Yearly", "Every five years",
    };
    std::vector<SLocalisationRow> rows;
    for (int interval = 0; interval < CSettings::INTERVAL_COUNT; ++interval)
        rows.push_back({CSettings::IntervalToString(interval), names[interval]});
    return rows;
}

std::string BuildSettingsTextTable()
{
    return BuildLocalisationTable(GetSettingsTextRows());
}
