// The countries of the sample world.
//
// Each country's file holds `color`, `color2`, `graphical_culture`, `major`
// for the first seven fixed tags, `unit_names` for a land, a naval and an air
// unit type, `default_templates` for every third country, and
// `ministers`: two or three ministers per government position, their ids
// unique over the world, the first of each position of the ruling ideology. country_colors.txt gives each country three colours.

#include "worldgen/country_writer.h"

#include "persistence/keyword_table.h"
#include "persistence/token.h"
#include "worldgen/political_writer.h"
#include "worldgen/unit_writer.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

namespace
{
constexpr const char* REBELS = "REB";
constexpr int MAJOR_COUNT = 7;
// The shares of land by a country's size.
constexpr int GREAT_POWER_WEIGHT = 5;
constexpr int MIDDLE_COUNTRY_WEIGHT = 2;
constexpr int SMALL_COUNTRY_WEIGHT = 1;

// The fixed tags in slot order with their English names.
// Tag, name and adjective of the countries a world names first.
constexpr const char* FIXED[][3] = {
    {"GER", "Germany", "German"},           {"ENG", "England", "English"},
    {"SOV", "Soviet Union", "Soviet"},      {"USA", "United States", "American"},
    {"JAP", "Japan", "Japanese"},           {"FRA", "France", "French"},
    {"ITA", "Italy", "Italian"},            {"PHI", "Philippines", "Philippine"},
    {"CHI", "China", "Chinese"},            {"CHC", "Communist China", "Communist Chinese"},
    {"CGX", "Guangxi", "Guangxi"},          {"CSX", "Shanxi", "Shanxi"},
    {"KOR", "Korea", "Korean"},             {"MEN", "Mengkukuo", "Mengkukuo"},
    {"SIK", "Sinkiang", "Sinkiang"},        {"CXB", "Xibei", "Xibei"},
    {"CYN", "Yunnan", "Yunnanese"},         {"BEL", "Belgium", "Belgian"},
    {"LUX", "Luxembourg", "Luxembourgish"}, {"HOL", "Holland", "Dutch"},
    {"POL", "Poland", "Polish"},            {"ROM", "Romania", "Romanian"},
    {"HUN", "Hungary", "Hungarian"},        {"BUL", "Bulgaria", "Bulgarian"},
    {"TUR", "Turkey", "Turkish"},           {"YUG", "Yugoslavia", "Yugoslav"},
    {"SLO", "Slovakia", "Slovak"},          {"CZE", "Czechoslovakia", "Czechoslovak"},
    {"AUS", "Austria", "Austrian"},         {"MAN", "Manchukuo", "Manchukuoan"},
    {"NZL", "New Zealand", "New Zealand"},  {"CAN", "Canada", "Canadian"},
    {"SAF", "South Africa", "South African"}, {"AST", "Australia", "Australian"},
    {"DEN", "Denmark", "Danish"},           {"FIN", "Finland", "Finnish"},
    {"SWE", "Sweden", "Swedish"},           {"NOR", "Norway", "Norwegian"},
    {"EST", "Estonia", "Estonian"},         {"LAT", "Latvia", "Latvian"},
    {"LIT", "Lithuania", "Lithuanian"},     {"SCH", "Switzerland", "Swiss"},
    {"SPA", "Spain", "Spanish"},            {"SPR", "Republican Spain", "Republican Spanish"},
    {"ETH", "Ethiopia", "Ethiopian"},
};

// Slot pairs whose land runs are traded: Italy's and Belgium's, the
// Philippines' and Luxembourg's.
constexpr std::pair<std::size_t, std::size_t> LOW_COUNTRIES_RUNS[] = {{6, 17}, {7, 18}};
constexpr int LOW_COUNTRIES_LAST_SLOT = 18;

constexpr const char* SYLLABLES[] = {"val", "dor", "mar", "ken", "tas", "rin", "bel", "gor", "lun", "sav",
                                     "tor", "vek", "ash", "ost", "ral", "nim", "pel", "cor", "dun", "hel"};
constexpr const char* FIRST_NAMES[] = {"Karl", "Anton", "Pavel", "Jean", "Marco", "Hiro", "Lars", "Ivan",
                                       "Otto", "Felix", "Emil", "Viktor", "Leon", "Stefan", "Tomas", "Arno"};
constexpr const char* LAST_NAMES[] = {"Brenner", "Varga", "Moreau", "Kessler", "Lindqvist", "Orlov", "Castel",
                                      "Hartmann", "Novak", "Rossi", "Takeda", "Weber", "Dumont", "Kral"};

// A small deterministic generator (xorshift), so that worlds never depend
// on the standard library's distributions.
class CRandom
{
public:
    explicit CRandom(std::uint32_t seed) : m_State(seed != 0 ? seed : 0x9E3779B9u) {}
    std::uint32_t Next()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return m_State;
    }
    int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint32_t>(bound)); }

