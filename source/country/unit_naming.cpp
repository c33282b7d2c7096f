// A country names its new formations and sub-units: first from its own name
// lists for the type, then from the localised patterns with a running number,
// taking only a name that nobody holding it already bears.

#include "country/country.h"

#include "map/province.h"
#include "map/province_building.h"
#include "map/rebel_faction.h"
#include "rules/modifier.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>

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

// The province of the location's theatre that scores highest (victory
// points first, then a naval base, then industry), the first on a tie; null
// when the location belongs to no theatre.
const CProvince* LeadingTheatreProvince(const CProvince& location)
{
    const CTheatre* theatre = FindTheatreById(location.GetTheatre());
    if (theatre == nullptr)
        return nullptr;
    const CProvince* best = nullptr;
    std::int64_t highest = 0;
    for (const CProvince* province : theatre->GetAllProvinces())
    {
        const CProvinceBuilding* base = province->GetNavalBaseBuilding();
        const std::int64_t score = std::int64_t{province->GetVictoryPoints()} * 10000 +
                                   (base != nullptr && base->GetSize().GetRaw() > 0 ? 5000 : 0) +
                                   province->GetModifier().GetValue(MODIFIER_IC).GetRaw();
        if (best == nullptr || score > highest)
        {
            best = province;
            highest = score;
        }
    }
    return best;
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

std::string CCountry::GenerateFormationName(const CSubUnitDefinition& type, int level, const CProvince* location)
{
    if (level == LEVEL_DIVISION)
        if (std::string listed = SearchNameList(type); !listed.empty())
            return listed;
    // A theatre headquarters is first named after the leading province of
    // the theatre its location belongs to.
    const CProvince* leading =
        level == LEVEL_THEATRE && location != nullptr ? LeadingTheatreProvince(*location) : nullptr;
    const char* key = FormationKey(level);
    for (int number = 1;; ++number)
    {
        const bool named = number == 1 && leading != nullptr;
        const char* used = named ? "NAMED_THEATHRE" : key;
        CLocalisedText text = named ? CLocalisedText(used) : NumberedName(key, number, type);
        if (named)
            text.SetParameter("PROV", leading->GetName());
        const std::string name = text.Format(GetCurrentTextFormat());
        if (name == used || name.empty() || !IsUnitNameUsed(name))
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
                                          std::set<std::string, std::less<>>& taken, int& number)
{
    std::string name = GenerateSubUnitName(
        type, home, [&taken](const std::string& candidate) { return taken.count(candidate) != 0; }, &number);
    taken.insert(name);
    return name;
}

std::string CCountry::GenerateSubUnitName(const CSubUnitDefinition& type, const CProvince* home,
                                          const std::function<bool(const std::string&)>& isTaken, int* number)
{
    const bool land = type.IsLand();
    if (!land)
        if (std::string listed = SearchNameList(type); !listed.empty())
            return listed;
    const char* key = land ? "REGIMENT_NAME" : "SUBUNIT_NAME";
    // A brigade raised without a home province (a headquarters' own) is
    // named after its country's seat; with neither, its name has no place.
    const CProvince* place = home != nullptr ? home : GetActingCapitalLocation();
    const auto numbered = [&](int n) {
        CLocalisedText text = NumberedName(key, n, type);
        if (land)
            text.SetParameter("HOME", place != nullptr ? place->GetName() : std::string());
        std::string name = text.Format(GetCurrentTextFormat());
        for (std::size_t twice = name.find("  "); twice != std::string::npos; twice = name.find("  "))
            name.erase(twice, 1);
        return name;
    };
    const int start = number != nullptr ? std::max(*number, 1) : 1;
    std::string first = start > 1 ? numbered(1) : std::string();
    for (int n = start;; ++n)
    {
        std::string name = numbered(n);
        if (number != nullptr)
            *number = n;
        // A missing text, or one that does not vary with the number, names
        // every sub-unit alike: searching on would never end.
        if (name == key || name.empty() || name == "aa" || (n > 1 && name == first))
            return name;
        if (n == 1)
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
