// A country names its new formations and sub-units: first from its own name
// lists for the type, then from the localised patterns with a running number,
// taking only a name that nobody holding it already bears.

#include "country/country.h"

#include "map/province.h"
#include "map/rebel_faction.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <array>

namespace
{
constexpr std::array<const char*, 7> FORMATION_KEYS = {"THEATRE_NAME", "ARMYGROUP_NAME", "ARMY_NAME", "CORPS_NAME",
                                                      "DIVISION_NAME", "NAVY_NAME", "AIR_NAME"};

const char* FormationKey(int level)
{
    return level >= 0 && level < static_cast<int>(FORMATION_KEYS.size()) ? FORMATION_KEYS[static_cast<std::size_t>(level)]
                                                                         : "DIVISION_NAME";
}

// 1st, 2nd, 3rd, 4th ... 11th, 12th, 13th, 21st.
const char* OrdinalKey(int number)
{
    const int lastTwo = number % 100;
    if (lastTwo >= 11 && lastTwo <= 13)
        return "TH";
    switch (number % 10)
    {
    case 1: return "ST";
    case 2: return "ND";
    case 3: return "RD";
    default: return "TH";
    }
}

CLocalisedText NumberedName(const char* key, int number, const CSubUnitDefinition& type)
{
    CLocalisedText text(key);
    text.SetParameter("NUM", number);
    text.SetParameter("ORDER", CLocalisedText(OrdinalKey(number)));
    text.SetParameter("TYPE", CLocalisedText(type.GetKey() + "_short"));
    return text;
}

bool AnyLandSubUnitNamed(const CUnit& unit, const std::string& name)
{
    if (unit.IsLand())
        for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
            if (subUnit->GetName() == name)
                return true;
    for (const CUnit* child : unit.GetChildren())
        if (AnyLandSubUnitNamed(*child, name))
            return true;
    return false;
}
} // namespace

std::string CCountry::SearchNameList(const CSubUnitDefinition& type)
{
    const int index = type.GetIndex();
    const std::vector<std::string>& names = GetUnitNames(index);
    int cursor = GetNameCounter(index);
    for (std::size_t tried = 0; tried < names.size(); ++tried)
    {
        if (cursor < 0 || cursor >= static_cast<int>(names.size()))
            cursor = 0;
        SetNameCounter(index, cursor);
        const std::string& name = names[static_cast<std::size_t>(cursor)];
        if (!IsUnitNameUsed(name))
            return name;
        ++cursor;
    }
    return std::string();
}

std::string CCountry::GenerateFormationName(const CSubUnitDefinition& type, int level, const CProvince*)
{
    if (level == LEVEL_DIVISION)
        if (std::string listed = SearchNameList(type); !listed.empty())
            return listed;
    // The named theatres of a location come with the theatres; until then a
    // theatre takes the numbered pattern like any formation.
    const char* key = FormationKey(level);
    for (int number = 1;; ++number)
    {
        const std::string name = NumberedName(key, number, type).Format(GetCurrentTextFormat());
        if (name == key || name.empty() || !IsUnitNameUsed(name))
            return name;
    }
}

std::string CCountry::GenerateSubUnitName(const CSubUnitDefinition& type, const CProvince* home,
                                          const CUnit* receiving)
{
    return GenerateSubUnitName(type, home, [this, receiving](const std::string& name) {
        return receiving != nullptr ? AnyLandSubUnitNamed(*receiving, name) : IsUnitNameUsed(name);
    });
}

std::string CCountry::GenerateSubUnitName(const CSubUnitDefinition& type, const CProvince* home,
                                          const CRebelFaction& faction)
{
    return GenerateSubUnitName(type, home,
                               [&faction](const std::string& name) { return faction.IsRegimentNameUsed(name); });
}

std::string CCountry::GenerateSubUnitName(const CSubUnitDefinition& type, const CProvince* home,
                                          const std::function<bool(const std::string&)>& isTaken)
{
    const bool land = type.IsLand();
    if (!land)
        if (std::string listed = SearchNameList(type); !listed.empty())
            return listed;
    const char* key = land ? "REGIMENT_NAME" : "SUBUNIT_NAME";
    std::string first;
    for (int number = 1;; ++number)
    {
        CLocalisedText text = NumberedName(key, number, type);
        if (land && home != nullptr)
            text.SetParameter("HOME", home->GetName());
        const std::string name = text.Format(GetCurrentTextFormat());
        // A missing text, or one that does not vary with the number, names
        // every sub-unit alike: searching on would never end.
        if (name == key || name.empty() || name == "aa" || (number > 1 && name == first))
            return name;
        if (number == 1)
            first = name;
        if (!isTaken(name))
            return name;
    }
}

std::string CCountry::GetUnitName(const CUnit& unit)
{
    if (unit.GetSubUnits().empty())
        return std::string();
    return GenerateFormationName(unit.GetSubUnits().front()->GetType(), unit.GetLevel(), unit.GetLocation());
}
