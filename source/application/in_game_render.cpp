// The in-game shell's rendering pass: the map and the markers on it, the drag
// box, the interface, the debug and profiling texts and the notices, each
// phase timed on the shell's engine clock. A lost device draws nothing and
// holds the sound, the music and the camera until it is back.

#include "application/in_game_idler.h"
#include "application/orv_application.h"

#include "application/graphical_map.h"
#include "application/map_camera.h"
#include "application/plan_marks.h"
#include "console/console_debug.h"
#include "core/color.h"
#include "graphics/battle_arrow.h"
#include "graphics/device/device.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "graphics/line_drawer.h"
#include "graphics/map_icon.h"
#include "graphics/object_type_tables.h"
#include "gui/gui.h"
#include "gui/gui_object.h"
#include "input/mouse.h"
#include "mapobjects/orv_graphics.h"
#include "maprender/province_manager.h"
#include "platform/log.h"
#include "rules/game_settings.h"
#include "rules/map_rendering_options.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "text/localised_text.h"

#include <algorithm>
#include <cmath>

namespace
{
// Draws one pass of the screen: Render checks the device, DrawFrame runs the phases between
// BeginScene and EndScene, and Present follows only when a scene was drawn. The map comes first,
// then the drag box, the markers, the interface, the texts and the notices. The phases leave their
// times in m_FrameSeconds, which the debug text records. The drag methods share the anchor and
// PickMousePoint, and the notice methods share m_ShownNotices, emptied by Render and filled again
// by DrawNotices.
constexpr std::uint32_t DEBUG_TEXT_BIT = std::uint32_t{1} << RENDER_BIT_INFO;
constexpr std::uint32_t PROFILE_TEXT_BIT = std::uint32_t{1} << RENDER_BIT_PROFILE;
constexpr std::uint32_t LOG_PROFILE_BIT = std::uint32_t{1} << RENDER_BIT_LOG_PROFILE;

constexpr int DEBUG_TEXT_X = 624;
constexpr int DEBUG_TEXT_Y = 200;
// A box wide enough for the debug text's longest line when the screen leaves
// it less room.
constexpr int DEBUG_TEXT_LEAST_WIDTH = 400;

struct STextBox
{
    int m_X;
    int m_Y;
    int m_Width;
    int m_Height;
    int m_MarginX;
    int m_MarginY;
};
constexpr STextBox PROFILING_TEXT_BOX{0, 100, 600, 600, 10, 20};

constexpr float DRAG_LINE_WIDTH = 2.0f;
constexpr float DRAG_BOX_BRIGHTENING = 1.1f;
constexpr CColor DRAG_BOX_COLOUR{1.0f, 1.0f, 1.0f, 1.0f};

CMapRenderingOptions& DebugSwitches()
{
    return CSettings::GetInstance().GetMapRenderingOptions();
}

bool IsDebugSwitchOn(std::uint32_t bit)
{
    // For several bits joined together this is true when at least one is set, which lets DrawFrame
    // ask for both profiling switches at once.
    return (DebugSwitches().m_LayerMask & bit) != 0;
}

// The point of the map plane (relative to the camera's scroll point) in the
// viewport's pixels; false behind the eye.
bool ProjectToScreen(const SVector3& point, const SMatrix& transform, const SViewport& viewport, SVector2& screen)
{
    const float w = point.x * transform.m[0][3] + point.y * transform.m[1][3] + point.z * transform.m[2][3] +
                    transform.m[3][3];
    // The projection divides by w, so zero has no result and a negative value would mirror a point
    // from behind the eye onto the screen. Written as a negation, the test also turns away NaN.
    if (!(w > 0.0f))
        return false;
    const SVector3 clip = Vec3TransformCoord(point, transform);
    // Clip space runs from -1 to 1 with y up, pixels run down from the top. In an 800 by 600
    // viewport at 0, 0 the clip point (0, 1) lands on pixel (400, 0).
    screen.x = static_cast<float>(viewport.m_X) + (clip.x + 1.0f) * 0.5f * static_cast<float>(viewport.m_Width);
    screen.y = static_cast<float>(viewport.m_Y) + (1.0f - clip.y) * 0.5f * static_cast<float>(viewport.m_Height);
    return std::isfinite(screen.x) && std::isfinite(screen.y);
}
// Screen texts of the 2-D pass: its centred space, y up, at depth -1.
SMatrix ScreenTextWorld()
{
    SMatrix world = SMatrix::Identity();
    world.m[3][2] = -1.0f;
    return world;
}
} // namespace

