// The map view: the map and its tools in a mode of their own.

#include "application/map_view_idler.h"

#include "application/chart_window_controller.h"
#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "application/map_mode_switch.h"
#include "application/map_selection.h"
#include "application/sample_models.h"
#include "country/country.h"
#include "gui/gui.h"
#include "gamestate/current_game_state.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/window_message.h"
#include "map/map.h"
#include "map/map_mode.h"
#include "map/province.h"
#include "map/province_template.h"
#include "map/selectable.h"
#include "mapobjects/orv_graphics.h"
#include "maprender/province_manager.h"
#include "orders/air_combat_orders.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/sdl_window.h"
#include "units/unit.h"

#include <algorithm>
#include <cmath>

namespace
{
// The switch of the map view shown; the air missions refill its air mode.
CMapModeSwitch* g_ShownSwitch = nullptr;

// Handed to SetAirMapRefresh as a plain function, so it carries no object and finds the view
// through g_ShownSwitch. It runs the air mode again when that is the mode shown; in another mode,
// or with no view shown, it does nothing.
void RefreshAirMode()
{
    if (g_ShownSwitch != nullptr && g_ShownSwitch->GetMode() == MAPMODE_AIR)
        g_ShownSwitch->SwitchTo(MAPMODE_AIR);
}

constexpr int WHEEL_NOTCH = 120;

// The map shows the game for the country: the player's knowledge of the
// provinces and of every unit, as the hour's intelligence pass leaves it.
void ViewAs(CCurrentGameState& state, const CCountryTag& country)
{
    // The country is set first, so that whatever the two passes below read of the local tag is
    // already the new country's and not the previous one's.
    state.SetLocalTag(country);
    state.RefreshIntel();
    for (CProvince* province : state.GetProvinces())
        if (province != nullptr)
            for (CUnit* unit : province->GetUnits())
                unit->UpdateIntelLevel();
}
} // namespace

// Without a map the constructor stops early and the mode switch, the selection and the sample
// models stay null; the other methods test for that. The window is null when the application's
// window is of another class, and Enter then sets no title.
CMapViewIdler::CMapViewIdler(CApplication& application, CGraphics* graphics, CGraphicalMap* map)
    : m_Application(application), m_Graphics(graphics), m_Map(map),
      m_Window(dynamic_cast<CSdlWindow*>(application.GetWindow()))
{
    if (m_Map == nullptr)
        return;
    m_ModeSwitch = std::make_unique<CMapModeSwitch>(*m_Map, CMap::GetInstance());
    if (m_Graphics != nullptr)
    {
        m_Selection = std::make_unique<CMapSelection>(*m_Graphics, *m_Map);
        m_SampleModels = std::make_unique<CSampleModels>(*m_Graphics, *m_Map);
    }
    CMapCamera& camera = m_Map->GetCamera();
    const CMap& world = m_Map->GetProvinceManager().GetMap();
    // The view starts over the middle of the map: a world of 4000 by 2000 puts the camera at 2000,
    // 1000.
    camera.JumpTo(static_cast<float>(world.GetWidth()) / 2.0f, static_cast<float>(world.GetHeight()) / 2.0f);
    camera.SetHeight(START_HEIGHT);
    // The weather icons follow the weather map mode, which shows their group.
    m_Map->SetWeatherLayer(true);
    ViewAsFirstCountry();
}

// Runs only while no valid local tag is set, so a nation already chosen is kept. The first match
// in the list's order wins; when no country has an acting capital, the tag stays as it was.
void CMapViewIdler::ViewAsFirstCountry()
{
    CCurrentGameState* state = CCurrentGameState::Peek();
    if (state == nullptr || state->GetLocalTag().IsValid())
        return;
    // Until the game setup picks a nation, the map shows the game for the
    // first country that has a capital.
    for (const CCountry* country : state->GetCountries())
        if (country != nullptr && country->GetActingCapital() != 0)
        {
            ViewAs(*state, country->GetTag());
            return;
        }
}

CMapViewIdler::~CMapViewIdler()
{
    // The callback is withdrawn only by the view that is shown, and before the members are
    // destroyed, so g_ShownSwitch never outlives its switch. The second test matters for a view
    // without a map: its null switch would equal a null g_ShownSwitch, and it would clear the
    // callback although it never set one.
    if (g_ShownSwitch == m_ModeSwitch.get() && g_ShownSwitch != nullptr)
    {
        g_ShownSwitch = nullptr;
        SetAirMapRefresh(nullptr);
    }
}

