// What each element of the province window explains: the resources and
// where their production comes from, the weather, the flags, what the
// player knows, the buildings and why one cannot be built, the adjacency,
// the underground's actions and the staged setup's costs.

#include "screens/province_view.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gui/gui_object.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/goods_pool.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "map/map_lookups.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/selectable.h"
#include "map/terrain.h"
#include "map/weather.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "rules/modifier.h"
#include "rules/modifier_key.h"
#include "rules/strategic_resource.h"
#include "screens/province_adj_member.h"
#include "screens/province_building_member.h"
#include "screens/province_cov_ops_entry.h"
#include "screens/province_view_figures.h"
#include "text/localised_text.h"
#include "units/construction.h"

#include <cstdio>

namespace
{
// Answers a hover over the province window by filling up to three texts. GetTooltip tries the
// staged setup's button first, then the covert operations rows, and last hands the element to
// FindRuleTooltip, which picks the text by the element's name. A name alone does not tell which
// list row is meant, so the adjacency and building helpers search for the row containing the
// element and read the record behind it. The texts are worked out anew from the current province,
// player and selection on each call, and nothing is stored in the window.
constexpr char TIP_COLOUR_CODE = '\xA7';

std::string TipColour(char code)
{
    return std::string(1, TIP_COLOUR_CODE) + code;
}

// Ties one resource to the names of its icon and its figure, its goods index and its local and
// global modifier keys. FindRuleTooltip matches the names and GetResourceBreakdown reads the keys,
// so a row has to be complete for both to work.
struct SGoodsRule
{
    const char* m_Icon;
    const char* m_Text;
    int m_Good;
    int m_LocalKey;
    int m_GlobalKey;
};

constexpr SGoodsRule GOODS_RULES[] = {
    {"oil", "text_oil", GOODS_OIL, MODIFIER_LOCAL_CRUDE_OIL, MODIFIER_GLOBAL_CRUDE_OIL},
    {"metal", "text_metal", GOODS_METAL, MODIFIER_LOCAL_METAL, MODIFIER_GLOBAL_METAL},
    {"energy", "text_energy", GOODS_ENERGY, MODIFIER_LOCAL_ENERGY, MODIFIER_GLOBAL_ENERGY},
    {"rare", "text_raremat", GOODS_RAREMAT, MODIFIER_LOCAL_RARE_MATERIALS, MODIFIER_GLOBAL_RARE_MATERIALS},
};

std::string Localised(const std::string& key, const char* name, const std::string& value)
{
    return GetLocalisedTextWithParameter(name, key, value);
}

// Takes the country from the icon under the cursor instead of from the province, so the text names
// the flag that is drawn. An element that is not an icon falls back to index 0, and a missing
// lookup gives an empty name.
std::string ShownCountryName(const CGuiObject& element)
{
    const auto* icon = dynamic_cast<const CIcon*>(&element);
    const int index = icon != nullptr ? icon->GetCountryIndex() : 0;
    const CCountryLookup* lookup = CCountryTag::GetCountryLookup();
    return lookup != nullptr ? lookup->GetCountryName(index) : std::string();
}

// Adds up the sizes of the country's building constructions for this building in this province.
// Building and province are compared by address, so callers must pass the shared objects and not
// copies. The IsBuilding test has to stay ahead of the static_cast, which is only valid for
// building constructions. Without a country the sum is 0.
int QueuedLevels(const CCountry* country, const CBuilding& building, const CProvince& province)
{
    int levels = 0;
    if (country != nullptr)
        for (const auto& construction : country->GetConstructions())
            if (construction->IsBuilding() && construction->GetLocation() == &province &&
                static_cast<const CBuildingConstruction&>(*construction).GetBuilding() == &building)
                levels += construction->GetSize();
    return levels;
}

// A building with no activating technology is open to everyone; otherwise one level of that
// technology is enough.
bool IsAllowedByTechnology(const CCountry& player, const CBuilding& building)
{
    const CTechnology* technology = building.GetActivatingTechnology();
    return technology == nullptr || player.GetTechnologyStatus().GetLevel(*technology) > 0;
}
} // namespace

