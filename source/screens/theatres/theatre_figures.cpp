// The theatre screen's figures.

#include "screens/theatres/theatre_figures.h"

#include "country/country.h"
#include "map/building.h"
#include "map/continent.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/region.h"
#include "orders/unit_plan.h"
#include "persistence/id.h"
#include "units/brigade_construction_definition.h"
#include "units/construction.h"
#include "units/military_construction.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace
{
// The text renderer draws the next word as an inline icon.
constexpr char INLINE_ICON_MARK = static_cast<char>(0xA3);
constexpr const char* PICTURE_PREFIX = "GFX_theatres_";
constexpr const char* CONTINENT_PICTURE_PREFIX = "GFX_theatres_continent_";

// Both limits are exclusive: 751 is GOOD, 750 is AVERAGE and 500 is BAD. GetOddsBand repeats the
// same two tests, so a change to one must be made in the other or the words and the icon drift
// apart.
const char* GetOddsWord(std::int32_t odds)
{
    if (odds > theatres::GOOD_ODDS)
        return "GOOD";
    return odds > theatres::AVERAGE_ODDS ? "AVERAGE" : "BAD";
}
} // namespace

namespace theatres
{
std::string GetForceListText(const std::vector<int>& counts)
{
    const std::vector<CSubUnitDefinition*>& types = CSubUnitDataBase::GetInstance().GetTypes();
    std::string text;
    for (std::size_t index = 0; index < counts.size() && index < types.size(); ++index)
    {
        if (counts[index] <= 0)
            continue;
        // Tested on the text and not on the index, so skipped types leave no stray comma: counts
        // {0, 3, 1} give two entries with one comma between.
        if (!text.empty())
            text += ", ";
        // The icon of the type by its key, a word of letters and underscores
        // as the renderer reads it, then the name a player reads.
        text += std::to_string(counts[index]) + " " + INLINE_ICON_MARK + types[index]->GetKey() + " " +
                types[index]->GetName();
    }
    return text;
}

bool HasPositiveCount(const std::vector<int>& counts)
{
    for (int count : counts)
        if (count > 0)
            return true;
    return false;
}

int GetOddsBand(std::int32_t odds)
{
    if (odds > GOOD_ODDS)
        return 1;
    return odds > AVERAGE_ODDS ? 2 : 3;
}

std::string GetOddsKey(int stance, std::int32_t odds)
{
    std::string key = "ODDS_";
    if (stance == STANCE_ATTACK || stance == STANCE_BLITZ)
        key += "ATTACK_";
    else if (stance >= STANCE_WITHDRAW && stance <= STANCE_DEFEND)
        key += "DEFEND_";
    return key + GetOddsWord(odds);
}

int ChooseFrontProvince(const std::vector<std::int64_t>& values)
{
    const int count = static_cast<int>(values.size());
    if (count < 2)
        return -1;
    // With at least two provinces the middle is 1 or more, so the division below is never by 0.
    const int middle = count / 2;
    int chosen = -1;
    double best = 0.0;
    for (int i = 0; i < count; ++i)
    {
        // Runs from -1 at the first province through 0 at the middle. With 5 provinces the
        // closeness is 0, 0.5, 1, 0.5, 0; with 4 the middle is index 2 and it is 0, 0.5, 1, 0.5.
        const double distance = static_cast<double>(i - middle) / middle;
        const double closeness = i > middle ? 1.0 - distance : 1.0 + distance;
        // A value of 1000 weighs as much as a quarter of the way to the middle: a first province,
        // at closeness 0, needs more than 4000 to beat a middle one worth 0.
        const double score = 4.0 * closeness + static_cast<double>(values[static_cast<std::size_t>(i)]) / 1000.0;
        if (score > best)
        {
            best = score;
            chosen = i;
        }
    }
    return chosen;
}

std::int64_t GetProvinceWeightValue(const CProvince& province)
{
    const CProvinceBuilding* building = province.GetBuilding(WEIGHING_BUILDING_INDEX);
    if (building == nullptr)
        return 0;
    // Cuts the thousandths to whole levels, so a building under level 1 weighs nothing and raw
    // 2500 counts as 2.
    const std::int64_t level = building->GetSize().GetRaw() / 1000;
    return level * building->GetType().GetCost().GetRaw();
}

std::string ChooseFrontPicture(const CProvince& province, const CCountry* otherSide,
                               const std::function<bool(const std::string&)>& exists)
{
    std::vector<std::string> names = {PICTURE_PREFIX + std::to_string(province.GetProvinceID())};
    for (const CList<CRegion*>::CNode* node = province.GetRegions().GetHead(); node != nullptr; node = node->GetNext())
        if (node->GetValue() != nullptr)
            names.push_back(PICTURE_PREFIX + node->GetValue()->GetKey());
    const CProvince* capital = otherSide != nullptr ? otherSide->GetActingCapitalLocation() : nullptr;
    // Without the null test, two provinces that both lack a continent would pass as lying on the
    // same one.
    if (capital != nullptr && capital->GetContinent() != nullptr && capital->GetContinent() == province.GetContinent())
        names.push_back(std::string(PICTURE_PREFIX) + otherSide->GetTag().GetTag());
    if (province.GetContinent() != nullptr)
        names.push_back(CONTINENT_PICTURE_PREFIX + province.GetContinent()->GetKey());
    for (const std::string& name : names)
        if (exists(name))
            return name;
    return std::string();
}

void LowerByConstructions(std::vector<int>& needs, const CCountry& country, const CID& target)
{
    for (const std::unique_ptr<CConstruction>& construction : country.GetConstructions())
    {
        const CMilitaryConstruction* military = construction != nullptr ? construction->GetMilitary() : nullptr;
        if (military == nullptr || !(military->GetTarget() == target))
            continue;
        for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : military->GetBrigades())
        {
            const auto index = static_cast<std::size_t>(brigade->GetType().GetIndex());
            // Each brigade takes off the whole size of the construction: a need of 5 with two such
            // brigades in a construction of 2 drops to 1. The result may go below 0, which the
            // list text and HasPositiveCount read as no need. The 64-bit subtraction with its
            // floor keeps a large size from wrapping round to a positive need.
            if (index < needs.size())
                needs[index] = static_cast<int>(
                    std::max<std::int64_t>(std::int64_t{needs[index]} - military->GetSize(), INT32_MIN));
        }
    }
}
} // namespace theatres
