// The outliner's army, fleet and air rows.

#include "screens/outliner_unit_members.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "core/string_helpers.h"
#include "gamestate/current_game_state.h"
#include "graphics/2d_object.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/position_type.h"
#include "gui/sprite_button.h"
#include "gui/window.h"
#include "institutions/leader.h"
#include "map/province.h"
#include "map/unit_base_province.h"
#include "screens/outliner_collection.h"
#include "units/unit.h"
#include "units/unit_base.h"

#include <cstdint>

namespace
{
// Rows tie a unit, or the province base that stands in for it, to a small entry window laid into
// the row window. Construction goes in two steps: the shared base makes the window and sets the
// glue callbacks, then the derived constructor writes the texts and calls AttachGlues, after which
// clicks reach OnClick, OnPress and OnExpand. Update compares the live unit with the cached name,
// selection group and strength or size, and rewrites a text when they differ. Clicks change
// selection and camera through the shell, while expanding flips a flag on the unit or base, not on
// the row.
constexpr const char* EXPAND_BUTTON = "expand_button";
constexpr const char* MOVEMENT_ICON = "movment";
// The frames of the expand button.
constexpr int COLLAPSED_FRAME = 1;
constexpr int EXPANDED_FRAME = 2;
// Names longer than this are cut to three less and "...".
constexpr int SHORT_NAME_LENGTH = 21;
// An identity of this type word names no registered object.
constexpr std::uint32_t UNREGISTERED_TYPE = 65534;
// Aggression settings beyond these (raw) show the red or the blue star.
constexpr std::int32_t HIGH_AGGRESSION = 100;
constexpr std::int32_t LOW_AGGRESSION = -100;

// Gives null both for a missing window and for an element that is no CButton, so callers need just
// one null check.
CButton* FindButtonIn(const CWindow* window, const char* name)
{
    return window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr;
}

// An id that leads to no province gives an empty name instead of failing.
std::string ProvinceName(int id)
{
    const CProvince* province = CUnit::FindProvince(id);
    return province != nullptr ? province->GetName() : std::string();
}

std::string CommanderText(const CUnit& unit)
{
    const CLeader& leader = unit.GetLeader();
    if (leader.IsValid())
        return ElementTooltips::Render("OL_COMMANDER", {{"COMMANDER", leader.GetName()}});
    return ElementTooltips::Render("OL_NOCOMMANDER");
}

// Counts the steps up the parent chain: a unit without a parent is at 0, the child of its child at
// 2. The chain must not loop, or the count would never end.
int Depth(const CUnit& unit)
{
    int depth = 0;
    for (const CUnit* parent = unit.GetParent(); parent != nullptr; parent = parent->GetParent())
        ++depth;
    return depth;
}

// The strength and the two ratios of the row's strength text, in
// thousandths; 64 bits, truncating.
std::int64_t ShownRatio(const CUnit& unit)
{
    const std::int64_t strength = unit.GetStrength().GetRaw();
    const std::int64_t maximum = unit.GetMaxStrength().GetRaw();
    // A strength of 1500 against a maximum of 2000 gives 750. A maximum of zero counts as full,
    // 1000, and keeps the division from failing.
    return maximum != 0 ? strength * 1000 / maximum : 1000;
}

// The present strength in thousandths of the highest total: 300 of 1000 gives 300.
// WriteConstructionStrength holds this against the required organisation ratio, so both must stay
// on the same scale.
std::int64_t ShatterRatio(const CUnit& unit)
{
    const std::int64_t strength = unit.GetStrength().GetRaw();
    const std::int64_t reference = unit.GetHighestTotal().GetRaw();
    return reference != 0 ? strength * 1000 / reference : strength;
}
} // namespace

