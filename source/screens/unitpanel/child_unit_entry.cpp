// The rows of the units below, carried by and above the selected unit.

#include "screens/unitpanel/child_unit_entry.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "institutions/leader.h"
#include "maths/fixed_point.h"
#include "orders/order.h"
#include "screens/unitpanel/subunit_entry.h"
#include "screens/unitpanel/unit_row_figures.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

namespace
{
// Builds the unit panel's rows that lead to other units: subordinate units, loaded units and the
// parent unit. A row attaches its observer to a button when it is made, and a click goes through
// SelectUnitFromRow, which selects the row's unit and centres the map on it. Subordinate and
// loaded rows share their counter, texts, bars and tooltips through CUnitLinkEntry, while the
// parent row has just a labelled button. The rows ask their handle for the unit at each use and do
// nothing when it yields null, so a row can outlast its unit.
constexpr const char* LINK_SELECT_BUTTON = "select";
constexpr const char* PARENT_BUTTON = "unit";

void SetBar(CIcon* bar, std::int64_t value, std::int64_t maximum)
{
    if (bar == nullptr)
        return;
    float current = static_cast<float>(value) / 1000.0f;
    float top = static_cast<float>(maximum) / 1000.0f;
    // A value above its maximum raises the top, so the bar stops at full: 50 of 40 shows 100,
    // while 30 of 40 shows 75. The division below is reached only with a top above zero.
    if (top < current)
        top = current;
    // An empty unit's bars stay empty.
    bar->SetValue(top > 0.0f ? static_cast<float>(static_cast<int>(100.0f * current / top)) : 0.0f);
}

std::string SubUnitsList(const CUnit& unit)
{
    std::string text;
    for (const auto& subUnit : unit.GetSubUnits())
        text += "\xA3" + subUnit->GetType().GetKey() + " " + subUnit->GetName() + "\n";
    return text;
}
} // namespace

namespace unit_rows
{
// The previous selection is cleared before the unit is remembered. A unit without a location is
// still selected, but the map does not move. With the control key held, a land unit's children are
// selected too, after the unit itself.
void SelectUnitFromRow(CInGameIdler& shell, CUnit& unit)
{
    shell.RememberSelection(nullptr);
    shell.RememberObject(unit);
    if (CProvince* location = unit.GetLocation())
        shell.CentreOnProvince(*location);
    if (shell.IsControlKeyDown() && unit.IsLand())
        SelectAllChildren(shell, unit);
}
} // namespace unit_rows

// The child flag adds two things that a loaded unit's row lacks: picking the unit up for the order
// of battle on a press, and the pride star.
CUnitLinkEntry::CUnitLinkEntry(CInGameIdler& shell, CUnit& unit, const char* windowType, bool child)
    : CUnitViewBaseEntry(shell, windowType), m_SelectGlue(this), m_Unit(&unit)
{
    m_SelectGlue.m_OnClick = &CUnitLinkEntry::Select;
    if (child)
        m_SelectGlue.m_OnPress = &CUnitLinkEntry::OnSelectPressed;
    if (m_Window == nullptr)
        return;
    const std::string typeName = unit.GetCounterTypeName();
    if (CIcon* counter = FindIcon("counter_type"))
        counter->ReplaceSprite(CSubUnitEntry::COUNTER_SPRITE_PREFIX + typeName);
    // Frames count from 1 while the size counts from 0, so size 0, which the tooltip describes as
    // a brigade, shows frame 1.
    SetFrame("counter_size", unit_rows::GetCounterSize(unit) + 1);
    if (CButton* select = FindButton(LINK_SELECT_BUTTON))
        select->AddObserver(&m_SelectGlue);
    // Only the first subunit decides the star. The check for an empty list must stay in front, as
    // front() on an empty container is undefined.
    if (child && !unit.GetSubUnits().empty() && unit.GetSubUnits().front()->IsPride())
        SetFrame("unit_pride_star", CChildUnitEntry::PRIDE_FRAME);
}

CUnitLinkEntry::~CUnitLinkEntry()
{
    // The observer must come off while the glue still exists: the glue is a member and is
    // destroyed right after this body, which would leave the button with a dangling pointer.
    if (CButton* select = FindButton(LINK_SELECT_BUTTON))
        select->RemoveObserver(&m_SelectGlue);
}

// The caller supplies the name because child rows shorten it and add the leader, while loaded rows
// show it whole. When the unit is gone, the last texts and bars stay as they are.
void CUnitLinkEntry::RefreshTexts(const std::string& name)
{
    const CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    SetElementText("name", name);
    SetElementText("order", unit_rows::GetOrdersText(*unit));
    SetElementText("objective", unit_rows::GetTargetProvincesText(*unit));
    SetBar(FindIcon("org_bar"), unit->GetAverageOrganisation().GetRaw(), unit->GetMaxOrganisation().GetRaw());
    SetBar(FindIcon("str_bar"), unit->GetStrength().GetRaw(), unit->GetMaxStrength().GetRaw());
}

void CUnitLinkEntry::Select()
{
    if (CUnit* unit = m_Unit.Get())
        unit_rows::SelectUnitFromRow(GetShell(), *unit);
}

void CUnitLinkEntry::OnSelectPressed()
{
    if (CUnit* unit = m_Unit.Get())
        GetShell().PickUpForOrderOfBattle(unit);
}

