// The minimap: the view frame over the map's picture and the click that
// moves the map camera.

#include "application/orv_minimap.h"

#include "application/map_camera.h"
#include "graphics/graphics.h"
#include "gui/gui.h"
#include "gui/icon_type.h"
#include "gui/line_object.h"
#include "input/mouse.h"
#include "platform/idler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float NOT_BUILT = std::numeric_limits<float>::quiet_NaN();
constexpr float FRAME_WIDTH = 1.0f;
// The closed outline: left top, left bottom, right bottom, right top and
// back to the start.
constexpr int FRAME_POINTS = 5;

// The camera height as a share of the height range; a camera whose heights
// leave no range counts as lowest, as the map renderer takes it.
float HeightShare(float height, int lowest, int highest)
{
    const int range = highest - lowest;
    return range > 0 ? height / static_cast<float>(range) : 0.0f;
}

float HalfExtent(float share, float scale, float base)
{
    return std::trunc(share * scale + base) * 0.1f * 0.25f;
}
} // namespace

COrvMinimap::COrvMinimap(const CIconType& type, CGraphics* graphics, CGui* gui, C2dObject* parent, int ownerValue,
                         const SMinimapView& view)
    : CIcon(&type, graphics, gui,
            type.MakeDescription(parent, ownerValue, gui != nullptr ? gui->GetPlacementWidth() : 0,
                                 gui != nullptr ? gui->GetPlacementHeight() : 0)),
      m_MinimapGraphics(graphics), m_View(view), m_LastCameraX(NOT_BUILT), m_LastCameraZ(NOT_BUILT),
      m_LastCameraHeight(NOT_BUILT), m_LastPosition{NOT_BUILT, NOT_BUILT}
{
    if (type.m_TwoDimensional)
        SetObjectParameter(type.m_Frame);
    if (m_MinimapGraphics == nullptr)
        return;
    m_ViewFrame = dynamic_cast<C2dLineObject*>(m_MinimapGraphics->Create2dLineObject(parent));
    if (m_ViewFrame == nullptr)
        return;
    m_ViewFrame->SetWidth(FRAME_WIDTH);
    m_ViewFrame->Show();
}

COrvMinimap::~COrvMinimap()
{
    if (m_ViewFrame != nullptr)
        m_MinimapGraphics->Delete2dObject(m_ViewFrame, false);
}

float COrvMinimap::GetViewHalfWidth(float height, int lowest, int highest)
{
    return HalfExtent(HeightShare(height, lowest, highest), HALF_WIDTH_SCALE, HALF_WIDTH_BASE);
}

float COrvMinimap::GetViewHalfHeight(float height, int lowest, int highest)
{
    return HalfExtent(HeightShare(height, lowest, highest), HALF_HEIGHT_SCALE, HALF_HEIGHT_BASE);
}

void COrvMinimap::SetView(const SMinimapView& view)
{
    m_View = view;
    m_LastCameraX = NOT_BUILT;
    m_LastCameraZ = NOT_BUILT;
    m_LastCameraHeight = NOT_BUILT;
    m_LastPosition = {NOT_BUILT, NOT_BUILT};
    if (m_ViewFrame != nullptr)
        m_ViewFrame->SetPointCount(0);
}

bool COrvMinimap::HasViewMoved(const SVector2& position) const
{
    const CMapCamera& camera = *m_View.m_Camera;
    return camera.m_X != m_LastCameraX || camera.m_Z != m_LastCameraZ || camera.m_Height != m_LastCameraHeight ||
           position.x != m_LastPosition.x || position.y != m_LastPosition.y;
}

void COrvMinimap::Update(CMouse*)
{
    FollowCamera();
}

void COrvMinimap::FollowCamera()
{
    const CGraphicalObject* picture = GetDrawingObject();
    if (m_View.m_Camera == nullptr || m_ViewFrame == nullptr || picture == nullptr)
        return;
    const SVector2 position = picture->GetScreenPosition();
    if (HasViewMoved(position))
        RebuildViewFrame(position);
}

