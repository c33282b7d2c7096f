// The brigade rows and the rows of the upgrade list.

#include "screens/unitpanel/subunit_entry.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "country/country.h"
#include "country/historical_model.h"
#include "gamestate/current_game_state.h"
#include "graphics/graphics.h"
#include "gui/icon.h"
#include "gui/labelled_button.h"
#include "gui/window.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/roman_numerals.h"
#include "maths/fixed_point.h"
#include "net/session.h"
#include "rules/modifier.h"
#include "rules/modifier_key.h"
#include "unitcommands/upgrade_commands.h"
#include "units/brigade_construction_definition.h"
#include "units/military_construction.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// Shows a brigade, or a brigade construction under way, as one row of the unit panel, and offers
// the types a brigade can be upgraded to. A click on the upgrade button goes to the panel, which
// fills its list with entries from GetOpenTargets; choosing an entry checks the target again,
// posts a command to the session and closes the list through the row. Entries made without a row
// serve the window that upgrades many regiments at once and go through the shell instead. The
// figures come as fixed-point thousandths, and brigade_figures turns them into icon frames and
// percentages.
constexpr const char* SELECT_BUTTON = "select";
constexpr const char* UPGRADE_BUTTON = "upgrade_button";
constexpr const char* TARGET_BUTTON = "target";
constexpr int EXPERIENCE_FRAME_MAX = 11;

CCountry* GetPlayerCountry()
{
    return CCurrentGameState::Get().GetLocalTag().GetCountry();
}

// The raw value is compared, so a base of less than one whole level still counts; a province
// without the building gives false.
bool HasBaseAbove0(const CProvinceBuilding* building)
{
    return building != nullptr && building->GetSize().GetRaw() > 0;
}

// The sub-unit's unit is where and how an upgrade may be taken up: in no
// battle, not lent away, not retreating, at a base of its kind, in the area
// of its country's acting capital.
bool MayUpgradeWhereItStands(const CSubUnit& subUnit)
{
    const CUnit* unit = subUnit.GetUnit();
    const CCountry* owner = subUnit.GetOwnerCountry();
    if (unit == nullptr || owner == nullptr || unit->IsInCombat() || unit->GetExpeditionaryOwner().IsValid() ||
        unit->IsRetreating())
        return false;
    const CProvince* location = unit->GetLocation();
    const CProvince* capital = owner->GetActingCapitalLocation();
    // The areas are compared by address: the unit and the capital must lie in the very same area
    // object, not in two that look alike.
    if (location == nullptr || capital == nullptr || &location->GetOwnerArea() != &capital->GetOwnerArea())
        return false;
    // Naval and air units need their own kind of base in the province; other units pass without
    // one.
    if (unit->IsNaval())
        return HasBaseAbove0(location->GetNavalBaseBuilding());
    if (unit->IsAir())
        return HasBaseAbove0(location->GetAirBaseBuilding());
    return true;
}

// A construction may hold several brigades, but its row and tooltip describe the first; an empty
// one gives null, which the callers test for.
const CBrigadeConstructionDefinition* GetFirstBrigade(const CMilitaryConstruction& construction)
{
    return construction.GetBrigades().empty() ? nullptr : construction.GetBrigades().front().get();
}
} // namespace

