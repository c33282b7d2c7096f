// The map modes of the in-game shell: the handlers, the stack, the temporary
// modes and the per-frame refresh.

#include "application/map_mode_switch.h"

#include "application/graphical_map.h"
#include "application/orv_idler.h"
#include "console/console_shell_state.h"
#include "gui/button.h"
#include "gui/window.h"
#include "map/map.h"
#include "maprender/province_manager.h"
#include "net/session.h"
#include "orders/air_combat_orders.h"
#include "persistence/id_registry.h"
#include "persistence/reference_object.h"
#include "rules/game_settings.h"
#include "sound/sound_configurator.h"
#include "unitcommands/expedition_commands.h"
#include "units/theatre.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

// The same refresh bit has a name here and another in the player screens; the build stops if the
// two values drift apart.
static_assert(CMapModeSwitch::REFRESH_TEXTURES == CPlayerScreen::REFRESH_PICTURE);

namespace
{
// The switch whose air mode the air missions refresh: the newest one with a
// graphical map.
CMapModeSwitch* g_AirRefreshSwitch = nullptr;

// Finds its switch through the global at each call, so it does nothing once that switch is gone.
void RefreshShownAirMode()
{
    if (g_AirRefreshSwitch != nullptr)
        g_AirRefreshSwitch->RefreshAirMode();
}

// The handled modes are one unbroken run of the enumeration and two that are named singly, so a
// mode added inside the run counts as handled by its position.
bool HasHandler(int mode)
{
    return (mode >= MAPMODE_TERRAIN && mode <= MAPMODE_TERRAIN_TYPE) || mode == MAPMODE_AIR || mode == MAPMODE_NAVAL;
}

// The number of the mode's button ("mapmode_11" is 11); 0 for none.
int ButtonNumber(int mode)
{
    const char* button = GetMapModeInfo(mode).m_Button;
    if (button == nullptr)
        return 0;
    // Skips the prefix by its length without comparing it, so each button name in the mode table
    // has to begin with BUTTON_PREFIX.
    return std::atoi(button + std::strlen(CMapModeSwitch::BUTTON_PREFIX));
}

// The GUI draws a button from its state every frame: a button keeps the
// selected frame by staying down. A disabled button keeps its look.
void ShowButtonFrame(CWindow& window, int number, bool selected)
{
    // A missing button and a control of another class both give null and are passed over.
    auto* button =
        dynamic_cast<CButton*>(window.FindButton(CMapModeSwitch::BUTTON_PREFIX + std::to_string(number)));
    if (button == nullptr)
        return;
    button->SetStayDown(selected);
    if (button->IsDisabled())
        return;
    button->SetState(selected ? CButton::STATE_PRESSED : CButton::STATE_IDLE);
    button->ApplyState(nullptr);
}
} // namespace

CMapModeSwitch::CMapModeSwitch(IMapModeHost& host, CGraphicalMap* graphicalMap, CMap* map)
    : m_Host(host), m_GraphicalMap(graphicalMap), m_Map(map)
{
    // Without a graphical map the switch registers nowhere, but it still keeps the mode and the
    // stack.
    if (m_GraphicalMap == nullptr)
        return;
    m_GraphicalMap->GetProvinceManager().SetMapModeShell(this);
    g_AirRefreshSwitch = this;
    SetAirMapRefresh(&RefreshShownAirMode);
}

CMapModeSwitch::~CMapModeSwitch()
{
    // A newer switch may have registered since. Each registration is taken down only while it
    // still points here, so destroying an older switch leaves the newer one's in place.
    if (g_AirRefreshSwitch == this)
    {
        g_AirRefreshSwitch = nullptr;
        SetAirMapRefresh(nullptr);
    }
    if (m_GraphicalMap != nullptr && &m_GraphicalMap->GetProvinceManager().GetMapModeShell() == this)
        m_GraphicalMap->GetProvinceManager().SetMapModeShell(nullptr);
}

void CMapModeSwitch::PlayClick() const
{
    CSoundConfigurator::PlayUnlessPlaying("click");
}

// Compares the new mode with m_Mode, so it has to run before SetCurrentMode overwrites the old
// one. Going from air to naval drops the air icons and circles; running the air mode again drops
// nothing.
void CMapModeSwitch::ReleaseIconsLeaving(int mode)
{
    if (m_GraphicalMap == nullptr)
        return;
    CProvinceManager& manager = m_GraphicalMap->GetProvinceManager();
    if (m_Mode == MAPMODE_AIR && mode != MAPMODE_AIR)
    {
        manager.ReleaseAirIcons();
        manager.ReleaseAreaCircles();
    }
    if (m_Mode == MAPMODE_NAVAL && mode != MAPMODE_NAVAL)
        manager.ReleaseNavalIcons();
}

