// The animated .x mesh type: its keys, loading, drawing and ray test.

#include "graphics/animated_mesh_type.h"

#include "graphics/animated_mesh_object.h"
#include "graphics/animation_library.h"
#include "graphics/device/device.h"
#include "graphics/device/device_resources.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/mesh_type.h"
#include "graphics/texture_handler.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{
constexpr std::int64_t MAX_X_FILE_BYTES = 64 * 1024 * 1024;
constexpr double NAMED_ANIMATION_FADE = 1.0;

// Compares only the file name, without its folder and in lower case, so "signs\Text.TGA" and
// "text.tga" both match. The lambda takes an unsigned char because tolower is undefined for
// negative values.
bool IsTextTexture(const std::string& file)
{
    std::size_t cut = file.find_last_of("\\/");
    std::string name = cut == std::string::npos ? file : file.substr(cut + 1);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name == "text.tga";
}

// The nearest triangle of the vertices that the ray meets, or -1.0.
float NearestTriangle(const std::vector<CMesh::SVertex>& vertices, const std::vector<std::uint32_t>& indices,
                      const SVector3& origin, const SVector3& direction)
{
    float nearest = -1.0f;
    // The bound i + 2 drops an incomplete last triangle, and a triangle with an index past the
    // vertices is skipped. The negative start value lets the first hit in; after hits at 7.0 and
    // 4.0 the result is 4.0.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size())
            continue;
        float u = 0.0f;
        float v = 0.0f;
        float distance = 0.0f;
        if (IntersectTriangle(vertices[indices[i]].m_Position, vertices[indices[i + 1]].m_Position,
                              vertices[indices[i + 2]].m_Position, origin, direction, u, v, distance) &&
            (nearest < 0.0f || distance < nearest))
            nearest = distance;
    }
    return nearest;
}

// Bone offset x the bone's combined matrix for every bone; false when the
// bones were not all found.
bool FillBoneMatrices(const SSkinnedMeshContainer& container, std::vector<SMatrix>& matrices)
{
    // The container must have skin info. Both bone lists must match its bone count, and the count
    // must fit the caller's array, because the loop below indexes all three without further tests.
    const int bones = container.m_SkinInfo->GetNumBones();
    if (static_cast<int>(container.m_BoneMatrixPointers.size()) != bones ||
        static_cast<int>(container.m_BoneOffsets.size()) != bones || bones > static_cast<int>(matrices.size()))
        return false;
    for (int b = 0; b < bones; ++b)
        matrices[static_cast<std::size_t>(b)] =
            MatrixMultiply(container.m_BoneOffsets[static_cast<std::size_t>(b)],
                           *container.m_BoneMatrixPointers[static_cast<std::size_t>(b)]);
    return true;
}

bool Skin(SSkinnedMeshContainer& container, std::vector<SMatrix>& matrices)
{
    if (!FillBoneMatrices(container, matrices))
        return false;
    // Reads the source vertices and writes the working copy, so each skinning starts from the
    // unposed mesh instead of adding to the last pose. The bones' combined matrices contain the
    // world matrix, which puts the working vertices in world space.
    UpdateSkinnedMesh(matrices.data(), *container.m_SkinInfo, container.m_Source.m_Vertices.data(),
                      container.m_Working.data(), container.m_Working.size());
    return true;
}
} // namespace

CAnimatedMeshType::CAnimatedMeshType(CGraphics* graphics)
    : C3dObjectType(graphics), m_BoneMatrices(static_cast<std::size_t>(MAX_SKINNED_BONES))
{
}

// The slots are given back here while the frames that list them still exist; the members are
// destroyed only after this body. The texture handler must therefore outlive the type.
CAnimatedMeshType::~CAnimatedMeshType() { ReleaseTextureSlots(m_Root.get()); }

// Siblings are walked by the loop and children by recursion, as in the other frame walks here.
// Negative slots stand for no texture and are passed over, and clearing each list keeps a second
// walk from releasing a slot twice.
void CAnimatedMeshType::ReleaseTextureSlots(SSkinnedFrame* frame)
{
    if (m_TextureHandler == nullptr)
        return;
    for (; frame != nullptr; frame = frame->m_Sibling.get())
    {
        for (SSkinnedMeshContainer* c = frame->m_MeshContainer.get(); c != nullptr; c = c->m_Next.get())
        {
            for (int slot : c->m_TextureSlots)
                if (slot >= 0 && slot < CTextureHandler::SLOT_COUNT)
                    m_TextureHandler->ReleaseTexture(slot);
            c->m_TextureSlots.clear();
        }
        ReleaseTextureSlots(frame->m_FirstChild.get());
    }
}