STooltip CProvinceView::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    if (element == nullptr)
        return tooltip;
    const IProvinceSetupHooks& setup = Setup();
    // The element is not null at this point, so its match with m_CgmButton also proves the button
    // exists before IsVisible is called on it.
    if (setup.IsActive() && element == m_CgmButton && m_CgmButton->IsVisible())
    {
        tooltip.m_Texts[0] = GetLocalisedText("CGM_TOOLTIP_UNDERGROUND_BUILD_DESTROY");
        tooltip.m_Texts[1] = GetCgmCostText(setup.GetLevelCost(CBuildingDataBase::GetInstance().GetUnderground()));
        return tooltip;
    }
    // The covert operations rows count only while their background is visible, so a covered list
    // cannot answer for what is drawn in its place. If no mission row contains the element, the
    // search goes on with the ordinary rules below.
    if (CWindow* covert = FindSubWindow(COVERT_OPS); covert != nullptr && IsVisibleElement(covert, "cov_ops_bg"))
        if (CListBox* list = covert->FindListBox("cov_ops_list"))
            for (CStandardlistboxItem* row : list->GetOptions())
                if (row->ContainsObject(element))
                    if (const auto* entry = dynamic_cast<const CCovOpsMissionEntry*>(row))
                        return entry->GetTooltip();
    if (const CProvince* province = GetProvince())
        FindRuleTooltip(*element, *province, tooltip);
    return tooltip;
}

// Fills the tooltip by the element's name. True means that the name is known, not that there is a
// text: a terrain element on a province without a template returns true with everything left
// empty. Most branches write only the first text, through the instant reference.
bool CProvinceView::FindRuleTooltip(const CGuiObject& element, const CProvince& province, STooltip& tooltip) const
{
    const std::string& name = element.GetName();
    std::string& instant = tooltip.m_Texts[0];
    const CWeather& weather = province.GetWeather();
    const CProvinceTemplate* map = province.GetTemplate();
    if (name == "terrain")
    {
        if (const CTerrain* terrain = map != nullptr ? map->GetTerrain() : nullptr)
        {
            instant = terrain->GetName();
            tooltip.m_Texts[1] = GetTerrainTooltip(*terrain);
        }
        return true;
    }
    // The icon of a resource gives just its name, while the figure beside it gives the full
    // production breakdown.
    for (const SGoodsRule& rule : GOODS_RULES)
    {
        if (name == rule.m_Icon)
        {
            instant = GetGoodsName(rule.m_Good);
            return true;
        }
        if (name == rule.m_Text)
        {
            instant = GetResourceBreakdown(province, rule.m_Good);
            return true;
        }
    }
    if (name == "strategic_resource")
    {
        const CStrategicResource& resource = province.GetStrategicResource();
        if (resource.IsValid())
        {
            instant = resource.GetName();
            tooltip.m_Texts[1] = resource.GetTooltip();
        }
        return true;
    }
    if (name == "weather_icon")
        instant = GetLocalisedText(GetWeatherKey(CWeather::GetTypeKeyText(weather.GetTypeKey())));
    else if (name == "ground_status_icon")
        instant = GetLocalisedText(GetGroundKey(weather.GetFrozen().GetRaw(), weather.GetMuddyness().GetRaw()));
    else if (name == "wind_status" || name == "wind_icon")
        instant = Localised("WEATHER_WIND", "SPEED", ThousandthsToString(weather.GetWindSpeed().GetRaw(), 1));
    else if (name == "temperature_txt")
        instant = GetLocalisedText("WEATHER_TEMPERATURE");
    else if (name == "owner_flag")
        instant = Localised("PV_OWNER", "NAME", ShownCountryName(element));
    else if (name == "flag")
        instant = Localised("PV_HAS_CLAIM", "NAME", ShownCountryName(element));
    else if (name == "occupier_flag")
        instant = Localised("PV_OCC", "NAME", ShownCountryName(element));
    else if (name == "espionage" || name == "text_espionage")
    {
        // An intel value outside 0 to FULL_INTEL has no level text, so the tooltip is left empty.
        const int intel = GetIntel(province);
        instant = intel >= 0 && intel <= FULL_INTEL ? GetIntelLevelText(intel) : std::string();
    }
    else if (name == "icon_manpower" || name == "text_manpower")
        instant = GetLocalisedText("PV_MANPOWER");
    else if (name == "icon_leadership" || name == "text_leadership")
        instant = GetLocalisedText("PV_LEADERSHIP");
    else if (name == "partisans_icon")
        instant = GetLocalisedText("PV_RR");
    else if (name == "text_partisans")
        instant = province.GetRevoltRiskTooltip();
    else if (name == "adj_icon" || name == "adj_text")
        tooltip = GetAdjacencyTooltip(province, element);
    else if (name == "building_icon" || name.rfind("plupp_", 0) == 0)
    {
        // Both columns are searched because the element's name does not tell its side. The call
        // for the column that does not contain the element returns without touching the tooltip,
        // so the order of the two is free.
        GetBuildingTooltip(tooltip, "buildings_left", element);
        GetBuildingTooltip(tooltip, "buildings_right", element);
    }
    else if (name == "supression_text" || name == "supression_icon")
        instant = GetLocalisedText("SUPRESSION");
    else if (name == "underground_status")
        instant = LocalizeWithTwoParams("UNDERGROUND_STATUS", "CURRENT",
                                        ThousandthsToString(province.GetUndergroundLevel().GetRaw(), 1), "MAX",
                                        ThousandthsToString(province.HasUnderGround()
                                                                ? province.GetUndergroundBuilding()->GetSize().GetRaw()
                                                                : 0,
                                                            1));
    else if (name == "spawn_partisan" || name == "spawn_underground")
        tooltip.m_Texts[1] = GetSpawnTooltip(province, name == "spawn_partisan", tooltip);
    else if (name == "underground_mission")
    {
        // Another country's underground is explained by naming its runner instead of its current
        // action.
        const CCountryTag& runner = province.GetUndergroundOwner();
        if (runner.IsValid() && runner.GetIndex() != m_Shell.GetPlayerTag().GetIndex())
            instant = Localised("UNDERGROUND_OWNER_DESC", "COUNTRY", runner.GetName());
        else
        {
            // Indexed by the province's action, which is one less than the mission button's frame:
            // action 1 is spread, shown as frame 2. The order must stay in step with those frames.
            static constexpr const char* ACTIONS[] = {"UNDERGROUND_ACTION_PARTISAN", "UNDERGROUND_ACTION_SPREAD",
                                                      "UNDERGROUND_ACTION_NONE"};
            const int action = province.GetUnderGroundAction();
            if (action >= 0 && action < 3)
                instant = GetLocalisedText(ACTIONS[action]);
        }
    }
    else
        return false;
    return true;
}