// Writes the mode here and in the map together, so that the two agree.
void CMapModeSwitch::SetCurrentMode(int mode)
{
    m_Mode = mode;
    if (m_Map != nullptr)
        m_Map->SetMapMode(mode);
}

// The options belong to the settings singleton and stay as written until another mode, or
// ResetToTerrain, replaces them.
void CMapModeSwitch::WriteRenderingOptions(int mode)
{
    const SMapModeInfo& info = GetMapModeInfo(mode);
    CMapRenderingOptions& options = CSettings::GetInstance().GetMapRenderingOptions();
    options.m_MapModeFlag = GetMapModeFlag(mode);
    options.m_MapModeLayerMask = info.m_LayerMask;
    options.m_MapMode = info.m_RenderMapMode;
}

// The terrain keeps the supply depots as they were; the air missions' mode
// keeps both.
void CMapModeSwitch::WriteMarkerFlags(int mode)
{
    if (m_GraphicalMap == nullptr || mode == MAPMODE_KEEP_COLORS)
        return;
    if (mode != MAPMODE_TERRAIN)
        m_GraphicalMap->SetSupplyDepotLayer(mode == MAPMODE_SUPPLY);
    m_GraphicalMap->SetWeatherLayer(mode == MAPMODE_WEATHER);
}

void CMapModeSwitch::CallRendererOperations(int mode)
{
    if (m_GraphicalMap == nullptr)
        return;
    CProvinceManager& manager = m_GraphicalMap->GetProvinceManager();
    // Supply and victory points have fills of their own and return early. The other modes share
    // the general fill at the end, the air and naval modes after making their icons.
    switch (mode)
    {
    case MAPMODE_SUPPLY:
        // The supply mode shows the depot overlays instead of hiding them.
        manager.ShowProvinceOverlays();
        manager.FillSupplyMapMode();
        return;
    case MAPMODE_VICTORY_POINTS:
        manager.FillVictoryPointMapMode();
        manager.HideProvinceOverlays();
        return;
    case MAPMODE_AIR:
        // The creators make only the missing icons and replace the circles,
        // so every call may make them.
        manager.BuildAirIcons();
        manager.BuildAreaCircles();
        break;
    case MAPMODE_NAVAL: manager.BuildNavalIcons(); break;
    default: break;
    }
    manager.HideProvinceOverlays();
    manager.FillMapMode(mode);
}

void CMapModeSwitch::RefreshTextures()
{
    if (m_GraphicalMap != nullptr)
        m_GraphicalMap->RefreshProvinceTextures(false);
}

void CMapModeSwitch::MarkChanged()
{
    if (m_GraphicalMap != nullptr)
        m_GraphicalMap->SetRedraw();
}

// The full way into a mode, as from its button: click, painting, button frames. False means the
// mode has no handler and nothing was changed.
bool CMapModeSwitch::RunHandler(int mode)
{
    if (!HasHandler(mode))
        return false;
    if (mode == MAPMODE_THEATRE)
    {
        RunTheatreHandler();
        return true;
    }
    // Tested before ApplyMode, which overwrites m_Mode. Running the current mode again, as the
    // refreshes do, is therefore silent.
    if (mode != m_Mode)
        PlayClick();
    ApplyMode(mode);
    UpdateMapModeButtons(ButtonNumber(mode));
    return true;
}

// The order matters: icons are released while m_Mode still names the mode being left, and the
// textures are refreshed after the options, layers and fills have been set. It plays no click and
// leaves the buttons alone, so modes without a handler can be entered through it as well.
void CMapModeSwitch::ApplyMode(int mode)
{
    ReleaseIconsLeaving(mode);
    SetCurrentMode(mode);
    WriteRenderingOptions(mode);
    WriteMarkerFlags(mode);
    CallRendererOperations(mode);
    RefreshTextures();
    MarkChanged();
}

// The theatres take their colours from the theatre refresh.
void CMapModeSwitch::RunTheatreHandler()
{
    if (m_Mode != MAPMODE_THEATRE)
        PlayClick();
    ReleaseIconsLeaving(MAPMODE_THEATRE);
    // Has to come before RefreshTheatreMapMode, which returns at once unless the theatre mode is
    // already current.
    SetCurrentMode(MAPMODE_THEATRE);
    WriteRenderingOptions(MAPMODE_THEATRE);
    RefreshTheatreMapMode();
    UpdateMapModeButtons(ButtonNumber(MAPMODE_THEATRE));
    MarkChanged();
}

