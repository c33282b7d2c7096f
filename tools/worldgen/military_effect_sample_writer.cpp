// The sample events and decisions of the unit, province, military and exile
// effects, the unit file they load, and their texts.

#include "worldgen/military_effect_sample_writer.h"

#include <cstdio>
#include <string>

namespace
{
// The ids go into the event blocks and also into the text keys made from them, EVT_80141 and
// EVT_80142, so both follow when an id changes.
constexpr int MILITARY_COUNTRY_EVENT_ID = MILITARY_EFFECT_SAMPLE_COUNTRY_EVENT;
constexpr int MILITARY_PROVINCE_EVENT_ID = MILITARY_EFFECT_SAMPLE_PROVINCE_EVENT;
constexpr const char* MILITARY_SAMPLE_REBEL_TAG = "REB";
// The decision names serve as block names, as entries of the name list and as stems of the
// "_title" and "_desc" text keys.
constexpr const char* MILITARY_RAISE_DECISION = "sample_raise_volunteers";
constexpr const char* MILITARY_EXILE_DECISION = "sample_government_abroad";

// Builds one option whose name is the key of its text: id 80141 and letter 'A' give
// EVT_80141_OPTA, which GetMilitaryEffectTextRows must also hold. The effects go in as they are
// and must bring their own indent and end with a line break.
std::string MilitaryOption(int id, char letter, const std::string& effects)
{
    return "\toption = {\n\t\tname = \"EVT_" + std::to_string(id) + "_OPT" + letter + "\"\n" + effects + "\t}\n";
}

// Leaves the event's brace open, so that the caller can add the trigger and options and must then
// close it.
std::string MilitaryHead(const char* kind, int id)
{
    const std::string key = "EVT_" + std::to_string(id);
    return std::string(kind) + " = {\n\tid = " + std::to_string(id) + "\n\ttitle = \"" + key + "_NAME\"\n\tdesc = \"" +
           key + "_DESC\"\n\tpicture = \"frontier\"\n\tis_triggered_only = yes\n";
}

// Writes the value bare, which suits numbers and yes or no; names with spaces go through
// MilitaryQuoted first.
std::string MilitaryLine(const std::string& key, const std::string& value)
{
    return "\t\t" + key + " = " + value + "\n";
}

// Nothing is escaped, so the text must not hold a quotation mark itself.
std::string MilitaryQuoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// The province id written in octal and in hexadecimal, as "where" reads both.
std::string OctalId(int id)
{
    // Province 10 becomes "012". A 32-bit id needs at most 11 octal digits, which with the leading
    // 0 and the closing zero fit the 16 characters.
    char text[16];
    std::snprintf(text, sizeof(text), "0%o", static_cast<unsigned>(id));
    return text;
}

std::string HexadecimalId(int id)
{
    // Province 26 becomes "0x1a"; the longest 32-bit result takes 10 characters and the closing
    // zero.
    char text[16];
    std::snprintf(text, sizeof(text), "0x%x", static_cast<unsigned>(id));
    return text;
}

// Finds the country that gets the split forces: the first one other than home and the rebels that
// owns a province. Home is told apart by its address, so it must be an element of this same
// vector; a copy would not be recognised. Null when no other country qualifies.
const SWorldCountry* ChooseMilitaryReceiver(const std::vector<SWorldCountry>& countries, const SWorldCountry& home)
{
    for (const SWorldCountry& country : countries)
        if (&country != &home && country.m_Tag != MILITARY_SAMPLE_REBEL_TAG && !country.m_Provinces.empty())
            return &country;
    return nullptr;
}

// Needs a country with at least two provinces, which ChooseMilitarySampleCountry ensures; the
// indices are not checked here. The three divisions name their place in decimal, hexadecimal and
// octal: provinces 10 and 26 give 10, 0x1a and 012. Option A of the country event later removes
// two of these brigades by name, so the names must agree.
std::string MilitaryRaiseLines(const SWorldCountry& home)
{
    const int own = home.m_Provinces[0];
    const int second = home.m_Provinces[1];
    return "\t\tadd_division = {\n\t\t\tname = \"Sample Guards Division\"\n\t\t\twhere = " + std::to_string(own) +
           "\n\t\t\tinfantry_brigade = \"1st Guards Brigade\"\n\t\t\tinfantry_brigade = \"2nd Guards Brigade\"\n"
           "\t\t\tartillery_brigade = \"Guards Artillery\"\n\t\t}\n"
           "\t\tadd_division = {\n\t\t\tname = \"Sample Guards Air Group\"\n\t\t\twhere = " +
           HexadecimalId(second) +
           "\n\t\t\tinterceptor = \"1st Guards Wing\"\n\t\t\tinfantry_brigade = \"Guards Airfield Battalion\"\n\t\t}\n"
           "\t\tadd_division = { where = " +
           OctalId(own) + " militia_brigade = \"Home Militia\" }\n";
}
} // namespace