void CMapViewIdler::Init(CMouse* mouse, CKeyboard* keyboard)
{
    m_Mouse = mouse;
    m_Keyboard = keyboard;
}

void CMapViewIdler::Enter()
{
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "The map view shows the world" << std::endl;
    if (auto* graphics = dynamic_cast<COrvGraphics*>(m_Graphics))
        graphics->ReleaseLoadingScreens();
    if (m_Window != nullptr)
        m_Window->SetTitle(TITLE);
    if (m_ModeSwitch == nullptr)
        return;
    // The pointer is set before the callback is registered, so a refresh that comes at once
    // already finds this view's switch.
    g_ShownSwitch = m_ModeSwitch.get();
    SetAirMapRefresh(&RefreshAirMode);
    // A game starts: the resource icons, and the map in its current mode.
    m_Map->GetProvinceManager().RefreshResourceIcons();
    // The mode does not change here; switching to the current one runs it again, so that the map
    // is filled from the game as it now stands.
    m_ModeSwitch->SwitchTo(m_ModeSwitch->GetMode());
}

void CMapViewIdler::Leave()
{
    // Input that was queued but not yet handled is dropped, so an old click or key does not act
    // when the view is entered again. The mode, the selection and the camera are kept.
    m_Events.clear();
    if (g_ShownSwitch == m_ModeSwitch.get() && g_ShownSwitch != nullptr)
    {
        g_ShownSwitch = nullptr;
        SetAirMapRefresh(nullptr);
    }
}

// Returns true when the key belongs to the map modes, even if it changes nothing, and false for
// other keys or without a switch. Backspace goes back; the digits push the current mode first,
// which is what Backspace returns to.
bool CMapViewIdler::HandleMapModeKey(int key, bool shift)
{
    if (m_ModeSwitch == nullptr)
        return false;
    if (key == VK_BACK)
    {
        m_ModeSwitch->GoBack();
        return true;
    }
    if (key < VK_0 || key > VK_0 + 9)
        return false;
    // Key 1 is the first entry, key 0 the tenth.
    const int slot = key == VK_0 ? 9 : key - VK_0 - 1;
    // Key 3 gives slot 2, so the third entry of the table for the shift state. A negative entry is
    // a key without a mode. The current mode is not pushed again, or Backspace would first step
    // back to the same mode.
    const int mode = shift ? SHIFT_KEY_MODES[slot] : NUMBER_KEY_MODES[slot];
    if (mode >= 0 && mode != m_ModeSwitch->GetMode())
        m_ModeSwitch->PushAndSwitch(mode);
    return true;
}

void CMapViewIdler::ViewAsOwnerAt(int x, int y)
{
    CCurrentGameState* state = CCurrentGameState::Peek();
    if (m_Map == nullptr || m_ModeSwitch == nullptr || state == nullptr)
        return;
    const CGraphicalProvince* entry =
        m_Map->GetProvinceManager().PickProvince(static_cast<float>(x), static_cast<float>(y), m_Map->GetCamera());
    // A point off the provinces, or a province without a valid owner, leaves the view with its
    // present country.
    if (entry == nullptr || entry->m_pProvince == nullptr || !entry->m_pProvince->GetOwner().IsValid())
        return;
    ViewAs(*state, entry->m_pProvince->GetOwner());
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "The map shows the game for " << entry->m_pProvince->GetOwner().ToString()
                                     << std::endl;
    // The current mode is run again because its colours were made with the previous country's
    // knowledge.
    m_ModeSwitch->SwitchTo(m_ModeSwitch->GetMode());
}

void CMapViewIdler::ToggleSampleModelsAt(int x, int y)
{
    if (m_Map == nullptr || m_SampleModels == nullptr)
        return;
    // While models are shown, the call clears them wherever the cursor is; the position counts
    // only for showing them.
    if (m_SampleModels->IsShown())
    {
        m_SampleModels->Clear();
        return;
    }
    CGraphicalProvince* entry =
        m_Map->GetProvinceManager().PickProvince(static_cast<float>(x), static_cast<float>(y), m_Map->GetCamera());
    if (entry != nullptr)
        m_SampleModels->Toggle(*entry);
}