bool CAnimatedMeshType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_xFile: reader.ReadString(m_XFile); return true;
    case TOKEN_effect: reader.ReadString(m_EffectKey); return true;
    case TOKEN_effectFile: reader.ReadString(m_EffectFile); return true;
    case TOKEN_xAnimationFile: reader.ReadString(m_AnimationFile); return true;
    default: return C3dObjectType::ReadMember(reader, token);
    }
}

void CAnimatedMeshType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    m_TextureHandler = &graphics.GetTextureHandler();
    if (m_Library == nullptr)
        m_Library = &graphics.GetAnimationLibrary();
    // A loaded hierarchy is kept, so further calls only refresh the graphics and texture handler
    // pointers. After a file that could not be read the root is still null, and the next call
    // tries again.
    if (m_Root != nullptr)
        return;
    m_TextTexture = nullptr;
    CDevice* device = graphics.GetDevice();
    CEffectHandler& effects = graphics.GetEffectHandler();
    if (device != nullptr && !m_EffectFile.empty())
    {
        // Without a key of its own the effect is registered under its file name. The effect has to
        // be found before LoadHierarchy, which hands it to the allocator.
        const std::string& key = m_EffectKey.empty() ? m_EffectFile : m_EffectKey;
        m_Effect = effects.GetEffect(effects.LoadEffect(MakeForwardSlashPath(m_EffectFile), key, *device));
    }
    else if (!m_EffectKey.empty())
    {
        // An effect that another type loaded under the name.
        m_Effect = effects.GetEffect(effects.FindEffect(m_EffectKey));
    }
    const std::string path = MakeForwardSlashPath(m_XFile);
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadModelFile(path, MAX_X_FILE_BYTES, bytes, error))
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error opeing file: " << path << " [" << error << "]" << std::endl;
        return;
    }
    if (LoadHierarchy(bytes.data(), bytes.size(), *m_TextureHandler, device) && !m_AnimationFile.empty())
        PlayAnimation(m_AnimationFile);
}

bool CAnimatedMeshType::LoadHierarchy(const std::uint8_t* bytes, std::size_t length, CTextureHandler& textures,
                                      CDevice* device)
{
    m_TextureHandler = &textures;
    CAllocateHierarchy allocator(textures, m_Effect, device, GetMeshFolder(m_XFile));
    std::string error;
    if (!LoadMeshHierarchyFromX(bytes, length, allocator, m_Root, m_Controller, error))
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error opeing file: " << m_XFile << " [" << error << "]" << std::endl;
        return false;
    }
    ComputeBoundingSphere();
    m_TextTextureWidth = allocator.GetTextTextureWidth();
    m_TextTextureHeight = allocator.GetTextTextureHeight();
    // Bones are linked once the whole frame tree exists. A bone without a frame is logged but does
    // not fail the load; a skin whose lists do not match its bone count is refused later by
    // FillBoneMatrices.
    if (!SetupBoneMatrixPointers(m_Root.get()))
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "A bone of " << m_XFile << " has no frame" << std::endl;
    return true;
}

void CAnimatedMeshType::UpdateFrames(const SMatrix& world) { UpdateFrameMatrices(m_Root.get(), world); }

void CAnimatedMeshType::ComputeBoundingSphere()
{
    if (m_Root == nullptr)
        return;
    // The identity matrix gives a sphere in model space. Rigid vertices are moved by their frame,
    // while skinned ones are taken as stored, since LoadHierarchy links the bones only after this
    // call.
    UpdateFrames(SMatrix::Identity());
    std::vector<SVector3> points;
    const auto collect = [&points](auto& self, const SSkinnedFrame* frame) -> void {
        for (; frame != nullptr; frame = frame->m_Sibling.get())
        {
            for (const SSkinnedMeshContainer* c = frame->m_MeshContainer.get(); c != nullptr; c = c->m_Next.get())
                for (const CMesh::SVertex& vertex : c->m_Source.m_Vertices)
                    points.push_back(c->m_SkinInfo ? vertex.m_Position
                                                   : Vec3TransformCoord(vertex.m_Position, frame->m_Combined));
            self(self, frame->m_FirstChild.get());
        }
    };
    collect(collect, m_Root.get());
    SVector3 centre;
    float radius = 0.0f;
    // The leading :: picks the free function over this method of the same name. If it fails, the
    // former sphere stays.
    if (!::ComputeBoundingSphere(points.data(), static_cast<int>(points.size()), centre, radius))
        return;
    m_BoundingSphereCentre = {centre.x, centre.y, centre.z, 1.0f};
    m_BoundingSphereRadius = radius;
}

