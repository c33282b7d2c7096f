// What the player does on the map with the mouse: what lies under the
// pointer (with its tooltip and the cursor), a left click that selects, a
// drag that selects every unit in a box, a right click that orders the
// selected units to a province. Units
// and provinces are looked up afresh every frame; nothing picked is kept
// across frames but through the selection, which the objects leave when
// they are destroyed.

#include "application/in_game_idler.h"

#include "stagedsetup/staged_setup_commands.h"

#include "application/element_tooltips.h"

#include "application/graphical_map.h"
#include "application/map_camera.h"
#include "application/map_cursor.h"
#include "application/map_mode_switch.h"
#include "application/orv_minimap.h"
#include "combat/combat.h"
#include "commands/queue_commands.h"
#include "console/console_switches.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/gui.h"
#include "gui/gui_object.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/window_message.h"
#include "map/map_mode.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "map/province_tooltip.h"
#include "net/command.h"
#include "net/session.h"
#include "text/localised_text.h"
#include "stagedsetup/staged_setup_commands.h"
#include "units/deployment.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>

namespace
{
// A unit this close outside the box is still boxed.
constexpr float BOX_MARGIN = 2.0f;

bool IsDown(const CKeyboard* keyboard, int key)
{
    return keyboard != nullptr && keyboard->IsDown(key);
}

struct SMapBox
{
    float m_Left = 0.0f;
    float m_Top = 0.0f;
    float m_Right = 0.0f;
    float m_Bottom = 0.0f;

    bool Holds(const CUnit& unit) const
    {
        const CProvince* location = unit.GetLocation();
        const CProvinceTemplate* place = location != nullptr ? location->GetTemplate() : nullptr;
        if (place == nullptr)
            return false;
        const auto x = static_cast<float>(place->GetUnitX());
        const auto y = static_cast<float>(place->GetUnitY());
        return x + BOX_MARGIN >= m_Left && x - BOX_MARGIN <= m_Right && y + BOX_MARGIN >= m_Top &&
               y - BOX_MARGIN <= m_Bottom;
    }
};

} // namespace

void CInGameIdler::HandleMapInput()
{
    const bool kindNine = std::any_of(m_Selection.begin(), m_Selection.end(), [](const CSelectable* object) {
        return object->GetSelectableType() == CSelectable::TYPE_OTHER;
    });
    if (kindNine)
        ClearSelection();
    PickHoveredObject();
    for (SInputEvent& event : m_InputEvents)
    {
        if (event.m_Keyboard != 0)
        {
            HandleKey(event);
            continue;
        }
        if (HandleMapMouse(event))
            return;
        FinishMapEvent(event);
    }
}

void CInGameIdler::PickHoveredObject()
{
    m_HoveredObject = nullptr;
    m_HoveredProvince = nullptr;
    CGraphicalMap* map = GetGraphicalMap();
    const CMouse* mouse = GetMouse();
    if (map == nullptr || mouse == nullptr)
        return;
    const SMousePoint at = mouse->GetPosition();
    int provinceId = 0;
    m_HoveredObject = map->PickSelectable(static_cast<float>(at.m_X), static_cast<float>(at.m_Y), m_Selection, provinceId);
    if (provinceId > 0)
        m_HoveredProvince = CCurrentGameState::Get().GetProvince(provinceId);
    m_HoveredUnit = dynamic_cast<CUnit*>(m_HoveredObject);
}

bool CInGameIdler::HandleMapMouse(SInputEvent& event)
{
    if (event.m_Handled)
        return false;
    if (event.m_Action == INPUT_ACTION_PRESSED && event.m_Button == INPUT_BUTTON_LEFT)
    {
        float x = 0.0f;
        float z = 0.0f;
        if (PickMousePoint(x, z))
            ArmDrag(SVector3{x, 0.0f, z});
        return false;
    }
    if (event.m_Action != INPUT_ACTION_RELEASED)
        return false;
    if (event.m_Button == INPUT_BUTTON_LEFT && m_DragInProgress)
        return HandleLeftRelease();
    if (event.m_Button == INPUT_BUTTON_RIGHT)
        HandleRightRelease();
    return false;
}

// A wheel notch the GUI left is the camera's; Escape after every event.
void CInGameIdler::FinishMapEvent(SInputEvent& event)
{
    if (event.m_Handled)
        return;
    if (event.m_Keyboard == 0 && event.m_Button == INPUT_BUTTON_WHEEL)
    {
        if (CMapCamera* camera = GetCamera(); camera != nullptr && !camera->IsZoomBlocked())
            camera->SetWheelPending();
        return;
    }
    HandleEscape(event);
}

bool CInGameIdler::PanelShowsUnits() const
{
    const CSelectable* first = GetSelectedObject();
    return first != nullptr && CSelectable::IsUnitType(first->GetSelectableType());
}

bool CInGameIdler::HandleLeftRelease()
{
    HideRightClickMenu();
    const bool box = IsDragSelecting();
    m_DragInProgress = false;
    if (box)
    {
        SelectInBox();
        return false;
    }
    return HandleClick();
}

