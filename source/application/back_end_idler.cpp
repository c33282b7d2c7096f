// The end-of-game screen: its construction, the screen built on entering,
// its frame and its "Exit" button.

#include "application/back_end_idler.h"

#include "application/map_camera.h"
#include "application/orv_application.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/new_game.h"
#include "graphics/2d_object.h"
#include "graphics/3d_object_group.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/overlapping_elements_box.h"
#include "gui/window.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "institutions/victory_conditions.h"
#include "map/map.h"
#include "messagehandler/message_handler.h"
#include "net/session.h"
#include "platform/clock.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "platform/system.h"
#include "rules/date_text.h"
#include "rules/game_settings.h"
#include "sound/music.h"
#include "text/localised_text.h"

namespace back_end
{
// Runs the screen after a finished game, from building its window to asking for the front end.
// Enter fills one column per faction, then ShowResult compares the columns, since levels and bar
// shares depend on all of them. The stored result also marks the screen as built, so a later Enter
// only shows the window. Each Update dispatches the queued input and then draws. The helpers that
// fill elements go through m_Window, so they may run only once Enter has created it.
std::string FormatCount(const char* key, int number, const int* total)
{
    CLocalisedText text(key);
    text.SetParameter("NUM", number);
    if (total != nullptr)
        text.SetParameter("TOTAL", *total);
    return text.Format(GetCurrentTextFormat());
}

// The points of a faction's progress: its whole part, cut toward zero.
int ProgressPoints(const CFaction& faction)
{
    return faction.GetProgress().GetTruncated();
}
} // namespace back_end

// The pointers are borrowed, and a null graphics object gives the map camera a size of 0 by 0. The
// window itself waits for Enter.
CBackEndIdler::CBackEndIdler(COrvApplication* application, CGraphics* graphics, CGui* gui)
    : m_Application(application), m_Graphics(graphics), m_Gui(gui),
      m_RootWindow(std::make_unique<C3dObjectGroup>()),
      m_MapCamera(std::make_unique<CMapCamera>(graphics != nullptr ? graphics->GetScreenWidth() : 0,
                                               graphics != nullptr ? graphics->GetScreenHeight() : 0)),
      m_ExitGlue(this)
{
    // The glue gets its target here but hears no clicks until Enter adds it to the button.
    m_ExitGlue.m_OnClick = &CBackEndIdler::OnExit;
    // No in-game shell is the view any more: the map and the game state
    // reach none.
    if (CMap* map = CMap::GetInstance())
        map->SetIdler(nullptr);
    if (CCurrentGameState* state = CCurrentGameState::Peek())
        state->SetInGameIdler(nullptr);
    CMessageHandler::GetInstance().SetEnabled(false);
    // Without an application the clock comes from the global system, which must then exist.
    CSystem& system = application != nullptr ? application->GetSystem() : *CSystem::GetInstance();
    m_Clock = system.CreateClock();
    m_Clock->Start();
}

CBackEndIdler::~CBackEndIdler()
{
    if (m_Window != nullptr)
    {
        // The glue is a member of this object, while the button lives on until the GUI's next
        // dispatch. Left attached, the button would keep a pointer to a destroyed observer.
        if (auto* exit = dynamic_cast<CButton*>(m_Window->FindButton(EXIT_BUTTON)))
            exit->RemoveObserver(&m_ExitGlue);
        // The member boxes let go of the rows' windows; the GUI deletes the
        // window and its children at its next dispatch.
        m_Window->Destroy();
    }
    if (m_Graphics != nullptr && m_ScreenCamera != nullptr)
    {
        // The graphics object must not keep the camera as its current one once it is deleted.
        // Another mode's camera, if already set, stays in place.
        if (m_Graphics->GetCurrentCamera() == m_ScreenCamera)
            m_Graphics->SetCurrentCamera(nullptr);
        m_Graphics->DeleteCamera(m_ScreenCamera);
    }
}