bool CMapModeSwitch::IsContinentPainting() const
{
    return GetConsoleShellState().m_PaintContinents;
}

// Paints the current mode again without click or button changes; a mode without a handler is left
// as it is.
void CMapModeSwitch::Recolour()
{
    if (!HasHandler(m_Mode))
        return;
    if (m_Mode == MAPMODE_THEATRE)
    {
        RefreshTheatreMapMode();
        MarkChanged();
        return;
    }
    ApplyMode(m_Mode);
}

bool CMapModeSwitch::RunHandlerOfButton(const std::string& buttonName)
{
    const int mode = FindMapModeByButton(buttonName);
    // A negative mode means that no mode has this button, and the handler is not tried.
    return mode >= 0 && RunHandler(mode);
}

void CMapModeSwitch::UpdateMapModeButtons(int number)
{
    if (m_GraphicalMap != nullptr &&
        CSettings::GetInstance().GetMapRenderingOptions().IsLayerVisible(CMapRenderingOptions::LAYER_TREES))
    {
        // Each slot's quad is overwritten before UpdateTrees runs, so the update does not see the
        // earlier assignment.
        CProvinceManager& trees = m_GraphicalMap->GetProvinceManager();
        for (CProvinceManager::STreeSlot& slot : trees.GetTreeSlots())
            slot.m_Quad = -1;
        trees.UpdateTrees();
    }
    CWindow* window = m_Host.FindMapModeButtonWindow();
    if (window == nullptr)
        return;
    // All frames are released before one is pressed, so at most one button looks selected.
    // BUTTON_COUNT must reach the highest number in the mode table, or a button beyond it would
    // stay down after its mode is left.
    for (int button = 1; button <= BUTTON_COUNT; ++button)
        ShowButtonFrame(*window, button, false);
    ShowButtonFrame(*window, number, true);
}

// Only the icons of the modes left and entered change.
void CMapModeSwitch::SetMapMode(int mode)
{
    ReleaseIconsLeaving(mode);
    if (m_GraphicalMap != nullptr)
    {
        CProvinceManager& manager = m_GraphicalMap->GetProvinceManager();
        if (mode == MAPMODE_AIR)
        {
            manager.BuildAirIcons();
            manager.BuildAreaCircles();
        }
        else if (mode == MAPMODE_NAVAL)
            manager.BuildNavalIcons();
    }
    // Options, fills, textures and buttons are not touched here; a caller that wants them changed
    // does so itself, as ResetToTerrain does for the options.
    SetCurrentMode(mode);
}

void CMapModeSwitch::ResetToTerrain()
{
    SetMapMode(MAPMODE_TERRAIN);
    CMapRenderingOptions& options = CSettings::GetInstance().GetMapRenderingOptions();
    options.m_MapModeLayerMask = CMapRenderingOptions::ALL_LAYERS;
    options.m_MapMode = 0;
    options.m_MapModeFlag = false;
}

void CMapModeSwitch::PushMapMode()
{
    m_Stack.push_back(static_cast<MAPMODE>(m_Mode));
}

// With an empty stack the current mode stays. Otherwise the way back goes through RunHandler, so
// the map is painted and the buttons follow. GetMapModeToReturnTo may name another mode than the
// one popped.
void CMapModeSwitch::PopMapMode()
{
    if (m_Stack.empty())
        return;
    const int popped = m_Stack.back();
    m_Stack.pop_back();
    RunHandler(GetMapModeToReturnTo(popped));
}

// An object puts the deployment mode on top of the current one; null forgets the object and
// returns. Each object pushes once and each null pops once, so the calls have to come in pairs:
// from the political mode, an object pushes that mode, and the null after it pops it again.
void CMapModeSwitch::SetTargetObject(const CReferenceObject* object)
{
    if (object == nullptr)
    {
        m_TargetId = CID();
        PopMapMode();
        return;
    }
    PushMapMode();
    m_TargetId = object->GetId();
    ApplyMode(MAPMODE_DEPLOYMENT);
}

CReferenceObject* CMapModeSwitch::GetTargetObject() const
{
    // Only the id is kept and the object is looked up at each call, so no pointer to it is held
    // between frames.
    return m_TargetId.IsNull() ? nullptr : CIdRegistry::GetInstance().FindById(m_TargetId);
}

// No fill and no texture refresh follows, so the colours on show remain.
void CMapModeSwitch::SetMapModeFifteen()
{
    ReleaseIconsLeaving(MAPMODE_KEEP_COLORS);
    SetCurrentMode(MAPMODE_KEEP_COLORS);
    WriteRenderingOptions(MAPMODE_KEEP_COLORS);
}

