#pragma once
// CActorObject: one object of an animated actor type on the map. It owns an
// instance of the type's actor (graphics/actor_kit.h), plays the type's
// motions by name and passes them on to the objects attached to its nodes,
// hands its transform to the instance before the frame, draws the
// instance's skinned meshes with its colours, flag cell and texture
// overrides, and is picked by a ray cut between the heights 1000 and 0
// against its (widened) box or, when the type asks, its triangles.
// The live-actor list holds every such object under its type, in the order
// made (never an order of addresses); the types draw their objects from it.

#include "core/color.h"
#include "graphics/3d_object.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CActorType;
struct SStaticActorMesh;
class CKitActorInstance;

class CActorObject : public C3dVisibleObject
{
public:
    // Boxes narrower than this are widened to it for picking.
    static constexpr float PICK_MIN_EXTENT = 2.0f;
    static constexpr int TEXTURE_STAGES = 4;
    // The most bones the actor effect's palette holds.
    static constexpr std::ptrdiff_t MAX_PALETTE = 64;

    // Takes the instance, lists itself under its type, plays "idle" and
    // updates the instance once.
    CActorObject(CActorType* type, void* ownerData, std::unique_ptr<CKitActorInstance> instance);
    ~CActorObject() override;

    // Marks the object for its type's draw.
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // A hidden object takes a reference of its type when shown, a shown one
    // gives it back when hidden.
    void Show() override;
    void Hide() override;
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;
    // The object's scale, rotation and position into the instance.
    void PrepareDraw() override;
    bool IsInFrustum(const CCamera& camera) const override;
    // Lists the object under its type when it is not; true.
    bool QueueForBatch() override;
    // Plays the type's motion of the name here and on the attached objects;
    // false, changing nothing, for a name the type lacks.
    bool SetAnimation(const std::string& name, int value) override;
    void SetAlpha(float alpha) override { m_Alpha = alpha; }
    void* GetOwner() const override { return m_OwnerData; }

    // Draws the meshes of the instance as the last update left them.
    void DrawActor(CGraphics& graphics, CDevice& device);
    // The meshes inside a pass of the effect the caller has begun (none:
    // the fixed-function stages).
    void DrawMeshes(CGraphics& graphics, CDevice& device, CShaderEffect* effect);
    // False only when the instance's box lies wholly outside the planes.
    bool IsInView(const CCamera& camera) const;
    // The pick of a ray (any length of direction): 1.0 for a hit, -1.0 for
    // none, also for a ray that never crosses the heights 1000 and 0.
    float PickRay(const SVector3& origin, const SVector3& direction) const;

    // Hangs the object's instance on the parent's node; nothing when the
    // parent's actor has no such node.
    static bool AttachToNode(CActorObject& object, const std::string& node, CActorObject& parent);

    void SetScaleOverride(float scale) { m_ScaleOverride = scale; }
    std::vector<CColor>& Colors() { return m_Colors; }
    void SetFlagEntry(float columns, float rows, float u, float v);
    // -1 leaves the mesh's own texture.
    void SetTextureOverride(int stage, int slot);

    CActorType* GetActorType() const { return m_ActorType; }
    CKitActorInstance& GetInstance() const { return *m_Instance; }
    float GetAnimationSpeed() const { return m_AnimationSpeed; }
    float GetAlpha() const { return m_Alpha; }
    bool NeedsDrawing() const { return m_NeedsDrawing; }
    void ClearNeedsDrawing() { m_NeedsDrawing = false; }
    bool IsAttached() const { return m_Attached; }
    const std::vector<CActorObject*>& GetAttachedObjects() const { return m_AttachedObjects; }
    float GetEffectiveScale() const;
    // The instance's box, or for a static type the type's box under the world matrix.
    void GetWorldBox(SVector3& minimum, SVector3& maximum) const;

private:
    // Scaling by the effective scale x the world matrix.
    SMatrix GetStaticWorld() const;
    // The camera, light, colour, flag, time and alpha parameters of a draw.
    void SetEffectParameters(CGraphics& graphics, CShaderEffect& effect);
    void DrawChunk(CGraphics& graphics, CDevice& device, CShaderEffect& effect, const SStaticActorMesh& chunk);
    // The bone palette of a skinned chunk, or the world matrix of another.
    void SetPalette(CShaderEffect& effect, const SStaticActorMesh& chunk);

    void* m_OwnerData;
    CActorType* m_ActorType;
    std::unique_ptr<CKitActorInstance> m_Instance;
    float m_ScaleOverride = -1.0f;
    std::vector<CColor> m_Colors;
    bool m_FlagEntryOn = false;
    std::array<float, 4> m_FlagEntry = {};
    bool m_NeedsDrawing = false;
    float m_AnimationSpeed = 1.0f;
    std::vector<int> m_TextureOverrides;
    float m_Alpha = 1.0f;
    bool m_Attached = false;
    std::vector<CActorObject*> m_AttachedObjects;
    CActorObject* m_AttachedTo = nullptr;
};

// One animated actor type's live objects.
struct SLiveActorEntry
{
    // Null once the type is gone; its index is not given again.
    CActorType* m_Type = nullptr;
    std::vector<CActorObject*> m_Objects;
};

std::vector<SLiveActorEntry>& GetLiveActors();
// Appends an entry for the type and answers its index.
int RegisterActorType(CActorType* type);
// The type leaves its entry; the index stays taken.
void UnregisterActorType(int index);
// Every live object marked for drawing whose instance is visible, type by
// type in the order they registered, each type's in the order made, under
// one effect set-up per type; the marks are cleared.
void DrawActorBatches(CGraphics& graphics);