// Fills two texts by two routes: the first is written through the tooltip reference and the second
// is returned for the caller to store. When the player does not run the underground, the first
// text names the runner and the returned one is empty, since the reasons for or against spawning
// concern only the runner.
std::string CProvinceView::GetSpawnTooltip(const CProvince& province, bool partisans, STooltip& tooltip) const
{
    const CCountryTag& runner = province.GetUndergroundOwner();
    if (runner.GetIndex() != m_Shell.GetPlayerTag().GetIndex() || !runner.IsValid())
    {
        tooltip.m_Texts[0] = Localised("UNDERGROUND_OWNER_DESC", "COUNTRY", runner.GetName());
        return {};
    }
    tooltip.m_Texts[0] = GetLocalisedText(partisans ? "SPAWN_PARTISAN" : "SPREAD_UNDERGROUND");
    return partisans ? province.GetMobilizePartisansTooltip() : province.GetMobilizeUndergroundTooltip();
}

// Builds the lines in a fixed order: base production, the controller's technology bonus, the
// province's local modifiers, then the controller's global ones. A good that has no row in
// GOODS_RULES gives an empty text.
std::string CProvinceView::GetResourceBreakdown(const CProvince& province, int good) const
{
    const SGoodsRule* rule = nullptr;
    for (const SGoodsRule& candidate : GOODS_RULES)
        if (candidate.m_Good == good)
            rule = &candidate;
    if (rule == nullptr)
        return {};
    std::string text = GetLocalisedText("BASE") + " " + TipColour('Y') +
                       ThousandthsToString(province.GetMaxProduction().Get(good).GetRaw(), 2) + TipColour('W') + "\n";
    // The bonuses come from the country controlling the province, which need not be its owner.
    // Without a controller only the base and the local modifiers are listed.
    const CCountry* controller = FindTagCountry(province.GetController());
    // Indexed by the good's distance from GOODS_METAL, so metal, energy and rare materials must
    // keep consecutive numbers in this order. Oil has no entry and must stay numbered below metal,
    // or the test that follows would let it read the wrong bonus.
    static constexpr ETechValue BONUS[] = {TECH_METAL_PRODUCTION, TECH_ENERGY_PRODUCTION, TECH_RARES_PRODUCTION};
    if (good >= GOODS_METAL && controller != nullptr)
    {
        // The bonus is a fraction in thousandths and is multiplied by 100 to read as a percentage:
        // a raw 50, which is 0.05, becomes 5000 and shows as +5.00%. The product is formed in 64
        // bits before it is narrowed again.
        const std::int32_t bonus = controller->GetTechnologyStatus().GetValue(BONUS[good - GOODS_METAL]).GetRaw();
        if (bonus != 0)
            text += GetLocalisedText("FROM_TECHNOLOGY") + ": " + TipColour('G') + "+" +
                    ThousandthsToString(static_cast<std::int32_t>(std::int64_t{bonus} * 100), 2) + "%" +
                    TipColour('W') + "\n";
    }
    const CFixedPoint one(1);
    text += province.GetModifier().GetBreakdownText(rule->m_LocalKey, one);
    text += province.GetModifier().GetBreakdownText(MODIFIER_LOCAL_RESOURCES, one) + "\n";
    if (controller != nullptr)
    {
        text += controller->GetGlobalModifier().GetBreakdownText(rule->m_GlobalKey, one);
        text += controller->GetGlobalModifier().GetBreakdownText(MODIFIER_GLOBAL_RESOURCES, one);
    }
    return text;
}