COutLinerUnitMember::COutLinerUnitMember(CInGameIdler& shell, CUnit* unit)
    : COutLinerMember(shell, WINDOW_TYPE), m_Unit(unit), m_RowGlue(this), m_ExpandGlue(this)
{
    // The callbacks are set here but the glues are not yet on any button. HandleExpand ends in
    // OnExpand, which is pure virtual in this class, so no click may arrive before the derived
    // constructor is running.
    m_RowGlue.m_OnClick = &COutLinerUnitMember::HandleClick;
    m_RowGlue.m_OnPress = &COutLinerUnitMember::HandlePress;
    m_ExpandGlue.m_OnClick = &COutLinerUnitMember::HandleExpand;
    CGui* gui = shell.GetGui();
    if (gui == nullptr || m_Window == nullptr)
        return;
    // From here on m_EntryWindow can stay null, when there is no GUI, no row window or the
    // creation fails. The methods that use it test for that.
    m_EntryWindow = gui->CreateWindowIn(ENTRY_WINDOW_TYPE, shell.GetRootWindow());
    if (m_EntryWindow == nullptr)
        return;
    m_EntryWindow->SetTooltipScope(TOOLTIP_SCOPE);
    m_Window->AddElement("items", m_EntryWindow);
}

// The entry window leaves the row first, so that the row's window does not
// take it along a second time.
COutLinerUnitMember::~COutLinerUnitMember()
{
    // Both glues are members of this object, so they are taken off the buttons before they die; a
    // button that kept one would call into freed memory.
    if (CButton* button = FindButtonIn(m_Window, STANDARD_BUTTON))
        button->RemoveObserver(&m_RowGlue);
    if (CButton* button = FindButtonIn(m_EntryWindow, EXPAND_BUTTON))
        button->RemoveObserver(&m_ExpandGlue);
    if (m_EntryWindow != nullptr)
    {
        if (m_Window != nullptr)
            m_Window->RemoveElement(m_EntryWindow);
        m_EntryWindow->Destroy();
    }
}

CUnit* COutLinerUnitMember::GetUnit() const
{
    // An identity with the unregistered type word is answered with null before the reference is
    // asked to resolve it.
    if (m_Unit.GetId().GetType() == UNREGISTERED_TYPE)
        return nullptr;
    return m_Unit.Get();
}

// Called at the end of the derived constructors' set-up. The row button sits in the row window and
// the expand button in the entry window, so each is looked up in its own window.
void COutLinerUnitMember::AttachGlues()
{
    if (CButton* button = FindButtonIn(m_Window, STANDARD_BUTTON))
        button->AddObserver(&m_RowGlue);
    if (CButton* button = FindButtonIn(m_EntryWindow, EXPAND_BUTTON))
        button->AddObserver(&m_ExpandGlue);
}

bool COutLinerUnitMember::OwnsElement(const CGuiObject* element) const
{
    if (element == nullptr)
        return false;
    return (m_Window != nullptr && m_Window->IsSame(element)) ||
           (m_EntryWindow != nullptr && (m_EntryWindow == element || m_EntryWindow->IsSame(element)));
}

void COutLinerUnitMember::Show()
{
    // The movement icon is settled after the base call, so that the unit's path has the last word
    // on whether it shows.
    CStandardlistboxItem::Show();
    ShowMovement();
}

void COutLinerUnitMember::ShowObject()
{
    CStandardlistboxItem::ShowObject();
    ShowMovement();
}

void COutLinerUnitMember::ShowMovement() const
{
    if (m_EntryWindow == nullptr)
        return;
    CIcon* icon = m_EntryWindow->FindIcon(MOVEMENT_ICON);
    if (icon == nullptr)
        return;
    const CUnit* unit = GetUnit();
    // An empty path means the unit stands still. A row whose unit is gone hides the icon too.
    if (unit != nullptr && !unit->GetPath().empty())
        icon->Show();
    else
        icon->Hide();
}

