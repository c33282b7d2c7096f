// The division designer's figures: statistics, terrain text, combined
// arms, costs with their colour mark, what each brigade yields on
// completion, the first brigade's picture, and the tooltips.

#include "screens/production/divisiondesigner/division_designer.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/window.h"
#include "institutions/technology.h"
#include "screens/production/build_runs.h"
#include "screens/production/divisiondesigner/division_statistics.h"
#include "screens/production/staged_setup_costs.h"
#include "screens/production/unit_build_panel.h"
#include "text/localised_text.h"
#include "units/subunit.h"
#include "units/subunit_database.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace
{
// Turns the picked brigades into what the panel shows. RecalculateStats gathers the order from the
// run counts and the reserve and staged flags, has division_statistics::Compute reckon it, and
// keeps the costs, mean softness and terrain text in members. The Show methods then put the result
// into the window's elements. The members must be filled before they run, as ShowColourMark reads
// m_ICCost, and GetTooltip later answers from the stored terrain text without reckoning anew.
constexpr const char* ON_COMPLETE_BOX = "on_complete_box";
constexpr const char* ON_COMPLETE_ROW = "on_complete_entry";
constexpr const char* INDICATOR = "combined_arms_indicator_";

// The column buttons of the picker and the totals of the designer that
// share a tooltip, in the order they are tested.
struct STooltipKey
{
    const char* m_Column;
    // Null where the column has no total. GetTooltip tests for that first, as comparing a
    // std::string with a null pointer is undefined.
    const char* m_Total;
    // A stem: "BUILD_SA" is looked up as "BUILD_SA_IRO" and "BUILD_SA_DRO".
    const char* m_Key;
};
constexpr STooltipKey TOOLTIP_KEYS[] = {
    {"sort_prio", nullptr, "BUILD_PRIO"},
    {"sort_str", "total_str", "BUILD_STR"},
    {"sort_sa", "total_sa", "BUILD_SA"},
    {"sort_ha", "total_ha", "BUILD_HA"},
    {"sort_piercing", "total_piercing", "BUILD_PIERCING"},
    {"sort_armored", "total_armored", "BUILD_ARMOR"},
    {"sort_ad", "total_ad", "BUILD_AD"},
    {"sort_org", "total_org", "BUILD_ORG"},
    {"sort_cw", "total_cw", "BUILD_CW"},
    {"sort_aa", "total_aa", "BUILD_AA"},
    {"sort_def", "total_def", "BUILD_DEF"},
    {"sort_tou", "total_tou", "BUILD_TOU"},
    {"sort_speed", "total_speed", "BUILD_SPEED_DD"},
    {"sort_sup", "total_sup", "BUILD_SUP"},
    {"sort_sc", "total_sc", "BUILD_SC"},
    {"sort_fc", "total_oc", "BUILD_FC"},
    {"sort_ic", nullptr, "BUILD_IC"},
    {"sort_mp", nullptr, "BUILD_MP"},
    {"sort_time", nullptr, "BUILD_TIME_DD"},
    {"sort_sof", "total_sof", "BUILD_SOF"},
    {"sort_off", nullptr, "BUILD_OFF_DD"},
};

// The group n of "combined_arms_indicator_<n>", 0 < n < groups; else -1.
int ReadIndicatorGroup(const std::string& name)
{
    const std::string prefix = INDICATOR;
    // The bare prefix without a number is turned away here; a name shorter than the prefix simply
    // compares unequal.
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size())
        return -1;
    int group = -1;
    const char* end = name.data() + name.size();
    const auto [last, error] = std::from_chars(name.data() + prefix.size(), end, group);
    const int groups = static_cast<int>(CSubUnitDataBase::GetInstance().GetUnitGroups().size());
    // The whole rest of the name must be a number in range. With 5 groups an ending of 4 gives 4,
    // while 5, 0, "4x" or a number too big for an int gives -1, so a positive result can be used
    // as an index into the groups.
    return error == std::errc() && last == end && group > 0 && group < groups ? group : -1;
}
} // namespace