// Returns a complete tooltip that replaces the caller's, unlike the building helper, which fills
// the one it is given. It stays empty when the list, the template or a matching row is missing.
STooltip CProvinceView::GetAdjacencyTooltip(const CProvince& province, const CGuiObject& element) const
{
    STooltip tooltip;
    CListBox* list = m_Window != nullptr ? m_Window->FindListBox("adj") : nullptr;
    const CProvinceTemplate* map = province.GetTemplate();
    if (list == nullptr || map == nullptr)
        return tooltip;
    for (CStandardlistboxItem* row : list->GetOptions())
    {
        const auto* adjacency = dynamic_cast<const CAdjMember*>(row);
        if (adjacency == nullptr || !row->ContainsObject(&element))
            continue;
        const int index = adjacency->GetRecordIndex();
        // The row keeps only an index into the template's adjacencies, so it is checked against
        // the present list before use.
        if (index < 0 || index >= static_cast<int>(map->GetAdjacencies().size()))
            return tooltip;
        const SAdjacency& record = map->GetAdjacencies()[static_cast<std::size_t>(index)];
        const char* key = nullptr;
        if (record.m_Type == ADJACENCY_RIVER)
            key = "PV_RIVER";
        else if (record.m_Type == ADJACENCY_SEA)
            key = "PV_STRAIT";
        else if (record.m_Type == ADJACENCY_NONE)
        {
            // An ordinary border is described by what lies beyond it. A neighbour that cannot be
            // found, or that has no template, is treated like water and gets the ocean text.
            const CProvince* other = FindGameStateProvince(record.m_Neighbour);
            const bool land = other != nullptr && other->GetTemplate() != nullptr && other->GetTemplate()->IsLand();
            key = land ? "PV_PASSABLE" : "PV_OCEAN";
        }
        if (key != nullptr)
        {
            tooltip.m_Texts[0] = GetLocalisedText(key);
            // The longer text's key is derived from the short one, PV_RIVER leading to
            // PV_RIVER_DESC, so a new key here needs both entries in the localisation.
            tooltip.m_Texts[1] = GetLocalisedText(std::string(key) + "_DESC");
        }
        return tooltip;
    }
    return tooltip;
}