void CInGameIdler::Render()
{
    if (m_Graphics == nullptr)
        return;
    const double start = GetEngineTime();
    // The time between the end of the last pass and the start of this one: an end at 10.000 and a
    // start at 10.012 give 0.012. The first pass has no earlier stamp and counts as 0.
    m_FrameSeconds[TIMING_OTHER] = m_RenderStamped ? static_cast<float>(start - m_RenderEndStamp) : 0.0f;
    m_ShownNotices.clear();
    bool drawn = false;
    if (m_Graphics->CheckDevice())
        drawn = DrawFrame();
    else
        HoldForDeviceLoss();
    if (drawn)
        m_Graphics->Present();
    // The notice requests last one pass, drawn or not.
    m_ScreenshotNotice = false;
    m_MapSavedNotice = false;
    m_Graphics->UpdateTimedObjects();
    // Stamped after Present, so the time spent presenting does not count towards TIMING_OTHER of
    // the next pass.
    m_RenderEndStamp = GetEngineTime();
    m_RenderStamped = true;
}

// The first lost frame pauses the music, silences the sounds and holds the
// camera and its wheel; the recovery gives the lock back (RecoverDevice).
void CInGameIdler::HoldForDeviceLoss()
{
    // Only the change from ready to lost comes in here. TogglePause is a switch, so running it on
    // every lost frame would start the music again.
    if (m_DeviceReady)
    {
        if (CMusic* music = CMusic::GetInstance())
            music->TogglePause();
        if (CSound* sound = CSound::GetInstance())
            sound->SetEnabled(false);
        // The lock is saved once, before it is overwritten. Saving it again would store the forced
        // lock in place of the camera's own state.
        if (CMapCamera* camera = GetCamera(); camera != nullptr && !m_CameraLockSaved)
        {
            m_SavedCameraLock = camera->IsLocked();
            m_CameraLockSaved = true;
            camera->SetLocked(true);
            camera->SetZoomBlocked(true);
        }
    }
    m_DeviceReady = false;
}

bool CInGameIdler::DrawFrame()
{
    // False means that no scene was begun, and Render then skips Present.
    if (m_Graphics == nullptr || !m_Graphics->HasDevice())
        return false;
    CDevice& device = *m_Graphics->GetDevice();
    CGraphicalMap* map = GetGraphicalMap();
    double phaseStart = GetEngineTime();
    if (map != nullptr)
        map->Update();
    double now = GetEngineTime();
    m_FrameSeconds[TIMING_MAP_UPDATE] = static_cast<float>(now - phaseStart);
    phaseStart = now;

    if (m_Graphics->IsWireframe())
        device.SetRenderState(RS_FILLMODE, FILL_WIREFRAME);
    device.SetViewport({0, 0, static_cast<std::uint32_t>(device.GetBackBufferWidth()),
                        static_cast<std::uint32_t>(device.GetBackBufferHeight()), 0.0f, 1.0f});
    device.BeginScene();
    // Zeroed before any drawing, so CountFrameObjects, which runs after the interface, reports
    // this frame alone and not a running total.
    CGraphics::s_3dObjectsDrawn = 0;
    CGraphics::s_2dObjectsCollected = 0;
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, CLEAR_COLOUR, 1.0f, 0);
    if (map != nullptr)
        DrawMap(*map);
    // Wireframe is meant for the map drawn above; the drag box, the markers and the interface need
    // solid filling again.
    device.SetRenderState(RS_FILLMODE, FILL_SOLID);
    if (IsDragSelecting())
        DrawDragBox();
    if (map != nullptr)
        DrawMapMarkers(*map);
    now = GetEngineTime();
    // This phase runs from the end of the map's update, so it also covers the clearing, the drag
    // box and the markers.
    m_FrameSeconds[TIMING_3D] = static_cast<float>(now - phaseStart);
    phaseStart = now;

    m_Graphics->RenderGui();
    m_Graphics->RenderOverlay();
    m_FrameSeconds[TIMING_2D] = static_cast<float>(GetEngineTime() - phaseStart);

    // The texts and notices come after the last time stamp, so their own cost does not show in the
    // 2-D figure.
    if (IsDebugSwitchOn(DEBUG_TEXT_BIT))
        DrawDebugText();
    if (IsDebugSwitchOn(PROFILE_TEXT_BIT | LOG_PROFILE_BIT))
        DrawProfilingText();
    DrawNotices();
    device.EndScene();
    return true;
}

