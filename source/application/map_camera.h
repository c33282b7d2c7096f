#pragma once
// CMapCamera: the camera through which the player looks at the 3-D map. The
// eye stands at (0, height, 0) over the current scroll point (x and z in map
// pixels) and the map is drawn relative to that point. The player moves a
// target height and a target scroll point (wheel towards the cursor,
// dragging, arrow keys, screen edges); every frame the current values
// approach their targets, the scroll point wraps east to west, and the view
// keeps to the map from north to south.

#include "graphics/camera.h"

#include <cstdint>
#include <vector>

// One of the mode's key entries: the camera reads the state and the two key
// words and marks an entry that moved it as used.
struct SMapCameraKey
{
    std::int32_t m_State = 0;
    std::uint32_t m_Key = 0;
    std::uint32_t m_Modifiers = 0;
    bool m_Used = false;
};

// What the camera reads of the mouse, the keyboard and the graphics object in
// one frame.
struct SMapCameraInput
{
    bool m_Active = true;
    // Whether the cursor lies over the window; the screen edges scroll only
    // then.
    bool m_CursorInside = true;
    int m_CursorX = 0;
    int m_CursorY = 0;
    // The wheel's movement this frame in notches (the mouse's wheel delta):
    // positive towards the map. Any movement is one zoom step.
    int m_Wheel = 0;
    bool m_DragHeld = false;
    bool m_GuiOwnsKeyboard = false;
    bool m_Left = false;
    bool m_Up = false;
    bool m_Right = false;
    bool m_Down = false;
};

class CMapCamera : public CCamera
{
public:
    static constexpr int DEFAULT_LOWEST_HEIGHT = 40;
    static constexpr int DEFAULT_HIGHEST_HEIGHT = 1000;
    static constexpr float START_HEIGHT = 330.0f;
    static constexpr float START_X = 400.0f;
    static constexpr float START_Z = 200.0f;

    // The lens of the map: field of view, near and far planes.
    static constexpr float FIELD_OF_VIEW = 0.785f;
    static constexpr float NEAR_PLANE = 8.0f;
    static constexpr float FAR_PLANE = 1200.0f;
    // The eye looks at this point relative to its ground point, a little
    // ahead, so that the view tilts towards the horizon as it comes down; in
    // flat view straight down.
    static constexpr float LOOK_AHEAD_HEIGHT = 12.0f;
    static constexpr float LOOK_AHEAD_DEPTH = 30.0f;
    static constexpr float FLAT_LOOK_DOWN = -8.0f;

    // The longest frame the movement follows, in seconds.
    static constexpr float LONGEST_FRAME = 0.2f;
    // The frame in which an arrow key goes down moves as far as a frame this
    // long, so that a tap moves the view one step whatever the frame rate;
    // while the key stays down the view moves by the frame time.
    static constexpr float TAP_SECONDS = LONGEST_FRAME;
    // Share of the distance to the target covered each frame.
    static constexpr float APPROACH = 0.197f;
    // The cursor this close to an edge scrolls the map; zooming towards the
    // cursor needs it further inside.
    static constexpr int EDGE_PIXELS = 6;
    // The scroll point keeps this far from the map's northern edge (its last
    // row), since the tilted view sees the ground north of it.
    static constexpr int NORTH_MARGIN = 80;

    // A camera of the screen's size at height 330 over (400, 200).
    CMapCamera(int width, int height);

    // The map's size in pixels: the wrap width and the z bounds.
    void SetMapSize(int width, int height);
    // The screen has a new size: the viewport takes it and the projection
    // its aspect.
    void SetScreenSize(int width, int height);
    // The frame's movement (see map_camera.cpp) over the frame's seconds.
    void Update(const SMapCameraInput& input, std::vector<SMapCameraKey>& keys, float seconds);
    // Target and current height at once, kept within the heights; a value
    // that is no number changes nothing.
    void SetHeight(float height);
    // The height the camera moves toward in its updates, kept within the
    // heights; a value that is no number changes nothing.
    void SetTargetHeight(float height);
    float GetHeight() const { return m_Height; }
    float GetLowestHeight() const { return static_cast<float>(m_LowestHeight); }
    float GetHighestHeight() const { return static_cast<float>(m_HighestHeight); }
    // Target and current scroll point at once, unless locked.
    void JumpTo(float x, float z);
    // The view vector of the flat or tilted view, and the lowest height
    // from the zoom limit.
    void UpdateViewVector();
    // The lowest height the next view update allows (the console's
    // "debug minzoom"); kept between 1 and the highest height.
    void SetZoomLimit(float limit);
    float GetZoomLimit() const { return m_ZoomLimit; }
    // The eye over the ground point at the current height, drawn relative to
    // it, and the frustum.
    void ApplyHeight();
    // The wheel moved: the next update zooms.
    void SetWheelPending() { m_WheelPending = true; }
    // The map point (x, z) under the screen point at the current scroll
    // point; false when the ray misses the map plane or is no number.
    bool GetMapPointUnderCursor(int x, int y, float& mapX, float& mapZ) const;
    // The ground the view covers from south to north at a height, relative
    // to the scroll point: the z under the bottom and the top row of the
    // screen. False when the top row sees the horizon.
    bool GetGroundDepth(float height, float& southZ, float& northZ) const;
    // The z a scroll point keeps to at a height: inside the scroll box when
    // there is one; otherwise within 0 .. map height - NORTH_MARGIN and, as
    // far as that allows, with the view's ground inside the map, or the view
    // centred on a map shorter than its ground.
    float KeepViewInside(float z, float height) const;

