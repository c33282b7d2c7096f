// Animated actor objects: motions by name, attachments, the transform handed
// to the instance, drawing, visibility, picking and the live-actor list.

#include "graphics/actor_object.h"

#include "graphics/3d_object_group.h"
#include "graphics/actor_kit.h"
#include "graphics/actor_type.h"
#include "graphics/asset_mesh_object.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/device_resources.h"
#include "graphics/device/shader_effect.h"
#include "graphics/graphics.h"
#include "graphics/light_object.h"
#include "graphics/static_actor_object.h"
#include "graphics/texture_handler.h"
#include "platform/clock.h"

#include "graphics/actor_render_chunks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace actor_object
{
const char* const TEXTURE_PARAMETERS[CActorObject::TEXTURE_STAGES] = {"tex0", "tex1", "tex2", "tex3"};
const char* const COLOR_PARAMETERS[] = {"PrimaryColor", "SecondaryColor", "TertiaryColor"};
// Longer than a short string: made once rather than at every draw.
const std::string VIEW_PROJECTION_MATRIX = "ViewProjectionMatrix";

// The matrix with the rows of its rotation part made unit length.
SMatrix WithoutScale(SMatrix m)
{
    for (int r = 0; r < 3; ++r)
    {
        float* row = m.m[r];
        const float length = std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
        if (length > 0.0f)
            for (int c = 0; c < 3; ++c)
                row[c] /= length;
    }
    m.m[3][0] = m.m[3][1] = m.m[3][2] = 0.0f;
    return m;
}

// A slot outside the handler's range, such as the -1 used for no choice, gives null, which callers
// bind as no texture.
CBaseTexture* SlotTexture(CGraphics& graphics, int slot)
{
    if (slot < 0 || slot >= CTextureHandler::SLOT_COUNT)
        return nullptr;
    return graphics.GetTextureHandler().GetTexture(slot);
}
} // namespace actor_object

// The list is made on the first call, so types can register at any point of start-up. Adding a
// type may move the entries, so a reference to one must not be kept across RegisterActorType.
std::vector<SLiveActorEntry>& GetLiveActors()
{
    static std::vector<SLiveActorEntry> list;
    return list;
}

// The index returned is the type's handle from then on; its objects use it to find their entry.
int RegisterActorType(CActorType* type)
{
    GetLiveActors().push_back({type, {}});
    return static_cast<int>(GetLiveActors().size()) - 1;
}

void UnregisterActorType(int index)
{
    std::vector<SLiveActorEntry>& list = GetLiveActors();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return;
    // The entry is emptied but not erased, because erasing it would shift the indices that later
    // types hold.
    list[static_cast<std::size_t>(index)].m_Type = nullptr;
    list[static_cast<std::size_t>(index)].m_Objects.clear();
}

void DrawActorBatches(CGraphics& graphics)
{
    CDevice* device = graphics.GetDevice();
    if (device == nullptr)
        return;
    // Kept between frames: collecting a type's objects allocates nothing once grown.
    static std::vector<CActorObject*> marked;
    for (SLiveActorEntry& entry : GetLiveActors())
    {
        marked.clear();
        // The mark is cleared for each object that has it, even if the object turns out to be
        // invisible or there is no camera, so a request to draw lasts for one call and does not
        // pile up.
        for (CActorObject* object : entry.m_Objects)
            if (object->NeedsDrawing())
            {
                object->ClearNeedsDrawing();
                if (object->GetInstance().IsVisible())
                    marked.push_back(object);
            }
        // SetEffectParameters uses the current camera without a check, so nothing may be drawn
        // past this point without one.
        if (marked.empty() || entry.m_Type == nullptr || graphics.GetCurrentCamera() == nullptr)
            continue;
        // One effect set-up for the type's objects.
        CShaderEffect* effect = entry.m_Type->GetEffect();
        if (effect == nullptr)
        {
            // Without an effect there are no passes to open, and each object draws itself once.
            for (CActorObject* object : marked)
                object->DrawMeshes(graphics, *device, nullptr);
            continue;
        }
        const std::vector<SStaticActorMesh>& chunks = entry.m_Type->GetRenderChunks();
        // The technique is taken from the type's first chunk and serves all of its chunks and
        // objects; a negative one leaves the effect's current technique in place.
        if (!chunks.empty() && chunks.front().m_Technique >= 0)
            effect->SetTechnique(chunks.front().m_Technique);
        const int passes = effect->Begin();
        for (int pass = 0; pass < passes; ++pass)
        {
            // A pass that did not begin is skipped whole, EndPass included, so that the two calls
            // stay paired.
            if (!effect->BeginPass(pass))
                continue;
            // All objects are drawn inside one open pass, which is why the drawing code has to
            // commit its parameter changes before each draw call.
            for (CActorObject* object : marked)
                object->DrawMeshes(graphics, *device, effect);
            effect->EndPass();
        }
        effect->End();
    }
}

