// Static actor objects: drawing the asset's meshes, batching, visibility and picking.

#include "graphics/static_actor_object.h"

#include "graphics/asset_mesh_object.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/object_batches.h"
#include "graphics/texture_handler.h"

#include <cmath>

// Draws, batches, culls and picks actor objects that need no animation, working from a mesh list
// that their type owns and every object of the type shares. The constructor gives the model its
// entry in the one batch list returned here, and queueing and the destructor find the object's
// place through that entry's index. Render walks the meshes and DrawMesh sets each one's effect,
// with BindTextures choosing between the mesh's own texture slots and the object's overrides.
// Visibility and picking do not touch the meshes: both test the box from GetWorldBox.
CObjectBatchList& GetActorBatches()
{
    static CObjectBatchList list;
    return list;
}

CStaticActorObject::CStaticActorObject(CGraphics* graphics, C3dObjectType* type, SStaticActorModel* model)
    : C3dVisibleObject(type), m_Graphics(graphics), m_Model(model)
{
    // The index lives in the shared model, so the first object of a type registers it and later
    // ones find it already set.
    if (m_Model != nullptr && m_Model->m_BatchIndex < 0)
        m_Model->m_BatchIndex = GetActorBatches().Register(type);
}

CStaticActorObject::~CStaticActorObject()
{
    // Each listed slot is given back once per entry, so a slot added twice is released twice.
    // Slots out of the handler's range are passed over.
    if (m_Graphics != nullptr)
        for (int slot : m_TexturesToRelease)
            if (slot >= 0 && slot < CTextureHandler::SLOT_COUNT)
                m_Graphics->GetTextureHandler().ReleaseTexture(slot);
    if (m_Model != nullptr)
        GetActorBatches().Remove(m_Model->m_BatchIndex, this);
}

void CStaticActorObject::SetTextureOverride(int mesh, int stage, int slot)
{
    if (mesh < 0 || stage < 0 || stage >= TEXTURE_STAGES)
        return;
    // Overrides lie in one flat array, four stages to a mesh: mesh 2, stage 1 is index 9, and the
    // array then grows to 12 entries. The new entries are 0, which leaves those stages with the
    // mesh's own slots.
    const std::size_t index = static_cast<std::size_t>(mesh) * TEXTURE_STAGES + static_cast<std::size_t>(stage);
    if (m_TextureOverrides.size() <= index)
        m_TextureOverrides.resize((static_cast<std::size_t>(mesh) + 1) * TEXTURE_STAGES, 0);
    m_TextureOverrides[index] = slot;
}

void CStaticActorObject::SetMeshColor(const CColor& color)
{
    m_MeshColor = color;
    m_ColorFlag = true;
}

bool CStaticActorObject::QueueForBatch()
{
    // An object without a model joins no batch but still answers true.
    if (m_Model != nullptr)
        GetActorBatches().Append(m_Model->m_BatchIndex, this);
    return true;
}

void CStaticActorObject::GetWorldBox(SVector3& minimum, SVector3& maximum) const
{
    // The translation is in the fourth row of the matrix. Only that row is used, so the box stays
    // parallel to the axes and does not turn with the object.
    const SVector3 position{m_WorldMatrix.m[3][0], m_WorldMatrix.m[3][1], m_WorldMatrix.m[3][2]};
    if (m_Model == nullptr)
    {
        minimum = maximum = position;
        return;
    }
    const float scale = GetScale() * m_Model->m_Scale;
    minimum = m_Model->m_BoxMinimum * scale + position;
    maximum = m_Model->m_BoxMaximum * scale + position;
}

bool CStaticActorObject::IsInFrustum(const CCamera& camera) const
{
    SVector3 minimum;
    SVector3 maximum;
    GetWorldBox(minimum, maximum);
    return !IsBoxOutsidePlanes(minimum, maximum, camera.Get3dCamera().GetClipPlanes().data(), 4);
}

void CStaticActorObject::BindTextures(CGraphics& graphics, CShaderEffect& effect, std::size_t index)
{
    const SStaticActorMesh& mesh = m_Model->m_Meshes[index];
    // Counts the stages that have a texture, not the stages themselves. With slots {7, 0, 9, 0}
    // stage 0 goes to the first parameter name and stage 2 to the second, so the names must be in
    // the order of the filled stages.
    std::size_t parameter = 0;
    for (int stage = 0; stage < TEXTURE_STAGES; ++stage)
    {
        const std::size_t overrideIndex = index * TEXTURE_STAGES + static_cast<std::size_t>(stage);
        const int own = mesh.m_TextureSlots[stage];
        const int slot = overrideIndex < m_TextureOverrides.size() && m_TextureOverrides[overrideIndex] != 0
                             ? m_TextureOverrides[overrideIndex]
                             : own;
        if (slot == 0)
            continue;
        if (parameter >= mesh.m_TextureParameters.size())
            break;
        // A slot outside the handler's range still uses up its parameter and sets a null texture,
        // so the textures after it keep their places. A negative override therefore blanks a
        // stage, which 0 cannot do.
        CBaseTexture* texture =
            slot >= 0 && slot < CTextureHandler::SLOT_COUNT ? graphics.GetTextureHandler().GetTexture(slot) : nullptr;
        effect.SetTexture(mesh.m_TextureParameters[parameter++], texture);
    }
}