namespace brigade_figures
{
// The model of the sub-unit's type that fits its technology levels best,
// by its place in the country's list from 1; 1 without a model.
int GetModelLevel(const CSubUnit& subUnit)
{
    const CCountry* country = subUnit.GetOwnerCountry();
    const CHistoricalModelDataBase* models =
        country != nullptr ? country->GetHistoricalModels(subUnit.GetType().GetIndex()) : nullptr;
    const CHistoricalModel* nearest = models != nullptr ? models->FindNearestModel(subUnit) : nullptr;
    if (nearest == nullptr)
        return 1;
    const auto& list = models->GetModels();
    // The model is found by address and its index is made to count from 1: the third model in the
    // list gives level 3, which the row prints in Roman numerals.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == nearest)
            return static_cast<int>(i) + 1;
    return 1;
}

// Experience below 1000 raw gives frame 1. Above that, a ten-thousandth of the raw value is
// rounded and 2 is added: 1000 gives 0.1, so frame 2, and 30000 gives 3, so frame 5. Large values
// stop at the last frame, 11.
int GetExperienceFrame(std::int32_t experience)
{
    if (experience < 1000)
        return 1;
    // Widened to 64 bits before the multiplication, which would overflow 32 bits from a raw value
    // of about 2.1 million.
    const std::int64_t tenth = std::int64_t{experience} * 1000 / 10000;
    const float units = static_cast<float>(tenth) / 1000.0f;
    // Under the default rounding mode nearbyint takes halves to the even neighbour: 2.5 becomes 2
    // and gives frame 4, while 3.5 becomes 4 and gives frame 6.
    const int frame = static_cast<int>(std::nearbyint(units)) + 2;
    return frame > EXPERIENCE_FRAME_MAX ? EXPERIENCE_FRAME_MAX : frame;
}

int GetBarPercentage(std::int32_t value, std::int32_t maximum)
{
    float current = static_cast<float>(value) / 1000.0f;
    float top = static_cast<float>(maximum) / 1000.0f;
    // A value above its maximum raises the maximum, so the bar stops at 100: 70000 of 60000 gives
    // 100, and 45000 of 60000 gives 75. It also means a positive value with a zero maximum shows a
    // full bar.
    if (current > top)
        top = current;
    if (!(top > 0.0f))
        return 0;
    return static_cast<int>(100.0f * current / top);
}

// The result is itself in thousandths, ready for ThousandthsToString: progress 250 of duration
// 1000 gives a ratio of 250 and a result of 25000, which is 25 percent. A duration of zero or less
// gives 0 and avoids the division.
std::int32_t GetProgressPercentage(std::int32_t progress, std::int32_t duration)
{
    if (duration <= 0)
        return 0;
    const std::int64_t ratio = std::int64_t{progress} * 1000 / duration;
    return static_cast<std::int32_t>(ratio * 100);
}
} // namespace brigade_figures

// m_ConstructionRow is fixed here for the row's life and decides which of the two references is
// used; m_SubUnit stays empty in this kind of row.
CSubUnitEntry::CSubUnitEntry(CInGameIdler& shell, CMilitaryConstruction& construction, CUnitPanelHost& panel)
    : CUnitViewBaseEntry(shell, WINDOW_TYPE), m_SelectGlue(this), m_UpgradeGlue(this), m_Construction(&construction),
      m_Panel(panel), m_ConstructionRow(true)
{
    Build();
}

CSubUnitEntry::CSubUnitEntry(CInGameIdler& shell, CSubUnit& subUnit, CUnitPanelHost& panel)
    : CUnitViewBaseEntry(shell, WINDOW_TYPE), m_SelectGlue(this), m_UpgradeGlue(this), m_SubUnit(&subUnit),
      m_Panel(panel), m_ConstructionRow(false)
{
    Build();
}

// Closing the selection first makes the panel forget this row if it owns the open list; otherwise
// m_UpgradeRow would point to a deleted row. The glues are members, so the buttons must drop them
// too.
CSubUnitEntry::~CSubUnitEntry()
{
    CloseUpgradeSelection();
    if (CButton* select = FindButton(SELECT_BUTTON))
        select->RemoveObserver(&m_SelectGlue);
    if (CButton* upgrade = FindButton(UPGRADE_BUTTON))
        upgrade->RemoveObserver(&m_UpgradeGlue);
}

void CSubUnitEntry::Build()
{
    // Called from the constructors, where a virtual call reaches this class's own Refresh and not
    // an override further down.
    Refresh();
    if (m_Window == nullptr)
        return;
    // The counter's sprite is chosen once from the type shown now; Refresh does not touch it
    // again.
    if (const CSubUnitDefinition* type = GetShownType())
        if (CIcon* counter = FindIcon("counter_type"))
            counter->ReplaceSprite(COUNTER_SPRITE_PREFIX + type->GetKey());
    SetFrame("counter_size", 1);
    // A click opens the brigade's view, while the press alone already picks the brigade up for the
    // order of battle.
    m_SelectGlue.m_OnClick = &CSubUnitEntry::Select;
    m_SelectGlue.m_OnPress = &CSubUnitEntry::OnSelectPressed;
    if (CButton* select = FindButton(SELECT_BUTTON))
        select->AddObserver(&m_SelectGlue);
    CButton* upgrade = FindButton(UPGRADE_BUTTON);
    if (m_ConstructionRow)
    {
        if (upgrade != nullptr)
            upgrade->Hide();
    }
    else
    {
        m_UpgradeGlue.m_OnClick = &CSubUnitEntry::OnUpgradeButton;
        if (upgrade != nullptr)
            upgrade->AddObserver(&m_UpgradeGlue);
        // RefreshSubUnit sets this button just while the window is visible, so its first state is
        // set here whether the window is visible or not.
        ShowUpgradeButton();
        if (const CSubUnit* subUnit = m_SubUnit.Get(); subUnit != nullptr && subUnit->IsPride())
            SetFrame("unit_pride_star", PRIDE_FRAME);
    }
}

