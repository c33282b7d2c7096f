// The sample events of the province, force and intelligence effects.

#include "worldgen/effect_sample_writer.h"

#include "worldgen/modifier_file_writer.h"
#include "worldgen/political_writer.h"
#include "worldgen/rebel_type_writer.h"

#include <string>

namespace
{
// Writes two sample events, one for a country and one for a province, whose options list effects
// in their various value forms. ChooseCountries picks the countries that supply real tags and
// province numbers, then SampleHead and SampleOption put the script text together. The country
// event is written only when a suitable home country exists, the province event in every case. The
// event numbers also form the text keys, which ties the script to the rows of
// GetEffectSampleTextRows.
constexpr int SAMPLE_COUNTRY_EVENT_ID = 80101;
constexpr int SAMPLE_PROVINCE_EVENT_ID = 80102;
constexpr const char* SAMPLE_REBEL_TAG = "REB";

// The first playable country with two provinces, and another playable one.
struct SPair
{
    const SWorldCountry* m_Home = nullptr;
    const SWorldCountry* m_Other = nullptr;
};

// The result points into the given vector, so it holds only while that vector is alive and
// unchanged. Either pointer may stay null.
SPair ChooseCountries(const std::vector<SWorldCountry>& countries)
{
    SPair pair;
    for (const SWorldCountry& country : countries)
    {
        if (country.m_Tag == SAMPLE_REBEL_TAG || country.m_Provinces.empty())
            continue;
        // A country too small to be home can still become the other one. With province counts of
        // 1, 3 and 2, the first becomes the other, the second becomes home and the third is passed
        // over.
        if (pair.m_Home == nullptr && country.m_Provinces.size() >= 2)
            pair.m_Home = &country;
        else if (pair.m_Other == nullptr)
            pair.m_Other = &country;
    }
    return pair;
}

// The effects must come already indented and end in a line break, since they are put in as they
// stand. Event 80101 with letter A gets the name key "EVT_80101_OPTA".
std::string SampleOption(int id, char letter, const std::string& effects)
{
    return "\toption = {\n\t\tname = \"EVT_" + std::to_string(id) + "_OPT" + letter + "\"\n" + effects + "\t}\n";
}

// Leaves the event's block open, so the caller must add the closing brace after the options.
std::string SampleHead(const char* kind, int id)
{
    const std::string key = "EVT_" + std::to_string(id);
    return std::string(kind) + " = {\n\tid = " + std::to_string(id) + "\n\ttitle = \"" + key + "_NAME\"\n\tdesc = \"" +
           key + "_DESC\"\n\tpicture = \"frontier\"\n\tis_triggered_only = yes\n";
}
} // namespace

SGeneratedFile BuildEffectSampleEvents(const std::vector<SWorldCountry>& countries)
{
    const SPair pair = ChooseCountries(countries);
    std::string text;
    if (pair.m_Home != nullptr)
    {
        const std::string own = std::to_string(pair.m_Home->m_Provinces[0]);
        const std::string second = std::to_string(pair.m_Home->m_Provinces[1]);
        // With no second country the home country stands in, so the script still names an existing
        // tag and province. The choice made above ensures that home has provinces 0 and 1 and the
        // other has at least one.
        const std::string other = pair.m_Other != nullptr ? pair.m_Other->m_Tag : pair.m_Home->m_Tag;
        const std::string foreign =
            pair.m_Other != nullptr ? std::to_string(pair.m_Other->m_Provinces[0]) : own;
        // The first and last categories are read without a test, so the list must not be empty.
        // With a single category both blocks name the same one.
        const std::vector<const char*>& practical = GetPracticalCategoryKeys();
        text += SampleHead("country_event", SAMPLE_COUNTRY_EVENT_ID);
        text += "\ttrigger = { year = 1930 }\n";
        text += SampleOption(SAMPLE_COUNTRY_EVENT_ID, 'A',
                       "\t\tadd_core = " + foreign + "\n\t\tadd_core = " + other + "\n\t\tadd_core = this\n"
                       "\t\tadd_core = from\n\t\tremove_core = " + foreign + "\n\t\tcapital = " + second + "\n"
                       "\t\tinfantry_brigade = " + own + "\n\t\tinfantry_brigade = this\n" +
                           "\t\thq_brigade = " + own + "\n");
        text += SampleOption(SAMPLE_COUNTRY_EVENT_ID, 'B',
                       "\t\tmodify_spies = { target = " + other + " value = 2 }\n\t\tmodify_spies = { value = -1 }\n"
                       "\t\tpractical = { technology_group = " + std::string(practical.front()) + " value = 1.5 }\n"
                       "\t\tpractical = { technology_group = " + std::string(practical.back()) + " value = -0.5 }\n"
                       "\t\tcapital = " + own + "\n");
        text += "}\n";
    }
    const std::vector<std::string> resources = GetStrategicResourceTags();
    // The rebel types load before the events, so their names read as the
    // rebel-type effect.
    std::string rebels;
    const std::vector<std::string> rebelTypes = GetRebelTypeNames();
    // At most two rebel types are used, with the values 1 and 2; fewer types simply give fewer
    // lines.
    for (std::size_t i = 0; i < rebelTypes.size() && i < 2; ++i)
        rebels += "\t\t" + rebelTypes[i] + " = " + std::to_string(i + 1) + "\n";
    text += SampleHead("province_event", SAMPLE_PROVINCE_EVENT_ID);
    text += "\ttrigger = { year = 1930 }\n";
    text += SampleOption(SAMPLE_PROVINCE_EVENT_ID, 'A',
                   "\t\tchange_controller = this\n\t\tsecede_province = from\n\t\tcreate_revolt = 1\n"
                   "\t\trevolt_risk = 2\n\t\tchange_manpower = -1\n\t\tleadership = 0.5\n" + rebels);
    // Without strategic resources the line naming one is dropped, while the form with "none" is
    // still written.
    text += SampleOption(SAMPLE_PROVINCE_EVENT_ID, 'B',
                   "\t\tinfantry_brigade = current\n\t\tinfantry_brigade = this\n\t\tadd_core = 0\n"
                   "\t\tadd_core = from\n\t\tlocal_intel_boost = 50\n" +
                       (resources.empty() ? std::string() : "\t\tstrategic_resource = " + resources.front() + "\n") +
                       "\t\tstrategic_resource = none\n");
    text += "}\n";
    return {"events/effect_samples.txt", std::vector<std::uint8_t>(text.begin(), text.end())};
}

std::vector<SLocalisationRow> GetEffectSampleTextRows()
{
    std::vector<SLocalisationRow> rows;
    // The rows cover both events even if the country event was not written. A further option
    // letter in the script needs its own row here.
    for (const int id : {SAMPLE_COUNTRY_EVENT_ID, SAMPLE_PROVINCE_EVENT_ID})
    {
        const std::string key = "EVT_" + std::to_string(id);
        rows.push_back({key + "_NAME", id == SAMPLE_COUNTRY_EVENT_ID ? "Claims of $COUNTRY$" : "Upheaval in $PROVINCENAME$"});
        rows.push_back({key + "_DESC", "What $FROMCOUNTRY$ began changes the map."});
        rows.push_back({key + "_OPTA", "Redraw the lines."});
        rows.push_back({key + "_OPTB", "Watch and wait."});
    }
    return rows;
}