    // A box the scroll point keeps inside (a scenario's part of the map): the
    // player's moves stay within it and the map no longer wraps. Without one
    // the scroll point keeps to the map, NORTH_MARGIN from its northern edge.
    void SetScrollBox(float minX, float minZ, float maxX, float maxZ);
    void ClearScrollBox() { m_Boxed = false; }
    bool HasScrollBox() const { return m_Boxed; }
    void SetLocked(bool locked) { m_Locked = locked; }
    bool IsLocked() const { return m_Locked; }
    void SetZoomBlocked(bool blocked) { m_ZoomBlocked = blocked; }
    bool IsZoomBlocked() const { return m_ZoomBlocked; }
    bool HasMoved() const { return m_Moved; }
    bool IsKeyScrolling() const { return m_KeyScroll; }
    bool IsDragging() const { return m_Dragging; }
    bool IsFlatView() const { return m_FlatView; }
    float GetTargetHeight() const { return m_TargetHeight; }
    float GetTargetX() const { return m_TargetX; }
    float GetTargetZ() const { return m_TargetZ; }
    const SVector3& GetViewVector() const { return m_ViewVector; }
    // The published aspect of the map's screen.
    static float GetMapAspect();

    // The current scroll point and height, read by the map renderer.
    float m_X = START_X;
    float m_Z = START_Z;
    float m_Height = START_HEIGHT;
    int m_LowestHeight = DEFAULT_LOWEST_HEIGHT;
    int m_HighestHeight = DEFAULT_HIGHEST_HEIGHT;

private:
    float m_ZoomLimit = static_cast<float>(DEFAULT_LOWEST_HEIGHT);
    void SwitchFlatView();
    bool ZoomWithWheel(const SMapCameraInput& input, float zoomStep);
    void Drag(const SMapCameraInput& input);
    void ScrollByKeysAndEdges(const SMapCameraInput& input, std::vector<SMapCameraKey>& keys, float step,
                              float tapStep);
    void ApproachScrollPoint();
    void ApproachHeight();
    void WrapX(float oldX);
    // x brought into 0 to the map's width by whole widths (as it is without a width).
    float IntoOneMapWidth(float x) const;
    float ClampX(float x) const;
    float ClampZ(float z) const;

    float m_TargetHeight = START_HEIGHT;
    SVector3 m_ViewVector{0.0f, LOOK_AHEAD_HEIGHT, LOOK_AHEAD_DEPTH};
    float m_TargetX = START_X;
    float m_TargetZ = START_Z;
    bool m_Boxed = false;
    float m_BoxMinX = 0.0f;
    float m_BoxMinZ = 0.0f;
    float m_BoxMaxX = 0.0f;
    float m_BoxMaxZ = 0.0f;
    int m_MapWidth = 0;
    int m_MapHeight = 0;
    bool m_FlatView = false;
    bool m_WheelPending = false;
    bool m_ZoomBlocked = false;
    bool m_Locked = false;
    bool m_Dragging = false;
    float m_DragPointX = 0.0f;
    float m_DragPointZ = 0.0f;
    float m_DragTargetX = 0.0f;
    float m_DragTargetZ = 0.0f;
    bool m_Moved = false;
    bool m_KeyScroll = false;
    // The arrow keys held in the previous update, to tell a key going down.
    bool m_WasLeft = false;
    bool m_WasUp = false;
    bool m_WasRight = false;
    bool m_WasDown = false;
    float m_Aspect = 1.0f;
};