CSubUnit* CSubUnitEntry::GetSubUnit() const
{
    return m_SubUnit.Get();
}

CMilitaryConstruction* CSubUnitEntry::GetConstruction() const
{
    return m_Construction.Get();
}

// Null when the construction or brigade is gone, or when the construction holds no brigade.
const CSubUnitDefinition* CSubUnitEntry::GetShownType() const
{
    if (m_ConstructionRow)
    {
        const CMilitaryConstruction* construction = m_Construction.Get();
        const CBrigadeConstructionDefinition* first = construction != nullptr ? GetFirstBrigade(*construction) : nullptr;
        return first != nullptr ? &first->GetType() : nullptr;
    }
    const CSubUnit* subUnit = m_SubUnit.Get();
    return subUnit != nullptr ? &subUnit->GetType() : nullptr;
}

void CSubUnitEntry::Refresh()
{
    if (m_ConstructionRow)
        RefreshConstruction();
    else
        RefreshSubUnit();
}

void CSubUnitEntry::RefreshConstruction()
{
    const CMilitaryConstruction* construction = m_Construction.Get();
    if (construction == nullptr)
        return;
    // Both raw values are in the same unit, so their ratio needs no conversion.
    const std::int32_t percentage = brigade_figures::GetProgressPercentage(construction->GetProgress().GetRaw(),
                                                                          construction->GetDuration().GetRaw());
    SetElementText("subunit_name",
                   ElementTooltips::Render("UNIT_UPG_PROGRESS", {{"PROG", ThousandthsToString(percentage, 1)}}));
    HideKept("subunit_level");
    HideKept("subunit_amount");
    const CBrigadeConstructionDefinition* first = GetFirstBrigade(*construction);
    SetElementText("subunit_type", first != nullptr ? first->GetType().GetName() : std::string());
    // These icons show the state of a standing brigade, which a construction does not have.
    for (const char* icon : {"unit_cw_strip", "unit_experience", "org_bar", "str_bar", "unitstatus_reserve"})
        HideKept(icon);
    ShowElement(UPGRADE_BUTTON, false);
}

void CSubUnitEntry::RefreshSubUnit()
{
    const CSubUnit* subUnit = m_SubUnit.Get();
    if (subUnit == nullptr)
        return;
    const CSubUnitDefinition& type = subUnit->GetType();
    SetElementText("subunit_name", subUnit->GetName());
    SetElementText("subunit_level", ToRomanNumerals(brigade_figures::GetModelLevel(*subUnit)));
    SetElementText("subunit_amount", subUnit->GetStrengthText());
    SetElementText("subunit_type", type.GetName());
    // The width strip is for regiments; it is hidden for other sub-units instead of showing a
    // frame for them.
    if (subUnit->IsRegiment())
        SetFrame("unit_cw_strip", GetCombatWidthFrame(type.GetStatistic(STAT_COMBAT_WIDTH).GetRaw()));
    else
        HideKept("unit_cw_strip");
    SetFrame("unit_experience", brigade_figures::GetExperienceFrame(subUnit->GetExperience().GetRaw()));
    if (CIcon* bar = FindIcon("org_bar"))
        bar->SetValue(static_cast<float>(brigade_figures::GetBarPercentage(
            subUnit->GetOrganisation().GetRaw(), subUnit->GetMaxOrganisation(false, false).GetRaw())));
    if (CIcon* bar = FindIcon("str_bar"))
        bar->SetValue(static_cast<float>(brigade_figures::GetBarPercentage(
            subUnit->GetStrength().GetRaw(), type.GetStatistic(STAT_MAX_STRENGTH).GetRaw())));
    // The reserve icon can be hidden at any time, but it is shown, and the upgrade button set,
    // only while the row's window is visible, so refreshing a hidden row does not bring up parts
    // of it.
    const bool visible = m_Window != nullptr && m_Window->IsVisible();
    if (!subUnit->IsReserve())
        HideKept("unitstatus_reserve");
    else if (visible)
        ShowElement("unitstatus_reserve", true);
    if (visible)
        ShowUpgradeButton();
}

void CSubUnitEntry::ShowUpgradeButton()
{
    ShowElement(UPGRADE_BUTTON, CanUpgrade());
}

// The one rule for what may be chosen: it decides whether the button shows, and supplies its
// tooltip, the panel's list and the check made when an entry is clicked. A null country gives no
// targets.
std::vector<int> CSubUnitEntry::GetOpenTargets(const CSubUnitDefinition& type, const CCountry* country)
{
    std::vector<int> open;
    if (country == nullptr)
        return open;
    const CSubUnitDataBase& types = CSubUnitDataBase::GetInstance();
    // The index is checked against the database before GetByIndex is called with it, and a target
    // stays open while the country can still build at least one more of that type.
    for (int target : types.GetUpgradeTargets(type.GetIndex()))
        if (target >= 0 && target < types.GetTypeCount() &&
            country->CountMaxUnitsStillBuildable(types.GetByIndex(target)) >= 1)
            open.push_back(target);
    return open;
}