C3dVisibleObject* CAnimatedMeshType::CreateObject()
{
    if (m_Controller != nullptr)
        m_Controller->AdvanceTime(0.0);
    ++m_ObjectCount;
    return new CAnimatedMeshObject(this, m_TextureHandler);
}

// The count stops at 0 because an object constructed directly, not through CreateObject, is taken
// off without having been added.
void CAnimatedMeshType::RemoveObject() { m_ObjectCount = std::max(0, m_ObjectCount - 1); }

float CAnimatedMeshType::IntersectRay(SVector3, SVector3, bool, SPickHit*) { return 0.0f; }

bool CAnimatedMeshType::PlayAnimation(const std::string& name)
{
    const SAnimationSource* source = m_Library != nullptr ? m_Library->Find(name) : nullptr;
    if (source == nullptr)
        return false;
    // The count doubles as the number of the set to fade to: the first added animation gives 1,
    // the second 2. Objects created afterwards clone the controller with the added set.
    ++m_AnimationsAdded;
    if (!AddAnimationSource(m_Controller, *source))
        return false;
    CrossFadeTo(*m_Controller, m_AnimationsAdded, m_CurrentTrack, NAMED_ANIMATION_FADE);
    return true;
}

void CAnimatedMeshType::SetMaterialTexture(CDevice& device, const SSkinnedMeshContainer& container,
                                           std::size_t material)
{
    const SXMaterial& entry = container.m_Materials[material];
    device.SetMaterial(entry.m_Material);
    // The override of the object prepared last wins over the material's own texture. A material
    // without a texture file and without an override sets null, so the texture of the material
    // drawn before does not carry over.
    CBaseTexture* texture = m_CurrentTexture;
    if (texture == nullptr && !entry.m_TextureFile.empty())
        texture = IsTextTexture(entry.m_TextureFile) ? m_TextTexture : container.m_Textures[material];
    device.SetTexture(0, texture);
}

void CAnimatedMeshType::DrawSkinned(CDevice& device, SSkinnedMeshContainer& container)
{
    // A container that cannot be skinned is not drawn at all, as its working vertices would still
    // hold an earlier pose, perhaps that of another object.
    if (container.m_Mesh == nullptr || !Skin(container, m_BoneMatrices))
        return;
    CVertexBuffer* buffer = container.m_Mesh->GetVertexBuffer();
    if (void* bits = buffer->Lock(0, 0, 0))
    {
        std::memcpy(bits, container.m_Working.data(), container.m_Working.size() * sizeof(CMesh::SVertex));
        buffer->Unlock();
    }
    // The vertices already stand in world space, so any other matrix here would place the model
    // twice.
    device.SetTransform(TS_WORLD, SMatrix::Identity());
    for (const CMesh::SAttributeRange& range : container.m_AttributeTable)
    {
        // The attribute number of the range serves both as the material index and as the subset to
        // draw, so it must be below the number of materials.
        SetMaterialTexture(device, container, range.m_AttributeId);
        container.m_Mesh->DrawSubset(device, range.m_AttributeId);
    }
}

void CAnimatedMeshType::DrawRigid(CDevice& device, const SSkinnedFrame& frame, SSkinnedMeshContainer& container)
{
    if (container.m_Mesh == nullptr)
        return;
    device.SetTransform(TS_WORLD, frame.m_Combined);
    for (std::size_t m = 0; m < container.m_Materials.size(); ++m)
    {
        const auto attribute = static_cast<std::uint32_t>(m);
        const bool text = IsTextTexture(container.m_Materials[m].m_TextureFile);
        SetMaterialTexture(device, container, m);
        // Text materials go through the plain draw even when the type has an effect; the others
        // are drawn once for every pass of the effect.
        if (m_Effect == nullptr || text)
        {
            container.m_Mesh->DrawSubset(device, attribute);
            continue;
        }
        if (m_Effect->HasParameter("LightDirection"))
            m_Effect->SetVector("LightDirection", {0.0f, 0.0f, 1.0f, 1.0f});
        const int passes = m_Effect->Begin();
        for (int pass = 0; pass < passes; ++pass)
        {
            m_Effect->BeginPass(pass);
            container.m_Mesh->DrawSubset(device, attribute);
            m_Effect->EndPass();
        }
        m_Effect->End();
    }
}