void COutLinerUnitMember::SetExpandEnabled(bool enabled) const
{
    CButton* button = FindButtonIn(m_EntryWindow, EXPAND_BUTTON);
    if (button == nullptr)
        return;
    // The button is touched only when its state differs from the wanted one, since Update asks for
    // this each time it runs.
    if (!enabled && !button->IsDisabled())
        button->Disable();
    else if (enabled && button->IsDisabled())
        button->Enable();
}

void COutLinerUnitMember::SetExpandFrame(bool expanded) const
{
    // The cast of a null button is null again, so a missing window, a missing button and a button
    // of another kind all end here without effect.
    if (auto* button = dynamic_cast<CSpriteButton*>(FindButtonIn(m_EntryWindow, EXPAND_BUTTON)))
        if (C2dObject* sprite = button->GetSprite())
            sprite->SetFrame(expanded ? EXPANDED_FRAME : COLLAPSED_FRAME);
}

int COutLinerUnitMember::FindGroup(const CUnit& unit)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    // The search is made for the local player's tag, so groups of other countries do not count.
    return state.FindSelectionGroup(unit.GetId(), state.GetLocalTag());
}

std::string COutLinerUnitMember::GroupText(int group)
{
    // Zero is a real group and shows as "(0) "; only a negative number, the mark for none, gives
    // an empty text.
    return group >= 0 ? "(\xA7Y" + IntToString(group) + outliner_colour::WHITE + ") " : std::string();
}

std::string COutLinerUnitMember::UnitTooltip(const CUnit& unit, const char* key, const char* moveKey)
{
    const CProvince* location = unit.GetLocation();
    std::string text = ElementTooltips::Render(
        key, {{"COMMANDER", CommanderText(unit)}, {"PROV", location != nullptr ? location->GetName() : std::string()}});
    const std::vector<int>& path = unit.GetPath();
    // The move line names the last province of the path: for 12, 40, 77 it is 77. It is left out
    // when the path is empty or its end leads to no province.
    if (!path.empty())
        if (const CProvince* destination = CUnit::FindProvince(path.back()))
            text += "\n" + ElementTooltips::Render(moveKey, {{"DEST", destination->GetName()}});
    return text;
}

void COutLinerUnitMember::OnPress()
{
    GetShell().PickUpForOrderOfBattle(GetUnit());
}

void COutLinerUnitMember::OnClick()
{
    CUnit* unit = GetUnit();
    // A unit of another country is treated like a missing one: it is not selected, and the derived
    // row decides what the click does.
    if (unit == nullptr || unit->GetOwner() != CCurrentGameState::Get().GetLocalTag())
    {
        OnClickWithoutUnit();
        return;
    }
    CInGameIdler& shell = GetShell();
    if (unit->IsSelected())
        shell.RemoveFromSelection(*unit);
    // The old selection is emptied before the unit is added, so that the clicked unit ends up as
    // the only one selected.
    shell.ClearSelection();
    shell.ReturnToMap();
    shell.AddToSelection(*unit);
    // A unit without a location is still selected, but the camera stays where it is.
    if (const CProvince* location = unit->GetLocation())
        shell.CentreOnProvinceById(location->GetProvinceID());
}

CArmyMember::CArmyMember(CInGameIdler& shell, CUnit& unit) : COutLinerUnitMember(shell, &unit)
{
    if (m_EntryWindow != nullptr)
        if (const auto* offset = dynamic_cast<const CPositionType*>(
                shell.GetGui() != nullptr ? shell.GetGui()->FindType(OFFSET_TYPE) : nullptr))
        {
            // Child armies are indented by their depth: with an offset of 15, a unit two levels
            // down moves 30 to the right. Without the offset type in the GUI the row stays at its
            // laid-out place.
            SGuiPoint position = m_EntryWindow->GetLayoutPosition();
            position.m_X = static_cast<std::int16_t>(position.m_X + Depth(unit) * offset->GetPosition().m_X);
            m_EntryWindow->SetPosition(position);
        }
    m_CachedName = unit.GetName();
    WriteEntryText(unit);
    // Update makes the same conversion from the raw value, so an unchanged strength compares equal
    // there even as a float.
    m_LastStrength = static_cast<float>(unit.GetStrength().GetRaw() / 1000.0);
    WriteConstructionStrength(unit);
    AttachGlues();
    SetExpandFrame(unit.IsOutlinerExpanded());
    SetExpandEnabled(!unit.GetChildren().empty());
}