CActorObject::CActorObject(CActorType* type, void* ownerData, std::unique_ptr<CKitActorInstance> instance)
    : C3dVisibleObject(type),
      m_OwnerData(ownerData),
      m_ActorType(type),
      m_Instance(std::move(instance)),
      m_Colors{CColor(1.0f, 0.0f, 0.0f, 1.0f), CColor(0.0f, 0.0f, 1.0f, 1.0f)}
{
    // Lets code that holds just the instance find its way back to this object; the destructor
    // clears it again.
    m_Instance->SetUserData(this);
    QueueForBatch();
    // A type without this motion makes the call return false, and the object then keeps its rest
    // pose.
    SetAnimation("idle", 0);
    // A step of zero seconds poses the nodes and skin without moving the motion on, so the box and
    // picking work before the first frame.
    m_Instance->Update(0.0f);
}

CActorObject::~CActorObject()
{
    m_Instance->SetUserData(nullptr);
    // The children live on without a parent. With m_Attached cleared, their next PrepareDraw
    // places them by their own world matrix again.
    for (CActorObject* child : m_AttachedObjects)
    {
        child->m_AttachedTo = nullptr;
        child->m_Attached = false;
    }
    if (m_AttachedTo != nullptr)
        std::erase(m_AttachedTo->m_AttachedObjects, this);
    // Destroying the instance also undoes the links between instances, which are kept separately
    // from the links between objects undone above.
    m_Instance.reset();
    // The type is still read here, so it must outlive its objects. Without this removal
    // DrawActorBatches would visit a deleted object.
    const int index = m_ActorType->GetInstanceListIndex();
    std::vector<SLiveActorEntry>& list = GetLiveActors();
    if (index >= 0 && static_cast<std::size_t>(index) < list.size())
        std::erase(list[static_cast<std::size_t>(index)].m_Objects, this);
}

// Draws nothing itself: it marks the object, and DrawActorBatches later draws the marked objects
// of a type together under one effect set-up.
void CActorObject::Render(CGraphics&, CDevice&, const SMatrix&, float, std::int16_t, CBaseTexture*)
{
    m_NeedsDrawing = true;
}

void CActorObject::Show()
{
    // The early return keeps the type's reference count in step with visibility: showing an object
    // twice adds one reference, which the single effective Hide takes back.
    if (IsVisible())
        return;
    m_ActorType->AddReference();
    C3dVisibleObject::Show();
}

void CActorObject::Hide()
{
    if (!IsVisible())
        return;
    m_ActorType->RemoveReference();
    C3dVisibleObject::Hide();
}

// Puts the object in its type's live list, where DrawActorBatches looks for marked objects. A
// second call adds nothing, so an object is not drawn twice; a type without an entry is left
// alone, and the result is true in both cases.
bool CActorObject::QueueForBatch()
{
    const int index = m_ActorType->GetInstanceListIndex();
    std::vector<SLiveActorEntry>& list = GetLiveActors();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return true;
    std::vector<CActorObject*>& objects = list[static_cast<std::size_t>(index)].m_Objects;
    if (std::find(objects.begin(), objects.end(), this) == objects.end())
        objects.push_back(this);
    return true;
}