void CMapModeSwitch::SetMapModeForObject(const CUnit* unit)
{
    if (unit == nullptr)
    {
        EndTheatreEditing();
        return;
    }
    // The unit is remembered by id and the current mode pushed, so that EndTheatreEditing can find
    // the one and return to the other.
    m_TheatreUnitId = unit->GetId();
    PushMapMode();
    ApplyMode(MAPMODE_THEATRE_EDIT);
}

void CMapModeSwitch::SetMapModeForSelection(bool on)
{
    if (!on)
    {
        SetMapModeForObject(nullptr);
        return;
    }
    // If the selected object is no unit, nothing is pushed and the mode stays.
    if (const auto* unit = dynamic_cast<const CUnit*>(m_Host.GetSelectedObject()))
        SetMapModeForObject(unit);
}

void CMapModeSwitch::EndTheatreEditing()
{
    PopMapMode();
    // Comes before the forgetting, which clears the unit id and the provinces that this call
    // reads.
    PostTheatreProvinces(GetTheatreEditUnit());
    ForgetTheatreEditing();
}

// The theatre is not changed here; a command goes to the session instead. An edit without picked
// provinces posts nothing, so it cannot empty a theatre.
void CMapModeSwitch::PostTheatreProvinces(const CUnit* unit)
{
    const CTheatre* theatre = unit != nullptr ? unit->GetTheatre() : nullptr;
    CSession* session = m_Host.GetSession();
    if (theatre != nullptr && !m_TheatreProvinces.empty() && session != nullptr)
        session->PostCommand(std::make_unique<CUpdateTheatreCommand>(theatre->GetId(), m_TheatreProvinces));
}

// Goes by the unit selected now, not by the one the editing began with. The picks are cleared even
// when nothing could be posted, and the mode stays.
void CMapModeSwitch::PostPickedTheatreProvinces()
{
    PostTheatreProvinces(dynamic_cast<const CUnit*>(m_Host.GetSelectedObject()));
    m_TheatreProvinces.clear();
}

void CMapModeSwitch::ForgetTheatreEditing()
{
    m_TheatreUnitId = CID();
    m_TheatreProvinces.clear();
    m_StartedByAlt = false;
}

const CUnit* CMapModeSwitch::GetTheatreEditUnit() const
{
    return m_TheatreUnitId.IsNull() ? nullptr : FindObjectById(m_TheatreUnitId);
}

// Picks count only while a unit is being edited. Repeats are dropped and the order of picking is
// kept: 7, 9, 7 gives {7, 9}.
void CMapModeSwitch::AddTheatreProvince(int provinceId)
{
    if (m_TheatreUnitId.IsNull() || provinceId <= 0 ||
        std::find(m_TheatreProvinces.begin(), m_TheatreProvinces.end(), provinceId) != m_TheatreProvinces.end())
        return;
    m_TheatreProvinces.push_back(provinceId);
}

bool CMapModeSwitch::HasSelectedUnits() const
{
    // A selection never mixes kinds: the first object answers for all.
    return dynamic_cast<const CUnit*>(m_Host.GetSelectedObject()) != nullptr;
}

// There are two ways to end. Editing begun with Alt lasts while the key is held, whatever is
// selected; otherwise it lasts while the first selected object is a unit of theatre level.
void CMapModeSwitch::CheckTheatreEditing()
{
    if (m_StartedByAlt)
    {
        if (!m_Host.IsAltKeyDown())
            EndTheatreEditing();
        return;
    }
    const auto* unit = dynamic_cast<const CUnit*>(m_Host.GetSelectedObject());
    if (unit == nullptr || unit->GetLevel() != LEVEL_THEATRE)
        EndTheatreEditing();
}

// Does for the theatres what WriteMarkerFlags and CallRendererOperations do for other modes: extra
// layers and overlays off, then the fill, then the textures made from it.
void CMapModeSwitch::RefreshTheatreMapMode()
{
    if (m_Mode != MAPMODE_THEATRE || m_GraphicalMap == nullptr)
        return;
    m_GraphicalMap->SetSupplyDepotLayer(false);
    m_GraphicalMap->SetWeatherLayer(false);
    m_GraphicalMap->GetProvinceManager().HideProvinceOverlays();
    m_GraphicalMap->GetProvinceManager().FillTheatreMapMode();
    RefreshTextures();
    MarkChanged();
}

void CMapModeSwitch::RefreshAirMode()
{
    if (m_Mode == MAPMODE_AIR)
        RunHandler(MAPMODE_AIR);
}

