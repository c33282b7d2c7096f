// The map camera: the player's zoom, scroll and drag over the map, smoothed
// every frame, wrapped east to west and kept to the map from north to south.

#include "application/map_camera.h"

#include "application/graphical_map.h"
#include "graphics/device/d3d_maths.h"
#include "gui/text_buffer.h"
#include "maprender/province_manager.h"
#include "rules/game_settings.h"

#include <algorithm>
#include <cmath>

namespace
{
// The map's aspect as the last camera made published it.
float g_MapAspect = 1.0f;

// Wheel steps: forward lowers the target by this many zoom steps, back
// raises it by this many.
constexpr float WHEEL_FORWARD = 20.0f * 0.75f;
constexpr float WHEEL_BACK = 20.0f * 1.5f;
// Key scrolling moves this many scroll steps a frame, the screen edges twice
// as many.
constexpr float KEY_STEPS = 6.0f;
constexpr float EDGE_STEPS = 12.0f;

float AspectOf(int width, int height)
{
    return width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}
} // namespace

float CMapCamera::GetMapAspect() { return g_MapAspect; }

CMapCamera::CMapCamera(int width, int height)
    : CCamera({0.0f, START_HEIGHT, 0.0f}, {0.0f, LOOK_AHEAD_HEIGHT, LOOK_AHEAD_DEPTH}, {0.0f, 0.0f, 1.0f},
              FIELD_OF_VIEW, AspectOf(width, height), NEAR_PLANE, FAR_PLANE, 0, PackPair(width, height)),
      m_Aspect(AspectOf(width, height))
{
    g_MapAspect = m_Aspect;
    m_FlatView = CSettings::GetInstance().GetMapRenderingOptions().m_AlwaysCounters;
    UpdateViewVector();
    ApplyHeight();
}

void CMapCamera::SetScreenSize(int width, int height)
{
    SetViewport({0, 0, static_cast<std::uint32_t>(std::max(width, 0)), static_cast<std::uint32_t>(std::max(height, 0)),
                 0.0f, 1.0f});
    m_Aspect = AspectOf(width, height);
    g_MapAspect = m_Aspect;
    C3dCamera& lens = Get3dCamera();
    lens.SetAspect(m_Aspect);
    lens.SetProjection(lens.IsOrthographic(), static_cast<float>(width), static_cast<float>(height));
    UpdateFrustum();
}

void CMapCamera::SetMapSize(int width, int height)
{
    m_MapWidth = std::max(width, 0);
    m_MapHeight = std::max(height, 0);
    m_X = IntoOneMapWidth(m_X);
    m_TargetX = IntoOneMapWidth(m_TargetX);
}

float CMapCamera::IntoOneMapWidth(float x) const
{
    const auto width = static_cast<float>(m_MapWidth);
    if (width <= 0.0f || (x >= 0.0f && x < width))
        return x;
    const float inside = std::fmod(x, width);
    return inside < 0.0f ? inside + width : inside;
}

void CMapCamera::UpdateViewVector()
{
    m_ViewVector = m_FlatView ? SVector3{0.0f, FLAT_LOOK_DOWN, 0.0f} : SVector3{0.0f, LOOK_AHEAD_HEIGHT, LOOK_AHEAD_DEPTH};
    m_LowestHeight = static_cast<int>(m_ZoomLimit);
}

void CMapCamera::SetZoomLimit(float limit)
{
    // A limit above the highest height would leave no height to zoom to.
    if (std::isfinite(limit))
        m_ZoomLimit = std::clamp(limit, 1.0f, static_cast<float>(m_HighestHeight));
}

void CMapCamera::ApplyHeight()
{
    Get3dCamera().SetPosition({0.0f, m_Height, 0.0f});
    Get3dCamera().SetLookAt(m_ViewVector);
    UpdateFrustum();
}

void CMapCamera::SetTargetHeight(float height)
{
    if (std::isfinite(height))
        m_TargetHeight = std::clamp(height, static_cast<float>(m_LowestHeight), static_cast<float>(m_HighestHeight));
}

void CMapCamera::SetHeight(float height)
{
    if (!std::isfinite(height))
        return;
    const float h = std::clamp(height, static_cast<float>(m_LowestHeight), static_cast<float>(m_HighestHeight));
    m_TargetHeight = h;
    m_Height = h;
    UpdateViewVector();
    ApplyHeight();
    // The next map update sees a changed view.
    if (CGraphicalMap* map = CGraphicalMap::GetInstance())
        map->GetProvinceManager().ForgetCameraHeight();
}

