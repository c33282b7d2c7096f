// The ledger's element tooltips.

#include "screens/ledger/ledger_tooltips.h"

#include "gui/gui_object.h"
#include "gui/gui_text_box.h"
#include "map/building.h"
#include "screens/ledger/graphical_table_ledger.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <string>
#include <string_view>

namespace
{
// Turns a ledger element into its tooltip, going by the element's name and, for a table cell, its
// text. GetLedgerElementTooltip tries the table cell first, then the statistic icons, then the
// building icons, and the first match decides the result. Statistic icons hold text keys that
// RenderLedgerText renders at each request, while a building supplies its own strings. This code
// keeps nothing between calls, and a null or unknown element gives a STooltip with no text filled
// in.
struct SStatisticIcon
{
    const char* m_Name;
    const char* m_Title;
    const char* m_Body;
};

// The names are compared whole, so they must equal the icon names listed in StatisticColumns of
// the unit pages. A column icon without an entry here gets no statistic text and falls through to
// the building lookup.
constexpr SStatisticIcon STATISTIC_ICONS[] = {
    {"ledger_sort_str", "BUILD_STR_IRO", "BUILD_STR_DRO"},
    {"ledger_sort_org", "BUILD_ORG_IRO", "BUILD_ORG_DRO"},
    {"ledger_sort_cw", "BUILD_CW_IRO", "BUILD_CW_DRO"},
    {"ledger_sort_sa", "BUILD_SA_IRO", "BUILD_SA_DRO"},
    {"ledger_sort_ha", "BUILD_HA_IRO", "BUILD_HA_DRO"},
    {"ledger_sort_aa", "BUILD_AA_IRO", "BUILD_AA_DRO"},
    {"ledger_sort_def", "BUILD_DEF_IRO", "BUILD_DEF_DRO"},
    {"ledger_sort_tou", "BUILD_TOU_IRO", "BUILD_TOU_DRO"},
    {"ledger_sort_ap", "BUILD_PIERCING_IRO", "BUILD_PIERCING_DRO"},
    {"ledger_sort_arm", "BUILD_ARMOR_IRO", "BUILD_ARMOR_DRO"},
    {"ledger_sort_ad", "BUILD_AD_IRO", "BUILD_AD_DRO"},
    {"ledger_sort_sof", "BUILD_SOF_IRO", "BUILD_SOF_DRO"},
    {"ledger_sort_speed", "BUILD_SPEED_DD_IRO", "BUILD_SPEED_DD_DRO"},
    {"ledger_sort_sup", "BUILD_SUP_IRO", "BUILD_SUP_DRO"},
    {"ledger_sort_sc", "BUILD_SC_IRO", "BUILD_SC_DRO"},
    {"ledger_sort_fc", "BUILD_FC_IRO", "BUILD_FC_DRO"},
    {"ledger_sort_con_a", "BUILD_CON_A_IRO", "BUILD_CON_A_DRO"},
    {"ledger_sort_sea_a", "BUILD_SEA_A_IRO", "BUILD_SEA_A_DRO"},
    {"ledger_sort_sub_a", "BUILD_SUB_A_IRO", "BUILD_SUB_A_DRO"},
    {"ledger_sort_air_a", "BUILD_AIR_A_IRO", "BUILD_AIR_A_DRO"},
    {"ledger_sort_shore", "BUILD_SHORE_IRO", "BUILD_SHORE_DRO"},
    {"ledger_sort_sea_d", "BUILD_SEA_D_IRO", "BUILD_SEA_D_DRO"},
    {"sort_strat_a", "BUILD_STRAT_A_IRO", "BUILD_STRAT_A_DRO"},
    {"ledger_sort_air_d", "BUILD_AIR_D_IRO", "BUILD_AIR_D_DRO"},
    {"ledger_sort_sur_det", "BUILD_SUR_DET_IRO", "BUILD_SUR_DET_DRO"},
    {"ledger_sort_air_det", "BUILD_AIR_DET_IRO", "BUILD_AIR_DET_DRO"},
    {"ledger_sort_sub_det", "BUILD_SUB_DET_IRO", "BUILD_SUB_DET_DRO"},
    {"ledger_sort_visibi", "BUILD_VISI_IRO", "BUILD_VISI_DRO"},
    {"ledger_sort_trans", "BUILD_TRANS_IRO", "BUILD_TRANS_DRO"},
    {"ledger_sort_range", "BUILD_RANGE_IRO", "BUILD_RANGE_DRO"},
    {"ledger_sort_distance", "BUILD_DISTANCE_IRO", "BUILD_DISTANCE_DRO"},
    {"ledger_sort_hull", "BUILD_HULL_IRO", "BUILD_HULL_DRO"},
    {"ledger_sort_pos", "BUILD_POS_IRO", "BUILD_POS_DRO"},
};

// A text box is asked for the text it shows; other elements give their own text.
std::string ElementText(const CGuiObject& element)
{
    if (const auto* box = dynamic_cast<const CGuiTextBox*>(&element))
        return box->GetShownText();
    return element.GetText();
}

// The building whose type name stands before the name's last underscore.
const CBuilding* BuildingOfIcon(const std::string& name)
{
    // The search runs from the end because a type name may hold underscores itself:
    // "air_base_icon" gives "air_base". A name with no underscore, or with its last one in front,
    // leaves no type name to look up.
    const std::size_t underscore = name.rfind('_');
    if (underscore == std::string::npos || underscore == 0)
        return nullptr;
    const CBuilding* building = CBuildingDataBase::GetInstance().FindByName(std::string_view(name).substr(0, underscore));
    return building != nullptr && building->IsValid() ? building : nullptr;
}
} // namespace

std::string RenderLedgerText(const char* key) { return CLocalisedText(key).Format(GetCurrentTextFormat()); }

STooltip GetLedgerElementTooltip(const CGuiObject* element)
{
    STooltip tooltip;
    if (element == nullptr)
        return tooltip;
    const std::string& name = element->GetName();
    if (name == CGraphicalTableLedger::ITEM_TEXT_TYPE)
    {
        tooltip.m_Texts[0] = ElementText(*element);
        return tooltip;
    }
    // This must come before the building lookup, since these names hold underscores too:
    // "ledger_sort_str" would be looked up as a building type "ledger_sort".
    for (const SStatisticIcon& icon : STATISTIC_ICONS)
        if (name == icon.m_Name)
        {
            tooltip.m_Texts[0] = RenderLedgerText(icon.m_Title);
            tooltip.m_Texts[1] = RenderLedgerText(icon.m_Body);
            return tooltip;
        }
    if (const CBuilding* building = BuildingOfIcon(name))
    {
        tooltip.m_Texts[0] = building->GetName();
        tooltip.m_Texts[1] = building->GetModifierDescription();
    }
    return tooltip;
}