void CInGameIdler::DrawMap(CGraphicalMap& map)
{
    CMapCamera& camera = map.GetCamera();
    map.RenderShadow();
    map.GetProvinceManager().Draw(camera, camera);
    map.RenderMapIcons();
}

// The queued battle-plan arrows, then the map icons, seen through the map's
// camera from its scroll point.
void CInGameIdler::DrawMapMarkers(CGraphicalMap& map)
{
    CMapCamera& camera = map.GetCamera();
    CDevice& device = *m_Graphics->GetDevice();
    // The camera in use before is put back at the end, because the interface is drawn after the
    // markers and must not inherit the map's camera.
    CCamera* previous = m_Graphics->GetCurrentCamera();
    m_Graphics->SetCurrentCamera(&camera);
    const SVector2 scrollPoint{camera.m_X, camera.m_Z};
    DrawSelectionMarker(camera);
    m_PlanMarks->DrawFronts(scrollPoint);
    DrawBattleArrows(*m_Graphics, device, scrollPoint);
    DrawMapIcons(*m_Graphics, device, scrollPoint);
    m_Graphics->SetCurrentCamera(previous);
}

// Only arms the drag: no box appears until IsDragSelecting finds the mouse far enough from the
// anchor.
void CInGameIdler::ArmDrag(const SVector3& anchor)
{
    m_DragAnchor = anchor;
    m_DragInProgress = true;
}

// Callers must test the result before using the two coordinates, since without a camera or a mouse
// they are not written.
bool CInGameIdler::PickMousePoint(float& mapX, float& mapZ) const
{
    const CMapCamera* camera = GetCamera();
    const CMouse* mouse = GetMouse();
    if (camera == nullptr || mouse == nullptr)
        return false;
    const SMousePoint at = mouse->GetPosition();
    return camera->GetMapPointUnderCursor(at.m_X, at.m_Y, mapX, mapZ);
}

bool CInGameIdler::IsDragSelecting() const
{
    if (!m_DragInProgress)
        return false;
    float x = 0.0f;
    float z = 0.0f;
    if (!PickMousePoint(x, z))
        return false;
    // The map point lies on the map plane, at height 0.
    const float dx = x - m_DragAnchor.x;
    const float dy = -m_DragAnchor.y;
    const float dz = z - m_DragAnchor.z;
    // The distance is measured on the map and not in pixels. With the anchor at height 0, offsets
    // of 3 and 4 give 5, and a distance equal to the threshold already counts as a drag.
    return std::sqrt(dx * dx + dy * dy + dz * dz) >= DRAG_BOX_THRESHOLD;
}

