// The position editor mode: what entering sets up, the frame, the map clicks,
// the selection of a province and leaving.

#include "application/nudge_idler.h"

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "application/map_camera.h"
#include "application/map_camera_input.h"
#include "application/orv_application.h"
#include "application/unit_map_graphics.h"
#include "console/console.h"
#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "graphics/3d_object_group.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/object_type.h"
#include "graphics/object_type_tables.h"
#include "gui/check_box.h"
#include "gui/gui.h"
#include "gui/radio_button_group.h"
#include "gui/window.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "map/building.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "mapobjects/orv_graphics.h"
#include "maprender/province_manager.h"
#include "maths/fixed_point.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/system.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <chrono>
#include <cstdio>
#include <cmath>
#include <thread>

namespace nudge_mode
{
constexpr const char* SAMPLE_ARMY_NAME = "Sample army";

// Used in the constructor's initialiser list to create the clock. Without an application the
// system's own instance is used, and it must exist by then because it is dereferenced.
CSystem& SystemOf(COrvApplication* application)
{
    return application != nullptr ? application->GetSystem() : *CSystem::GetInstance();
}
} // namespace nudge_mode

// Sets up what outlives a single window: the clock, the reload registration, the button glues and
// the choice group. The window, the sample army and the changes to the game state wait for Enter.
CNudgeIdler::CNudgeIdler(COrvApplication* application, CGraphics* graphics, CGui* gui, CGraphicalMap* map)
    : m_Application(application), m_Graphics(graphics), m_Gui(gui), m_Map(map),
      m_Clock(nudge_mode::SystemOf(application).CreateClock()), m_RootWindow(std::make_unique<C3dObjectGroup>()),
      m_ChoiceGlue(this, &CNudgeIdler::OnTargetChanged)
{
    m_Clock->Start();
    m_Reload.RegisterForReload(GUI_FILE, this);
    for (const SButtonBinding& binding : BUTTONS)
    {
        // One glue for each binding, in the table's order, because the window code finds a
        // button's glue by the button's index.
        auto glue = std::make_unique<CButtonObserverGlue<CNudgeIdler>>(this);
        glue->m_OnClick = binding.m_Handler;
        m_ButtonGlues.push_back(std::move(glue));
    }
    if (m_Gui != nullptr)
    {
        // Handed to the GUI as an element and kept here as a plain pointer; the destructor ends it
        // with Kill and not with delete.
        m_Choices = new CRadioButtonGroup(m_Gui, m_Graphics);
        m_Gui->AddElement(m_Choices);
    }
    if (CMapCamera* camera = GetCamera())
        camera->JumpTo(START_X, START_Z);
}

// The window goes first, since DestroyWindow still clears the choice group. Then the group drops
// m_ChoiceGlue, a member of this object, before it is killed.
CNudgeIdler::~CNudgeIdler()
{
    DestroyWindow();
    if (m_Choices != nullptr)
    {
        m_Choices->RemoveObserver(&m_ChoiceGlue);
        m_Choices->Clear();
        m_Choices->Kill();
    }
    m_Reload.UnregisterForReload();
    // Only a state that still points at this idler is reset, so another idler that has taken over
    // since keeps its place.
    if (CCurrentGameState* state = CCurrentGameState::Peek(); state != nullptr && state->GetInGameIdler() == this)
    {
        state->SetInGameIdler(nullptr);
        if (CMap* map = CMap::GetInstance())
            map->SetIdler(nullptr);
    }
    // The graphics must not keep the map's camera as current once the editor is gone; a camera set
    // by someone else stays.
    if (m_Graphics != nullptr && m_Map != nullptr && m_Graphics->GetCurrentCamera() == &m_Map->GetCamera())
        m_Graphics->SetCurrentCamera(nullptr);
}

CMapCamera* CNudgeIdler::GetCamera() const
{
    return m_Map != nullptr ? &m_Map->GetCamera() : nullptr;
}

