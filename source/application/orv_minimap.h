#pragma once
// COrvMinimap: the picture of the whole world map in a corner of the game
// screen. It frames the part of the map that the map camera looks at and
// moves the camera to the point that the player clicks.

#include "graphics/device/d3d_maths.h"
#include "gui/icon.h"

class C2dLineObject;
class CIconType;
class CMapCamera;

// What the minimap shows and moves: the map camera and the map's size in map
// units. Without a camera or a size the minimap is only a picture.
struct SMinimapView
{
    CMapCamera* m_Camera = nullptr;
    int m_MapWidth = 0;
    int m_MapHeight = 0;
};

class COrvMinimap : public CIcon
{
public:
    // The icon of the type under the parent draw list (null: the graphics
    // object's base list), with its view frame drawn after it.
    COrvMinimap(const CIconType& type, CGraphics* graphics, CGui* gui, C2dObject* parent, int ownerValue,
                const SMinimapView& view);
    ~COrvMinimap() override;

    // A left press strictly inside the picture moves the camera there at
    // once (a locked camera stays) and is consumed; anything else passes on.
    void HandleInput(SInputEvent& event, CMouse* mouse) override;
    // Rebuilds the view frame when the camera or the picture moved.
    void Update(CMouse* mouse) override;
    // The same, for the frame's owner once the camera has moved in the
    // frame, so that the view frame drawn is the camera's of that frame.
    // The frame stays on the picture, cut at its edges.
    void FollowCamera();
    void Kill() override;
    void Show() override;
    void Hide() override;

    // The next update draws the frame for the new view.
    void SetView(const SMinimapView& view);
    const SMinimapView& GetView() const { return m_View; }
    // The closed outline of the camera's view; null without a graphics
    // object.
    C2dLineObject* GetViewFrame() const { return m_ViewFrame; }

    // The frame's half width and half height in pixels at the camera height
    // between the lowest and highest heights.
    static float GetViewHalfWidth(float height, int lowest, int highest);
    static float GetViewHalfHeight(float height, int lowest, int highest);

    // The frame grows with the camera height from these half widths and
    // half heights, counted in whole fortieths of a pixel.
    static constexpr float HALF_WIDTH_BASE = 70.0f;
    static constexpr float HALF_WIDTH_SCALE = 1410.0f;
    static constexpr float HALF_HEIGHT_BASE = 80.0f;
    static constexpr float HALF_HEIGHT_SCALE = 820.0f;
    // The frame's centre stands this many pixels above the camera's point.
    static constexpr float CENTRE_RAISE = 4.0f;

private:
    bool HasViewMoved(const SVector2& position) const;
    void RebuildViewFrame(const SVector2& position);
    void MoveCameraTo(int dx, int dy, SGuiPoint size);

    CGraphics* m_MinimapGraphics;
    SMinimapView m_View;
    C2dLineObject* m_ViewFrame = nullptr;
    // The camera and the picture as the frame was last built; no number
    // until the first build.
    float m_LastCameraX;
    float m_LastCameraZ;
    float m_LastCameraHeight;
    SVector2 m_LastPosition;
};