// Everything the player replaced the selection with goes with it: the side
// bars, the orders tool, the unit rows and an open country screen.
void CInGameIdler::EmptySelectionForReplacement()
{
    CloseSideBars();
    CloseOrdersView();
    ClearSelection();
    if (IsCountryViewOpen())
        CloseCountryView(m_CurrentCountryView);
}

void CInGameIdler::SelectInBox()
{
    float x = 0.0f;
    float z = 0.0f;
    if (!PickMousePoint(x, z))
        return;
    const float left = std::min(m_DragAnchor.x, x);
    const float top = std::min(m_DragAnchor.z, z);
    const float right = std::max(m_DragAnchor.x, x);
    const float bottom = std::max(m_DragAnchor.z, z);
    if (GetMapMode() == MAPMODE_THEATRE_EDIT)
    {
        PickTheatreProvincesInBox(left, top, right, bottom);
        return;
    }
    SelectUnitsInBox(left, top, right, bottom);
}

// While a theatre is edited a box picks the land provinces whose unit place
// lies in it and hands them to the selected unit's theatre.
void CInGameIdler::PickTheatreProvincesInBox(float left, float top, float right, float bottom)
{
    for (const CProvince* province : CCurrentGameState::Get().GetProvinces())
    {
        const CProvinceTemplate* place = province != nullptr ? province->GetTemplate() : nullptr;
        if (place == nullptr || !place->IsLand())
            continue;
        const auto x = static_cast<float>(place->GetUnitX());
        const auto y = static_cast<float>(place->GetUnitY());
        if (x >= left && x <= right && y >= top && y <= bottom)
            AddTheatreProvince(province->GetProvinceID());
    }
    m_MapModes->PostPickedTheatreProvinces();
}

void CInGameIdler::SelectUnitsInBox(float left, float top, float right, float bottom)
{
    const CKeyboard* keyboard = GetKeyboard();
    if (IsDown(keyboard, VK_MENU))
        return;
    if (!(IsDown(keyboard, VK_SHIFT) && PanelShowsUnits()))
        EmptySelectionForReplacement();
    const CCountry* country = GetPlayerTag().GetCountry();
    if (country == nullptr)
        return;
    const SMapBox box{left, top, right, bottom};
    // The rows are laid out once, when the box is done.
    m_SelectingInBox = true;
    // Land units win over fleets, fleets over air wings: the kind rule keeps
    // the first kind found.
    const auto& units = country->GetUnits().GetUnits();
    for (const int kind : {CSelectable::TYPE_ARMY, CSelectable::TYPE_NAVY, CSelectable::TYPE_AIR})
        for (const std::unique_ptr<CUnit>& unit : units)
        {
            if (unit->GetSelectableType() != kind || (kind == CSelectable::TYPE_ARMY && !IsLandProvince(unit->GetLocation())))
                continue;
            if (!box.Holds(*unit) || !CanAddToSelection(*unit))
                continue;
            AddToSelection(*unit);
            m_LastRecalledGroup = -1;
        }
    m_SelectingInBox = false;
    LayoutUnitPanels();
}

bool CInGameIdler::HandleClick()
{
    if (TryDeployAtHoveredProvince())
        return true;
    ClickObject(m_HoveredObject);
    return false;
}

void CInGameIdler::ClickObject(CSelectable* clicked)
{
    const CKeyboard* keyboard = GetKeyboard();
    bool replace = true;
    if (IsDown(keyboard, VK_SHIFT) && clicked != nullptr)
    {
        if (clicked->IsSelected())
        {
            RemoveFromSelection(*clicked);
            return;
        }
        if (!CanAddToSelection(*clicked) && !m_Selection.IsEmpty())
            return;
        replace = !CanAddToSelection(*clicked);
    }
    if (replace)
    {
        EmptySelectionForReplacement();
        m_SelectionChanged = true;
    }
    if (clicked != nullptr && CanAddToSelection(*clicked))
    {
        AddToSelection(*clicked);
        if (IsDown(keyboard, VK_CONTROL) && clicked->GetSelectableType() == CSelectable::TYPE_ARMY)
            SelectSubordinates(*static_cast<CUnit*>(clicked));
    }
    m_LastRecalledGroup = -1;
}

// Every army below the unit joins the selection, all the way down.
void CInGameIdler::SelectSubordinates(CUnit& unit)
{
    for (CUnit* child : unit.GetChildren())
    {
        if (child->GetSelectableType() != CSelectable::TYPE_ARMY)
            continue;
        if (CanAddToSelection(*child))
            AddToSelection(*child);
        SelectSubordinates(*child);
    }
}