private:
    std::uint32_t m_State;
};

std::string Capitalised(std::string word)
{
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z')
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

// Three capital letters that are no tag yet and no keyword in any case.
std::string NewTag(CRandom& random, const std::set<std::string>& used)
{
    for (;;)
    {
        std::string tag(3, 'A');
        for (char& c : tag)
            c = static_cast<char>('A' + random.Below(26));
        // Only the language's own keywords count, whatever a process loaded before.
        const int keyword = FindKeyword(tag);
        if (used.count(tag) == 0 && (keyword == 0 || keyword >= TOKEN_FIRST_DYNAMIC_KEYWORD) && tag != "XXX")
            return tag;
    }
}

std::string ColourText(std::uint32_t colour)
{
    return "{ " + std::to_string(colour >> 16 & 0xFF) + " " + std::to_string(colour >> 8 & 0xFF) + " " +
           std::to_string(colour & 0xFF) + " }";
}

// Colours spread over the cube, distinct from those taken already.
std::uint32_t NewColour(CRandom& random, std::set<std::uint32_t>& used)
{
    for (;;)
    {
        const std::uint32_t colour = (static_cast<std::uint32_t>(40 + random.Below(200)) << 16) |
                                     (static_cast<std::uint32_t>(40 + random.Below(200)) << 8) |
                                     static_cast<std::uint32_t>(40 + random.Below(200));
        if (used.insert(colour).second)
            return colour;
    }
}

void AddMinisters(SWorldCountry& country, CRandom& random, int& nextId)
{
    const SPoliticalChoices& choices = GetPoliticalChoices();
    for (const auto& [position, types] : choices.m_Positions)
    {
        const int count = 2 + random.Below(2);
        for (int n = 0; n < count; ++n)
        {
            SWorldMinister minister;
            minister.m_Id = nextId++;
            minister.m_Name = std::string(FIRST_NAMES[random.Below(static_cast<int>(std::size(FIRST_NAMES)))]) + " " +
                              LAST_NAMES[random.Below(static_cast<int>(std::size(LAST_NAMES)))];
            minister.m_Ideology = n == 0 ? country.m_Ideology
                                         : choices.m_Ideologies[static_cast<std::size_t>(
                                               random.Below(static_cast<int>(choices.m_Ideologies.size())))];
            minister.m_Positions.emplace_back(
                position, types[static_cast<std::size_t>(random.Below(static_cast<int>(types.size())))]);
            if (n == 0)
                country.m_Cabinet.push_back(minister.m_Id);
            country.m_Ministers.push_back(std::move(minister));
        }
    }
}

// Name pools of the first land, the first ship and the first air unit type:
// three names each, made from the country's name.
std::string BuildUnitNames(const SWorldCountry& country)
{
    const std::vector<std::string> types = GetUnitTypeNames();
    const char* const pools[][2] = {{"infantry_brigade", "Infantry"}, {"destroyer", "Destroyer"},
                                    {"interceptor", "Interceptor Wing"}};
    std::string text = "unit_names = {\n";
    for (const auto& [type, label] : pools)
    {
        if (std::find(types.begin(), types.end(), type) == types.end())
            continue;
        text += std::string("\t") + type + " = {";
        for (const char* ordinal : {"I", "II", "III"})
            text += " \"" + country.m_Name + " " + label + " " + ordinal + "\"";
        text += " }\n";
    }
    return text + "}\n";
}

// The names of the two division designs named after the country; each is
// also the key of its display text.
std::vector<std::string> DefaultTemplateNames(const SWorldCountry& country)
{
    return {country.m_Adjective + " Infantry Division", country.m_Adjective + " Mobile Division"};
}

std::string BuildDefaultTemplates(const SWorldCountry& country)
{
    const std::vector<std::string> names = DefaultTemplateNames(country);
    return "default_templates = {\n\t\"" + names[0] + "\" = { infantry_brigade infantry_brigade infantry_brigade }\n\t\"" +
           names[1] + "\" = { cavalry_brigade motorized_brigade }\n}\n";
}

// The own history of a major: the changes it made before the start, which a
// save carries on. None for a country without land.
std::string BuildOwnHistory(const SWorldCountry& country)
{
    if (!country.m_Major || country.m_Capital == 0)
        return {};
    return "history = {\n\tcapital = " + std::to_string(country.m_Capital) + "\n\tideology = " + country.m_Ideology +
           "\n\t1935.10.1 = {\n\t\tneutrality = 70.000\n\t\tset_country_flag = \"rearmament\"\n\t}\n}\n";
}

// The last election before the start, for two countries in three; the
// third has none, which a new game reads as an election today. One of the
// two keeps its own term of office instead of its government's.
std::string BuildLastElection(const SWorldCountry& country)
{
    const std::uint32_t roll = static_cast<std::uint32_t>(country.m_Colour ^ country.m_Colour2);
    if (roll % 3 == 2)
        return {};
    std::string text = "last_election = \"" + std::to_string(1932 + roll / 3 % 4) + "." +
                       std::to_string(1 + roll / 12 % 12) + "." + std::to_string(1 + roll / 144 % 28) + "\"\n";
    if (roll % 3 == 1)
        text += "duration = 36\n";
    return text;
}

std::string BuildCountryFile(const SWorldCountry& country)
{
    std::string text = "color = " + ColourText(country.m_Colour) + "\n";
    text += "color2 = " + ColourText(country.m_Colour2) + "\n";
    text += "graphical_culture = " + country.m_GraphicalCulture + "\n";
    if (country.m_Major)
        text += "major = yes\n";
    text += BuildLastElection(country);
    text += BuildUnitNames(country);
    if (country.m_DefaultTemplates)
        text += BuildDefaultTemplates(country);
    text += "ministers = {\n";
    for (const SWorldMinister& minister : country.m_Ministers)
    {
        text += "\t" + std::to_string(minister.m_Id) + " = {\n";
        text += "\t\tname = \"" + minister.m_Name + "\"\n";
        text += "\t\tideology = " + minister.m_Ideology + "\n";
        text += "\t\tloyalty = 0.800\n";
        text += std::string("\t\tpicture = \"") + MINISTER_PICTURE + "\"\n";
        text += "\t\tstart_date = \"1930.1.1\"\n";
        for (const auto& [position, type] : minister.m_Positions)
            text += "\t\t" + position + " = " + type + "\n";
        text += "\t}\n";
    }
    text += "}\n";
    text += BuildOwnHistory(country);
    return text;
}

SGeneratedFile TextFile(const std::string& path, const std::string& text)
{
    return {path, std::vector<std::uint8_t>(text.begin(), text.end())};
}

// Where each run of land ends (entry 0 is 0, entry r the end of run r), the
// runs as long as the weights of the countries that take them; a world with
// fewer provinces than countries gives each country one at most, in turn.
template <typename FRunOf>
std::vector<std::size_t> RunEnds(int playable, std::size_t landCount, FRunOf runOf)
{
    std::vector<std::size_t> weights(static_cast<std::size_t>(playable) + 1, 0);
    for (std::size_t country = 1; country <= static_cast<std::size_t>(playable); ++country)
        weights[runOf(country)] = static_cast<std::size_t>(GetCountrySizeWeight(static_cast<int>(country) - 1, playable));
    std::size_t total = 0;
    for (const std::size_t weight : weights)
        total += weight;
    std::vector<std::size_t> ends(weights.size(), 0);
    std::size_t sum = 0;
    for (std::size_t run = 1; run < weights.size(); ++run)
    {
        sum += weights[run];
        ends[run] = total > 0 ? sum * landCount / total : landCount;
    }
    // Every country keeps at least one province while there are enough.
    if (landCount >= weights.size() - 1)
        for (std::size_t run = 1; run < ends.size(); ++run)
        {
            ends[run] = std::max(ends[run], ends[run - 1] + 1);
            ends[run] = std::min(ends[run], landCount - (ends.size() - 1 - run));
        }
    return ends;
}
} // namespace