// The game state and setup stage are tested first, then the unit's situation, then the targets.
// The place is judged by the brigade's owner, the targets by the player's country.
bool CSubUnitEntry::CanUpgrade() const
{
    if (m_ConstructionRow || CCurrentGameState::Get().GetScenario() != nullptr ||
        GetShell().IsSetupInDeploymentStage())
        return false;
    const CSubUnit* subUnit = m_SubUnit.Get();
    if (subUnit == nullptr || !MayUpgradeWhereItStands(*subUnit))
        return false;
    return !GetOpenTargets(subUnit->GetType(), GetPlayerCountry()).empty();
}

void CSubUnitEntry::CloseUpgradeSelection()
{
    SetFrame(UPGRADE_BUTTON, 1);
    // The panel is told just when this row owns the open list. Otherwise closing or deleting one
    // row would shut the list another row has opened.
    if (m_Panel.GetUpgradeSelectionOwner() == this)
        m_Panel.CloseUpgradeSelection();
}

void CSubUnitEntry::OnUpgradeButton()
{
    if (m_ConstructionRow)
        return;
    // The frame is set before the panel is called; the panel then closes the former owner if that
    // was another row. A second click on the same row refills the list and does not close it.
    SetFrame(UPGRADE_BUTTON, UPGRADE_OPEN_FRAME);
    m_Panel.OpenUpgradeSelection(*this);
}

void CSubUnitEntry::Select()
{
    if (m_ConstructionRow)
        return;
    CSubUnit* subUnit = m_SubUnit.Get();
    // A brigade whose view is already open is left alone, so clicking again adds neither a second
    // id nor a second view.
    if (subUnit == nullptr || GetShell().IsBrigadeViewOpen(subUnit->GetId()))
        return;
    GetShell().GetOpenBrigadeViews().push_back(subUnit->GetId());
    GetShell().OpenBrigadeView(*subUnit);
}

void CSubUnitEntry::OnSelectPressed()
{
    if (m_ConstructionRow)
        return;
    if (CSubUnit* subUnit = m_SubUnit.Get())
        GetShell().PickUpForOrderOfBattle(subUnit);
}

// A construction row gives the same tooltip wherever the mouse is over it; a brigade row looks at
// the element.
STooltip CSubUnitEntry::GetTooltip(const CGuiObject* element) const
{
    return m_ConstructionRow ? GetConstructionTooltip() : GetSubUnitTooltip(element);
}

STooltip CSubUnitEntry::GetConstructionTooltip() const
{
    STooltip tooltip;
    const CMilitaryConstruction* construction = m_Construction.Get();
    const CBrigadeConstructionDefinition* first = construction != nullptr ? GetFirstBrigade(*construction) : nullptr;
    // A construction that does not upgrade an existing brigade has no type to come from and gets
    // an empty tooltip.
    if (first == nullptr || first->GetUpgradingFrom() == nullptr)
        return tooltip;
    tooltip.m_Texts[0] = ElementTooltips::Render(
        "BRIGADE_UPGRADE_MIL_CON_INFO", {{"FROM", first->GetUpgradingFrom()->GetName()}, {"TO", first->GetType().GetName()}});
    if (first->GetExperience().GetRaw() > 0)
        tooltip.m_Texts[1] = ElementTooltips::Render("BRIGADE_UPGRADE_INHERITED_EXP",
                                                     {{"EXP", ThousandthsToString(first->GetExperience().GetRaw(), 2)}});
    return tooltip;
}

