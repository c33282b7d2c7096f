// The campaigns of the sample world.

#include "worldgen/scenario_writer.h"

#include "worldgen/event_writer.h"
#include "worldgen/political_writer.h"

#include <stdexcept>

namespace
{
// Writes one scenario script per campaign in a fixed table, along with the victory condition files
// and the texts that go with them. The campaign's year is the common thread: small helpers derive
// file paths, text keys and the icon name from it, so a script and the files or rows it refers to
// agree. The caller supplies the country tags and the province count. The functions share nothing
// but the constant table and can be called in any order.
struct SCampaign
{
    // Has to be unique in the table, as two campaigns of one year would get the same paths and
    // keys.
    int m_Year;
    const char* m_Title;
    const char* m_Description;
    const char* m_EndDate;
    bool m_StrategicResources;
    // Kept as text and copied as it is, so the decimals reach the file unchanged.
    const char* m_Reinforcement;
    // The last tenth of the province ids is left out of play.
    bool m_Partial;
};

constexpr SCampaign CAMPAIGNS[] = {
    {1936, "The Road to War", "The great powers rearm.", "1948.12.30", false, "0.000", false},
    {1939, "Blitzkrieg", "The war in Europe begins.", "1948.12.30", true, "1.000", false},
    {1941, "Total War", "The war spreads across the world.", "1948.12.30", true, "1.500", true},
};

std::string TitleKey(int year)
{
    return "SCENARIO_" + std::to_string(year) + "_NAME";
}

std::string DescriptionKey(int year)
{
    return "SCENARIO_" + std::to_string(year) + "_DESC";
}

std::string VictoryConditionsPath(int year)
{
    return "common/victory_conditions/" + std::to_string(year) + ".txt";
}

// Accepts three ASCII letters of either case, whatever the locale: "GER" and "ger" pass, "GE1" and
// an empty tag don't.
bool IsTag(const std::string& tag)
{
    if (tag.size() != 3)
        return false;
    for (const char c : tag)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}
} // namespace

std::vector<SScenarioFile> BuildSampleScenarios(const std::vector<std::string>& tags, int provinceCount)
{
    // All tags are checked before any text is built, since they go into the script unquoted, where
    // a space or a brace would change its structure.
    for (const std::string& tag : tags)
        if (!IsTag(tag))
            throw std::invalid_argument("not a country tag: " + tag);

    std::vector<SScenarioFile> files;
    for (const SCampaign& campaign : CAMPAIGNS)
    {
        const std::string year = std::to_string(campaign.m_Year);
        std::string text;
        text += "name = \"" + TitleKey(campaign.m_Year) + "\"\n";
        text += "desc = \"" + DescriptionKey(campaign.m_Year) + "\"\n";
        text += "icon = \"" + GetScenarioIconName(campaign.m_Year) + "\"\n";
        text += "startdate = " + year + ".1.1\n";
        text += std::string("enddate = ") + campaign.m_EndDate + "\n";
        for (const std::string& tag : tags)
            text += "selectable_country = " + tag + "\n";
        for (const std::string& tag : tags)
            text += "country = " + tag + "\n";
        // The division rounds down: of 1005 provinces 100 are left out and 1 to 905 stay, while a
        // count below 10 loses none.
        const int inPlay = campaign.m_Partial ? provinceCount - provinceCount / 10 : provinceCount;
        // With a count of zero or less the block is left out altogether.
        if (inPlay > 0)
        {
            text += "provinces =\n{\n";
            // Ids start at 1 and go 20 to a line. With 45 in play the lines hold 1 to 20, 21 to 40
            // and 41 to 45. The last id ends its line even when it isn't a multiple of 20, so the
            // brace starts a new one.
            for (int province = 1; province <= inPlay; ++province)
                text += (province % 20 == 1 ? "\t" : " ") + std::to_string(province) +
                        (province % 20 == 0 || province == inPlay ? "\n" : "");
            text += "}\n";
        }
        text += "camera_height = 900\n";
        text += "camera_center =\n{\n\tx = 2900\n\ty = 1100\n}\n";
        text += "victory_conditions = \"" + VictoryConditionsPath(campaign.m_Year) + "\"\n";
        text += "victory_conditions_to_win = " + std::to_string(SCENARIO_VICTORY_CONDITIONS_TO_WIN) + "\n";
        text += "number_of_victory_conditions = " + std::to_string(SCENARIO_VICTORY_CONDITIONS) + "\n";
        text += std::string("reinforcement = ") + campaign.m_Reinforcement + "\n";
        text += std::string("enable_strategic_resources = ") + (campaign.m_StrategicResources ? "yes" : "no") + "\n";
        text += "events = \"events/" + GetScenarioEventFileName(campaign.m_Year) + "\"\n";
        files.push_back({"scenarios/" + year + ".txt", text});
    }
    return files;
}

// Goes through the same path helper as the scripts, so each script's victory_conditions entry
// names a file from this list.
std::vector<SScenarioFile> BuildScenarioVictoryConditions()
{
    std::vector<SScenarioFile> files;
    for (const SCampaign& campaign : CAMPAIGNS)
        files.push_back({VictoryConditionsPath(campaign.m_Year), BuildCampaignFactionAims(campaign.m_Year)});
    return files;
}

std::string GetScenarioIconName(int year)
{
    return "scenario_" + std::to_string(year);
}

std::vector<int> GetSampleScenarioYears()
{
    std::vector<int> years;
    for (const SCampaign& campaign : CAMPAIGNS)
        years.push_back(campaign.m_Year);
    return years;
}

std::vector<SLocalisationRow> GetScenarioRows()
{
    std::vector<SLocalisationRow> rows;
    for (const SCampaign& campaign : CAMPAIGNS)
    {
        rows.push_back({TitleKey(campaign.m_Year), campaign.m_Title});
        rows.push_back({DescriptionKey(campaign.m_Year), campaign.m_Description});
    }
    return rows;
}

// Gives 18 rows per tag: three campaigns, two outcomes, three texts. Tags aren't checked here, and
// an empty list gives no rows.
std::vector<SLocalisationRow> GetScenarioEndTextRows(const std::vector<std::string>& tags)
{
    struct SOutcome
    {
        const char* m_Suffix;
        const char* m_Header;
        const char* m_Body;
    };
    constexpr SOutcome OUTCOMES[] = {
        {"_WIN", "Victory", "Your nation has prevailed: the campaign is won."},
        {"_LOSS", "Defeat", "The campaign is over, and your nation has not reached its aims."},
    };
    std::vector<SLocalisationRow> rows;
    for (const SCampaign& campaign : CAMPAIGNS)
        for (const std::string& tag : tags)
            for (const SOutcome& outcome : OUTCOMES)
            {
                // Includes the whole title key, as in "SCENARIO_1936_NAME_GER_WIN", so a change to
                // TitleKey renames these rows too.
                const std::string stem = TitleKey(campaign.m_Year) + "_" + tag + outcome.m_Suffix;
                rows.push_back({"ENDGAMEHEADER_" + stem, outcome.m_Header});
                rows.push_back({"ENDGAMEBODY_" + stem, outcome.m_Body});
                rows.push_back({"ENDGAMEBUTTON_" + stem, "End the game"});
            }
    return rows;
}