void CMapCamera::JumpTo(float x, float z)
{
    if (m_Locked || !std::isfinite(x) || !std::isfinite(z))
        return;
    m_TargetX = IntoOneMapWidth(x);
    m_TargetZ = z;
    m_X = m_TargetX;
    m_Z = z;
}

bool CMapCamera::GetMapPointUnderCursor(int x, int y, float& mapX, float& mapZ) const
{
    const SViewport& viewport = GetViewport();
    if (viewport.m_Width == 0 || viewport.m_Height == 0)
        return false;
    const SMatrix view = Get3dCamera().GetViewMatrix();
    const SMatrix projection = Get3dCamera().GetProjectionMatrix();
    const SMatrix world;
    const auto sx = static_cast<float>(x);
    const auto sy = static_cast<float>(y);
    const SVector3 p0 = Vec3Unproject({sx, sy, 0.0f}, viewport, projection, view, world);
    const SVector3 p1 = Vec3Unproject({sx, sy, 1.0f}, viewport, projection, view, world);
    const float dy = p1.y - p0.y;
    if (dy == 0.0f || !std::isfinite(dy))
        return false;
    // A ray that runs away from the map plane meets it only behind the eye.
    const float t = -p0.y / dy;
    if (!(t >= 0.0f))
        return false;
    const float hitX = p0.x + t * (p1.x - p0.x);
    const float hitZ = p0.z + t * (p1.z - p0.z);
    if (!std::isfinite(hitX) || !std::isfinite(hitZ))
        return false;
    mapX = m_X + hitX;
    mapZ = m_Z + hitZ;
    return std::isfinite(mapX) && std::isfinite(mapZ);
}

void CMapCamera::SetScrollBox(float minX, float minZ, float maxX, float maxZ)
{
    m_Boxed = true;
    m_BoxMinX = minX;
    m_BoxMinZ = minZ;
    m_BoxMaxX = std::max(minX, maxX);
    m_BoxMaxZ = std::max(minZ, maxZ);
}

float CMapCamera::ClampX(float x) const
{
    return m_Boxed ? std::clamp(x, m_BoxMinX, m_BoxMaxX) : x;
}

bool CMapCamera::GetGroundDepth(float height, float& southZ, float& northZ) const
{
    // The eye at the height looks at the view vector's point; the rows of the
    // screen lie up to half the field of view to either side of that line.
    const float drop = height - m_ViewVector.y;
    if (!(drop > 0.0f))
        return false;
    const float tilt = std::atan2(m_ViewVector.z, drop);
    const float half = FIELD_OF_VIEW * 0.5f;
    constexpr float RIGHT_ANGLE = 1.5707963f;
    if (!(tilt + half < RIGHT_ANGLE))
        return false;
    const float south = height * std::tan(tilt - half);
    const float north = height * std::tan(tilt + half);
    if (!std::isfinite(south) || !std::isfinite(north))
        return false;
    southZ = south;
    northZ = north;
    return true;
}

float CMapCamera::KeepViewInside(float z, float height) const
{
    if (m_Boxed)
        return std::clamp(z, m_BoxMinZ, m_BoxMaxZ);
    const auto highest = static_cast<float>(std::max(m_MapHeight - NORTH_MARGIN, 0));
    float kept = z;
    float south = 0.0f;
    float north = 0.0f;
    if (m_MapHeight > 0 && GetGroundDepth(height, south, north))
    {
        const auto mapHeight = static_cast<float>(m_MapHeight);
        const float lowest = -south;
        const float farthest = mapHeight - north;
        // A map shorter than the view's ground sits in its middle.
        kept = lowest <= farthest ? std::clamp(z, lowest, farthest) : (mapHeight - south - north) * 0.5f;
    }
    return std::clamp(kept, 0.0f, highest);
}

// While the height still approaches its target the view is kept for the
// higher of the two, which sees the more ground.
float CMapCamera::ClampZ(float z) const { return KeepViewInside(z, std::max(m_Height, m_TargetHeight)); }

void CMapCamera::SwitchFlatView()
{
    const bool always = CSettings::GetInstance().GetMapRenderingOptions().m_AlwaysCounters;
    if (always == m_FlatView)
        return;
    const float h = m_TargetHeight;
    m_TargetHeight = std::min(((h / 20.0f) * 20.0f) * 0.2f + h, static_cast<float>(m_HighestHeight));
    m_FlatView = always;
}