void COrvMinimap::RebuildViewFrame(const SVector2& position)
{
    const CMapCamera& camera = *m_View.m_Camera;
    m_LastCameraX = camera.m_X;
    m_LastCameraZ = camera.m_Z;
    m_LastCameraHeight = camera.m_Height;
    m_LastPosition = position;
    m_ViewFrame->SetPointCount(0);
    if (m_View.m_MapWidth <= 0 || m_View.m_MapHeight <= 0)
        return;

    const SGuiPoint size = GetObjectExtent();
    if (size.m_X <= 0 || size.m_Y <= 0)
        return;
    const auto width = static_cast<float>(size.m_X);
    const auto height = static_cast<float>(size.m_Y);
    const float u = camera.m_X / static_cast<float>(m_View.m_MapWidth) * width;
    const float v = camera.m_Z / static_cast<float>(m_View.m_MapHeight) * height;
    // The map's z grows northwards, the screen's y downwards.
    const float x = position.x + u;
    const float y = position.y + (height - (v + CENTRE_RAISE));
    const float halfWidth = GetViewHalfWidth(camera.m_Height, camera.m_LowestHeight, camera.m_HighestHeight);
    const float halfHeight = GetViewHalfHeight(camera.m_Height, camera.m_LowestHeight, camera.m_HighestHeight);
    float left = std::trunc(x - halfWidth);
    float right = std::trunc(x + halfWidth);
    float top = std::trunc(y - halfHeight);
    float bottom = std::trunc(y + halfHeight);
    // A camera value that is no number draws no frame rather than one at
    // an undefined place.
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom))
        return;
    // Near the map's edges the view reaches past them: the frame is cut to
    // the picture's pixels, and one wholly outside lies along the nearest
    // edge.
    const float lastColumn = position.x + width - 1.0f;
    const float lastRow = position.y + height - 1.0f;
    left = std::clamp(left, position.x, lastColumn);
    right = std::clamp(right, position.x, lastColumn);
    top = std::clamp(top, position.y, lastRow);
    bottom = std::clamp(bottom, position.y, lastRow);
    m_ViewFrame->SetPoint(0, left, top);
    m_ViewFrame->SetPoint(1, left, bottom);
    m_ViewFrame->SetPoint(2, right, bottom);
    m_ViewFrame->SetPoint(3, right, top);
    m_ViewFrame->SetPoint(4, left, top);
    m_ViewFrame->SetPointCount(FRAME_POINTS);
}

void COrvMinimap::HandleInput(SInputEvent& event, CMouse* mouse)
{
    if (event.m_Handled || !IsButtonEnabled() || event.m_Keyboard == 1)
        return;
    if (event.m_Action != INPUT_ACTION_PRESSED || event.m_Button != INPUT_BUTTON_LEFT)
        return;
    const CMouse* source = event.m_Mouse != nullptr ? event.m_Mouse : mouse;
    const CGraphicalObject* picture = GetDrawingObject();
    if (source == nullptr || picture == nullptr)
        return;
    const SMousePoint at = source->GetPosition();
    const SVector2 corner = picture->GetScreenPosition();
    const int dx = at.m_X - static_cast<int>(corner.x);
    const int dy = at.m_Y - static_cast<int>(corner.y);
    const SGuiPoint size = GetObjectExtent();
    // The picture's first column and row and the pixels past its far edges
    // are not part of the map.
    if (dx <= 0 || dx >= size.m_X || dy <= 0 || dy >= size.m_Y)
        return;
    MoveCameraTo(dx, dy, size);
    event.m_Handled = true;
}

void COrvMinimap::MoveCameraTo(int dx, int dy, SGuiPoint size)
{
    if (m_View.m_Camera == nullptr)
        return;
    const float perPixelX = static_cast<float>(m_View.m_MapWidth) / static_cast<float>(size.m_X);
    const float perPixelZ = static_cast<float>(m_View.m_MapHeight) / static_cast<float>(size.m_Y);
    const auto x = static_cast<float>(dx - 1) * perPixelX;
    const auto z = static_cast<float>(size.m_Y - (dy - 1)) * perPixelZ;
    // The camera keeps still while it is locked.
    m_View.m_Camera->JumpTo(x, z);
}

void COrvMinimap::Kill()
{
    CIcon::Kill();
    if (m_ViewFrame != nullptr)
        m_ViewFrame->Hide();
}

void COrvMinimap::Show()
{
    CIcon::Show();
    // A blocked icon stays hidden, and its frame with it.
    if (m_ViewFrame != nullptr && IsVisible())
        m_ViewFrame->Show();
}

void COrvMinimap::Hide()
{
    CIcon::Hide();
    if (m_ViewFrame != nullptr)
        m_ViewFrame->Hide();
}