// The box between the drag's anchor and the map point under the mouse, on the
// map plane, outlined in the viewport's pixels.
void CInGameIdler::DrawDragBox()
{
    CMapCamera* camera = GetCamera();
    float x = 0.0f;
    float z = 0.0f;
    if (camera == nullptr || !PickMousePoint(x, z))
        return;
    CDevice& device = *m_Graphics->GetDevice();
    // Made at the first box and kept for later ones, so a new drawer is not created every frame of
    // a drag.
    if (m_DragLine == nullptr)
        m_DragLine = std::make_unique<CLineDrawer>(device);
    const C3dCamera& eye = camera->Get3dCamera();
    // The corners are in map coordinates while the view works from the scroll point, so the scroll
    // is taken off first, then come view and projection. Another order would give other pixels.
    const SMatrix transform =
        MatrixMultiply(MatrixMultiply(MatrixTranslation(-camera->m_X, 0.0f, -camera->m_Z), eye.GetViewMatrix()),
                       eye.GetProjectionMatrix());
    // Four corners need five points, as the first is repeated to close the line. An anchor at (10,
    // 20) and a mouse at (30, 50) give (10, 20), (30, 20), (30, 50), (10, 50) and (10, 20).
    const SVector3 corners[5] = {
        {m_DragAnchor.x, 0.0f, m_DragAnchor.z}, {x, 0.0f, m_DragAnchor.z}, {x, 0.0f, z},
        {m_DragAnchor.x, 0.0f, z},              {m_DragAnchor.x, 0.0f, m_DragAnchor.z},
    };
    SVector2 outline[5];
    // One corner that cannot be projected drops the whole box, so no line is drawn to a
    // meaningless point.
    for (int i = 0; i < 5; ++i)
        if (!ProjectToScreen(corners[i], transform, camera->GetViewport(), outline[i]))
            return;
    m_DragLine->SetWidth(DRAG_LINE_WIDTH);
    m_DragLine->Begin();
    // With the depth test off the map cannot hide the outline. Both states are switched on again
    // below, for the drawing that follows in the frame.
    device.SetRenderState(RS_ZWRITEENABLE, 0);
    device.SetRenderState(RS_ZENABLE, 0);
    m_DragLine->Draw(outline, 5, CColor::Scaled(DRAG_BOX_COLOUR, DRAG_BOX_BRIGHTENING).ToARGB());
    device.SetRenderState(RS_ZWRITEENABLE, 1);
    device.SetRenderState(RS_ZENABLE, 1);
    m_DragLine->End();
}

CFont* CInGameIdler::FindOverlayFont()
{
    // The font is looked up on every call, but its absence is logged only once; otherwise the log
    // would gain a line each frame.
    auto* font = dynamic_cast<CFont*>(m_Graphics->GetTypes().FindFont(OVERLAY_FONT));
    if (font == nullptr && !m_OverlayFontReported)
    {
        m_OverlayFontReported = true;
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_VALKENRATH_ERROR)
            << "The font " << OVERLAY_FONT << " does not exist: the debug and profiling texts are not drawn"
            << std::endl;
    }
    return font;
}

SFrameCounts CInGameIdler::CountFrameObjects() const
{
    SFrameCounts counts;
    // Without a map or a mouse the matching counts keep the values SFrameCounts starts with.
    if (CGraphicalMap* map = GetGraphicalMap())
    {
        counts.m_QuadsRendered = map->GetProvinceManager().GetQuadsRendered();
        counts.m_VisibleQuads = static_cast<int>(map->GetProvinceManager().GetVisibleQuads().size());
    }
    counts.m_Objects3d = CGraphics::s_3dObjectsDrawn;
    counts.m_Objects2d = CGraphics::s_2dObjectsCollected;
    if (const CMouse* mouse = GetMouse())
    {
        counts.m_MouseX = mouse->GetPosition().m_X;
        counts.m_MouseY = mouse->GetPosition().m_Y;
    }
    counts.m_GraphicalObjects = static_cast<int>(m_Graphics->GetVisibleObjects().size());
    counts.m_GuiObjects = CGuiObject::GetLiveCount();
    if (m_Gui != nullptr)
        if (const CGuiObject* under = m_Gui->GetObjectUnderMouse())
            counts.m_ObjectUnderMouse = under->GetName();
    return counts;
}