STooltip CUnitLinkEntry::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    const CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return tooltip;
    if (IsElement(element, "counter_type"))
        tooltip.m_Texts[0] = SubUnitsList(*unit);
    else if (IsElement(element, "counter_size"))
    {
        // Size 0 takes the fixed brigade texts; any other size is described by the unit's level.
        if (unit_rows::GetCounterSize(*unit) != 0)
        {
            tooltip.m_Texts[0] = CUnit::GetLevelName(unit->GetLevel());
            tooltip.m_Texts[1] = CUnit::GetLevelDescription(unit->GetLevel());
        }
        else
        {
            tooltip.m_Texts[0] = ElementTooltips::Render("UNIT_BRIGADE_NAME");
            tooltip.m_Texts[1] = ElementTooltips::Render("UNIT_BRIGADE_DESC");
        }
    }
    else if (IsElement(element, "order"))
        tooltip.m_Texts[0] = unit->GetOrder().GetDescription();
    else if (IsElement(element, "objective"))
        tooltip.m_Texts[0] = unit_rows::GetTargetProvincesList(*unit);
    else if (IsElement(element, "org_bar"))
        tooltip.m_Texts[0] = ElementTooltips::Render("CURR_COMB_ORG") + "\xA7Y" +
                             ThousandthsToString(unit->GetAverageOrganisation().GetRaw(), 1) + "\xA7W\n" +
                             unit->GetOrganisationRegainText();
    else if (IsElement(element, "str_bar"))
    {
        const std::int64_t maximum = unit->GetMaxStrength().GetRaw();
        // The ratio is in thousandths and computed in 64 bits so the product cannot overflow. A
        // strength of 7'500 out of 10'000 gives 750, and times 100 it prints as 75.0 percent. A
        // maximum of zero gives 0 and avoids the division.
        const std::int64_t ratio = maximum > 0 ? std::int64_t{unit->GetStrength().GetRaw()} * 1000 / maximum : 0;
        tooltip.m_Texts[0] = ElementTooltips::Render("CURR_COMB_STR") + "\xA7Y" +
                             ThousandthsToString(static_cast<std::int32_t>(ratio * 100), 1) + "%\xA7W\n";
    }
    return tooltip;
}

CChildUnitEntry::CChildUnitEntry(CInGameIdler& shell, CUnit& unit) : CUnitLinkEntry(shell, unit, WINDOW_TYPE, true)
{
    Refresh();
}

void CChildUnitEntry::Refresh()
{
    const CUnit* unit = GetUnit();
    if (unit == nullptr)
        return;
    // Shortened before the leader's name is added, so the shortening never cuts into the leader's
    // name.
    std::string name = unit_rows::ShortenName(unit->GetName());
    const CLeader& leader = unit->GetLeader();
    if (leader.IsValid())
        name += " (" + leader.GetName() + ")";
    RefreshTexts(name);
    // Units that are not land units get an empty text, which also clears whatever the element
    // showed before.
    SetElementText("str", unit->IsLand() ? FormatMenCount(unit->GetStrength()) : std::string());
}

CLoadedUnitEntry::CLoadedUnitEntry(CInGameIdler& shell, CUnit& unit) : CUnitLinkEntry(shell, unit, WINDOW_TYPE, false)
{
    Refresh();
}

void CLoadedUnitEntry::Refresh()
{
    if (const CUnit* unit = GetUnit())
        RefreshTexts(unit->GetName());
}

CParentUnitEntry::CParentUnitEntry(CInGameIdler& shell, CUnit& unit)
    : CUnitViewBaseEntry(shell, WINDOW_TYPE), m_SelectGlue(this), m_Unit(&unit)
{
    m_SelectGlue.m_OnClick = &CParentUnitEntry::Select;
    SetElementText(PARENT_BUTTON, MakeLabel(unit));
    if (CButton* button = FindButton(PARENT_BUTTON))
        button->AddObserver(&m_SelectGlue);
}

CParentUnitEntry::~CParentUnitEntry()
{
    // As in CUnitLinkEntry, the observer is removed before the member glue is destroyed.
    if (CButton* button = FindButton(PARENT_BUTTON))
        button->RemoveObserver(&m_SelectGlue);
}

// The first match wins: a unit with an own agent gets its name in green and no aggression marker,
// even if aggression is enabled.
std::string CParentUnitEntry::MakeLabel(const CUnit& unit)
{
    if (unit_rows::GetOwnAgent(unit) != nullptr)
        return "\xA7G" + unit.GetName() + "\xA7W";
    if (unit.IsAggressionEnabled())
        return unit.GetName() + unit.GetAggressionMarker();
    return unit.GetName();
}

void CParentUnitEntry::Select()
{
    if (CUnit* unit = m_Unit.Get())
        unit_rows::SelectUnitFromRow(GetShell(), *unit);
}

STooltip CParentUnitEntry::GetTooltip(const CGuiObject*) const
{
    STooltip tooltip;
    // The element is ignored because the whole row has one tooltip; it stays empty once the unit
    // is gone, when a click would do nothing either.
    if (m_Unit.Get() != nullptr)
        tooltip.m_Texts[0] = ElementTooltips::Render("SELECT_PARENT_UNIT");
    return tooltip;
}