// The events, the decisions and the unit file each make this choice for themselves and agree only
// if given the same countries in the same order. The pointer leads into the vector and holds as
// long as that is not changed.
const SWorldCountry* ChooseMilitarySampleCountry(const std::vector<SWorldCountry>& countries)
{
    for (const SWorldCountry& country : countries)
        if (country.m_Tag != MILITARY_SAMPLE_REBEL_TAG && country.m_Provinces.size() >= 2)
            return &country;
    return nullptr;
}

SGeneratedFile BuildMilitaryEffectSampleEvents(const std::vector<SWorldCountry>& countries)
{
    std::string text;
    const SWorldCountry* home = ChooseMilitarySampleCountry(countries);
    // Without a fitting country the country event is left out, and the file holds just the
    // province event, which needs no country.
    if (home != nullptr)
    {
        const SWorldCountry* other = ChooseMilitaryReceiver(countries, *home);
        text += MilitaryHead("country_event", MILITARY_COUNTRY_EVENT_ID);
        text += "\ttrigger = { year = 1930 }\n";
        // The order matters: the divisions are raised before two of their brigades are removed.
        // The last name is one that no sample raises, so the effect is also written for a brigade
        // that is not there.
        text += MilitaryOption(MILITARY_COUNTRY_EVENT_ID, 'A',
                       MilitaryRaiseLines(*home) + MilitaryLine("load_oob", MilitaryQuoted(MILITARY_EFFECT_SAMPLE_UNIT_FILE)) +
                           MilitaryLine("remove_brigade", MilitaryQuoted("2nd Guards Brigade")) +
                           MilitaryLine("remove_brigade", MilitaryQuoted("Home Militia")) +
                           MilitaryLine("remove_brigade", MilitaryQuoted("No Such Brigade")));
        // With no other country the split in its scope is dropped and the option keeps its last
        // two lines. The empty std::string gives both branches of the choice the same type.
        text += MilitaryOption(MILITARY_COUNTRY_EVENT_ID, 'B',
                       (other != nullptr ? "\t\t" + other->m_Tag + " = { split_troops = 0.5 }\n" : std::string()) +
                           MilitaryLine("split_troops", "0") + MilitaryLine("form_government_in_exile", "no"));
        text += "}\n";
    }
    text += MilitaryHead("province_event", MILITARY_PROVINCE_EVENT_ID);
    text += "\ttrigger = { year = 1930 }\n";
    text += MilitaryOption(MILITARY_PROVINCE_EVENT_ID, 'A',
                   MilitaryLine("change_province_name", MilitaryQuoted("Sample Liberty")) + MilitaryLine("industry", "1") +
                       MilitaryLine("land_fort", "2"));
    text += MilitaryOption(MILITARY_PROVINCE_EVENT_ID, 'B', MilitaryLine("industry", "-1") + MilitaryLine("form_government_in_exile", "no"));
    text += "}\n";
    return {"events/military_effect_samples.txt", std::vector<std::uint8_t>(text.begin(), text.end())};
}

std::string BuildMilitaryEffectSampleDecisions(const std::vector<SWorldCountry>& countries)
{
    const SWorldCountry* home = ChooseMilitarySampleCountry(countries);
    // Province 1 takes the place when no country fits, so the decisions are written in either case
    // and their names stay valid.
    const std::string place = home != nullptr ? std::to_string(home->m_Provinces[0]) : std::string("1");
    // The first name is made a std::string so that the chain of + joins strings; two character
    // pointers cannot be added. The second decision removes the "Volunteer Brigade" that the first
    // one raises, so that name must match in both.
    return "political_decisions = {\n\t" + std::string(MILITARY_RAISE_DECISION) +
           " = {\n\t\tpotential = { has_country_flag = sample_never_set }\n\t\tallow = { }\n\t\teffect = {\n"
           "\t\t\tadd_division = { name = \"Volunteer Division\" where = " +
           place +
           " infantry_brigade = \"Volunteer Brigade\" }\n"
           "\t\t\tload_oob = \"" +
           MILITARY_EFFECT_SAMPLE_UNIT_FILE + "\"\n\t\t\t" + place +
           " = { air_base = 1 change_province_name = \"Volunteer Town\" }\n\t\t}\n"
           "\t\tai_will_do = { factor = 0 }\n\t}\n}\n"
           "diplomatic_decisions = {\n\t" +
           MILITARY_EXILE_DECISION +
           " = {\n\t\tpotential = { has_country_flag = sample_never_set }\n\t\tallow = { }\n\t\teffect = {\n"
           "\t\t\tform_government_in_exile = yes\n\t\t\tsplit_troops = 0.25\n"
           "\t\t\tremove_brigade = \"Volunteer Brigade\"\n\t\t}\n\t\tai_will_do = { factor = 0 }\n\t}\n}\n";
}