// Explains the building whose row contains the element. The row's button tells why the building
// cannot be built, or its price in the staged setup; the other parts of the row tell its size and
// condition.
void CProvinceView::GetBuildingTooltip(STooltip& tooltip, const char* listName, const CGuiObject& element) const
{
    CListBox* list = m_Window != nullptr ? m_Window->FindListBox(listName) : nullptr;
    const CProvince* province = GetProvince();
    if (list == nullptr || province == nullptr)
        return;
    const CCountry* player = GetPlayer();
    for (CStandardlistboxItem* row : list->GetOptions())
    {
        const auto* member = dynamic_cast<const CBuildingMember*>(row);
        if (member == nullptr || !row->ContainsObject(&element))
            continue;
        const CBuilding& building = member->GetBuilding();
        const CProvinceBuilding* built = province->GetBuilding(building.GetIndex());
        const int intel = GetIntel(*province);
        // Below this intel level only the building's name is given, so neither its size nor the
        // reasons below, which would hint at it, are revealed.
        if (intel < 6)
        {
            tooltip.m_Texts[0] = building.GetName();
            return;
        }
        const std::int32_t size = built != nullptr ? built->GetSize().GetRaw() : 0;
        const std::int32_t current = built != nullptr ? built->GetCurrentSize().GetRaw() : 0;
        if (element.GetName() == CBuildingMember::BUTTON)
        {
            tooltip.m_Texts[0] = member->GetHighlightedName();
            // Queued levels count as if they were finished, so the maximum cannot be exceeded
            // through the queue: a size of 3000 with two levels queued gives 5.
            const int levels = size / 1000 + QueuedLevels(player, building, *province);
            std::string& reason = tooltip.m_Texts[1];
            if (player == nullptr)
                return;
            // The first reason that applies is the only one shown, so the order matters.
            // Technology and control of the province are checked in the staged setup too, but an
            // active setup then shows its cost in place of the size and port reasons. If nothing
            // stands in the way, the reason stays empty.
            if (!IsAllowedByTechnology(*player, building))
            {
                reason = GetLocalisedText("PV_NB_TECH");
                if (const CTechnology* technology = building.GetActivatingTechnology())
                    reason += "\n (" + TipColour('R') + "*) " + technology->GetName();
            }
            else if (province->GetController().GetIndex() != player->GetTag().GetIndex())
                reason = GetLocalisedText("PV_NB_HOSTILE_TERR");
            else if (Setup().IsActive())
            {
                reason = GetCgmCostText(Setup().GetLevelCost(building));
                tooltip.m_Texts[2] = GetLocalisedText("CGM_TOOLTIP_BUILDING_SHORTCUT");
            }
            else if (levels >= building.GetMaxLevel())
                reason = GetLocalisedText("PV_NB_MAX_SIZE");
            else if (building.NeedsPort() && province->GetPort() == nullptr)
                reason = GetLocalisedText("PV_BUILD_ONLY_IN_PORT");
            return;
        }
        std::string& text = tooltip.m_Texts[0];
        char figure[32];
        // Size is the built maximum and current what is intact of it, both in thousandths. Equal
        // values give one whole number; a damaged building with 2500 of 3000 shows 2.500 and 3.
        if (size == 0)
            text += GetLocalisedText("PV_BUILD_NO_YET");
        else if (current == size)
        {
            std::snprintf(figure, sizeof figure, "%.0f", size / 1000.0);
            text += Localised("PV_BUILD_W_DESC", "MAX", figure);
        }
        else
        {
            char maximum[32];
            std::snprintf(figure, sizeof figure, "%.3f", current / 1000.0);
            std::snprintf(maximum, sizeof maximum, "%.0f", size / 1000.0);
            text += LocalizeWithTwoParams("PV_BUILD_DESC", "CURR", figure, "MAX", maximum);
        }
        // Looks at the queue of the province's controller, whereas the button's check above uses
        // the player's own.
        if (QueuedLevels(FindTagCountry(province->GetController()), building, *province) > 0)
            text += "\n" + GetLocalisedText("PV_CURR_CONS_MORE");
        return;
    }
}

// The cost comes in thousandths and is cut to whole points before it is compared with the budget,
// so 5500 counts as 5.
std::string CProvinceView::GetCgmCostText(std::int32_t levelCost) const
{
    int provinces = 0;
    // Adds 1 for each selected province and 0 for any other kind of object, so a mixed selection
    // does not inflate the total in brackets.
    for (const CSelectable* object : m_Shell.GetSelection())
        provinces += object->GetSelectableType() == CSelectable::TYPE_PROVINCE;
    const std::string cost = FormatSetupCost(levelCost / 1000, Setup().GetPoints(), provinces);
    return GetLocalisedTextWithParameter("COST", "CGM_TOOLTIP_COST", cost);
}