void CAnimatedMeshType::DrawContainer(CDevice& device, const SSkinnedFrame& frame, SSkinnedMeshContainer& container)
{
    if (container.m_SoftwareSkinning)
        DrawSkinned(device, container);
    else
        DrawRigid(device, frame, container);
}

void CAnimatedMeshType::DrawFrames(CDevice& device, SSkinnedFrame* frame)
{
    for (; frame != nullptr; frame = frame->m_Sibling.get())
    {
        for (SSkinnedMeshContainer* c = frame->m_MeshContainer.get(); c != nullptr; c = c->m_Next.get())
            DrawContainer(device, *frame, *c);
        DrawFrames(device, frame->m_FirstChild.get());
    }
}

// Relies on Prepare having run for the same object: the world matrix is already in the frames'
// combined matrices and the override in m_CurrentTexture, which is why the matching parameters are
// unnamed.
void CAnimatedMeshType::DrawObject(CGraphics&, CDevice& device, const SMatrix&, float, std::int16_t, CBaseTexture*)
{
    if (m_Root == nullptr)
        return;
    if (m_Effect != nullptr && m_Effect->GetTechniqueCount() > 0)
        m_Effect->SetTechnique(0);
    DrawFrames(device, m_Root.get());
}

// The walk tests a frame's own containers, then its children, then its next sibling, and stops at
// the first container that is hit. The distance is thus the nearest within that container, not
// across the whole model.
float CAnimatedMeshType::IntersectFrames(SSkinnedFrame* frame, const SMatrix& view, const SVector3& ray,
                                         bool axisMode)
{
    for (; frame != nullptr; frame = frame->m_Sibling.get())
    {
        for (SSkinnedMeshContainer* c = frame->m_MeshContainer.get(); c != nullptr; c = c->m_Next.get())
        {
            // Skinned vertices already stand in the world; rigid ones in their frame.
            const bool skinned = c->m_SoftwareSkinning && Skin(*c, m_BoneMatrices);
            // A failed skinning leaves old vertices in the working copy, and testing those could
            // report a hit where the object does not stand.
            if (c->m_SoftwareSkinning && !skinned)
                continue;
            SMatrix toLocal;
            // Skinned vertices need only the view undone, rigid ones their frame's matrix as well.
            // A matrix without an inverse, such as one with a scale of 0, leaves the container out
            // of the test.
            if (!MatrixInverse(skinned ? view : MatrixMultiply(frame->m_Combined, view), toLocal))
                continue;
            // The eye is the origin of view space, so the translation row of the inverse is the
            // eye in the mesh's space.
            SVector3 origin = {toLocal.m[3][0], toLocal.m[3][1], toLocal.m[3][2]};
            SVector3 direction = Vec3TransformNormal(ray, toLocal);
            if (axisMode)
            {
                const SVector3 point = Vec3TransformCoord(ray, toLocal);
                // In axis mode the given vector is a point, not a direction. A local point of (2,
                // 3, 5) gives a ray from (2, 3, -10) along +z, so its own z plays no part.
                origin = {point.x, point.y, -10.0f};
                direction = {0.0f, 0.0f, 1.0f};
            }
            const float distance =
                NearestTriangle(skinned ? c->m_Working : c->m_Source.m_Vertices, c->m_Source.m_Indices, origin,
                                direction);
            if (distance >= 0.0f)
                return distance;
        }
        const float child = IntersectFrames(frame->m_FirstChild.get(), view, ray, axisMode);
        if (child >= 0.0f)
            return child;
    }
    return -1.0f;
}

// The frames must have been placed with the object's world matrix first, as
// CAnimatedMeshObject::Pick does. Without a hierarchy the walk ends at once with -1.0.
float CAnimatedMeshType::IntersectHierarchy(const SMatrix& view, const SVector3& ray, bool axisMode)
{
    return IntersectFrames(m_Root.get(), view, ray, axisMode);
}