bool CActorObject::SetAnimation(const std::string& name, int value)
{
    const SActorMotion motion = m_ActorType->FindAnimation(name);
    // An unknown name changes nothing, neither here nor in the attached objects.
    if (motion.m_Motion == nullptr)
        return false;
    m_Instance->PlayMotion(motion.m_Motion, m_ActorType->IsRetargeting());
    // This value later multiplies the clock time handed to the effect as Time; the instance's own
    // playback does not use it.
    m_AnimationSpeed = motion.m_DefaultAnimationTime;
    // Attached objects follow by name, each looking the motion up in its own type. One that lacks
    // it keeps its current motion, and the result still speaks for this object alone.
    for (CActorObject* child : m_AttachedObjects)
        child->SetAnimation(name, value);
    return true;
}

// Keeps two sets of links in step, one between instances and one between objects. The instance
// goes first because it can refuse, for a loop for instance, and the object links are then still
// untouched.
bool CActorObject::AttachToNode(CActorObject& object, const std::string& node, CActorObject& parent)
{
    const int index = parent.m_Instance->GetActor().FindNode(node);
    if (index < 0 || &object == &parent || !object.m_Instance->AttachTo(*parent.m_Instance, index))
        return false;
    // Leaving the old parent's list before joining the new one also covers attaching to the same
    // parent again, which would otherwise list the object twice.
    if (object.m_AttachedTo != nullptr)
        std::erase(object.m_AttachedTo->m_AttachedObjects, &object);
    object.m_Attached = true;
    object.m_AttachedTo = &parent;
    parent.m_AttachedObjects.push_back(&object);
    return true;
}

// The four values reach the effect as TextureOffset, in this order, and are sent only once this
// has been called.
void CActorObject::SetFlagEntry(float columns, float rows, float u, float v)
{
    m_FlagEntry = {columns, rows, u, v};
    m_FlagEntryOn = true;
}

void CActorObject::SetTextureOverride(int stage, int slot)
{
    if (stage < 0 || stage >= TEXTURE_STAGES)
        return;
    // The list grows just as far as needed, with -1 for the stages in between: setting stage 2 on
    // an empty list gives -1, -1, slot. The range check above keeps it within TEXTURE_STAGES
    // entries, which DrawMeshes counts on when it writes to its fixed array.
    if (m_TextureOverrides.size() <= static_cast<std::size_t>(stage))
        m_TextureOverrides.resize(static_cast<std::size_t>(stage) + 1, -1);
    m_TextureOverrides[static_cast<std::size_t>(stage)] = slot;
}

float CActorObject::GetEffectiveScale() const
{
    // Zero or a negative override means none, and the type's scale applies.
    return m_ScaleOverride > 0.0f ? m_ScaleOverride : m_ActorType->GetScale();
}

// Hands the object's place to the instance, whose node matrices take it up at the next update. A
// scale within the world matrix is dropped, so an animated actor's size comes from
// GetEffectiveScale alone. Static types are placed by GetStaticWorld instead.
void CActorObject::PrepareDraw()
{
    if (m_ActorType->IsStatic())
        return;
    // An attached instance is placed by its node.
    const SMatrix placement = m_Attached ? SMatrix::Identity() : GetWorldMatrix();
    m_Instance->SetTransform(GetEffectiveScale(), QuaternionRotationMatrix(actor_object::WithoutScale(placement)),
                             {placement.m[3][0], placement.m[3][1], placement.m[3][2]});
}

SMatrix CActorObject::GetStaticWorld() const
{
    const float scale = GetEffectiveScale();
    // The scale comes first, so it sizes the model about its own origin and does not move the
    // object: with scale 2 and a world matrix that shifts x by 10, the point x = 1 lands at 12.
    return MatrixMultiply(MatrixScaling(scale, scale, scale), GetWorldMatrix());
}