STooltip CSubUnitEntry::GetSubUnitTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    const CSubUnit* subUnit = m_SubUnit.Get();
    if (subUnit == nullptr)
        return tooltip;
    const CSubUnitDefinition& type = subUnit->GetType();
    // Three elements have texts of their own; the rest of the row falls through to the brigade's
    // general tooltip.
    if (IsElement(element, "unit_cw_strip"))
        tooltip.m_Texts[0] = FormatCombatWidthLine(type.GetStatistic(STAT_COMBAT_WIDTH).GetRaw());
    else if (IsElement(element, UPGRADE_BUTTON))
    {
        tooltip.m_Texts[0] = ElementTooltips::Render("UNIT_CAN_UPGRADE_TO");
        const CSubUnitDataBase& types = CSubUnitDataBase::GetInstance();
        // Adds one line per open target below the heading; without a player country the heading
        // stands alone.
        for (int target : GetOpenTargets(type, GetPlayerCountry()))
            tooltip.m_Texts[0] += "\n" + types.GetByIndex(target).GetName();
    }
    else if (IsElement(element, "unitstatus_reserve"))
    {
        const CCountry* country = subUnit->GetOwnerCountry();
        if (country != nullptr && country->IsMobilized())
            tooltip.m_Texts[0] = ElementTooltips::Render("UW_MOBILIZED_RESERVE_INFO");
        else
        {
            // The modifier is in thousandths and its sign is turned for display: a raw -250
            // becomes 250 * 100 / 1000, so 25. Multiplying first matters, since 250 / 1000 in
            // whole numbers would be 0. Without a country the value is 0.
            const std::int64_t penalty =
                country != nullptr ? country->GetCumulativeModifier().GetValue(MODIFIER_RESERVES_PENALTY_SIZE).GetRaw() : 0;
            tooltip.m_Texts[0] =
                ElementTooltips::Render("UW_RESERVE_INFO", {{"VAL", std::to_string(-penalty * 100 / 1000)}});
        }
    }
    else
        tooltip.m_Texts[0] = subUnit->GetTooltip();
    return tooltip;
}

// The other constructor builds the window and leaves m_Row null, and the body then sets it. The
// brigade row has to outlive this entry, which is why the panel drops its upgrade entries before
// its brigade rows.
CSelectUpgradeEntry::CSelectUpgradeEntry(CInGameIdler& shell, int target, CSubUnitEntry& row)
    : CSelectUpgradeEntry(shell, target)
{
    m_Row = &row;
}

CSelectUpgradeEntry::CSelectUpgradeEntry(CInGameIdler& shell, int target)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_TargetGlue(this), m_Shell(shell),
      m_Row(nullptr), m_Target(target)
{
    if (m_Window == nullptr)
        return;
    m_TargetGlue.m_OnClick = &CSelectUpgradeEntry::OnTarget;
    auto* button = dynamic_cast<CLabelledButton*>(m_Window->FindButton(TARGET_BUTTON));
    if (button == nullptr)
        return;
    button->AddObserver(&m_TargetGlue);
    const CSubUnitDataBase& types = CSubUnitDataBase::GetInstance();
    // A target outside the database's range, as the cancel entry's is, gets the cancel label and
    // is not looked up.
    const bool known = target >= 0 && target < types.GetTypeCount();
    button->SetLabel(known ? types.GetByIndex(target).GetName() : ElementTooltips::Render("UPGRADE_CANCEL"), nullptr);
}

// The glue is a member of this entry, so the button must not keep it once the entry is deleted.
CSelectUpgradeEntry::~CSelectUpgradeEntry()
{
    if (m_Window != nullptr)
        if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton(TARGET_BUTTON)))
            button->RemoveObserver(&m_TargetGlue);
}

void CSelectUpgradeEntry::OnTarget()
{
    Select();
}

void CSelectUpgradeEntry::Select()
{
    // A null m_Row marks an entry of the upgrade-all window: the shell applies the type to the
    // regiments, and a negative target just closes that window.
    if (m_Row == nullptr)
    {
        // The window only hides: this row stays alive until it is filled again.
        if (m_Target >= 0)
            m_Shell.UpgradeRegimentsToType(m_Target);
        m_Shell.CloseUpgradeAllWindow();
        return;
    }
    // A cancel entry, or a brigade that no longer exists, leaves this null; no command is posted
    // and the list just closes.
    CSubUnit* subUnit = m_Target >= 0 ? m_Row->GetSubUnit() : nullptr;
    if (subUnit != nullptr)
    {
        // The targets are worked out again because the list was filled when it opened, and the
        // number of units the country can still build may have changed since then.
        const std::vector<int> open = CSubUnitEntry::GetOpenTargets(subUnit->GetType(), GetPlayerCountry());
        const bool accepted = std::find(open.begin(), open.end(), m_Target) != open.end();
        if (accepted && m_Shell.GetSession() != nullptr)
        {
            // The upgrade is posted to the session as a command and not carried out here, so the
            // brigade is unchanged when this line returns.
            m_Shell.GetSession()->PostCommand(std::make_unique<CUpgradeRegimentCommand>(*subUnit, m_Target));
            if (!m_Shell.IsSetupInDeploymentStage())
                m_Shell.RequestCountryViewRefresh();
        }
    }
    // Closing the selection deletes this entry with the list it is in.
    m_Row->CloseUpgradeSelection();
}