void CInGameIdler::DrawDebugText()
{
    // Recorded before the font is looked up, so the timings build up even when the text cannot be
    // drawn. While the switch is off nothing is recorded.
    m_FrameTimings.Record(m_FrameSeconds);
    const std::string text = BuildDebugText(m_FrameTimings, CountFrameObjects());
    CFont* font = FindOverlayFont();
    if (font == nullptr)
        return;
    int screenWidth = 0;
    int screenHeight = 0;
    // A screen 1920 wide leaves 1296 for the box; one 800 wide would leave 176, so the least width
    // of 400 is used.
    const int boxWidth = std::max(m_Graphics->GetScreenWidth() - DEBUG_TEXT_X, DEBUG_TEXT_LEAST_WIDTH);
    m_Graphics->GetDevice()->SetTransform(TS_WORLD, ScreenTextWorld());
    font->DrawText(text, CFont::ALIGN_LEFT, 0, DEBUG_TEXT_X, DEBUG_TEXT_Y, boxWidth, 0, 0, 0, screenWidth,
                   screenHeight);
}

// Drawn while its switch is on; written to the log once per request, after
// which the request's switch goes off again.
void CInGameIdler::DrawProfilingText()
{
    // Built before the switches are told apart, because drawing and logging use the same text; the
    // logging does not need the font.
    const std::string text = BuildProfilingText();
    if (IsDebugSwitchOn(PROFILE_TEXT_BIT))
        if (CFont* font = FindOverlayFont())
        {
            int screenWidth = 0;
            int screenHeight = 0;
            const STextBox& box = PROFILING_TEXT_BOX;
            m_Graphics->GetDevice()->SetTransform(TS_WORLD, ScreenTextWorld());
            font->DrawText(text, CFont::ALIGN_LEFT, 0, box.m_X, box.m_Y, box.m_Width, box.m_Height, box.m_MarginX,
                           box.m_MarginY, screenWidth, screenHeight);
        }
    if (IsDebugSwitchOn(LOG_PROFILE_BIT))
    {
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_APPLICATION_DEBUG) << text << std::endl;
        CMapRenderingOptions& switches = DebugSwitches();
        // Clearing the bit is what makes the request last one frame. The tree flag is then derived
        // again from the mask, so the two stay in step.
        switches.m_LayerMask &= ~LOG_PROFILE_BIT;
        switches.m_RenderTrees = (switches.m_LayerMask & CMapRenderingOptions::LAYER_TREES) != 0;
    }
}

// Notices are compared by key with those of the last drawn frame. Frames showing A, then A and B,
// then B log A, then B, then nothing; a notice that goes away and returns is logged again.
void CInGameIdler::LogNewNotices(const std::vector<std::string>& pause)
{
    for (const std::string& key : m_ShownNotices)
        if (std::find(m_LoggedNotices.begin(), m_LoggedNotices.end(), key) == m_LoggedNotices.end())
            CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_KERNEL_RELEASE) << "Notice: " << GetLocalisedText(key)
                                                                               << std::endl;
    // Replaced only after the comparison, since doing it earlier would make every notice look
    // already logged.
    m_LoggedNotices = m_ShownNotices;
    // The pause's count of seconds falls while it stands: its lines are
    // logged as it comes up.
    if (!pause.empty() && !m_PauseNoticeLogged)
        for (const std::string& line : pause)
            CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_KERNEL_RELEASE) << "Notice: " << line << std::endl;
    // Falls back to false once the pause notice is gone, so the next pause is logged anew.
    m_PauseNoticeLogged = !pause.empty();
}

void CInGameIdler::DrawNotices()
{
    // Null when the graphics object is of another type; the notices are then still collected and
    // logged, but not drawn.
    auto* graphics = dynamic_cast<COrvGraphics*>(m_Graphics);
    m_ShownNotices = m_FrameNotices.TakeDrawnFrame(m_AutosaveNotice, m_ScreenshotNotice, m_MapSavedNotice);
    if (m_Application != nullptr && m_Application->IsLobbyConnectionLost())
        m_ShownNotices.push_back(LOBBY_LOST_NOTICE);
    const std::vector<std::string> pause = FormPauseNotice();
    // Logging comes before the early return, and also runs with empty lists: that is how the
    // remembered notices and the pause flag are reset.
    LogNewNotices(pause);
    if (graphics == nullptr || (m_ShownNotices.empty() && pause.empty()))
        return;
    for (const std::string& key : m_ShownNotices)
        graphics->DrawNotice(GetLocalisedText(key));
    for (const std::string& line : pause)
        graphics->DrawNotice(line);
}