void CActorObject::GetWorldBox(SVector3& minimum, SVector3& maximum) const
{
    if (!m_ActorType->IsStatic())
    {
        m_Instance->GetWorldBounds(minimum, maximum);
        return;
    }
    // The type's box, its corners placed by the world matrix.
    const SMatrix world = GetStaticWorld();
    const SVector3& low = m_ActorType->GetBoxMinimum();
    const SVector3& high = m_ActorType->GetBoxMaximum();
    // Each bit of the counter picks the high or low side of one axis: corner 5 is binary 101, so
    // high x, low y, high z. All eight are needed because a rotation can make any of them the
    // outermost.
    for (int corner = 0; corner < 8; ++corner)
    {
        const SVector3 point = Vec3TransformCoord(
            {(corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z}, world);
        // Corner 0 sets both results outright, so whatever the caller's vectors held before does
        // not matter.
        minimum = corner == 0 ? point : SVector3{std::min(minimum.x, point.x), std::min(minimum.y, point.y),
                                                 std::min(minimum.z, point.z)};
        maximum = corner == 0 ? point : SVector3{std::max(maximum.x, point.x), std::max(maximum.y, point.y),
                                                 std::max(maximum.z, point.z)};
    }
}

bool CActorObject::IsInView(const CCamera& camera) const
{
    SVector3 minimum;
    SVector3 maximum;
    GetWorldBox(minimum, maximum);
    // A box that is partly inside counts as in view.
    return camera.Get3dCamera().ClassifyBox(minimum, maximum) != C3dCamera::BOX_OUTSIDE;
}

bool CActorObject::IsInFrustum(const CCamera& camera) const { return IsInView(camera); }

// The result is a yes or no, 1 for a hit and -1 for a miss, and not a distance, so it cannot tell
// which of two hit objects is nearer.
float CActorObject::PickRay(const SVector3& origin, const SVector3& direction) const
{
    SVector3 top;
    SVector3 bottom;
    // The rest of the test works on the piece of the ray between top and bottom; a ray that yields
    // no such piece is a miss.
    if (!CStaticActorObject::CutToHeights(origin, Vec3Normalize(direction), top, bottom))
        return -1.0f;
    // The exact test reads the instance's posed triangles, so static types use the box below even
    // when they ask for exact picking.
    if (m_ActorType->UsesExactPicking() && !m_ActorType->IsStatic())
        return m_Instance->SegmentHitsMesh(top, bottom) ? 1.0f : -1.0f;
    SVector3 minimum;
    SVector3 maximum;
    GetWorldBox(minimum, maximum);
    float* low[3] = {&minimum.x, &minimum.y, &minimum.z};
    float* high[3] = {&maximum.x, &maximum.y, &maximum.z};
    for (int axis = 0; axis < 3; ++axis)
    {
        const float half = (*high[axis] - *low[axis]) * 0.5f;
        if (half >= PICK_MIN_EXTENT)
            continue;
        // Thin boxes are made easier to hit. Each side moves out by half the shortfall, so with a
        // limit of 1 and a half extent of 0.2 it moves by 0.4 and the half extent becomes 0.6.
        const float widening = (PICK_MIN_EXTENT - half) * 0.5f;
        *low[axis] -= widening;
        *high[axis] += widening;
    }
    // The direction is the whole span from top to bottom, so the range 0 to 1 limits the test to
    // that piece.
    return RayMeetsBox(minimum, maximum, top, bottom - top, 0.0f, 1.0f) ? 1.0f : -1.0f;
}

float CActorObject::Pick(float screenX, float screenY, const SMatrix&, float, float, float, SPickHit*, bool)
{
    CGraphics* graphics = m_ActorType->GetGraphics();
    const CCamera* camera = graphics != nullptr ? graphics->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return -1.0f;
    const C3dCamera& eye = camera->Get3dCamera();
    // Depth 0 is the near plane and depth 1 the far plane. Both points are taken back through
    // projection and view with a default world matrix, and their difference is the ray's
    // direction; PickRay normalizes it.
    const SVector3 nearPoint = Vec3Unproject({screenX, screenY, 0.0f}, camera->GetViewport(),
                                             eye.GetProjectionMatrix(), eye.GetViewMatrix(), SMatrix());
    const SVector3 farPoint = Vec3Unproject({screenX, screenY, 1.0f}, camera->GetViewport(),
                                            eye.GetProjectionMatrix(), eye.GetViewMatrix(), SMatrix());
    return PickRay(nearPoint, farPoint - nearPoint);
}

// Expects a current camera, which DrawActorBatches and DrawActor check first. Most values are sent
// only if the effect has the parameter, so one routine serves effects with different sets of
// parameters.
void CActorObject::SetEffectParameters(CGraphics& graphics, CShaderEffect& effect)
{
    const CCamera& camera = *graphics.GetCurrentCamera();
    const C3dCamera& eye = camera.Get3dCamera();
    if (effect.HasParameter(actor_object::VIEW_PROJECTION_MATRIX))
        effect.SetMatrix(actor_object::VIEW_PROJECTION_MATRIX,
                         MatrixMultiply(eye.GetViewMatrix(), eye.GetProjectionMatrix()));
    const SVector3& position = eye.GetPositionVector();
    // Effects name the eye position in one of two ways; whichever is present gets it, with w set
    // to 1.
    for (const char* name : {"CameraPosition", "vCamPos"})
        if (effect.HasParameter(name))
            effect.SetVector(name, {position.x, position.y, position.z, 1.0f});
    if (C3dObjectGroup* group = GetObjectGroup(); group != nullptr && !group->GetLights().empty() &&
                                                  effect.HasParameter("LightDirection"))
    {
        // The group's first light alone is used, and the three floats are read straight from the
        // vector's x, y and z.
        const SVector3& light = group->GetLights().front()->GetLight().m_Direction;
        effect.SetFloatArray("LightDirection", &light.x, 3);
    }
    // The shorter of the two lists sets the limit, so neither the names nor the colors are read
    // past their end.
    for (std::size_t c = 0; c < std::size(actor_object::COLOR_PARAMETERS) && c < m_Colors.size(); ++c)
        if (effect.HasParameter(actor_object::COLOR_PARAMETERS[c]))
            effect.SetVector(actor_object::COLOR_PARAMETERS[c],
                             {m_Colors[c].m_R, m_Colors[c].m_G, m_Colors[c].m_B, m_Colors[c].m_A});
    if (m_FlagEntryOn && effect.HasParameter("TextureOffset"))
        effect.SetVector("TextureOffset", {m_FlagEntry[0], m_FlagEntry[1], m_FlagEntry[2], m_FlagEntry[3]});
    if (effect.HasParameter("Time"))
        effect.SetFloat("Time", static_cast<float>(graphics.GetClock().GetTime()) * m_AnimationSpeed);
    if (effect.HasParameter("Alpha"))
        effect.SetFloat("Alpha", m_Alpha);
}

// Draws this one object with its own Begin and End, where DrawActorBatches shares them among the
// objects of a type. It must not be called while a batch has the same effect open.
void CActorObject::DrawActor(CGraphics& graphics, CDevice& device)
{
    if (graphics.GetCurrentCamera() == nullptr)
        return;
    CShaderEffect* effect = m_ActorType->GetEffect();
    if (effect == nullptr)
    {
        DrawMeshes(graphics, device, nullptr);
        return;
    }
    const int passes = effect->Begin();
    for (int pass = 0; pass < passes; ++pass)
    {
        if (!effect->BeginPass(pass))
            continue;
        DrawMeshes(graphics, device, effect);
        effect->EndPass();
    }
    effect->End();
}

void CActorObject::SetPalette(CShaderEffect& effect, const SStaticActorMesh& chunk)
{
    const bool skinned = chunk.m_Extended && !m_ActorType->IsStatic();
    if (!skinned)
    {
        // A count of zero goes with a plain world matrix: the chunk is placed as a whole and no
        // palette is sent.
        if (effect.HasParameter("BoneCount"))
            effect.SetFloat("BoneCount", 0.0f);
        if (effect.HasParameter("WorldMatrix"))
            effect.SetMatrix("WorldMatrix", m_ActorType->IsStatic() ? GetStaticWorld()
                                                                   : m_Instance->GetGlobalMatrix(chunk.m_Bones.front()));
        return;
    }
    // A skinned mesh's palette is its bones' offset x world matrices; a rigid
    // mesh's chunk has its one node, placed by its world matrix.
    const std::vector<SMatrix>& bones = m_Instance->GetBoneMatrices(chunk.m_KitMesh);
    static thread_local std::vector<SMatrix> palette;
    palette.clear();
    // At most MAX_PALETTE bones are copied. The static palette is reused between draws, so it
    // allocates only when it has to grow.
    if (!bones.empty())
        palette.assign(bones.begin(), bones.begin() + std::min<std::ptrdiff_t>(bones.size(), MAX_PALETTE));
    else
        palette.push_back(m_Instance->GetGlobalMatrix(chunk.m_Bones.front()));
    if (effect.HasParameter("Bones"))
        effect.SetFloatArray("Bones", &palette.front().m[0][0], static_cast<int>(palette.size() * 16));
    if (effect.HasParameter("BoneCount"))
        effect.SetFloat("BoneCount", static_cast<float>(palette.size()));
    // The palette matrices already lead into the world, and any other matrix here would move the
    // vertices a second time.
    if (effect.HasParameter("WorldMatrix"))
        effect.SetMatrix("WorldMatrix", SMatrix::Identity());
}

void CActorObject::DrawChunk(CGraphics& graphics, CDevice& device, CShaderEffect& effect, const SStaticActorMesh& chunk)
{
    // A chunk without its effect, buffers or nodes is not drawn.
    if (chunk.m_EffectIndex == 0 || chunk.m_VertexBuffer == nullptr || chunk.m_IndexBuffer == nullptr ||
        chunk.m_Bones.empty())
        return;
    const SActorDeclarations& declarations = m_ActorType->GetDeclarations();
    const bool extra = chunk.m_SecondBuffer != nullptr;
    // The layout depends on two things: whether the chunk has the extended vertices, and whether a
    // second buffer adds its own data. It must match the strides and streams set below.
    CVertexDeclaration* declaration = chunk.m_Extended ? (extra ? declarations.m_SkinnedExtra : declarations.m_Skinned)
                                                       : (extra ? declarations.m_StaticExtra : declarations.m_Static);
    if (device.GetVertexDeclaration() != declaration)
        device.SetVertexDeclaration(declaration);
    SetEffectParameters(graphics, effect);
    SetPalette(effect, chunk);
    for (int s = 0; s < TEXTURE_STAGES; ++s)
    {
        // Three sources in rising order of priority: the chunk's own texture, for stage 0 only,
        // then the type's slot for the mesh, then this object's override. With own slot 5, a type
        // slot of 8 and no override, stage 0 gets 8; an override of 12 would win over both.
        int slot = s == 0 && chunk.m_HoldsTexture ? chunk.m_TextureSlots[0] : -1;
        if (const int shared = m_ActorType->GetMeshTextureSlot(chunk.m_KitMesh, s); shared != -1)
            slot = shared;
        if (static_cast<std::size_t>(s) < m_TextureOverrides.size() && m_TextureOverrides[s] != -1)
            slot = m_TextureOverrides[s];
        if (effect.HasParameter(actor_object::TEXTURE_PARAMETERS[s]))
            effect.SetTexture(actor_object::TEXTURE_PARAMETERS[s], actor_object::SlotTexture(graphics, slot));
    }
    // The pass is already open, so the values set above reach the device only through this call,
    // which must come before the draw.
    effect.CommitChanges();
    device.SetIndices(chunk.m_IndexBuffer);
    device.SetStreamSource(0, chunk.m_VertexBuffer, 0, chunk.m_Extended ? ACTOR_SKINNED_STRIDE : ACTOR_STATIC_STRIDE);
    if (extra)
        device.SetStreamSource(1, chunk.m_SecondBuffer, 0, CStaticActorObject::SECOND_STRIDE);
    device.DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, chunk.m_VertexCount, 0, chunk.m_TriangleCount);
}