CGraphicalMap* CBackEndIdler::GetGraphicalMap() const
{
    return m_Application != nullptr ? m_Application->GetGraphicalMap() : nullptr;
}

CSession* CBackEndIdler::GetSession() const
{
    return m_Application != nullptr ? m_Application->GetSession() : COrvIdler::GetSession();
}

SGameViewport CBackEndIdler::GetViewport() const
{
    // The camera exists only after the first Enter with a graphics object; until then callers get
    // a default viewport.
    if (m_ScreenCamera == nullptr)
        return SGameViewport();
    const SViewport& view = m_ScreenCamera->GetViewport();
    return {static_cast<int>(view.m_X), static_cast<int>(view.m_Y), static_cast<int>(view.m_Width),
            static_cast<int>(view.m_Height)};
}

void CBackEndIdler::Leave()
{
}

void CBackEndIdler::OnInput(const SInputEvent& event)
{
    // Events only collect here; DispatchInput takes them in the next Update, ahead of the drawing.
    m_Events.push_back(event);
}

// The up vector stands across the line of sight: an up vector along it, as
// (0, 0, 1) would be for an eye on the z axis, leaves the view undefined.
void CBackEndIdler::CreateScreenCamera()
{
    const int width = m_Graphics->GetScreenWidth();
    const int height = m_Graphics->GetScreenHeight();
    // A height of 0 would divide by zero, so it falls back to a square aspect. A screen of 1024 by
    // 768 gives about 1.33.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // Both sizes share one value, the width in the low 16 bits and the height above them: 1024 by
    // 768 becomes 0x03000400. A width beyond 65535 would run into the height's bits.
    const auto size = static_cast<std::uint32_t>(width) | static_cast<std::uint32_t>(height) << 16;
    m_ScreenCamera = m_Graphics->CreateCamera({0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
                                              FIELD_OF_VIEW, aspect, NEAR_PLANE, FAR_PLANE, 0, size);
}

void CBackEndIdler::Enter()
{
    COrvIdler::Enter();
    if (m_Graphics != nullptr)
    {
        if (m_ScreenCamera == nullptr)
            CreateScreenCamera();
        m_Graphics->SetCurrentCamera(m_ScreenCamera);
    }
    // The screen is built once; entering again only shows it.
    if (m_Result.has_value())
    {
        // The window needs no null test: m_Result is set only by ShowResult, which runs after the
        // window was created.
        m_Window->Show();
        return;
    }
    if (m_Window == nullptr && m_Gui != nullptr)
        m_Window = m_Gui->CreateWindowIn(WINDOW_TYPE, m_RootWindow.get());
    // m_Result stays empty on this path, so the next Enter tries to create the window again.
    if (m_Window == nullptr)
    {
        LOG(LOG_CATEGORY_ERROR) << "The end-of-game screen has no window type " << WINDOW_TYPE << std::endl;
        return;
    }
    m_Window->Show();
    if (auto* exit = dynamic_cast<CButton*>(m_Window->FindButton(EXIT_BUTTON)))
        exit->AddObserver(&m_ExitGlue);
    ShowPlayerCountry();
    // All the winner icons start hidden, and ShowResult later shows at most one. Hiding them after
    // it would take the winner's mark away.
    for (const char* faction : FACTION_NAMES)
        ShowIcon(std::string(faction) + "_won", false);
    std::array<SColumn, CBackEndResult::FACTION_COUNT> columns;
    // Every column must be filled before ShowResult, which ranks each faction against the other
    // two and divides the points by their sum.
    for (std::size_t position = 0; position < columns.size(); ++position)
        columns[position] = FillColumn(FACTION_NAMES[position]);
    ShowResult(columns);
}

void CBackEndIdler::ShowPlayerCountry() const
{
    const CCountryTag tag = GetPlayerTag();
    // Either shield may be absent from the window's layout; the other is still set.
    for (const char* name : {"player_shield", "player_shield_right"})
        if (CIcon* shield = m_Window->FindIcon(name))
            shield->SetCountryIndex(tag.GetIndex());
    // A tag without a country still has a name to show.
    const CCountry* country = tag.GetCountry();
    SetText("country_value", country != nullptr ? country->GetName() : tag.GetName());
}

CBackEndIdler::SColumn CBackEndIdler::FillColumn(const char* factionName)
{
    // The faction's tag is the prefix of its elements' names, so a tag of "axis" leads to
    // "axis_icon", "axis_label" and "axis_vc". Enter hides the winner icons by the names in
    // FACTION_NAMES while ShowResult shows one by tag, so the two spellings must agree.
    const CFaction& faction = CIdeologyDataBase::GetInstance().GetFaction(factionName);
    const std::string name = faction.GetTag();
    SColumn column;
    column.m_Faction = &faction;
    column.m_Standing.m_Valid = faction.IsValid();
    SetFrame(name + "_icon", faction.GetIcon());
    SetText(name + "_label", faction.GetName());
    FillMembers(faction);
    column.m_Standing.m_Fulfilled = FillConditions(faction);
    // The total is what the faction has chosen, not the number needed to win, which ShowResult
    // reads separately.
    const int total = CCurrentGameState::Get().GetVictoryConditions().GetChosenCount(faction);
    SetText(name + "_vc",
            back_end::FormatCount("END_VICTORY_CONDITIONS", column.m_Standing.m_Fulfilled, &total));
    column.m_Standing.m_Points = back_end::ProgressPoints(faction);
    SetText(name + "_vp", back_end::FormatCount("END_VICTORY_POINTS", column.m_Standing.m_Points, nullptr));
    return column;
}

void CBackEndIdler::FillMembers(const CFaction& faction)
{
    // The member list is display only: without the box no rows are made, and the standing is
    // unaffected.
    COverlappingElementsBox* members = m_Window->FindOverlappingElementsBox(faction.GetTag() + "_members");
    if (members == nullptr)
        return;
    members->Clear();
    for (const CCountryTag& member : faction.GetMembers())
    {
        auto row = std::make_unique<CStandardlistboxItem>(m_Gui, m_RootWindow.get(), MEMBER_ROW_TYPE);
        if (const CWindow* window = row->GetWindow())
        {
            if (CIcon* flag = window->FindIcon("flag"))
                flag->SetCountryIndex(member.GetIndex());
            // The flag's country by name, below it.
            if (CInstantTextBox* name = window->FindInstantTextBox("name"))
            {
                const CCountry* country = member.GetCountry();
                name->SetText(country != nullptr ? country->GetName() : member.GetName());
            }
        }
        members->Append(row.get(), false);
        // The box was given a plain pointer, and this vector owns the row. Moving the unique_ptr,
        // or the vector growing, leaves the row at its address, so the box's pointer stays good.
        m_MemberRows.push_back(std::move(row));
    }
    // Showing the box shows the rows added since and lays them out.
    members->Show();
}

int CBackEndIdler::FillConditions(const CFaction& faction) const
{
    const CVictoryConditionManager& manager = CCurrentGameState::Get().GetVictoryConditions();
    const int index = manager.FindFaction(faction);
    CListBox* goals = m_Window->FindListBox(faction.GetTag() + "_goals");
    // A faction unknown to the victory conditions has no rows and counts as having fulfilled none.
    if (index < 0)
        return 0;
    int fulfilled = 0;
    for (const CVictoryCondition* condition : manager.GetChosen(index))
    {
        const bool done = condition->IsFulfilled();
        fulfilled += done ? 1 : 0;
        // The count goes on without a list box, because the result is computed from it whether or
        // not rows can be shown.
        if (goals == nullptr)
            continue;
        auto* row = new CStandardlistboxItem(m_Gui, m_RootWindow.get(), CONDITION_ROW_TYPE);
        if (CWindow* window = row->GetWindow())
        {
            if (CInstantTextBox* name = window->FindInstantTextBox("name"))
                name->SetText(GetLocalisedText(condition->GetName()));
            // An open condition's row shows no date, whatever its layout's text.
            if (CInstantTextBox* date = window->FindInstantTextBox("date"))
                date->SetText(done ? ToShortText(condition->GetDate(), false, false) : std::string());
            if (CIcon* background = window->FindIcon("background"))
                background->SetObjectParameter(done ? FULFILLED_CONDITION_FRAME : OPEN_CONDITION_FRAME);
        }
        goals->AddRow(row, false);
    }
    if (goals != nullptr)
        goals->Relayout();
    return fulfilled;
}

// Turns the player's country into an index in FACTION_NAMES order, the same numbering the result
// uses for its winner. No country, an invalid faction or one outside the columns gives NO_FACTION.
int CBackEndIdler::FindPlayerPosition(const std::array<SColumn, CBackEndResult::FACTION_COUNT>& columns) const
{
    const CCountry* country = GetPlayerTag().GetCountry();
    if (country == nullptr || !country->GetFaction().IsValid())
        return CBackEndResult::NO_FACTION;
    for (std::size_t position = 0; position < columns.size(); ++position)
        if (columns[position].m_Faction == &country->GetFaction())
            return static_cast<int>(position);
    return CBackEndResult::NO_FACTION;
}

void CBackEndIdler::ShowResult(const std::array<SColumn, CBackEndResult::FACTION_COUNT>& columns)
{
    CBackEndResult::TStandings standings;
    int sum = 0;
    // The sum must be complete before the bars are set, hence two loops. Points of 30, 20 and 10
    // make 60, so the shares are 50, 33 and 16 percent and the frames 51, 34 and 17.
    for (std::size_t position = 0; position < columns.size(); ++position)
    {
        standings[position] = columns[position].m_Standing;
        sum += standings[position].m_Points;
    }
    // The bar's frames count from 1: frame p + 1 shows p percent.
    for (std::size_t position = 0; position < columns.size(); ++position)
        SetFrame(columns[position].m_Faction->GetTag() + "_progress",
                 CBackEndResult::GetProgressPercent(standings[position].m_Points, sum) + 1);

    // From here on the screen counts as built, and Enter will not fill it again.
    m_Result.emplace(standings, CCurrentGameState::Get().GetVictoryConditions().GetNumberToWin());
    const int player = FindPlayerPosition(columns);
    const int winner = m_Result->GetWinner();
    std::string line = GetLocalisedText(m_Result->GetLineKey(player));
    // The world-order line is the same whoever the player is, so the winner's ideology group is
    // put in front. This level implies a winner, which makes the index valid.
    if (m_Result->GetWinningLevel() == CBackEndResult::LEVEL_WORLD_ORDER)
        line = columns[static_cast<std::size_t>(winner)].m_Faction->GetIdeologyGroup()->GetName() + " " + line;
    SetText("result", line);
    // In a stalemate there is no index to use, and all the winner icons stay hidden.
    if (winner != CBackEndResult::NO_FACTION)
        ShowIcon(columns[static_cast<std::size_t>(winner)].m_Faction->GetTag() + "_won", true);
    // At volume 0 the theme is not even loaded or started, so raising the volume later does not
    // bring it in.
    if (CSettings::GetInstance().GetMasterVolume() > 0.0f)
        PlayTheme(m_Result->GetTheme(player));
}

void CBackEndIdler::PlayTheme(const char* path) const
{
    CMusic& music = *CMusic::GetInstance();
    // A theme file that fails to load costs only the music: the error is logged and the finished
    // screen stays. Exceptions of other types still pass to the caller.
    try
    {
        if (music.Play(path))
            music.Start();
    }
    catch (const CFileException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "Cannot play " << path << ": " << exception.GetDescription() << std::endl;
    }
}

void CBackEndIdler::SetText(const std::string& element, const std::string& text) const
{
    SetElementText(*m_Window, element, text);
}

// Icons show the frame their owner gives; a labelled button's sprite is told
// directly.
void CBackEndIdler::SetFrame(const std::string& element, int frame) const
{
    // An icon of that name wins; only without one is a button looked up. If neither fits, nothing
    // changes.
    if (CIcon* icon = m_Window->FindIcon(element))
    {
        icon->SetObjectParameter(frame);
        return;
    }
    auto* labelled = dynamic_cast<CLabelledButton*>(m_Window->FindButton(element));
    if (labelled != nullptr && labelled->GetDrawingObject() != nullptr)
        labelled->GetDrawingObject()->SetFrame(static_cast<std::uint16_t>(frame));
}

void CBackEndIdler::ShowIcon(const std::string& element, bool shown) const
{
    // An element missing from the layout is passed over, so a window type without the winner icons
    // still works.
    if (CIcon* icon = m_Window->FindIcon(element))
    {
        if (shown)
            icon->Show();
        else
            icon->Hide();
    }
}

// Input goes first, so what a click changes can already be seen in the frame drawn by the same
// call. The parameter is not used.
void CBackEndIdler::Update(bool)
{
    // The application runs its game session's commands before every mode
    // but the in-game shell; the lobby's session runs here.
    if (m_Application != nullptr)
        m_Application->UpdateLobbySession();
    DispatchInput();
    Render();
}

void CBackEndIdler::DispatchInput()
{
    CKeyboard* keyboard = GetKeyboard();
    std::vector<SInputEvent> events = TakeFrameInput(m_Events);
    if (m_Gui != nullptr)
        m_Gui->DispatchInput(GetMouse(), keyboard, events);
    if (keyboard != nullptr)
    {
        keyboard->Update();
        keyboard->Update();
    }
}

void CBackEndIdler::Render()
{
    // A device that fails its check skips the whole frame, the timed objects included.
    if (m_Graphics == nullptr || !m_Graphics->CheckDevice())
        return;
    // Only a frame that was really drawn is presented, while the timed objects are updated either
    // way.
    if (DrawFrame())
        m_Graphics->Present();
    m_Graphics->UpdateTimedObjects();
}

bool CBackEndIdler::DrawFrame()
{
    // Callers can reach this method without going through Render, so it tests for the device
    // itself.
    if (m_Graphics == nullptr || !m_Graphics->HasDevice())
        return false;
    CDevice& device = *m_Graphics->GetDevice();
    device.SetViewport({0, 0, static_cast<std::uint32_t>(device.GetBackBufferWidth()),
                        static_cast<std::uint32_t>(device.GetBackBufferHeight()), 0.0f, 1.0f});
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, CLEAR_COLOUR, 1.0f, 0);
    // Before the first Enter there is no camera, and the GUI is drawn on the plain clear colour.
    // The scene comes first so that the GUI and then the overlay lie over it.
    if (m_ScreenCamera != nullptr)
        m_Graphics->RenderScene(*m_ScreenCamera, *m_RootWindow);
    m_Graphics->RenderGui();
    m_Graphics->RenderOverlay();
    device.EndScene();
    return true;
}

void CBackEndIdler::OnExit()
{
    // A second press before the switch would set the next game up twice.
    if (m_ExitRequested)
        return;
    // The flag is never set back, so one screen object performs a single exit. It is raised before
    // the reset, so a repeated call during the work below returns at once.
    m_ExitRequested = true;
    ResetGameState(true);
    if (m_Gui != nullptr)
    {
        // The GUI forgets the element under the mouse and its input state before the front end is
        // requested, so the pressed "Exit" button does not carry over into the next mode.
        m_Gui->SetObjectUnderMouse(nullptr);
        m_Gui->ResetInputState();
    }
    if (m_Application != nullptr)
        m_Application->RequestFrontEnd();
}