// The controller exists only while the window is open, so a non-null m_ChartWindow is the open
// flag that Update, Draw and MoveCamera test. Without a GUI nothing opens.
void CMapViewIdler::ToggleChartWindow()
{
    if (m_ChartWindow != nullptr)
        m_ChartWindow.reset();
    else if (m_Gui != nullptr)
        m_ChartWindow = std::make_unique<CChartWindowController>(*m_Gui);
}

// Events are only queued here; Update handles them once the keyboard and mouse states are current.
void CMapViewIdler::OnInput(const SInputEvent& event) { m_Events.push_back(event); }

void CMapViewIdler::MoveCamera(float seconds, int wheelNotches)
{
    if (m_Map == nullptr)
        return;
    SMapCameraInput input;
    input.m_Wheel = wheelNotches;
    if (m_Keyboard != nullptr)
    {
        input.m_Left = m_Keyboard->IsDown(VK_LEFT);
        input.m_Up = m_Keyboard->IsDown(VK_UP);
        input.m_Right = m_Keyboard->IsDown(VK_RIGHT);
        input.m_Down = m_Keyboard->IsDown(VK_DOWN);
    }
    input.m_CursorInside = m_Mouse != nullptr && m_Mouse->IsInsideWindow();
    // A widget with the keyboard keeps the arrow keys from the map.
    input.m_GuiOwnsKeyboard = m_ChartWindow != nullptr && m_Gui != nullptr && m_Gui->GetFocus() != nullptr;
    if (m_Mouse != nullptr)
    {
        input.m_CursorX = m_Mouse->GetPosition().m_X;
        input.m_CursorY = m_Mouse->GetPosition().m_Y;
        input.m_DragHeld = m_Mouse->IsRightDown() || m_Mouse->IsMiddleDown();
    }
    CMapCamera& camera = m_Map->GetCamera();
    if (wheelNotches != 0)
        camera.SetWheelPending();
    camera.Update(input, m_CameraKeys, seconds);
}

// Returns the province's id, or 0 when none was hit. It also stores the picked unit in
// m_PickedUnit, which SelectProvince reads, so it has to run first for a click.
int CMapViewIdler::LogPickedProvince(int x, int y)
{
    if (m_Map == nullptr)
        return 0;
    // The unit picked last click, looked up again: another click on its
    // stack steps to the next unit.
    CSelection selection;
    if (CUnit* previous = FindObjectById(m_PickedUnit))
        selection.AddTail(previous);
    int id = 0;
    CSelectable* picked = m_Map->PickSelectable(static_cast<float>(x), static_cast<float>(y), selection, id);
    const auto* unit = dynamic_cast<const CUnit*>(picked);
    // A click that hits no unit stores an empty identity, so the next click on a stack starts
    // without a previous unit.
    m_PickedUnit = unit != nullptr ? unit->GetId() : CID();
    const std::vector<CGraphicalProvince*>& entries = m_Map->GetProvinceManager().GetProvinceEntries();
    // The id is checked before it indexes the entries: with 3000 entries, 1 to 2999 pass, and a
    // null entry still counts as no province.
    const CProvinceTemplate* province = id > 0 && static_cast<std::size_t>(id) < entries.size() &&
                                                entries[static_cast<std::size_t>(id)] != nullptr
                                            ? entries[static_cast<std::size_t>(id)]->m_pMapProvince
                                            : nullptr;
    if (unit != nullptr)
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Picked unit " << unit->GetName() << std::endl;
    if (province != nullptr)
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Picked province " << id << " (" << province->GetName() << ")"
                                         << std::endl;
    else
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Picked no province" << std::endl;
    return province != nullptr ? id : 0;
}

// An id of 0 or out of range passes null, which clears the selection. When no unit was picked, or
// it is gone, the selection falls back to a land unit standing in the province.
void CMapViewIdler::SelectProvince(int id)
{
    if (m_Selection == nullptr)
        return;
    const std::vector<CGraphicalProvince*>& entries = m_Map->GetProvinceManager().GetProvinceEntries();
    m_Selection->Select(id > 0 && static_cast<std::size_t>(id) < entries.size() ? entries[static_cast<std::size_t>(id)]
                                                                                 : nullptr,
                        FindObjectById(m_PickedUnit));
}