void CArmyMember::WriteConstructionStrength(const CUnit& unit)
{
    // The text turns red while the strength is below the required share of the highest total: with
    // 300 of 1000 and a requirement of 400, 300 is less than 400.
    const bool shattering = ShatterRatio(unit) < unit.GetRequiredOrganisationRatio().GetRaw();
    // The ratio is in thousandths of the whole, and times 100 it becomes thousandths of a percent:
    // 750 turns into 75000, which stands for 75 percent.
    SetTextIn(m_EntryWindow, "info_text",
              std::string(shattering ? outliner_colour::RED : "") +
                  outliner::ThousandthsText(ShownRatio(unit) * 100, 1) + "%" + outliner_colour::WHITE);
}

// Writes the name, the aggression star and the selection group as one text and stores the name and
// group it used, which Update compares later. Units under AI control get a green mark and no star.
void CArmyMember::WriteEntryText(const CUnit& unit)
{
    const bool underAI = outliner::IsUnderAIControl(unit);
    const std::string mark = underAI ? outliner_colour::GREEN : "";
    m_CachedName = mark + unit.GetName();
    std::string text = mark + unit.GetShortName(SHORT_NAME_LENGTH);
    if (!underAI && unit.IsAggressionEnabled())
    {
        const std::int32_t aggression = unit.GetAggressionSetting().GetRaw();
        // The limits themselves are still neutral: 101 gives the red star, -101 the blue one, 100
        // and -100 the grey branch. The blue literal is split because B is a hexadecimal digit and
        // would otherwise be read as part of the \xA7 escape.
        text += aggression > HIGH_AGGRESSION  ? "\xA7R*\xA7!"
                : aggression < LOW_AGGRESSION ? "\xA7"
                                                "B*\xA7!"
                                              : "\xA7g*\xA7!";
    }
    m_SelectionGroup = FindGroup(unit);
    text += GroupText(m_SelectionGroup);
    SetTextIn(m_EntryWindow, "entry_text", text);
}

void CArmyMember::Update()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr)
        return;
    // The group is compared as well as the name, because it is part of the same text and can
    // change while the name stays.
    if (unit->GetName() != m_CachedName || FindGroup(*unit) != m_SelectionGroup)
        WriteEntryText(*unit);
    const float strength = static_cast<float>(unit->GetStrength().GetRaw() / 1000.0);
    if (strength != m_LastStrength)
    {
        m_LastStrength = strength;
        // Multiplying by 100 and then by 1000 before the division keeps the fraction: 1500 of 2000
        // gives 150000, then 75000, shown as 75 percent. The 64-bit start keeps the products from
        // overflowing 32 bits.
        std::int64_t shown = std::int64_t{unit->GetStrength().GetRaw()} * 100;
        if (const std::int64_t maximum = unit->GetMaxStrength().GetRaw(); maximum != 0)
            shown = shown * 1000 / maximum;
        SetTextIn(m_EntryWindow, "info_text", outliner::ThousandthsText(shown, 1) + "%");
    }
    // The path and the children are not cached, so icon and button are checked on each update.
    ShowMovement();
    SetExpandEnabled(!unit->GetChildren().empty());
}