void CMapCamera::Update(const SMapCameraInput& input, std::vector<SMapCameraKey>& keys, float seconds)
{
    if (!input.m_Active)
        return;
    m_Moved = false;
    SwitchFlatView();
    m_KeyScroll = !input.m_GuiOwnsKeyboard && !input.m_DragHeld &&
                  (input.m_Left || input.m_Up || input.m_Right || input.m_Down);
    UpdateViewVector();

    const CSettings& settings = CSettings::GetInstance();
    const float zoomStep = (m_Height / 60.0f * 0.8f) * settings.GetZoomSpeed() / 100.0f;
    // A frame time that is no number counts as none.
    const float t = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, LONGEST_FRAME) : 0.0f;
    const float perSecond = settings.GetScrollSpeed() / 100.0f;
    const float scrollStep = (perSecond * t) * 12.0f * m_Height / 40.0f;
    const float tapStep = (perSecond * TAP_SECONDS) * 12.0f * m_Height / 40.0f;

    if (!ZoomWithWheel(input, zoomStep))
    {
        Drag(input);
        if (!m_Dragging && !m_Locked)
            ScrollByKeysAndEdges(input, keys, scrollStep, tapStep);
    }
    m_WasLeft = input.m_Left;
    m_WasUp = input.m_Up;
    m_WasRight = input.m_Right;
    m_WasDown = input.m_Down;
    // A zoom, a jump or a new height may have left the view over the edge.
    m_TargetZ = ClampZ(m_TargetZ);
    ApproachScrollPoint();
    ApproachHeight();
    const float keptZ = KeepViewInside(m_Z, m_Height);
    if (keptZ != m_Z && std::isfinite(keptZ))
    {
        m_Z = keptZ;
        m_Moved = true;
    }
    ApplyHeight();
}

bool CMapCamera::ZoomWithWheel(const SMapCameraInput& input, float zoomStep)
{
    if (!m_WheelPending || m_ZoomBlocked || input.m_Wheel == 0)
        return false;
    m_WheelPending = false;
    const auto lowest = static_cast<float>(m_LowestHeight);
    const auto highest = static_cast<float>(m_HighestHeight);
    const bool forward = input.m_Wheel > 0;
    bool changed = false;
    if (forward)
    {
        m_TargetHeight = std::max(m_TargetHeight - zoomStep * WHEEL_FORWARD, lowest);
        changed = m_TargetHeight > lowest;
    }
    else
    {
        m_TargetHeight = std::min(m_TargetHeight + zoomStep * WHEEL_BACK, highest);
        changed = m_TargetHeight < highest;
    }
    if (!changed || CSettings::GetInstance().UseLegacyCamera())
        return false;
    const SViewport& viewport = GetViewport();
    const int left = static_cast<int>(viewport.m_X);
    const int top = static_cast<int>(viewport.m_Y);
    const int right = left + static_cast<int>(viewport.m_Width);
    const int bottom = top + static_cast<int>(viewport.m_Height);
    // More than EDGE_PIXELS from the first and from the last pixel of each side.
    if (input.m_CursorX - left <= EDGE_PIXELS || right - 1 - input.m_CursorX <= EDGE_PIXELS ||
        input.m_CursorY - top <= EDGE_PIXELS || bottom - 1 - input.m_CursorY <= EDGE_PIXELS)
        return false;
    float px = 0.0f;
    float pz = 0.0f;
    if (!GetMapPointUnderCursor(input.m_CursorX, input.m_CursorY, px, pz) || m_Height <= 0.0f)
        return false;
    const float range = highest - lowest;
    const float nearness = range > 0.0f ? 1.0f - (m_Height - lowest) / range : 0.0f;
    const float d = m_FlatView ? pz : pz - nearness * (static_cast<float>(m_MapHeight) * 0.02f);
    const float e = std::clamp(1.0f - zoomStep * 20.0f / m_Height, 0.0f, 1.0f);
    m_TargetX = (m_TargetX - px) * e + px;
    m_TargetZ = (m_TargetZ - d) * e + d;
    return true;
}

void CMapCamera::Drag(const SMapCameraInput& input)
{
    if (m_Locked || !input.m_DragHeld)
    {
        m_Dragging = false;
        return;
    }
    float px = 0.0f;
    float pz = 0.0f;
    if (!GetMapPointUnderCursor(input.m_CursorX, input.m_CursorY, px, pz))
        return;
    if (!m_Dragging)
    {
        m_Dragging = true;
        m_DragPointX = px;
        m_DragPointZ = pz;
        m_DragTargetX = m_TargetX;
        m_DragTargetZ = m_TargetZ;
        return;
    }
    // The cursor's point is taken as seen from the remembered target, not
    // from the current point that still approaches it, so that the map
    // settles with the grabbed point under the cursor.
    const float cursorX = px - m_X + m_DragTargetX;
    const float cursorZ = pz - m_Z + m_DragTargetZ;
    m_TargetX = ClampX(m_DragTargetX - (cursorX - m_DragPointX));
    m_TargetZ = ClampZ(m_DragTargetZ - (cursorZ - m_DragPointZ));
}