// Without a country it returns before touching anything, so the figures and texts of the last
// reckoning stay.
void CDivisionDesigner::RecalculateStats()
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    // Read once, so that the reckoning and the display follow the same mode.
    const bool staged = m_Staged->IsActive();
    SDivisionOrder order;
    order.m_Serial = m_Runs->GetSerial();
    order.m_Parallel = m_Runs->GetParallel();
    order.m_Reserve = IsReserve();
    order.m_Staged = staged;
    const SDivisionFigures figures = division_statistics::Compute(*country, m_Brigades, order, *m_Staged);
    m_ManpowerCost = figures.m_ManpowerCost;
    m_ICCost = figures.m_ICCost;
    m_MeanSoftness = figures.Get(STAT_SOFTNESS);
    m_TerrainText = division_statistics::BuildTerrainText(figures);
    ShowOnCompletion(staged);
    ShowFigures(figures, staged);
    ShowCombinedArms(*country, figures);
    ShowColourMark(*country, staged);
    ShowFirstPicture(*country);
}

void CDivisionDesigner::ShowOnCompletion(bool staged) const
{
    CListBox* box = FindList(ON_COMPLETE_BOX);
    if (box == nullptr)
        return;
    // The rows are made anew at each reckoning, one for each entry of the list, so a type picked
    // twice has two rows.
    box->DeleteAllRows();
    const CGraphics* graphics = m_Shell.GetGraphics();
    for (const CSubUnitDefinition* type : m_Brigades)
    {
        auto* row = new CStandardlistboxItem(m_Shell.GetGui(), m_Shell.GetRootWindow(), ON_COMPLETE_ROW);
        CWindow* window = row->GetWindow();
        CIcon* icon = window != nullptr ? window->FindIcon("on_complete_icon") : nullptr;
        CGuiObject* impact = FindWindowElement(window, "on_complete_impact");
        // A staged setup shows neither icon nor impact, yet the row is still added, so the number
        // of rows matches the division.
        if (staged)
        {
            for (CGuiObject* element : {static_cast<CGuiObject*>(icon), impact})
                if (element != nullptr)
                    element->Hide();
        }
        else
        {
            const std::string key = type->GetOnCompletion().GetKey();
            // The sprite is swapped only when a sprite type of that name exists; otherwise the
            // icon keeps the one its row came with.
            if (icon != nullptr && graphics != nullptr && graphics->GetTypes().FindSpriteType("icon_" + key) != nullptr)
                icon->ReplaceSprite("icon_" + key);
            for (CGuiObject* element : {static_cast<CGuiObject*>(icon), impact})
                if (element != nullptr)
                    element->SetTooltipScope(key);
            CUnitBuildPanel::SetTextIn(window, "on_complete_impact",
                                       "+" + FixedToStringTrimmed(type->GetStatistic(STAT_COMPLETION_SIZE).GetRaw()));
        }
        box->AddRow(row, false);
    }
    // Called once after the last row, not for each row.
    box->Relayout();
}

void CDivisionDesigner::ShowFigures(const SDivisionFigures& figures, bool staged) const
{
    for (const auto& [name, text] : division_statistics::FormatStatistics(figures))
        SetText(name, text);
    // The limit is a rule of the country, not a result of the reckoning, so it is asked for here
    // instead of being carried in the figures.
    if (const CCountry* country = GetCountry())
        SetText("allowed_value", std::to_string(country->GetMaxSubUnitsInUnit()));
    SetText("ic_cost_value", ThousandthsToString(figures.m_ICCost.GetRaw(), 2));
    SetText("mp_cost_value", ThousandthsToString(figures.m_ManpowerCost.GetRaw(), 2));
    // Compute leaves m_BuildTime at 0 for a staged order, so label and value are hidden together.
    ShowElement("build_time_label", !staged);
    ShowElement("build_time_value", !staged);
    SetText("ic_cost_label", GetLocalisedText(staged ? "CGM_IC_COST" : "PW_IC_COST"));
    // The time is kept in thousandths of a day: 90000 becomes 90 days.
    if (!staged)
        SetText("build_time_value", build_figures::FormatBuildDays(figures.m_BuildTime / 1000));
}