STooltip CArmyMember::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    const CUnit* unit = GetUnit();
    if (unit == nullptr)
        return tooltip;
    std::string& text = tooltip.m_Texts[0];
    if (m_EntryWindow != nullptr && element != nullptr)
    {
        const CGuiObject* movement = m_EntryWindow->FindIcon(MOVEMENT_ICON);
        const CGuiObject* info = m_EntryWindow->FindTextBox("info_text");
        const std::vector<int>& path = unit->GetPath();
        // The icon's own tooltip names the first province of the path, whereas the general tooltip
        // names its end.
        if (element == movement && !path.empty() && CUnit::FindProvince(path.front()) != nullptr)
            text = ElementTooltips::Render("OL_UNIT_MOVING", {{"TARGET", ProvinceName(path.front())}});
        else if (element == info)
            text = unit->GetShatterTooltip();
    }
    // The general army tooltip is the fallback, for other elements and also when the special text
    // came out empty.
    if (text.empty())
        text = UnitTooltip(*unit, "OL_ARMY", "OL_ARMY_MOVE");
    return tooltip;
}

bool CArmyMember::IsStillListed(const COutLinerCollection& collection) const
{
    const CUnit* unit = GetUnit();
    if (unit == nullptr)
        return false;
    // A child army is listed only while its parent is expanded, so collapsing the parent makes
    // this answer false for its direct children.
    if (const CUnit* parent = unit->GetParent(); parent != nullptr && !parent->IsOutlinerExpanded())
        return false;
    return outliner::Contains(collection.m_Armies, unit);
}

void CArmyMember::AddToList(COutLinerCollection& collection) const
{
    collection.m_ShownArmies.push_back(GetUnit());
}

void CArmyMember::OnExpand()
{
    // The flag is kept on the unit, and the constructor reads it for the button's frame, so a new
    // row for the same unit shows the same state.
    if (CUnit* unit = GetUnit())
        unit->SetOutlinerExpanded(!unit->IsOutlinerExpanded());
}

CBasedUnitMember::CBasedUnitMember(CInGameIdler& shell, CUnit* unit, CProvince* baseProvince, bool naval)
    : COutLinerUnitMember(shell, unit), m_HomeProvince(baseProvince), m_Naval(naval)
{
    const CUnit* current = GetUnit();
    if (current != nullptr)
    {
        // The unit's present location takes precedence over the province passed in. This must come
        // before the texts and the base lookup below, which both use m_HomeProvince.
        if (current->GetLocation() != nullptr)
            m_HomeProvince = current->GetLocation();
        m_CachedName = current->GetName();
    }
    else if (m_HomeProvince != nullptr)
        m_CachedName = m_HomeProvince->GetName();
    WriteEntryText();
    AttachGlues();
    const CUnitBase* base = HomeBase();
    // A unit row follows the unit's own flag. A base row shows as expanded only if the base has
    // units as well as the flag, so an empty base looks collapsed.
    const bool expanded = current != nullptr ? current->IsOutlinerExpanded()
                                             : CountHomeBaseUnits() > 0 && base != nullptr && base->IsExpanded();
    SetExpandFrame(expanded);
    SetExpandEnabled(current != nullptr ? !current->GetChildren().empty() : CountHomeBaseUnits() > 0);
    m_LastSize = current != nullptr ? current->GetSubUnitCount() : 0;
    SetTextIn(m_EntryWindow, "info_text", IntToString(m_LastSize));
}

CUnitBase* CBasedUnitMember::HomeBase() const
{
    if (m_HomeProvince == nullptr)
        return nullptr;
    // The casts give both branches the common type CUnitBase*, so the rest of the class need not
    // know which kind of base it handles.
    return m_Naval ? static_cast<CUnitBase*>(&m_HomeProvince->GetNavalBase())
                   : static_cast<CUnitBase*>(&m_HomeProvince->GetAirBase());
}

int CBasedUnitMember::CountHomeBaseUnits() const
{
    const CUnitBase* base = HomeBase();
    return base != nullptr ? base->GetUnits().GetSize() : 0;
}