// Takes the preferred country if it exists in full, otherwise the real tag that sorts first as
// text. Among SWE, DEN and NOR that is DEN, whatever order the database lists them in. With no
// real country the result is invalid, which OwnUnownedLand tests for.
CCountryTag CNudgeIdler::ChooseSubstituteTag()
{
    const CCountryDataBase& countries = CCountryDataBase::GetInstance();
    const CCountryTag preferred = countries.GetTag(PREFERRED_TAG);
    if (preferred.IsValid() && preferred.IsReal() && preferred.GetCountry() != nullptr)
        return preferred;
    CCountryTag first;
    for (const CCountry* country : countries.GetCountries())
    {
        if (country == nullptr)
            continue;
        const CCountryTag& tag = country->GetTag();
        if (tag.IsValid() && tag.IsReal() && (!first.IsValid() || tag.ToString() < first.ToString()))
            first = tag;
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "The position editor has no country " << PREFERRED_TAG << "; "
                                     << (first.IsValid() ? first.ToString() : std::string("no country"))
                                     << " stands in for it" << std::endl;
    return first;
}

// The wait lets the loading text be read; a clock that does not run (the
// tests') does not wait.
void CNudgeIdler::WaitOnClock(double seconds) const
{
    if (!m_Clock->IsRunning())
        return;
    const double start = m_Clock->GetTime();
    // The clock is read again after each nap, so the wait can run slightly over; the calling
    // thread is held up for the whole time.
    while (m_Clock->GetTime() - start < seconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The order matters: the types are loaded before the window is built, the tag is chosen before the
// army and the land that use it, and the land has its owner before PrepareMap draws it.
void CNudgeIdler::Enter()
{
    COrvIdler::Enter();
    if (auto* graphics = dynamic_cast<COrvGraphics*>(m_Graphics))
        graphics->DrawLoadingText(LOADING_TEXT, false);
    // The front end's types stay, and the map's in-game types join them.
    if (m_Graphics != nullptr)
    {
        m_Graphics->GetTypes().LoadTypesOfGroup(LOAD_GROUP_FRONTEND);
        m_Graphics->GetTypes().LoadTypesOfGroup(LOAD_GROUP_INGAME);
    }
    // Waits only when the graphics are of the kind that drew the loading text above.
    if (dynamic_cast<COrvGraphics*>(m_Graphics) != nullptr)
        WaitOnClock(ENTRY_WAIT_SECONDS);
    if (m_Graphics != nullptr && m_Map != nullptr)
        m_Graphics->SetCurrentCamera(&m_Map->GetCamera());
    // The console is kept for later entries and starts closed.
    if (m_Console == nullptr && m_Gui != nullptr)
    {
        m_Console = std::make_unique<CConsole>(*m_Gui, m_RootWindow.get());
        if (m_Console->IsOpen())
            m_Console->Toggle();
    }
    m_SubstituteTag = ChooseSubstituteTag();
    MakeSampleArmy();
    CCurrentGameState& state = CCurrentGameState::Get();
    // Both the game state and the map now point at this idler; the destructor takes both back.
    state.SetInGameIdler(this);
    if (CMap* map = CMap::GetInstance())
        map->SetIdler(this);
    OwnUnownedLand();
    state.SetLocalTag(m_SubstituteTag);
    if (m_Window == nullptr)
        BuildWindow();
    if (m_Choices != nullptr)
    {
        // On the first entry the choice is made before the glue is attached, so OnTargetChanged
        // does not run for it. Removing the glue before adding it keeps a single registration when
        // the mode is entered again.
        m_Choices->Select(TEXT_CHOICE);
        m_Choices->RemoveObserver(&m_ChoiceGlue);
        m_Choices->AddObserver(&m_ChoiceGlue);
    }
    PrepareMap();
}

// Makes the army once: later calls return because m_SampleArmy is set. Without a country for the
// substitute tag there is no army, and MoveSampleArmyTo then does nothing.
void CNudgeIdler::MakeSampleArmy()
{
    CCountry* country = m_SubstituteTag.GetCountry();
    if (country == nullptr || m_SampleArmy != nullptr)
        return;
    auto army = std::make_unique<CArmy>();
    army->RegisterId(CUnit::TakeNewId());
    army->SetName(nudge_mode::SAMPLE_ARMY_NAME);
    // The country takes ownership of the army, and the editor keeps only a plain pointer to the
    // unit it gets back.
    CUnit& added = country->AddUnit(std::move(army));
    added.SetOwner(m_SubstituteTag);
    m_SampleArmy = &added;
    if (m_Map != nullptr)
        if (CUnitMapGraphics* graphics = m_Map->GetUnitGraphics())
            graphics->Build(added);
}

// Gives land without an owner to the substitute country. Provinces that already have an owner, sea
// provinces and ids below 1 are left as they are.
void CNudgeIdler::OwnUnownedLand()
{
    if (!m_SubstituteTag.IsValid())
        return;
    CCurrentGameState& state = CCurrentGameState::Get();
    for (CProvince* province : state.GetProvinces())
    {
        if (province == nullptr || province->GetProvinceID() < 1 || province->GetOwner().IsValid())
            continue;
        const CProvinceTemplate* place = province->GetTemplate();
        if (place != nullptr && place->IsLand())
            province->ChangeOwnerAndController(m_SubstituteTag, state.GetDate(), false, false, true);
    }
}

// Every province drawn afresh with its owner, the names placed and the
// building models put up for the new owners.
void CNudgeIdler::PrepareMap()
{
    // Runs even without a graphical map, and before the refresh that draws the provinces.
    CCurrentGameState::Get().UpdateIntel();
    if (m_Map == nullptr)
        return;
    CProvinceManager& provinces = m_Map->GetProvinceManager();
    provinces.RefreshProvinceModels(*m_Map);
    m_Map->RefreshProvinceTextures(false);
}

// Reports unsaved work but does not write it. m_Unsaved holds ids, so a province changed five
// times counts as one. Leaving the mode then asks the application to quit.
void CNudgeIdler::Leave()
{
    COrvIdler::Leave();
    if (!m_Unsaved.empty())
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Leaving the position editor: " << m_Unsaved.size()
                                         << (m_Unsaved.size() == 1 ? " province" : " provinces")
                                         << " changed since the last save, not written" << std::endl;
    if (m_Application != nullptr)
        m_Application->PostQuitMessage(0);
}

// Events are only queued here; the next Update hands them to the GUI and then to the map.
void CNudgeIdler::OnInput(const SInputEvent& event)
{
    m_Events.push_back(event);
}

// One frame in a fixed order: the GUI sees the input before the map does, the camera reads the
// keys before the keyboard is updated, and drawing comes last so that it shows this frame's
// changes.
void CNudgeIdler::Update(bool frame)
{
    COrvIdler::Update(frame);
    const double now = m_Clock->GetTime();
    const auto seconds = static_cast<float>(now - m_LastFrame);
    m_LastFrame = now;

    CKeyboard* keyboard = GetKeyboard();
    std::vector<SInputEvent> events = TakeFrameInput(m_Events);
    if (m_Gui != nullptr)
        m_Gui->DispatchInput(GetMouse(), keyboard, events);
    // Comes after the GUI's turn, so that mouse events the GUI has marked as handled are not taken
    // as map clicks too.
    HandleEvents(events);
    UpdateCamera(seconds);
    if (keyboard != nullptr)
        keyboard->Update();
    Render();
}

void CNudgeIdler::HandleEvents(std::vector<SInputEvent>& events)
{
    for (SInputEvent& event : events)
    {
        // Tested before m_Handled, so the console key works even if the GUI has already used the
        // event.
        if (event.m_Keyboard != 0)
        {
            // Only the low byte is compared, so a key value of 0x129 counts as 0x29.
            if ((event.m_Key & 0xFF) == CONSOLE_KEY)
                ToggleConsole();
            continue;
        }
        if (event.m_Handled)
            continue;
        // A release counts only after an unhandled press has armed it, and it disarms again, so
        // one press gives at most one map click.
        if (event.m_Button == INPUT_BUTTON_LEFT && event.m_Action == INPUT_ACTION_PRESSED)
            m_ClickArmed = true;
        else if (event.m_Button == INPUT_BUTTON_LEFT && event.m_Action == INPUT_ACTION_RELEASED && m_ClickArmed)
        {
            m_ClickArmed = false;
            HandleMapRelease();
        }
        else if (event.m_Button == INPUT_BUTTON_WHEEL)
            if (CMapCamera* camera = GetCamera(); camera != nullptr && !camera->IsZoomBlocked())
                camera->SetWheelPending();
    }
}

void CNudgeIdler::ToggleConsole()
{
    if (m_Console != nullptr)
        m_Console->Toggle();
}

// Asks two separate questions about the cursor: which province is picked, and which map point lies
// under it. The id stays 0 when nothing is picked, and ClickMap uses the coordinates only when
// onMap is true.
void CNudgeIdler::HandleMapRelease()
{
    const CMouse* mouse = GetMouse();
    if (m_Map == nullptr || mouse == nullptr)
        return;
    const SMousePoint at = mouse->GetPosition();
    int provinceId = 0;
    const CSelection nothing;
    m_Map->PickSelectable(static_cast<float>(at.m_X), static_cast<float>(at.m_Y), nothing, provinceId);
    float mapX = 0.0f;
    float mapZ = 0.0f;
    const bool onMap = m_Map->GetCamera().GetMapPointUnderCursor(at.m_X, at.m_Y, mapX, mapZ);
    ClickMap(provinceId, onMap, mapX, mapZ);
}

void CNudgeIdler::UpdateCamera(float seconds)
{
    CMapCamera* camera = GetCamera();
    if (camera == nullptr)
        return;
    // An inactive application leaves the camera where it is. Without an application object the
    // camera still moves.
    if (m_Application != nullptr && !m_Application->IsActive())
        return;
    SMapCameraInput input = ReadMapCameraInput(GetKeyboard(), GetMouse(), m_Gui, true);
    // Tells the camera when a visible focused element, such as a text field, has the keyboard.
    input.m_GuiOwnsKeyboard = m_Gui != nullptr && m_Gui->HasVisibleFocus();
    if (input.m_Wheel != 0)
        camera->SetWheelPending();
    std::vector<SMapCameraKey> keys{SMapCameraKey{1, 1, 0, false}};
    camera->Update(input, keys, seconds);
}

void CNudgeIdler::Render()
{
    // Every early return comes before BeginScene, so each scene that is begun is also ended and
    // presented.
    if (m_Graphics == nullptr || !m_Graphics->CheckDevice() || !m_Graphics->HasDevice())
        return;
    CDevice& device = *m_Graphics->GetDevice();
    if (m_Map != nullptr)
        m_Map->Update();
    // Set before the clear, so that the frame covers the whole back buffer whatever viewport was
    // used last.
    device.SetViewport({0, 0, static_cast<std::uint32_t>(device.GetBackBufferWidth()),
                        static_cast<std::uint32_t>(device.GetBackBufferHeight()), 0.0f, 1.0f});
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, CLEAR_COLOUR, 1.0f, 0);
    if (m_Map != nullptr)
    {
        CMapCamera& camera = m_Map->GetCamera();
        // The shadow pass comes before the provinces, the icons lie over them, and the GUI follows
        // so that the window and the console stay on top of the map.
        m_Map->RenderShadow();
        m_Map->GetProvinceManager().Draw(camera, camera);
        m_Map->RenderMapIcons();
    }
    m_Graphics->RenderGui();
    m_Graphics->RenderOverlay();
    device.EndScene();
    m_Graphics->Present();
    m_Graphics->UpdateTimedObjects();
}

// The first click on a province selects it; a further click inside it places the current target. A
// click on another province changes the selection, and one on nothing clears it.
void CNudgeIdler::ClickMap(int provinceId, bool onMap, float mapX, float mapZ)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    CProvince* picked = provinceId > 0 ? state.GetProvince(provinceId) : nullptr;
    // This case comes first because the naval base belongs on a sea pixel outside its province,
    // and such a click would otherwise select the sea.
    if (m_Target == TARGET_BUILDING && m_Selected != nullptr && m_SelectedBuilding != nullptr &&
        m_SelectedBuilding == &CBuildingDataBase::GetInstance().GetNavalBase())
    {
        PlaceNavalBase(onMap, mapX, mapZ);
        return;
    }
    if (picked != nullptr && picked == m_Selected)
    {
        if (onMap)
            ClickInSelectedProvince(mapX, mapZ);
        return;
    }
    // The old province's building models are taken down while m_Selected still points at it.
    if (m_Selected != nullptr)
        HideProvinceBuildings(*m_Selected);
    if (picked != nullptr && picked->GetTemplate() != nullptr)
        SelectProvince(*picked);
    else
        Deselect();
}

// The naval base goes to a sea pixel beside its province; a land pixel is
// no place for it and changes nothing, and a click off the map deselects.
void CNudgeIdler::PlaceNavalBase(bool onMap, float mapX, float mapZ)
{
    const CMap* map = CMap::GetInstance();
    // Floor and not a plain cast: 812.7 gives 812 either way, but -0.4 gives -1 where a cast would
    // give pixel 0.
    const int x = static_cast<int>(std::floor(mapX));
    const int z = static_cast<int>(std::floor(mapZ));
    const int under = onMap && map != nullptr ? map->GetProvinceAtPixel(x, z) : 0;
    // Zero covers a click off the map, a pixel without a province and a missing map, so map is not
    // null after this return.
    if (under == 0)
    {
        HideProvinceBuildings(*m_Selected);
        Deselect();
        return;
    }
    if (!map->IsSea(under))
        return;
    CProvinceTemplate* place = GetSelectedTemplate();
    const int index = m_SelectedBuilding->GetIndex();
    // The template can be used without a check: ClickMap has tested m_Selected, and SelectProvince
    // turns away provinces without one.
    std::vector<CMapPoint>& positions = place->GetPosition().GetBuildingPositions();
    if (index < 0 || static_cast<std::size_t>(index) >= positions.size())
        return;
    positions[static_cast<std::size_t>(index)].Set(static_cast<float>(x), static_cast<float>(z));
    // Stored before the buildings are shown, because ShowProvinceBuildings skips the naval base
    // while the port's sea zone is 0.
    place->GetPosition().SetPortSeaZone(under);
    ShowProvinceBuildings(*m_Selected);
    // The pixel was just found to be sea, so the warning can go without another lookup.
    ShowElement(WARNING, false);
    SetText("nudge_x", std::to_string(x));
    SetText("nudge_z", std::to_string(z));
    MarkChanged();
}

// City, text and building keep the exact point while the unit gets the whole pixel. The window
// shows whole pixels for all of them: a label put at 812.7 reads 812 until a nudge shows three
// decimals.
void CNudgeIdler::ClickInSelectedProvince(float mapX, float mapZ)
{
    if (mapX < 1.0f || mapZ < 1.0f)
        return;
    CProvinceTemplate* place = GetSelectedTemplate();
    if (place == nullptr)
        return;
    CProvincePosition& position = place->GetPosition();
    const CMap* map = CMap::GetInstance();
    const int x = static_cast<int>(mapX);
    const int z = static_cast<int>(mapZ);
    switch (m_Target)
    {
    case TARGET_CITY:
        position.GetCityPosition().Set(mapX, mapZ);
        break;
    case TARGET_UNIT:
        place->SetUnitPosition(x, z, map != nullptr ? map->GetHeight() : 0);
        MoveSampleArmyTo(*m_Selected);
        break;
    case TARGET_TEXT:
        position.GetTextPosition().Set(mapX, mapZ);
        RefreshLabel();
        break;
    case TARGET_BUILDING:
        // A negative index becomes a huge unsigned value, so this one comparison refuses both ends
        // of the range.
        if (m_SelectedBuilding != nullptr &&
            static_cast<std::size_t>(m_SelectedBuilding->GetIndex()) < position.GetBuildingPositions().size())
            position.GetBuildingPositions()[static_cast<std::size_t>(m_SelectedBuilding->GetIndex())].Set(mapX, mapZ);
        ShowProvinceBuildings(*m_Selected);
        break;
    default:
        return;
    }
    MarkChanged();
    SetText("nudge_x", std::to_string(x));
    SetText("nudge_z", std::to_string(z));
}

void CNudgeIdler::SelectProvince(CProvince& province)
{
    const CProvinceTemplate* place = province.GetTemplate();
    if (place == nullptr)
        return;
    // Shown first: an element shown inside a hidden window stays hidden.
    if (m_Window != nullptr)
        m_Window->Show();
    if (place->IsLand())
        SelectLandProvince(province);
    else
        SelectSeaProvince(province);
    // Comes last because it marks the template of m_Selected, which the two calls above set.
    MarkRedraw();
}

void CNudgeIdler::SelectLandProvince(CProvince& province)
{
    MoveSampleArmyTo(province);
    // The first province ever picked starts with the label as target; later ones keep the target
    // already in use.
    if (m_Target == TARGET_NONE)
    {
        m_Target = TARGET_TEXT;
        if (m_Choices != nullptr)
            m_Choices->Select(TEXT_CHOICE);
    }
    const CCountry* owner = province.GetOwner().GetCountry();
    // The city choice is open only for the province that is its owner's capital.
    const bool capital = owner != nullptr && owner->GetCapitalLocation() == &province;
    if (m_Window != nullptr)
    {
        if (CCheckBox* city = m_Window->FindCheckBox(CITY_CHOICE))
            city->SetEnabled(capital);
        if (CCheckBox* unit = m_Window->FindCheckBox(UNIT_CHOICE))
            unit->SetEnabled(true);
    }
    ShowElement(WARNING, false);
    ShowRotationRow(false);
    // Set before the calls below, since ShowNavalBaseWarning and OnTargetChanged read the
    // selection and not the parameter.
    m_Selected = &province;
    if (province.GetTemplate()->IsCoastalLand())
        ShowNavalBaseWarning();
    SetText("nudge_name", province.GetName());
    const CPoint<int>& base = province.GetTemplate()->GetPosition().GetCentre();
    ShowCoordinates(static_cast<float>(base.m_X), static_cast<float>(base.m_Y));
    // Called directly because the province has changed while the choice may not have, in which
    // case the group has nothing to report. It brings the buttons, the rotation and the building
    // models in line with the new province.
    OnTargetChanged();
}

// Unlike the land case, the sample army stays where it is and the unit choice is switched off. The
// coordinates shown are those of the sea's label.
void CNudgeIdler::SelectSeaProvince(CProvince& province)
{
    if (m_Target == TARGET_NONE)
    {
        m_Target = TARGET_TEXT;
        if (m_Choices != nullptr)
            m_Choices->Select(TEXT_CHOICE);
    }
    ShowElement(WARNING, false);
    m_Selected = &province;
    if (m_Window != nullptr)
        if (CCheckBox* unit = m_Window->FindCheckBox(UNIT_CHOICE))
            unit->SetEnabled(false);
    const CProvincePosition& position = province.GetTemplate()->GetPosition();
    SetText("nudge_name", province.GetName());
    ShowCoordinates(position.GetTextPosition().GetX(), position.GetTextPosition().GetY());
    char rotation[32];
    std::snprintf(rotation, sizeof(rotation), "%.3f", static_cast<double>(position.GetTextRotation()));
    SetText("nudge_rotation", rotation);
}

// Callers take the province's building models down first, as the pointer to it is lost here. The
// target is kept, so the next province opens with the same choice.
void CNudgeIdler::Deselect()
{
    ShowElement(WARNING, false);
    ShowRotationRow(false);
    m_Selected = nullptr;
    if (m_Window != nullptr)
        m_Window->Hide();
}

void CNudgeIdler::MoveSampleArmyTo(CProvince& province)
{
    if (m_SampleArmy != nullptr)
        m_SampleArmy->SetLocation(&province);
}

// Each edit ends here: the id goes into the set that OnSave clears and Leave counts, and the
// province is flagged for redrawing.
void CNudgeIdler::MarkChanged()
{
    if (m_Selected == nullptr)
        return;
    m_Unsaved.insert(m_Selected->GetProvinceID());
    MarkRedraw();
}

// Can be const because the flag is set on the template and not on the idler.
void CNudgeIdler::MarkRedraw() const
{
    if (CProvinceTemplate* place = GetSelectedTemplate())
        place->SetBuildingsChanged(true);
}

// A result other than null also means that m_Selected is set, and the editing methods rely on this
// when they dereference it.
CProvinceTemplate* CNudgeIdler::GetSelectedTemplate() const
{
    return m_Selected != nullptr ? m_Selected->GetTemplate() : nullptr;
}

std::vector<const CBuilding*> CNudgeIdler::GetMapBuildingTypes()
{
    std::vector<const CBuilding*> types;
    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    // Starts at 1 because index 0 stands for no building: with a count of 20, indices 1 to 19 are
    // tried, and null entries and types not on the map are left out.
    for (int index = 1; index < buildings.GetCount(); ++index)
        if (const CBuilding* type = buildings.GetAt(index); type != nullptr && type->IsOnMap())
            types.push_back(type);
    return types;
}

// Puts up models by giving the province building levels and then refreshing its map entry. An
// inland province gets every map type at level 1; a coastal one gets only the naval base, and that
// only with a port sea zone.
void CNudgeIdler::ShowProvinceBuildings(CProvince& province) const
{
    const CProvinceTemplate* place = province.GetTemplate();
    const bool coastal = place != nullptr && place->IsCoastalLand();
    const CBuilding* navalBase = &CBuildingDataBase::GetInstance().GetNavalBase();
    for (const CBuilding* type : GetMapBuildingTypes())
    {
        // Only a province with a port may hold a naval base.
        if (type == navalBase && (place == nullptr || place->GetPortSeaZone() == 0))
            continue;
        // For a coastal province the other types are set to zero and not skipped, which also
        // clears any level left from before.
        const bool shown = !coastal || type == navalBase;
        province.SetBuildingLevel(*type, shown ? CFixedPoint(1) : CFixedPoint(), false);
    }
    if (m_Map == nullptr)
        return;
    const auto& entries = m_Map->GetProvinceManager().GetProvinceEntries();
    const auto id = static_cast<std::size_t>(province.GetProvinceID());
    // The entries are indexed by province id and may have gaps, so both the range and the pointer
    // are checked before the refresh.
    if (id < entries.size() && entries[id] != nullptr)
        m_Map->RefreshCapitalAndBuildings(*entries[id], province);
}

// Sets the levels to zero; it does not bring back the levels the province had before it was
// selected.
void CNudgeIdler::HideProvinceBuildings(CProvince& province) const
{
    const CProvinceTemplate* place = province.GetTemplate();
    const CBuilding* navalBase = &CBuildingDataBase::GetInstance().GetNavalBase();
    for (const CBuilding* type : GetMapBuildingTypes())
        if (type != navalBase || (place != nullptr && place->GetPortSeaZone() != 0))
            province.SetBuildingLevel(*type, CFixedPoint(), false);
    if (m_Map == nullptr)
        return;
    const auto& entries = m_Map->GetProvinceManager().GetProvinceEntries();
    const auto id = static_cast<std::size_t>(province.GetProvinceID());
    if (id < entries.size() && entries[id] != nullptr)
        m_Map->RefreshCapitalAndBuildings(*entries[id], province);
}
