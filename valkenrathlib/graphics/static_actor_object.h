#pragma once
// CStaticActorObject: an object of an animated actor type whose model needs
// no animation. It draws the asset's meshes itself through their effects,
// with its own texture overrides, colour and float value, queues itself in
// its type's entry of the actor batches, answers visibility by the model's
// box and is picked by that box along the view ray cut to the heights
// between 1000 and 0.

#include "core/color.h"
#include "graphics/3d_object.h"

#include <string>
#include <vector>

class CIndexBuffer;
class CObjectBatchList;
class CVertexBuffer;
class CVertexDeclaration;

// One mesh of the actor's asset as its type loaded it.
struct SStaticActorMesh
{
    CVertexBuffer* m_VertexBuffer = nullptr;
    CIndexBuffer* m_IndexBuffer = nullptr;
    // Texture slots of the four stages; 0 for none.
    int m_TextureSlots[4] = {0, 0, 0, 0};
    // 1-based in the effect handler; 0 for none.
    int m_EffectIndex = 0;
    int m_Technique = -1;
    // Effect parameters; empty when the effect has none.
    std::string m_ColorParameter;
    std::string m_FloatParameter;
    std::vector<std::string> m_TextureParameters;
    // Eight bytes a vertex, or none.
    CVertexBuffer* m_SecondBuffer = nullptr;
    int m_VertexCount = 0;
    int m_TriangleCount = 0;
    // 80-byte vertices instead of 48.
    bool m_Extended = false;
    // An actor's chunk: the kit mesh it was cut from and the nodes its
    // blend indices point at, in the kit's order.
    std::size_t m_KitMesh = 0;
    std::vector<int> m_Bones;
    std::string m_TechniqueName;
    // The chunk took a reference of its stage-0 texture slot.
    bool m_HoldsTexture = false;
};

// What an actor type offers its static objects.
struct SStaticActorModel
{
    std::vector<SStaticActorMesh> m_Meshes;
    CVertexDeclaration* m_PlainDeclaration = nullptr;
    CVertexDeclaration* m_SecondStreamDeclaration = nullptr;
    SVector3 m_BoxMinimum;
    SVector3 m_BoxMaximum;
    float m_Scale = 1.0f;
    // The type's entry in the actor batches; -1 until its first object.
    int m_BatchIndex = -1;
};

// The animated actor types' batch list.
CObjectBatchList& GetActorBatches();

class CStaticActorObject : public C3dVisibleObject
{
public:
    static constexpr int TEXTURE_STAGES = 4;
    static constexpr int PLAIN_STRIDE = 48;
    static constexpr int EXTENDED_STRIDE = 80;
    static constexpr int SECOND_STRIDE = 8;

    // Registers the type in the actor batches when the model has no entry yet.
    CStaticActorObject(CGraphics* graphics, C3dObjectType* type, SStaticActorModel* model);
    // Gives back the listed texture slots and leaves the batch.
    ~CStaticActorObject() override;

    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    bool QueueForBatch() override;
    bool IsInFrustum(const CCamera& camera) const override;
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;
    void SetExtraParameter(float value) override { m_ExtraValue = value; }

    // The slot for the mesh's stage in place of its own (0: its own).
    void SetTextureOverride(int mesh, int stage, int slot);
    // The slot is released when the object goes.
    void AddTextureToRelease(int slot) { m_TexturesToRelease.push_back(slot); }
    void SetMeshColor(const CColor& color);
    void SetFloatValue(float value) { m_FloatValue = value; }
    float GetExtraParameter() const { return m_ExtraValue; }
    // The model's box times the object's and the type's scale, at the object's position.
    void GetWorldBox(SVector3& minimum, SVector3& maximum) const;
    // The segment of the ray between its crossings of y = 1000 and y = 0;
    // false for a ray that never crosses them (no vertical component).
    static bool CutToHeights(const SVector3& origin, const SVector3& direction, SVector3& top, SVector3& bottom);

private:
    void DrawMesh(CGraphics& graphics, CDevice& device, const CCamera& camera, std::size_t index, const SMatrix& world);
    void BindTextures(CGraphics& graphics, CShaderEffect& effect, std::size_t index);

    CGraphics* m_Graphics;
    SStaticActorModel* m_Model;
    float m_FloatValue = 1.0f;
    std::vector<int> m_TextureOverrides;
    bool m_ColorFlag = false;
    CColor m_MeshColor;
    float m_ExtraValue = 1.0f;
    std::vector<int> m_TexturesToRelease;
};