void CBasedUnitMember::WriteEntryText()
{
    const CUnit* unit = GetUnit();
    if (unit == nullptr)
    {
        m_SelectionGroup = -1;
        SetTextIn(m_EntryWindow, "entry_text", m_HomeProvince != nullptr ? m_HomeProvince->GetName() : std::string());
        return;
    }
    m_SelectionGroup = FindGroup(*unit);
    SetTextIn(m_EntryWindow, "entry_text", unit->GetShortName(SHORT_NAME_LENGTH) + GroupText(m_SelectionGroup));
}

void CBasedUnitMember::Update()
{
    const CUnit* unit = GetUnit();
    // This runs before the null test because a base row needs it too: the number of units in the
    // base can change without there being a unit to show.
    SetExpandEnabled(unit != nullptr ? !unit->GetChildren().empty() : CountHomeBaseUnits() > 0);
    if (unit == nullptr)
        return;
    if (unit->GetName() != m_CachedName || FindGroup(*unit) != m_SelectionGroup)
    {
        WriteEntryText();
        // WriteEntryText stores only the group here, so the name has to be cached separately or
        // the text would be rewritten on each update.
        m_CachedName = unit->GetName();
    }
    if (unit->GetSubUnitCount() != m_LastSize)
    {
        m_LastSize = unit->GetSubUnitCount();
        SetTextIn(m_EntryWindow, "info_text", IntToString(m_LastSize));
    }
}

STooltip CBasedUnitMember::GetTooltip(const CGuiObject*) const
{
    STooltip tooltip;
    if (const CUnit* unit = GetUnit())
        tooltip.m_Texts[0] =
            m_Naval ? UnitTooltip(*unit, "OL_NAVY", "OL_NAVY_MOVE") : UnitTooltip(*unit, "OL_AIR", "OL_AIR_MOVE");
    else if (m_HomeProvince != nullptr)
        tooltip.m_Texts[0] =
            ElementTooltips::Render(m_Naval ? "OL_NAVAL_BASE" : "OL_AIR_BASE",
                                    {{"PROV", m_HomeProvince->GetName()}, {"NUM", IntToString(CountHomeBaseUnits())}});
    return tooltip;
}

bool CBasedUnitMember::IsStillListed(const COutLinerCollection& collection) const
{
    // A home province with a base level keeps the row whether or not its unit still exists;
    // otherwise the unit must be in the collection's list of its kind.
    if (m_HomeProvince != nullptr && outliner::HasBaseLevel(*m_HomeProvince, m_Naval))
        return true;
    return outliner::Contains(m_Naval ? collection.m_Fleets : collection.m_AirUnits,
                              static_cast<const CUnit*>(GetUnit()));
}

void CBasedUnitMember::AddToList(COutLinerCollection& collection) const
{
    // What the row stands for decides the list: a live unit is recorded as a shown unit, otherwise
    // the home province is recorded as a shown base.
    if (const CUnit* unit = GetUnit())
        (m_Naval ? collection.m_ShownFleets : collection.m_ShownAirUnits).push_back(unit);
    else
        (m_Naval ? collection.m_ShownNavalBases : collection.m_ShownAirBases).push_back(m_HomeProvince);
}

void CBasedUnitMember::OnExpand()
{
    // With a unit its flag is flipped, without one that of the base, the same choice the
    // constructor makes when it reads the state.
    if (CUnit* unit = GetUnit())
        unit->SetOutlinerExpanded(!unit->IsOutlinerExpanded());
    else if (CUnitBase* base = HomeBase())
        base->SetExpanded(!base->IsExpanded());
}

void CBasedUnitMember::OnClickWithoutUnit()
{
    // Also reached when the unit exists but belongs to another country, so such a row selects its
    // home province instead.
    if (m_HomeProvince == nullptr)
        return;
    CInGameIdler& shell = GetShell();
    shell.ClearSelection();
    shell.ReturnToMap();
    shell.AddToSelection(*m_HomeProvince);
    shell.CentreOnProvince(*m_HomeProvince);
}