void CStaticActorObject::DrawMesh(CGraphics& graphics, CDevice& device, const CCamera& camera, std::size_t index,
                                  const SMatrix& world)
{
    const SStaticActorMesh& mesh = m_Model->m_Meshes[index];
    // The declaration must match the streams bound in the pass loop: the two-stream one goes with
    // a second buffer on stream 1.
    CVertexDeclaration* declaration =
        mesh.m_SecondBuffer != nullptr ? m_Model->m_SecondStreamDeclaration : m_Model->m_PlainDeclaration;
    if (device.GetVertexDeclaration() != declaration)
        device.SetVertexDeclaration(declaration);
    CShaderEffect* effect =
        mesh.m_EffectIndex > 0 ? graphics.GetEffectHandler().GetEffect(mesh.m_EffectIndex) : nullptr;
    if (effect == nullptr || mesh.m_VertexBuffer == nullptr || mesh.m_IndexBuffer == nullptr)
        return;
    if (mesh.m_Technique >= 0)
        effect->SetTechnique(mesh.m_Technique);
    const C3dCamera& eye = camera.Get3dCamera();
    // Parameters are looked up by name first because the effects differ in what they declare. The
    // matrices are for row vectors, hence view times projection.
    if (effect->HasParameter("ViewProjectionMatrix"))
        effect->SetMatrix("ViewProjectionMatrix", MatrixMultiply(eye.GetViewMatrix(), eye.GetProjectionMatrix()));
    if (effect->HasParameter("ViewMatrix"))
        effect->SetMatrix("ViewMatrix", eye.GetViewMatrix());
    if (effect->HasParameter("CameraPosition"))
        effect->SetFloatArray("CameraPosition", &eye.GetPositionVector().x, 3);
    BindTextures(graphics, *effect, index);
    if (effect->HasParameter("WorldMatrix"))
        effect->SetMatrix("WorldMatrix", world);
    // An effect shared with skinned actors draws these through the world matrix.
    if (effect->HasParameter("BoneCount"))
        effect->SetFloat("BoneCount", 0.0f);
    // Until SetMeshColor is called nothing is written here, and the effect keeps the colour it
    // already holds.
    if (m_ColorFlag && !mesh.m_ColorParameter.empty())
        effect->SetVector(mesh.m_ColorParameter, {m_MeshColor.m_R, m_MeshColor.m_G, m_MeshColor.m_B, m_MeshColor.m_A});
    if (!mesh.m_FloatParameter.empty())
        effect->SetFloat(mesh.m_FloatParameter, m_FloatValue);
    const int passes = effect->Begin();
    for (int pass = 0; pass < passes; ++pass)
    {
        // A pass that did not begin is neither drawn nor ended, so EndPass pairs only with a
        // successful BeginPass.
        if (!effect->BeginPass(pass))
            continue;
        device.SetIndices(mesh.m_IndexBuffer);
        // The stride has to follow the mesh's vertex layout, since one declaration pointer serves
        // both the 48-byte and the 80-byte vertices.
        device.SetStreamSource(0, mesh.m_VertexBuffer, 0, mesh.m_Extended ? EXTENDED_STRIDE : PLAIN_STRIDE);
        if (mesh.m_SecondBuffer != nullptr)
            device.SetStreamSource(1, mesh.m_SecondBuffer, 0, SECOND_STRIDE);
        effect->CommitChanges();
        device.DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, mesh.m_VertexCount, 0, mesh.m_TriangleCount);
        effect->EndPass();
    }
    effect->End();
}

void CStaticActorObject::Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float, std::int16_t,
                                CBaseTexture*)
{
    const CCamera* camera = graphics.GetCurrentCamera();
    if (camera == nullptr || m_Model == nullptr)
        return;
    for (std::size_t i = 0; i < m_Model->m_Meshes.size(); ++i)
        DrawMesh(graphics, device, *camera, i, world);
}

bool CStaticActorObject::CutToHeights(const SVector3& origin, const SVector3& direction, SVector3& top,
                                      SVector3& bottom)
{
    // A ray along the ground never reaches either height: it picks nothing.
    if (!(std::fabs(direction.y) > 1e-12f))
        return false;
    // Solves origin.y + t * direction.y for each height. From y = 500 looking straight down
    // (direction.y = -1), t is -500 for the top and 500 for the bottom; t may be negative, so a
    // point behind the origin is accepted.
    top = origin + direction * ((1000.0f - origin.y) / direction.y);
    bottom = origin + direction * ((0.0f - origin.y) / direction.y);
    return true;
}

float CStaticActorObject::Pick(float screenX, float screenY, const SMatrix&, float, float, float, SPickHit*, bool)
{
    const CCamera* camera = m_Graphics != nullptr ? m_Graphics->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return -1.0f;
    const C3dCamera& eye = camera->Get3dCamera();
    // The same screen point at depth 0 and at depth 1 gives two world points, and the line through
    // them is the view ray.
    const SVector3 nearPoint = Vec3Unproject({screenX, screenY, 0.0f}, camera->GetViewport(), eye.GetProjectionMatrix(),
                                             eye.GetViewMatrix(), SMatrix());
    const SVector3 farPoint = Vec3Unproject({screenX, screenY, 1.0f}, camera->GetViewport(), eye.GetProjectionMatrix(),
                                            eye.GetViewMatrix(), SMatrix());
    SVector3 top;
    SVector3 bottom;
    if (!CutToHeights(nearPoint, Vec3Normalize(farPoint - nearPoint), top, bottom))
        return -1.0f;
    SVector3 minimum;
    SVector3 maximum;
    GetWorldBox(minimum, maximum);
    // The direction is the whole segment, not a unit vector, so the range 0 to 1 covers exactly
    // top to bottom. The result only says hit (1) or miss (-1); it is not a distance and cannot
    // order several hits.
    return RayMeetsBox(minimum, maximum, top, bottom - top, 0.0f, 1.0f) ? 1.0f : -1.0f;
}