// Only sets a mark, so several requests before the next frame become one. A number outside the
// table is ignored.
void CMapModeSwitch::RequestRefresh(int mode)
{
    if (mode >= 0 && mode < MAPMODE_COUNT)
        m_RefreshRequests[static_cast<std::size_t>(mode)] = 1;
}

void CMapModeSwitch::RefreshMapModes(std::uint32_t refreshFlags, const std::deque<int>& refreshQueue)
{
    // In any mode but theatre editing the unit and the picks are forgotten each frame, so leaving
    // the mode by a button discards picks that were not posted.
    if (m_Mode == MAPMODE_THEATRE_EDIT)
        CheckTheatreEditing();
    else
        ForgetTheatreEditing();
    bool intelligenceRan = false;
    RunRequestedRefresh(intelligenceRan);
    // Requests for modes not on show are dropped as well; their handlers paint everything when the
    // mode is entered.
    m_RefreshRequests.fill(0);
    if (refreshFlags != 0)
        ApplyRefreshFlags(refreshFlags, refreshQueue, intelligenceRan);
    MarkChanged();
}

void CMapModeSwitch::RunRequestedRefresh(bool& intelligenceRan)
{
    // A mode outside the table has no request to read.
    if (m_Mode < 0 || m_Mode >= MAPMODE_COUNT || m_RefreshRequests[static_cast<std::size_t>(m_Mode)] != 1)
        return;
    switch (m_Mode)
    {
    case MAPMODE_POLITICAL:
    case MAPMODE_DIPLOMACY:
    case MAPMODE_SUPPLY:
    case MAPMODE_INFRASTRUCTURE:
    case MAPMODE_INTELLIGENCE:
    case MAPMODE_VICTORY_POINTS:
    case MAPMODE_THEATRE:
    case MAPMODE_STRENGTH:
        // Told to the caller so that the flags handled next do not run the intelligence mode a
        // second time in the same frame.
        intelligenceRan = m_Mode == MAPMODE_INTELLIGENCE;
        RunHandler(m_Mode);
        break;
    case MAPMODE_THEATRE_EDIT:
        // Theatre editing is not painted in full here; the second fill is shown and the textures
        // follow it.
        if (m_GraphicalMap != nullptr)
            m_GraphicalMap->ShowSecondFill();
        RefreshTextures();
        break;
    default: break;
    }
}

void CMapModeSwitch::ApplyRefreshFlags(std::uint32_t flags, const std::deque<int>& queue, bool& intelligenceRan)
{
    // Several flags can ask for the intelligence mode. The shared mark lets it run once a frame at
    // most, counting a run made for a request.
    const auto runIntelligence = [this, &intelligenceRan] {
        if (m_Mode == MAPMODE_INTELLIGENCE && !intelligenceRan)
        {
            intelligenceRan = true;
            RunHandler(MAPMODE_INTELLIGENCE);
        }
    };
    if ((flags & REFRESH_RECOLOUR) != 0)
    {
        // The region mode is left out, and intelligence goes through the lambda below so that it
        // is counted.
        if (m_Mode >= MAPMODE_POLITICAL && m_Mode <= MAPMODE_STRENGTH && m_Mode != MAPMODE_REGION &&
            m_Mode != MAPMODE_INTELLIGENCE)
            RunHandler(m_Mode);
        runIntelligence();
    }
    if ((flags & COrvIdler::REFRESH_OWNER) != 0)
        runIntelligence();
    if ((flags & REFRESH_PROVINCE_BITS) != 0)
    {
        runIntelligence();
        // The whole word is compared: a change of owner alone leaves the terrain as it is, while
        // the same bit together with any other paints it again.
        if (m_Mode == MAPMODE_TERRAIN && flags != COrvIdler::REFRESH_OWNER)
            RunHandler(MAPMODE_TERRAIN);
        if (m_Mode == MAPMODE_WEATHER)
            RunHandler(MAPMODE_WEATHER);
        if (m_GraphicalMap != nullptr)
        {
            m_GraphicalMap->GetProvinceManager().RefreshMap(static_cast<int>(flags & REFRESH_PROVINCE_BITS),
                                                            std::vector<int>(queue.begin(), queue.end()));
            // Passes true only when the fog bit is among the flags.
            m_GraphicalMap->RefreshProvinceTextures((flags & CProvinceManager::REFRESH_FOG) != 0);
        }
    }
    // Stands last, so the textures take in whatever the handlers above have filled.
    if ((flags & REFRESH_TEXTURES) != 0)
        RefreshTextures();
}
