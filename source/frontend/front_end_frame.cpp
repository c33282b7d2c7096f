// The front end's frame: its steps in their fixed order, then the drawing
// of the map behind the menu with the windows over it.

#include "frontend/front_end.h"

#include "application/graphical_map.h"
#include "application/map_camera_input.h"
#include "application/graphical_province.h"
#include "application/orv_application.h"
#include "frontend/front_end_view.h"
#include "graphics/3d_object_group.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/window.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/window_message.h"
#include "map/province.h"
#include "mapobjects/orv_graphics.h"
#include "maprender/province_manager.h"
#include "net/session.h"
#include "platform/clock.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "screens/right_click_menu.h"
#include "rules/game_settings.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "text/localised_text.h"

#include <algorithm>

namespace
{
// Runs one frame of the front end: Update takes the steps in order, from the mouse and the timers
// through launch requests, input and the camera to the drawing and the music. Input events gather
// in m_Events until Update has passed them to the GUI, handled the rest in HandleLeftEvents and
// cleared them. Steps hand work to each other through members: F11 leaves a request that a later
// TakeScreenshot takes up, and the notice flag raised there is used up by the drawing. A launch
// that is both requested and prepared stops the drawing, while the other steps still run.
constexpr int FRONT_END_F11 = 0x7A;
constexpr std::uint32_t FRONT_END_CLEAR_COLOUR = 0xFF000000;
constexpr int MOUSE_MOVED = 1;
constexpr int TOOLTIP_CORNER = 10;

// With no application there is no focus to follow, so the frame counts as active and the camera,
// music and notice steps still work.
bool IsApplicationActive(const COrvApplication* application)
{
    return application == nullptr || application->IsActive();
}

void PlayTitleTheme()
{
    CMusic* music = CMusic::GetInstance();
    if (music == nullptr)
        return;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "start song" << std::endl;
    // A track whose file cannot be read is logged and the frame goes on; an exception of another
    // kind still reaches the caller.
    try
    {
        if (music->Play(CFrontEnd::TITLE_MUSIC))
            music->Start();
    }
    catch (const CFileException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "Cannot play " << CFrontEnd::TITLE_MUSIC << ": " << exception.GetDescription()
                                << std::endl;
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "end song play" << std::endl;
}
} // namespace

// The argument is ignored: the base idler is updated with true whatever the caller passes.
void CFrontEnd::Update(bool)
{
    if (CMouse* mouse = GetMouse())
        mouse->Update();
    COrvIdler::Update(true);
    // Hidden again in each frame, so that a step that shows the whole menu does not leave the
    // button on screen.
    if (CWindow* menu = GetMainMenuWindow())
        if (CGuiObject* nudge = menu->FindButton("nudge_button"))
            nudge->Hide();
    UpdateTitleMusic();
    TakeScreenshot();
    const float seconds = MeasureFrameTime();
    FollowBackBufferSize();
    RefreshQueuedProvinces();
    UpdateSessions();
    CompleteInputEvents();
    LaunchFirstGameWhenAsked();
    OpenPositionEditorWhenAsked();
    UpdateLaunch();
    CKeyboard* keyboard = GetKeyboard();
    CMouse* mouse = GetMouse();
    // This needs a mouse event in the same frame: the keyboard event that CompleteInputEvents adds
    // does not count, so keys alone open nothing.
    if (keyboard != nullptr && mouse != nullptr && keyboard->IsDown(VK_SHIFT) && mouse->IsRightDown())
        for (const SInputEvent& event : m_Events)
            if (event.m_Keyboard == 0)
                OpenRightClickMenu();
    // The GUI gets the events before HandleLeftEvents, so that a window can take a press before it
    // reaches the map below.
    if (m_Gui != nullptr)
        m_Gui->DispatchInput(mouse, keyboard, m_Events);
    HandleLeftEvents();
    if (m_TooltipBox != nullptr)
        m_TooltipBox->SetPosition({TOOLTIP_CORNER, TOOLTIP_CORNER});
    UpdateCamera(seconds);
    // Events live for one frame; left in the list, they would be dispatched again in the next.
    m_Events.clear();
    if (keyboard != nullptr)
        keyboard->Update();
    if (m_RightClickMenu != nullptr)
        m_RightClickMenu->Update();
    Render();
    RestartMusic();
}

// A back buffer of a new size (a resized window, a reset to another mode):
// the GUI lays itself out for it once.
void CFrontEnd::FollowBackBufferSize()
{
    if (m_Gui == nullptr || m_Graphics == nullptr)
        return;
    // A GUI without a size yet has nothing laid out to move.
    const int width = m_Graphics->GetScreenWidth();
    const int height = m_Graphics->GetScreenHeight();
    // One differing side is enough: a GUI of 1024 x 768 over a back buffer of 1280 x 768 is laid
    // out again. A back buffer of 0 x 0 is passed over and the last layout stays.
    if (width > 0 && height > 0 && m_Gui->GetScreenWidth() > 0 && m_Gui->GetScreenHeight() > 0 &&
        (width != m_Gui->GetScreenWidth() || height != m_Gui->GetScreenHeight()))
        m_Gui->ChangeScreenSize(width, height);
}

// The title theme loops while the window is active and sound is on.
void CFrontEnd::UpdateTitleMusic()
{
    CMusic* music = CMusic::GetInstance();
    if (music == nullptr || !IsApplicationActive(m_Application) || CSettings::GetInstance().GetMasterVolume() <= 0.0f)
        return;
    if (music->CheckFinished())
        PlayTitleTheme();
}

// Unlike UpdateTitleMusic this neither looks at the volume nor calls Play again. It must do
// nothing after Quit, or the music that Quit stopped would start again at the end of the same
// frame.
void CFrontEnd::RestartMusic()
{
    CMusic* music = CMusic::GetInstance();
    if (music == nullptr || m_QuitRequested || !IsApplicationActive(m_Application))
        return;
    if (!music->IsPlaying() || music->CheckFinished())
        music->Start();
}

// Answers 0 while no earlier time is stored, so that the camera does not jump at the start;
// readings of 12.50 and 12.52 give 0.02. Each call stores its reading, so call it once a frame: a
// second call would measure almost nothing.
float CFrontEnd::MeasureFrameTime()
{
    const double now = m_FrameTimer != nullptr ? m_FrameTimer->GetTime() : 0.0;
    const double seconds = m_PreviousFrameTime > 0.0 ? now - m_PreviousFrameTime : 0.0;
    m_PreviousFrameTime = now;
    // The difference is taken in double and narrowed afterwards: a float near 100000 moves in
    // steps of about 0.008, which would swallow much of a frame.
    return static_cast<float>(seconds);
}

void CFrontEnd::RefreshQueuedProvinces()
{
    const std::uint32_t flags = GetRefreshFlags();
    if (flags == 0)
        return;
    SetCursor(CURSOR_BUSY);
    CGraphicalMap* map = GetGraphicalMap();
    // The low four bits choose the map refresh: flags of 0x12 pass 2 on, while 0x10 alone
    // refreshes nothing and is only cleared.
    if ((flags & 0xF) != 0 && map != nullptr)
    {
        map->GetProvinceManager().RefreshMap(static_cast<int>(flags & 0xF),
                                             std::vector<int>(GetRefreshQueue().begin(), GetRefreshQueue().end()));
        map->RefreshProvinceTextures((flags & CProvinceManager::REFRESH_FOG) != 0);
    }
    // Cleared even when there is no map, or the same flags would bring the busy cursor back in
    // each frame.
    ClearProvinceRefreshes();
    SetCursor(CURSOR_NORMAL);
}

// The game's session, then the lobby's; the front end's frame is the only
// one that updates them while it runs.
void CFrontEnd::UpdateSessions()
{
    if (m_Application == nullptr)
        return;
    if (CSession* session = m_Application->GetSession())
        session->Update();
    m_Application->UpdateLobbySession();
}

void CFrontEnd::CompleteInputEvents()
{
    if (CMouse* mouse = GetMouse(); mouse != nullptr && mouse->HasChanged())
    {
        SInputEvent moved = MakeMouseEvent(mouse, MOUSE_MOVED, INPUT_BUTTON_LEFT);
        m_Events.push_back(moved);
        mouse->ClearChanged();
    }
    // Added whether or not a key was used, so the list that DispatchInput gets always holds at
    // least one event.
    SInputEvent keyboard;
    keyboard.m_Keyboard = 1;
    m_Events.push_back(keyboard);
}

// What no element took: F11 (a typed "z" has its code, as a character) and
// a left press on the map.
void CFrontEnd::HandleLeftEvents()
{
    for (SInputEvent& event : m_Events)
    {
        if (event.m_Keyboard != 0)
        {
            if (event.m_Key == FRONT_END_F11 && event.m_Message != MESSAGE_CHAR)
            {
                event.m_Handled = true;
                // This only asks: TakeScreenshot has already run in this frame, so the next one is
                // the earliest that can take the picture.
                m_Screenshot.Request();
            }
            continue;
        }
        if (event.m_Action == INPUT_ACTION_PRESSED && event.m_Button == INPUT_BUTTON_LEFT)
            OnMapPress();
    }
}

void CFrontEnd::OnMapPress()
{
    CGraphicalMap* map = GetGraphicalMap();
    CMouse* mouse = GetMouse();
    if (map == nullptr || mouse == nullptr)
        return;
    const SMousePoint at = mouse->GetPosition();
    CGraphicalProvince* picked =
        map->GetProvinceManager().PickProvince(static_cast<float>(at.m_X), static_cast<float>(at.m_Y), m_MapCamera);
    // Stored even when it is null, so that a press beside the provinces clears the earlier pick.
    map->SetLastPicked(picked);
    CProvince* province = picked != nullptr ? picked->m_pProvince : nullptr;
    // Owner index 0 counts as no owner; such a province is remembered as picked but not reported
    // to the screen.
    if (province == nullptr || province->GetOwner().GetIndex() == 0)
        return;
    if (CFrontEndView* screen = GetScreen(m_CurrentScreen))
        screen->OnProvinceClicked(*province);
}

void CFrontEnd::UpdateCamera(float seconds)
{
    // The seconds of an inactive frame are dropped, so the camera does not catch up when the
    // window comes back.
    if (!IsApplicationActive(m_Application))
        return;
    SMapCameraInput input = ReadMapCameraInput(GetKeyboard(), GetMouse(), m_Gui, true);
    // A locked camera (the main menu's) neither scrolls nor drags.
    if (m_MapCamera.IsLocked())
    {
        input.m_Left = input.m_Up = input.m_Right = input.m_Down = false;
        input.m_CursorInside = false;
        input.m_DragHeld = false;
    }
    // The wheel is not covered by the lock above; it has a block of its own.
    if (input.m_Wheel != 0 && !m_MapCamera.IsZoomBlocked())
        m_MapCamera.SetWheelPending();
    std::vector<SMapCameraKey> keys{SMapCameraKey{1, 1, 0, false}};
    m_MapCamera.Update(input, keys, seconds);
}

// A launch that waits for its screen keeps drawing the front end.
void CFrontEnd::Render()
{
    if ((m_LaunchRequest && m_LaunchPrepared) || m_Graphics == nullptr)
        return;
    m_ObjectGroup->Update();
    FollowWindowFocus();
    CGraphicalMap* map = GetGraphicalMap();
    if (map != nullptr)
        map->Update();
    // Without a device nothing is drawn, but the objects, the focus and the map are already up to
    // date. m_ScreenshotNotice also stays set, so the notice waits for a frame that can be drawn.
    if (!m_Graphics->CheckDevice() || !m_Graphics->HasDevice())
        return;
    CDevice& device = *m_Graphics->GetDevice();
    device.SetViewport({0, 0, static_cast<std::uint32_t>(device.GetBackBufferWidth()),
                        static_cast<std::uint32_t>(device.GetBackBufferHeight()), 0.0f, 1.0f});
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, FRONT_END_CLEAR_COLOUR, 1.0f, 0);
    // Drawn from back to front: the map, the scene, the GUI, the overlay and last the notice, each
    // over what came before.
    if (map != nullptr)
    {
        map->GetProvinceManager().Draw(m_MapCamera, m_MapCamera);
        map->RenderMapIcons();
    }
    m_Graphics->RenderScene(m_MapCamera, *m_ObjectGroup);
    m_Graphics->RenderGui();
    m_Graphics->RenderOverlay();
    DrawScreenshotNotice();
    device.EndScene();
    m_Graphics->Present();
    m_ScreenshotNotice = false;
    m_Graphics->UpdateTimedObjects();
}

// Losing the window's focus pauses the music and silences the effects;
// regaining it starts both again.
void CFrontEnd::FollowWindowFocus()
{
    const bool active = IsApplicationActive(m_Application);
    // Only a change of focus goes on. TogglePause would otherwise be called in each inactive frame
    // and switch the pause on and off.
    if (active == m_WindowWasActive)
        return;
    m_WindowWasActive = active;
    CMusic* music = CMusic::GetInstance();
    CSound* sound = CSound::GetInstance();
    if (music != nullptr)
    {
        if (active)
            music->Start();
        else
            music->TogglePause();
    }
    if (sound != nullptr)
        sound->SetEnabled(active);
}

void CFrontEnd::DrawScreenshotNotice()
{
    if (!IsApplicationActive(m_Application))
        return;
    if (m_ScreenshotNotice)
        m_NoticeFrames = NOTICE_FRAMES;
    if (m_NoticeFrames <= 0)
        return;
    // Counts drawn frames, not time: a count of 3 shows the notice in three frames. In an inactive
    // window the count stands still.
    --m_NoticeFrames;
    if (auto* graphics = dynamic_cast<COrvGraphics*>(m_Graphics))
        graphics->DrawNotice(GetLocalisedText("SCREENSHOT_TAKEN"));
}
