#pragma once
// Battle-plan arrows: the battlearrow type, the arrow object with its path,
// branching, smoothing and strip geometry, the layer queues that arrows and
// map icons (graphics/map_icon.h) share, the battle-plan layer colours, and
// the per-frame pass that draws all queued arrows layer by layer. Arrows only
// queue themselves when the scene renders; the in-game frame empties the
// queues first (ClearArrowQueues) and draws them after the scene
// (DrawBattleArrows).

#include "core/color.h"
#include "graphics/3d_object.h"
#include "graphics/object_type.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class CBattleArrowObject;
class CVertexBuffer;
class CVertexDeclaration;

// Lists of objects by battle-plan layer. A layer is made when first used;
// Clear keeps the layers and empties them.
template <typename T>
class CLayerQueue
{
public:
    void Add(int layer, T* object)
    {
        if (layer < 0)
            layer = 0;
        if (static_cast<std::size_t>(layer) >= m_Layers.size())
            m_Layers.resize(static_cast<std::size_t>(layer) + 1);
        m_Layers[static_cast<std::size_t>(layer)].push_back(object);
    }
    void Clear()
    {
        for (std::vector<T*>& layer : m_Layers)
            layer.clear();
    }
    void Remove(const T* object)
    {
        for (std::vector<T*>& layer : m_Layers)
            layer.erase(std::remove(layer.begin(), layer.end(), object), layer.end());
    }
    std::vector<std::vector<T*>>& GetLayers() { return m_Layers; }

private:
    std::vector<std::vector<T*>> m_Layers;
};

// The battle-plan tool's layer colours, one per layer, filled by the military
// screens; a layer beyond the list is drawn in magenta.
void SetBattlePlanLayerColors(std::vector<CColor> colors);
const std::vector<CColor>& GetBattlePlanLayerColors();
CColor GetBattlePlanLayerColor(int layer);
// A layer colour from the settings' thousandths: alpha 1.0, opaque when every
// channel is above 0.999.
CColor MakeBattlePlanLayerColor(int red, int green, int blue);

// Samples the path's points first to last (inclusive) as a Catmull-Rom spline
// of four steps a segment: 4 x (last - first) + 1 samples. A point before
// first is the first segment's leading control point (else it is mirrored);
// the last segment's trailing one is always mirrored.
void SampleCatmullRom(const std::vector<SVector2>& path, std::size_t first, std::size_t last,
                      std::vector<SVector2>& samples);

class CBattleArrowType : public C3dObjectType
{
public:
    explicit CBattleArrowType(CGraphics* graphics);
    ~CBattleArrowType() override;

    bool ReadMember(CReader& reader, int token) override;
    // Loads the two textures, and once for every arrow type the effect and
    // the arrow vertex declaration.
    void Initialise(CGraphics& graphics) override;
    C3dVisibleObject* CreateObject() override;

    // The shared effect's id in the graphics object's handler and the declaration.
    static int GetSharedEffectId();
    static CVertexDeclaration* GetSharedDeclaration();

    const std::string& GetFontName() const { return m_FontName; }
    float GetHeadLength() const { return m_HeadLength; }
    float GetHeadHalfWidth() const { return m_HeadHalfWidth; }
    int GetBodyTextureSlot() const { return m_BodyTextureSlot; }
    int GetHeadTextureSlot() const { return m_HeadTextureSlot; }
    float GetScale() const { return m_Scale; }
    float GetStart() const { return m_Start; }
    float GetStop() const { return m_Stop; }
    bool IsNoFade() const { return m_NoFade; }
    float GetTextureLoop() const { return m_TextureLoop; }
    void SetWidths(float start, float stop)
    {
        m_Start = start;
        m_Stop = stop;
    }
    void SetTextureLoop(float loop) { m_TextureLoop = loop; }

private:
    std::string m_FontName;
    float m_HeadLength = 10.0f;
    float m_HeadHalfWidth = 2.5f;
    std::string m_BodyTextureFile;
    std::string m_HeadTextureFile;
    int m_BodyTextureSlot = -1;
    int m_HeadTextureSlot = -1;
    float m_Scale = 1.0f;
    float m_Start = 5.0f;
    float m_Stop = 1.0f;
    bool m_NoFade = false;
    float m_TextureLoop = 0.0f;
};

class CBattleArrowObject : public C3dVisibleObject
{
public:
    // Position in the map plane; u along, v across, and 1.0 on the head.
    struct SVertex
    {
        float x, y;
        float u, v, head;
    };
    static constexpr int SAMPLES_PER_SEGMENT = 4;
    // A tip nearer than this (squared) to the point before it is left out.
    static constexpr float SHORT_TIP_SQUARED = 0.05f;
    // A pointer further than this (squared) from the last fixed point leaves the tip behind.
    static constexpr float FIX_DISTANCE_SQUARED = 25.0f;

    explicit CBattleArrowObject(CBattleArrowType* type);
    // Leaves the arrow queue and releases the geometry.
    ~CBattleArrowObject() override;

    // Queues the arrow in its layer.
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;

    // The tip follows the point; a point far enough from the last fixed one
    // leaves the old tip behind as a fixed point.
    void AddPathPoint(const SVector2& point);
    // Takes the trunk of the candidate arrow whose path point lies nearest.
    void BranchFromNearest(const SVector2& point, const std::vector<CBattleArrowObject*>& candidates);
    // Pulls each point between the trunk and the tip towards its neighbours.
    void SmoothPath();
    void BuildGeometry();
    // Replaces the whole path (a stored plan's arrow) and builds it.
    void SetPath(std::vector<SVector2> path);

    CBattleArrowType* GetArrowType() const { return m_ArrowType; }
    CVertexBuffer* GetVertexBuffer() const { return m_VertexBuffer; }
    int GetBodyVertexCount() const { return m_BodyVertexCount; }
    const std::vector<SVector2>& GetPath() const { return m_Path; }
    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }
    int GetTrunkEnd() const { return m_TrunkEnd; }
    int GetTrunkLength() const { return m_TrunkLength; }
    // The trunk a stored arrow was branched with: the last point taken from
    // its parent and the parent's point count.
    void SetTrunk(int end, int length)
    {
        m_TrunkEnd = end;
        m_TrunkLength = length;
    }
    bool IsPulsing() const { return m_Pulsing; }
    void SetPulsing(bool pulsing) { m_Pulsing = pulsing; }
    // How often any arrow built its geometry (the benchmark counts rebuilds).
    static int GetGeometryBuildCount();

private:
    void ReleaseGeometry();
    float PositionAlong(int k, int samples) const;

    CBattleArrowType* m_ArrowType;
    CVertexBuffer* m_VertexBuffer = nullptr;
    int m_BodyVertexCount = 0;
    std::vector<SVector2> m_Path;
    int m_Layer = 0;
    int m_TrunkEnd = -1;
    int m_TrunkLength = -1;
    bool m_Pulsing = false;
};

using TArrowQueue = CLayerQueue<CBattleArrowObject>;
TArrowQueue& GetArrowQueue();
// Empties every layer of the arrow queue; the start of each frame.
void ClearArrowQueues();
// Draws the queued arrows layer by layer, each layer over the ones before it.
void DrawBattleArrows(CGraphics& graphics, CDevice& device, const SVector2& cameraPosition);
// The pulse of a pulsing arrow or icon at the time: 0.5 to 1.0.
float GetPulseTransparency(double time);