void CActorObject::DrawMeshes(CGraphics& graphics, CDevice& device, CShaderEffect* effect)
{
    // With a device the type cut its actor into chunks: those are drawn.
    const std::vector<SStaticActorMesh>& chunks = m_ActorType->GetRenderChunks();
    // Once a type has chunks, the mesh path below is not used. Chunks can be drawn only with an
    // effect, so without one nothing is drawn here.
    if (!chunks.empty())
    {
        if (effect != nullptr)
            for (const SStaticActorMesh& chunk : chunks)
                DrawChunk(graphics, device, *effect, chunk);
        return;
    }
    const std::vector<CKitActor::SMesh>& meshes = m_Instance->GetActor().GetMeshes();
    for (std::size_t m = 0; m < meshes.size(); ++m)
    {
        SSkinnedMeshContainer& container = *meshes[m].m_Container;
        if (container.m_Mesh == nullptr)
            continue;
        // A static type draws the model at rest under its world matrix.
        const bool isStatic = m_ActorType->IsStatic();
        const bool skinned = !meshes[m].m_BoneNodes.empty() && !isStatic;
        // Skinned vertices stand in the world already; a rigid mesh is placed by its node.
        SMatrix world = skinned ? SMatrix::Identity() : m_Instance->GetGlobalMatrix(meshes[m].m_Node);
        // The node places the mesh within the model first, then the object's scale and world
        // matrix place the model in the scene.
        if (isStatic)
            world = MatrixMultiply(world, GetStaticWorld());
        // The type's mesh buffer is shared: this object's vertices go in just before its draw.
        if (skinned)
        {
            const std::vector<CMesh::SVertex>& vertices = m_Instance->GetVertices(m);
            CVertexBuffer* buffer = container.m_Mesh->GetVertexBuffer();
            // A failed lock skips the copy, and the draw then uses what the buffer already holds.
            // The copy is byte for byte, so the buffer must have the layout of CMesh::SVertex and
            // room for all the vertices.
            if (void* bits = buffer->Lock(0, 0, 0))
            {
                std::memcpy(bits, vertices.data(), vertices.size() * sizeof(CMesh::SVertex));
                buffer->Unlock();
            }
        }
        if (effect != nullptr)
        {
            SetEffectParameters(graphics, *effect);
            if (effect->HasParameter("WorldMatrix"))
                effect->SetMatrix("WorldMatrix", world);
            // The vertices were skinned in software or are rigid, so the effect is told to blend
            // no bones.
            if (effect->HasParameter("BoneCount"))
                effect->SetFloat("BoneCount", 0.0f);
        }
        device.SetTransform(TS_WORLD, world);
        for (const CMesh::SAttributeRange& range : container.m_AttributeTable)
        {
            const std::size_t material = range.m_AttributeId;
            // A range whose attribute has no material is not drawn; this also guards the texture
            // list, which is read with the same index.
            if (material >= container.m_Materials.size())
                continue;
            device.SetMaterial(container.m_Materials[material].m_Material);
            CBaseTexture* own = container.m_Textures[material];
            CBaseTexture* stages[TEXTURE_STAGES] = {own, nullptr, nullptr, nullptr};
            // The same priority as in DrawChunk: the material's own texture at stage 0, replaced
            // by the type's slot, replaced in turn by the object's override. A chosen slot outside
            // the handler's range leaves the stage empty.
            for (int s = 0; s < TEXTURE_STAGES; ++s)
                if (const int shared = m_ActorType->GetMeshTextureSlot(m, s); shared != -1)
                    stages[s] = actor_object::SlotTexture(graphics, shared);
            for (std::size_t s = 0; s < m_TextureOverrides.size(); ++s)
                if (m_TextureOverrides[s] != -1)
                    stages[s] = actor_object::SlotTexture(graphics, m_TextureOverrides[s]);
            if (effect == nullptr)
            {
                // Without an effect just stage 0 is bound, and the world transform and material
                // set above place and color the mesh.
                device.SetTexture(0, stages[0]);
                container.m_Mesh->DrawSubset(device, range.m_AttributeId);
                continue;
            }
            for (int s = 0; s < TEXTURE_STAGES; ++s)
                if (effect->HasParameter(actor_object::TEXTURE_PARAMETERS[s]))
                    effect->SetTexture(actor_object::TEXTURE_PARAMETERS[s], stages[s]);
            // Textures differ from range to range within the same open pass, so the changes are
            // committed before every subset.
            effect->CommitChanges();
            container.m_Mesh->DrawSubset(device, range.m_AttributeId);
        }
    }
}