void CMapCamera::ScrollByKeysAndEdges(const SMapCameraInput& input, std::vector<SMapCameraKey>& keys, float step,
                                      float tapStep)
{
    if (!input.m_GuiOwnsKeyboard && !input.m_DragHeld)
    {
        // Up and down each move once a frame; left and right share one move,
        // left first.
        bool upMoved = false;
        bool downMoved = false;
        bool sideMoved = false;
        for (SMapCameraKey& key : keys)
        {
            if (key.m_State != 1 || (key.m_Key == 0 && key.m_Modifiers == 0))
                continue;
            const bool held = input.m_Up || input.m_Down || input.m_Left || input.m_Right;
            // A key that went down since the last update moves a whole tap.
            // Up and down held together still cancel out.
            const auto keyMove = [&](bool was) { return KEY_STEPS * (was ? step : tapStep); };
            const bool upAndDown = input.m_Up && input.m_Down;
            if (input.m_Up && !upMoved)
            {
                m_TargetZ += keyMove(m_WasUp || upAndDown);
                upMoved = true;
            }
            if (input.m_Down && !downMoved)
            {
                m_TargetZ -= keyMove(m_WasDown || upAndDown);
                downMoved = true;
            }
            if (!sideMoved && (input.m_Left || input.m_Right))
            {
                m_TargetX += input.m_Left ? -keyMove(m_WasLeft) : keyMove(m_WasRight);
                sideMoved = true;
            }
            key.m_Used = key.m_Used || held;
        }
    }
    if (input.m_CursorInside)
    {
        const SViewport& viewport = GetViewport();
        const int left = static_cast<int>(viewport.m_X);
        const int top = static_cast<int>(viewport.m_Y);
        const int right = left + static_cast<int>(viewport.m_Width);
        const int bottom = top + static_cast<int>(viewport.m_Height);
        if (input.m_CursorY - top < EDGE_PIXELS)
            m_TargetZ += EDGE_STEPS * step;
        if (bottom - 1 - input.m_CursorY < EDGE_PIXELS)
            m_TargetZ -= EDGE_STEPS * step;
        if (input.m_CursorX - left < EDGE_PIXELS)
            m_TargetX -= EDGE_STEPS * step;
        if (right - 1 - input.m_CursorX < EDGE_PIXELS)
            m_TargetX += EDGE_STEPS * step;
    }
    m_TargetX = ClampX(m_TargetX);
    m_TargetZ = ClampZ(m_TargetZ);
}

void CMapCamera::ApproachScrollPoint()
{
    if (m_X == m_TargetX && m_Z == m_TargetZ)
        return;
    m_Moved = true;
    const float oldX = m_X;
    if (CSettings::GetInstance().UseLegacyCamera())
    {
        m_X = m_TargetX;
        m_Z = m_TargetZ;
    }
    else
    {
        m_X += (m_TargetX - m_X) * APPROACH;
        m_Z += (m_TargetZ - m_Z) * APPROACH;
    }
    WrapX(oldX);
}

void CMapCamera::WrapX(float oldX)
{
    const auto width = static_cast<float>(m_MapWidth);
    if (width <= 0.0f || m_Boxed)
        return;
    const bool east = oldX <= width && width < m_X;
    const bool west = oldX >= 0.0f && 0.0f > m_X;
    if (!east && !west)
        return;
    // The cursor's map point follows the scroll point, so a drag in progress
    // moves its remembered target and point by the same width and stays on
    // the map point it holds.
    if (m_Dragging)
    {
        const float shift = east ? -width : width;
        m_DragTargetX += shift;
        m_DragPointX += shift;
    }
    const auto wrap = [width](float x) {
        const float inside = std::fmod(x, width);
        const float wrapped = inside < 0.0f ? inside + width : inside;
        return wrapped < width ? wrapped : 0.0f;
    };
    m_X = wrap(m_X);
    m_TargetX = wrap(m_TargetX);
}

void CMapCamera::ApproachHeight()
{
    if (m_TargetHeight == m_Height)
        return;
    if (CSettings::GetInstance().UseLegacyCamera())
        m_Height = m_TargetHeight;
    else
        m_Height += (m_TargetHeight - m_Height) * APPROACH;
    m_Moved = true;
}