int GetCountrySizeWeight(int slot, int playable)
{
    if (slot < MAJOR_COUNT)
        return GREAT_POWER_WEIGHT;
    return slot < MAJOR_COUNT + (playable - MAJOR_COUNT) / 3 ? MIDDLE_COUNTRY_WEIGHT : SMALL_COUNTRY_WEIGHT;
}

std::vector<SWorldCountry> GenerateWorldCountries(const SWorldMap& map, std::uint32_t seed)
{
    std::vector<int> land;
    for (const SWorldProvince& province : map.m_Provinces)
        if (province.m_Id != 0 && !province.m_Sea && !province.m_Lake)
            land.push_back(province.m_Id);
    const int landCount = static_cast<int>(land.size());
    const int playable = std::min(landCount < 50 ? 3 : landCount < 2000 ? 39 : 199, std::max(landCount, 1));

    InitKeywordTable();
    CRandom random(seed * 2654435761u + 17u);
    std::set<std::string> tags{REBELS};
    std::set<std::uint32_t> colours;
    std::vector<SWorldCountry> countries;
    SWorldCountry rebels;
    rebels.m_Tag = REBELS;
    rebels.m_Name = "Rebels";
    rebels.m_Adjective = "Rebel";
    countries.push_back(rebels);
    for (int n = 0; n < playable; ++n)
    {
        SWorldCountry country;
        if (n < static_cast<int>(std::size(FIXED)))
        {
            country.m_Tag = FIXED[n][0];
            country.m_Name = FIXED[n][1];
            country.m_Adjective = FIXED[n][2];
        }
        else
        {
            country.m_Tag = NewTag(random, tags);
            country.m_Name = Capitalised(std::string(SYLLABLES[random.Below(20)]) + SYLLABLES[random.Below(20)] + "ia");
            country.m_Adjective = country.m_Name + "n";
        }
        tags.insert(country.m_Tag);
        country.m_Major = n < MAJOR_COUNT;
        countries.push_back(std::move(country));
    }

    // Land in runs of ascending ids, their lengths by the countries' sizes:
    // the great powers hold about five times a small country's land, the
    // middle countries (the next third) about twice. Belgium and Luxembourg
    // take the runs after France's (trading them with Italy and the
    // Philippines), so that the rules of the Low Countries' border find
    // their countries beside each other.
    const SPoliticalChoices& choices = GetPoliticalChoices();
    const auto runOf = [playable](std::size_t n) {
        if (playable <= LOW_COUNTRIES_LAST_SLOT)
            return n;
        for (const auto& [a, b] : LOW_COUNTRIES_RUNS)
        {
            if (n == a + 1)
                return b + 1;
            if (n == b + 1)
                return a + 1;
        }
        return n;
    };
    const std::vector<std::size_t> runEnds = RunEnds(playable, land.size(), runOf);
    int nextMinister = 1;
    for (std::size_t n = 0; n < countries.size(); ++n)
    {
        SWorldCountry& country = countries[n];
        country.m_Colour = NewColour(random, colours);
        country.m_Colour2 = NewColour(random, colours);
        if (n > 0)
        {
            const std::size_t run = runOf(n);
            const std::size_t first = runEnds[run - 1];
            const std::size_t last = runEnds[run];
            country.m_Provinces.assign(land.begin() + static_cast<std::ptrdiff_t>(first),
                                       land.begin() + static_cast<std::ptrdiff_t>(last));
            country.m_Capital = country.m_Provinces.empty() ? 0 : country.m_Provinces.front();
        }
        const auto& [government, ideologies] = choices.m_Governments[n % choices.m_Governments.size()];
        const std::vector<std::string> cultures = GetGraphicalCultureNames();
        country.m_GraphicalCulture = cultures[n % cultures.size()];
        country.m_DefaultTemplates = n % 3 == 1;
        country.m_Government = government;
        country.m_Ideology = ideologies[n % ideologies.size()];
        AddMinisters(country, random, nextMinister);
    }
    // Drawn after all the others, so that the countries with land stay as
    // they were.
    if (landCount >= 50 && countries.size() > 1 && countries[1].m_Provinces.size() > 1)
    {
        SWorldCountry country;
        const std::size_t slot = countries.size() - 1;
        if (slot < std::size(FIXED))
        {
            country.m_Tag = FIXED[slot][0];
            country.m_Name = FIXED[slot][1];
            country.m_Adjective = FIXED[slot][2];
        }
        else
        {
            country.m_Tag = NewTag(random, tags);
            country.m_Name =
                Capitalised(std::string(SYLLABLES[random.Below(20)]) + SYLLABLES[random.Below(20)] + "ia");
            country.m_Adjective = country.m_Name + "n";
        }
        tags.insert(country.m_Tag);
        country.m_Colour = NewColour(random, colours);
        country.m_Colour2 = NewColour(random, colours);
        country.m_HistoricalCapital = countries[1].m_Provinces[1];
        const std::size_t n = countries.size();
        const auto& [government, ideologies] = choices.m_Governments[n % choices.m_Governments.size()];
        const std::vector<std::string> cultures = GetGraphicalCultureNames();
        country.m_GraphicalCulture = cultures[n % cultures.size()];
        country.m_Government = government;
        country.m_Ideology = ideologies[n % ideologies.size()];
        AddMinisters(country, random, nextMinister);
        countries.push_back(std::move(country));
    }
    return countries;
}

