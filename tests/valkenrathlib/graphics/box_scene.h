#pragma once
// A small scene for the frame tests: a 3-D type that draws a coloured unit
// box around its object's origin and culls by the camera's clip planes, and
// the walk that draws a group's drawable objects through a camera (the part
// of the 3-D pass these tests need).

#include "graphics/3d_object_group.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/object_type.h"

#include <array>
#include <cstdint>

namespace graphics_test
{
class CBoxType : public C3dObjectType
{
public:
    explicit CBoxType(std::uint32_t argb) : m_Argb(argb)
    {
        m_BoundingBoxMin = {-0.5f, -0.5f, -0.5f, 0.0f};
        m_BoundingBoxMax = {0.5f, 0.5f, 0.5f, 0.0f};
    }

    void DrawObject(CGraphics&, CDevice& device, const SMatrix& world, float, std::int16_t, CBaseTexture*) override
    {
        struct SVertex
        {
            float x, y, z;
            std::uint32_t colour;
        };
        std::array<SVertex, 8> vertices{};
        for (int i = 0; i < 8; ++i)
        {
            // Darker at the back, so the faces can be told apart.
            const std::uint32_t shade = (i & 4) ? 0xFF606060u : 0xFFFFFFFFu;
            vertices[static_cast<std::size_t>(i)] = {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                                                     (i & 4) ? 0.5f : -0.5f, m_Argb & shade};
        }
        static constexpr std::uint16_t INDICES[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                                      2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        device.SetTransform(TS_WORLD, world);
        device.SetFVF(FVF_XYZ | FVF_DIFFUSE);
        device.DrawIndexedPrimitiveUP(PT_TRIANGLELIST, 0, 8, 12, INDICES, FMT_INDEX16, vertices.data(),
                                      sizeof(SVertex));
    }

    // The box's corners in the world against the camera's clip planes.
    bool IsInFrustum(const SMatrix& world, const CCamera& camera) const override
    {
        SVector3 minimum{1e30f, 1e30f, 1e30f};
        SVector3 maximum{-1e30f, -1e30f, -1e30f};
        for (int i = 0; i < 8; ++i)
        {
            const SVector3 corner = Vec3TransformCoord({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                                                        (i & 4) ? 0.5f : -0.5f},
                                                       world);
            minimum = {std::min(minimum.x, corner.x), std::min(minimum.y, corner.y), std::min(minimum.z, corner.z)};
            maximum = {std::max(maximum.x, corner.x), std::max(maximum.y, corner.y), std::max(maximum.z, corner.z)};
        }
        return camera.Get3dCamera().ClassifyBox(minimum, maximum) != C3dCamera::BOX_OUTSIDE;
    }

private:
    std::uint32_t m_Argb;
};

// Draws the group's drawable objects that the camera sees, in draw-list
// order; the number drawn.
inline int DrawGroupThroughCamera(CGraphics& graphics, CDevice& device, C3dObjectGroup& group, CCamera& camera)
{
    C3dCamera& eye = camera.Get3dCamera();
    eye.UpdateViewProjection();
    eye.UpdateClipPlanes();
    camera.UpdateFrustum();
    device.SetViewport(camera.GetViewport());
    device.SetTransform(TS_VIEW, eye.GetViewMatrix());
    device.SetTransform(TS_PROJECTION, eye.GetProjectionMatrix());
    group.Update();
    group.RebuildDrawList();
    int drawn = 0;
    for (C3dObject* object : group.GetDrawList())
    {
        if (!object->IsDrawable() || !object->IsInFrustum(camera))
            continue;
        object->Render(graphics, device, object->GetWorldMatrix(), 0.0f, 0, nullptr);
        ++drawn;
    }
    return drawn;
}

// Three boxes of the type in a row along x at depth 0, the middle one raised,
// and a fourth far off to the side where no camera of the tests looks.
inline void AddBoxRow(C3dObjectGroup& group, C3dObjectType& type)
{
    const SVector3 places[] = {{-1.5f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, {1.5f, 0.0f, 0.0f}, {200.0f, 0.0f, 0.0f}};
    for (const SVector3& place : places)
    {
        C3dVisibleObject* box = type.CreateObject();
        box->SetTransform(0.0f, 0.6f, 0.0f, place);
        box->Show();
        group.AddObject(box);
    }
}
} // namespace graphics_test