void CMapViewIdler::Update(bool)
{
    if (m_Keyboard != nullptr)
        m_Keyboard->Update();
    if (m_Mouse != nullptr)
        m_Mouse->Update();
    std::vector<SInputEvent> events;
    // The queue is swapped out before it is walked, so an event arriving during the handling waits
    // for the next frame and cannot disturb the loop.
    events.swap(m_Events);
    // The test window's widgets see the input first; what they leave is the map's.
    if (m_ChartWindow != nullptr && m_Gui != nullptr)
        m_Gui->DispatchInput(m_Mouse, m_Keyboard, events);
    for (const SInputEvent& event : events)
    {
        if (event.m_Keyboard && event.m_Message == MESSAGE_KEY_DOWN && event.m_Key == VK_ESCAPE)
            m_Application.PostQuitMessage(0);
        if (event.m_Keyboard && event.m_Message == MESSAGE_KEY_DOWN && event.m_Key == 'C')
            ToggleChartWindow();
        if (event.m_Keyboard && event.m_Message == MESSAGE_KEY_DOWN)
            HandleMapModeKey(event.m_Key, m_Keyboard != nullptr && m_Keyboard->IsDown(VK_SHIFT));
        if (event.m_Keyboard && event.m_Message == MESSAGE_KEY_DOWN && event.m_Key == 'V' && m_Mouse != nullptr)
            ViewAsOwnerAt(m_Mouse->GetPosition().m_X, m_Mouse->GetPosition().m_Y);
        if (event.m_Keyboard && event.m_Message == MESSAGE_KEY_DOWN && event.m_Key == 'M' && m_Mouse != nullptr)
            ToggleSampleModelsAt(m_Mouse->GetPosition().m_X, m_Mouse->GetPosition().m_Y);
        // The inner call runs first: it picks and remembers the unit, and its result is the
        // province to select.
        if (!event.m_Keyboard && event.m_Mouse != nullptr && event.m_Action == INPUT_ACTION_PRESSED &&
            event.m_Button == INPUT_BUTTON_LEFT)
            SelectProvince(LogPickedProvince(event.m_Mouse->GetPosition().m_X, event.m_Mouse->GetPosition().m_Y));
    }
    // Input has been handled by now even when the device is not ready; only the camera and the
    // drawing are skipped. The last time is not advanced either, so the gap counts in the next
    // drawn frame.
    if (m_Graphics == nullptr || !m_Graphics->CheckDevice())
        return;
    const double now = m_Graphics->GetClock().GetTime();
    // A negative last time means no frame has been timed, and the camera then gets 0 seconds.
    // Later, times of 10.00 and 10.02 give 0.02.
    const auto seconds = static_cast<float>(m_LastTime < 0.0 ? 0.0 : now - m_LastTime);
    m_LastTime = now;
    // Whole notches only: a delta of 240 gives 2, -120 gives -1 and 100 gives 0.
    const int wheel = m_Mouse != nullptr ? m_Mouse->GetWheelDelta() / WHEEL_NOTCH : 0;
    MoveCamera(seconds, wheel);
    Draw();
    m_Graphics->Present();
    m_Graphics->UpdateTimedObjects();
}

void CMapViewIdler::Draw()
{
    if (m_Graphics == nullptr || !m_Graphics->HasDevice())
        return;
    CDevice& device = *m_Graphics->GetDevice();
    if (m_Map != nullptr)
        m_Map->Update();
    if (m_ChartWindow != nullptr)
        m_ChartWindow->Update();
    // The viewport is set anew for each frame from the back buffer's current size, so the drawing
    // covers all of it after a change of size.
    device.SetViewport({0, 0, static_cast<std::uint32_t>(device.GetBackBufferWidth()),
                        static_cast<std::uint32_t>(device.GetBackBufferHeight()), 0.0f, 1.0f});
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, CLEAR_COLOUR, 1.0f, 0);
    if (m_Map != nullptr)
    {
        CMapCamera& camera = m_Map->GetCamera();
        // The order is the layering: provinces, then icons, then the selection's marker and arrow,
        // with the GUI and the overlay last so that they come over the map.
        m_Map->RenderShadow();
        m_Map->GetProvinceManager().Draw(camera, camera);
        m_Map->RenderMapIcons();
        if (m_Selection)
            m_Selection->Draw(camera);
    }
    m_Graphics->RenderGui();
    m_Graphics->RenderOverlay();
    device.EndScene();
}