// Every group but the first lights when the division holds a brigade of it
// beside a base brigade; only a group with an indicator counts.
void CDivisionDesigner::ShowCombinedArms(const CCountry& country, const SDivisionFigures& figures) const
{
    const int groups = static_cast<int>(figures.m_Groups.size());
    std::int64_t bonus = 0;
    for (int group = 1; group < groups; ++group)
    {
        const std::string name = INDICATOR + std::to_string(group);
        // Skipping comes before the bonus is added. Without a window every group is passed over
        // and the bonus stays 0.
        if (GetWindow() == nullptr || GetWindow()->FindIcon(name) == nullptr)
            continue;
        const bool lit = figures.m_Groups[static_cast<std::size_t>(group)] && figures.m_HasBase;
        // The icon's lit frames come first and the unlit ones follow. With 5 groups, groups 1 to 4
        // use frames 1 to 4 when lit and 5 to 8 when not, so group 2 goes from frame 6 to frame 2.
        SetFrame(name.c_str(), lit ? group : group + groups - 1);
        if (lit)
            bonus += division_statistics::GetGroupBonus(country, group).GetRaw();
    }
    // The bonuses are summed in 64 bits and clamped before the cast, which could otherwise change
    // their sign. Two lit groups of raw 50 and 100 make 150, or 0.15, shown as 15%.
    const CFixedPoint shown = build_figures::Multiply(100, CFixedPoint::FromRaw(static_cast<std::int32_t>(
                                                               std::clamp<std::int64_t>(bonus, INT32_MIN, INT32_MAX))));
    SetText("combined_arms_bonus_value", ThousandthsToString(shown.GetRaw(), 0) + "%");
}

void CDivisionDesigner::ShowColourMark(const CCountry& country, bool staged) const
{
    using namespace build_figures;
    EColourMark mark = MARK_GREEN;
    // The budget is compared with whole IC, the thousandths being cut off: a cost of raw 12900
    // counts as 12, so a remaining budget of 12 is still green and 11 is red.
    if (staged)
        mark = m_Staged->GetRemainingBudget(country.GetTag()) < m_ICCost.GetRaw() / 1000 ? MARK_RED : MARK_GREEN;
    else
        mark = ChooseColourMark(GetFreeProductionIC(country), m_ICCost);
    // Hiding every mark first leaves just the chosen one visible, whichever was shown before. The
    // mark is also the index into COLOUR_MARKS, so the enum and the array must keep the same
    // order.
    for (const char* name : COLOUR_MARKS)
        ShowElement(name, false);
    ShowElement(COLOUR_MARKS[mark], true);
}

// Without brigades the picture stays what it was.
void CDivisionDesigner::ShowFirstPicture(const CCountry& country)
{
    if (m_Brigades.empty())
        return;
    // Remembered even when the window has no photo element. The type is the front of the list, so
    // adding a brigade ahead of it changes the picture.
    m_PictureType = m_Brigades.front();
    const CUnitBuildPanel::SEffectiveType effective = CUnitBuildPanel::MakeEffectiveType(country, *m_PictureType);
    CIcon* photo = GetWindow() != nullptr ? GetWindow()->FindIcon("selected_photo") : nullptr;
    m_Shell.ShowShipModel(photo, country.GetTag().GetTag(), country.GetTag().GetIndex(), *effective.m_SubUnit);
}

STooltip CDivisionDesigner::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    if (element == nullptr)
        return tooltip;
    const std::string& name = element->GetName();
    if (name == "terrainbonus")
    {
        // This is the text of the last RecalculateStats, so it is empty until one has run with a
        // country.
        tooltip.m_Texts[0] = m_TerrainText;
        return tooltip;
    }
    // The first match ends the search; the names tested further down are reached only when no
    // entry fits.
    for (const STooltipKey& entry : TOOLTIP_KEYS)
        if (name == entry.m_Column || (entry.m_Total != nullptr && name == entry.m_Total))
        {
            tooltip.m_Texts[0] = GetLocalisedText(std::string(entry.m_Key) + "_IRO");
            tooltip.m_Texts[1] = GetLocalisedText(std::string(entry.m_Key) + "_DRO");
            return tooltip;
        }
    if (name == "combined_arms_bonus_value")
        tooltip.m_Texts[0] = GetLocalisedText("BUILD_CA_BONUS_VALUE");
    else if (const int group = ReadIndicatorGroup(name); group > 0)
    {
        // The index needs no further test, since ReadIndicatorGroup returns a positive group only
        // when it lies within this same list.
        const std::string& key = CSubUnitDataBase::GetInstance().GetUnitGroups()[static_cast<std::size_t>(group)].m_Name;
        tooltip.m_Texts[0] = GetLocalisedText(key);
        tooltip.m_Texts[1] = GetLocalisedText(key + "_desc");
    }
    else
        for (const char* button : build_figures::RUN_BUTTONS)
            if (name == button)
                tooltip.m_Texts[0] = GetLocalisedTextWithParameter("NUM", "BUILD_ADD_REM_BUNDLE", "10");
    // A name that matched nothing leaves with the texts as they were made.
    return tooltip;
}