// A click in the deployment mode on a province the object may go to places
// it there and ends the mode.
bool CInGameIdler::TryDeployAtHoveredProvince()
{
    const auto* deployment = dynamic_cast<const CDeployment*>(GetTargetObject());
    if (deployment == nullptr || m_HoveredProvince == nullptr || !deployment->CanPlaceAt(*m_HoveredProvince))
        return false;
    if (CSession* session = GetSession())
        session->PostCommand(
            std::make_unique<CDeployUnitCommand>(m_HoveredProvince->GetProvinceID(), GetPlayerTag(), deployment->GetId(), CID()));
    SetTargetObject(nullptr);
    return true;
}

void CInGameIdler::HandleRightRelease()
{
    if (!m_DragInProgress && !PanelShowsUnits() && m_Selection.IsEmpty())
    {
        OpenRightClickMenu();
        return;
    }
    if (m_HoveredProvince == nullptr || IsStatisticsLedgerOpen())
        return;
    const bool queued = IsDown(GetKeyboard(), VK_SHIFT);
    if (OrdersToolTakesProvince(*m_HoveredProvince, queued))
        return;
    if (m_Gui != nullptr && m_Gui->GetObjectUnderMouse() != nullptr)
        return;
    OrderSelectionTo(*m_HoveredProvince, queued);
}

// Each selected object gives its own order, in selection order; only the
// player's own units are told.
void CInGameIdler::OrderSelectionTo(CProvince& province, bool queued)
{
    CSession* session = GetSession();
    if (session == nullptr || OpenOrdersViewFor(province))
        return;
    const CCountryTag player = GetPlayerTag();
    for (CSelectable* object : m_Selection)
    {
        const auto* unit = dynamic_cast<const CUnit*>(object);
        if (unit != nullptr && unit->GetOwner() != player)
            continue;
        // The staged setup's deployment places the unit at once.
        if (unit != nullptr && IsSetupInDeploymentStage())
        {
            session->PostCommand(
                std::make_unique<CCgmTeleportUnitCommand>(const_cast<CUnit&>(*unit), province.GetProvinceID()));
            continue;
        }
        // A battle passes the order on to the player's units fighting in it.
        if (auto* battle = dynamic_cast<CCombat*>(object))
        {
            battle->OrderUnits(province, queued ? 1 : 0);
            continue;
        }
        if (std::unique_ptr<CCommand> order = object->MakeRightClickOrder(province, queued))
            session->PostCommand(std::move(order));
    }
}

void CInGameIdler::ChooseCursor()
{
    CMouse* mouse = GetMouse();
    if (mouse == nullptr)
        return;
    SMapCursorQuery query;
    query.m_BoxDragging = IsDragSelecting();
    query.m_DragArmed = m_DragInProgress;
    query.m_Selection = &m_Selection;
    query.m_Target = dynamic_cast<const CDeployment*>(GetTargetObject());
    query.m_HoveredProvince = m_HoveredProvince;
    query.m_HoveredObject = m_HoveredObject;
    query.m_OverInterface = m_Gui != nullptr && m_Gui->GetObjectUnderMouse() != nullptr;
    query.m_Player = GetPlayerTag().GetCountry();
    const SMapCursorChoice choice = ChooseMapCursor(query);
    if (choice.m_Cursor != MAP_CURSOR_UNCHANGED)
        mouse->SetCursor(choice.m_Cursor);
}

// What the mouse points at: an element of the interface (with its keyboard
// shortcut), else the unit or province under it, shown beside the minimap.
// With tooltips switched off the last one stays.
STooltip CInGameIdler::GetTooltip() const
{
    static STooltip last;
    if (!AreTooltipsShown())
        return last;
    if (CGuiObject* element = m_Gui != nullptr ? m_Gui->GetObjectUnderMouse() : nullptr)
    {
        STooltip tooltip = GetElementTooltip(element);
        ElementTooltips::AddShortcutLine(tooltip, *element);
        last = tooltip;
        return tooltip;
    }
    const CMouse* mouse = GetMouse();
    if (mouse == nullptr || !mouse->IsInsideWindow())
        return STooltip();
    const COrvMinimap* minimap = GetMinimap();
    const SGuiPoint corner = minimap != nullptr ? minimap->GetPosition() : SGuiPoint();
    STooltip tooltip;
    tooltip.m_Flag = false;
    if (m_HoveredObject == nullptr)
    {
        tooltip.m_Number = static_cast<int>(SGuiPoint{static_cast<std::int16_t>(corner.m_X - 60),
                                                      static_cast<std::int16_t>(corner.m_Y - 20)}
                                                .Pack());
        return tooltip;
    }
    if (const auto* unit = dynamic_cast<const CUnit*>(m_HoveredObject))
        tooltip.m_Texts[0] = unit->GetTooltip();
    else if (const auto* province = dynamic_cast<const CProvince*>(m_HoveredObject))
        province->GetTooltip(tooltip, m_HoveredProvince);
    tooltip.m_Flag = false;
    tooltip.m_Number = static_cast<int>(
        SGuiPoint{static_cast<std::int16_t>(corner.m_X - 50), static_cast<std::int16_t>(corner.m_Y - 20)}.Pack());
    last = tooltip;
    return tooltip;
}