std::vector<std::string> GetMilitaryEffectSampleDecisionNames()
{
    return {MILITARY_RAISE_DECISION, MILITARY_EXILE_DECISION};
}

SGeneratedFile BuildMilitaryEffectSampleUnitFile(const std::vector<SWorldCountry>& countries)
{
    const SWorldCountry* home = ChooseMilitarySampleCountry(countries);
    // The same first province as in the events and decisions, or 1 when no country fits.
    const int location = home != nullptr ? home->m_Provinces[0] : 1;
    const std::string text = "division = {\n\tname = \"Sample Reinforcement Division\"\n\tlocation = " +
                             std::to_string(location) +
                             "\n\tregiment = { type = infantry_brigade name = \"1st Reinforcement Brigade\" }\n"
                             "\tregiment = { type = infantry_brigade name = \"2nd Reinforcement Brigade\" }\n}\n";
    // The effects give the bare file name, while the folder is added only here.
    return {std::string("history/units/") + MILITARY_EFFECT_SAMPLE_UNIT_FILE,
            std::vector<std::uint8_t>(text.begin(), text.end())};
}

// The unit file's name is itself a key, the text for loading it. The other upper-case keys belong
// to the effects and must keep their spelling.
std::vector<SLocalisationRow> GetMilitaryEffectTextRows()
{
    std::vector<SLocalisationRow> rows = {
        {"ADD_BUILDING_EFFECT", "$BUILDING$: $VALUE$ more in $PROVINCE$"},
        {"REMOVE_BUILDING_EFFECT", "$BUILDING$: $VALUE$ less in $PROVINCE$"},
        {"RENAME_PROV_EFF", "$OLD$ is renamed $NEW$"},
        {"SPLIT_TROOPS_EFF", "$VALUE$% of the forces of $NAME$ change sides"},
        {"REMOVE_BRIGADE", "$NAME$ is disbanded"},
        {"FORM_GOVERMENT_IN_EXILE", "The government goes into exile"},
        {"REVOKE_GOVERMENT_IN_EXILE", "The government returns from exile"},
        {MILITARY_EFFECT_SAMPLE_UNIT_FILE, "Reinforcements arrive"},
        {std::string(MILITARY_RAISE_DECISION) + "_title", "Raise Volunteers"},
        {std::string(MILITARY_RAISE_DECISION) + "_desc", "Volunteers gather in $COUNTRY$."},
        {std::string(MILITARY_EXILE_DECISION) + "_title", "Government Abroad"},
        {std::string(MILITARY_EXILE_DECISION) + "_desc", "The government of $COUNTRY$ leaves for a friendly capital."},
    };
    // The keys repeat the pattern of MilitaryHead and MilitaryOption, such as EVT_80141_NAME and
    // EVT_80141_OPTB. Both events are covered even when the country event was left out for want of
    // a country.
    for (const int id : {MILITARY_COUNTRY_EVENT_ID, MILITARY_PROVINCE_EVENT_ID})
    {
        const std::string key = "EVT_" + std::to_string(id);
        // The country event's title names the country and the province event's title the province;
        // the other three texts are shared.
        rows.push_back({key + "_NAME", id == MILITARY_COUNTRY_EVENT_ID ? "Unrest in the Army of $COUNTRY$"
                                                              : "New Order in $PROVINCENAME$"});
        rows.push_back({key + "_DESC", "The officers of $COUNTRY$ are divided."});
        rows.push_back({key + "_OPTA", "Raise new forces."});
        rows.push_back({key + "_OPTB", "Let the army choose."});
    }
    return rows;
}
