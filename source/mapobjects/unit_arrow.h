#pragma once
// CUnitArrow: the path of a unit's movement as a smooth ribbon over the map:
// a Catmull-Rom curve through the path's points, four units wide, brightening
// towards its head, lifted above land or sea, and drawn a second time one map
// width aside so that a path across the east-west seam shows on both edges.
// The unit writes its progress every frame; the arrow type's effect shows it.

#include "graphics/3d_object.h"

#include <cstdint>
#include <vector>

class C3dCamera;
class CArrowType;
class CMap;
class CPrimitivesContainer;

class CUnitArrow : public C3dVisibleObject
{
public:
    // Each segment between two path points is sampled this often.
    static constexpr int SAMPLES_PER_SEGMENT = 20;
    // Half the ribbon's width.
    static constexpr float HALF_WIDTH = 2.0f;
    // The head brightens within this distance of the last drawn point.
    static constexpr float FADE_DISTANCE = 4.0f;
    // A point this close to the next one on every axis is dropped.
    static constexpr float THINNING_DISTANCE = 0.1f;
    // Heights over the map: a land unit's arrow rides higher than a ship's,
    // and both rise a little more over land than over sea.
    static constexpr float LAND_UNIT_HEIGHT = 0.62f;
    static constexpr float SEA_UNIT_HEIGHT = 0.05f;

    // Position; set 0 = (progress along the arrow, 0); set 1 = (brightness,
    // 0 on the left edge and 0.5 on the right).
    struct SVertex
    {
        float x, y, z;
        float u0, v0;
        float u1, v1;
    };
    static_assert(sizeof(SVertex) == 28);

    // Thins the path and builds the ribbon once. The user value is kept as
    // the object's owner; the map gives the heights and the seam.
    CUnitArrow(CArrowType* type, CGraphics* graphics, void* userValue, const CMap* map,
               const std::vector<SVector3>& path, bool onLand);
    // Releases the ribbon's buffers.
    ~CUnitArrow() override;

    // Both copies through the type's effect ("tec0"), each only when its
    // box meets the camera's view; nothing without an effect or a ribbon.
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // Render at the identity world matrix.
    void RenderAtIdentity(CGraphics& graphics);
    // The arrow's own visibility alone.
    bool IsDrawable() const override;

    // The completed fraction of the current move, 0 to 1.
    void SetProgress(float progress) { m_Progress = progress; }
    float GetProgress() const { return m_Progress; }
    // The maker's value (also the object's owner).
    void* GetUserValue() const { return m_pUserValue; }
    const std::vector<SVector3>& GetPoints() const { return m_Points; }
    // The ribbon's box in its own space (empty without a ribbon).
    const SVector3& GetBoundsMinimum() const { return m_BoundsMinimum; }
    const SVector3& GetBoundsMaximum() const { return m_BoundsMaximum; }
    // Whether the ribbon drawn with the world matrix meets the camera's
    // clip volume.
    bool IsCopyInView(const SMatrix& world, const C3dCamera& eye) const;
    // The ribbon as built (empty without one); the indices form a strip.
    const std::vector<SVertex>& GetVertices() const { return m_Vertices; }
    const std::vector<std::uint16_t>& GetIndices() const { return m_Indices; }
    bool HasMesh() const { return m_pMesh != nullptr && !m_Indices.empty(); }

    // The path without the points that lie within 0.1 of the next one on
    // every axis; the first and the last always stay.
    static std::vector<SVector3> ThinPath(const std::vector<SVector3>& path);
    // The second copy's world matrix: one map width west when the world's x
    // translation is positive, else one east.
    static SMatrix GetSeamCopyWorld(const SMatrix& world, float mapWidth);

private:
    void BuildMesh(bool onLand);
    void BuildStrip();
    void LiftVertices(bool onLand);
    void CreateBuffers();
    void ReleaseMesh();

    CArrowType* m_pArrowType;
    CGraphics* m_pGraphics;
    void* m_pUserValue;
    const CMap* m_pMap;
    CPrimitivesContainer* m_pMesh = nullptr;
    std::vector<SVector3> m_Points;
    float m_Progress = 0.0f;
    std::vector<SVertex> m_Vertices;
    std::vector<std::uint16_t> m_Indices;
    SVector3 m_BoundsMinimum{};
    SVector3 m_BoundsMaximum{};
};