std::vector<SWorldCountry> GenerateWorldCountries(const SWorldMap& map)
{
    return GenerateWorldCountries(
        map, static_cast<std::uint32_t>(map.m_Width) * 7919u + static_cast<std::uint32_t>(map.m_Height));
}

std::vector<std::string> GetPlayableTags(const std::vector<SWorldCountry>& countries)
{
    std::vector<std::string> tags;
    for (const SWorldCountry& country : countries)
        if (country.m_Tag != REBELS)
            tags.push_back(country.m_Tag);
    return tags;
}

std::vector<SGeneratedFile> BuildCountryFiles(const std::vector<SWorldCountry>& countries)
{
    std::vector<SGeneratedFile> files;
    std::string list;
    std::string colours;
    for (const SWorldCountry& country : countries)
    {
        const std::string path = "countries/" + country.m_Tag + ".txt";
        list += country.m_Tag + " = \"" + path + "\"\n";
        colours += country.m_Tag + " = {\n\tcolor1 = " + ColourText(country.m_Colour) + "\n\tcolor2 = " +
                   ColourText(country.m_Colour2) + "\n\tcolor3 = " + ColourText(country.m_Colour ^ 0x202020u) +
                   "\n}\n";
        files.push_back(TextFile("common/" + path, BuildCountryFile(country)));
    }
    files.push_back(TextFile("common/countries.txt", list));
    files.push_back(TextFile("common/country_colors.txt", colours));
    return files;
}

std::vector<SLocalisationRow> GetCountryTextRows(const std::vector<SWorldCountry>& countries)
{
    std::vector<SLocalisationRow> rows;
    for (const SWorldCountry& country : countries)
    {
        rows.push_back({country.m_Tag, country.m_Name});
        rows.push_back({country.m_Tag + "_ADJ", country.m_Adjective});
        if (country.m_DefaultTemplates)
            for (const std::string& name : DefaultTemplateNames(country))
                rows.push_back({name, name});
    }
    // The empty slots the saved templates are filled up with.
    for (int slot = 0; slot < 12; ++slot)
        rows.push_back({"PW_TEMPLATE_" + std::to_string(slot), "Template " + std::to_string(slot + 1)});
    return rows;
}
